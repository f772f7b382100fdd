// The choices of reading a measured text, guessed from the file's head and shown so that the
// user sees and can change each (layout, numbers, missing values, times, rows of another
// length), with a preview of the first hundred rows as they will be read that follows every
// change at once. The program's import window and the converter's window both show it; the
// converter's adds how gaps and text columns are written to a data base file.
#pragma once

#include <QWidget>
#include <string>

#include "data/measured_text.h"
#include "data/text_file.h"
#include "data/vsdb_gaps.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;

namespace velkora {
class GridModel;
}

namespace velkora::gui {

class MeasuredChoicesPanel : public QWidget {
    Q_OBJECT
  public:
    // russian: the panel speaks Russian; fileChoices: it offers the gaps and text columns of a
    // data base file.
    MeasuredChoicesPanel(bool russian, bool fileChoices, QWidget* parent = nullptr);

    // Reads the head of the file at path and shows its guess (throws LoadError when it cannot
    // be read).
    void openFile(const QString& path, const TextDecoding& decoding);

    // The choices shown, as the whole file is read with them.
    const MeasuredOptions& options() const { return options_; }
    const MeasuredGuess& guess() const { return guess_; }
    // Shows other choices (remembered ones laid over the guess).
    void setOptions(const MeasuredOptions& options);
    // Back to what the file's head suggests.
    void reset();
    // The file can be read as shown: the preview reads, and what the file cannot tell is
    // chosen.
    bool ready() const { return ready_; }
    // What the file cannot tell and the user has not chosen yet; empty when nothing is asked.
    QString questions() const;

    GapRule gaps() const;
    bool keepText() const;

    // The preview's table.
    const GridModel& preview() const { return *preview_; }
    // The text typed as missing values beyond the usual ones.
    QString typedMissing() const;

    static constexpr int kPreviewRows = 100;

  Q_SIGNALS:
    // ready() may have changed.
    void readyChanged(bool ready);

  private:
    QString text(const char* english, const char* russian) const;
    void build(bool fileChoices);
    void showOptions();
    void readControls();
    void updatePreview();
    void timeColumnChosen();

    std::string head_;
    bool atEnd_ = false;
    bool russian_ = false;
    bool updating_ = false;
    bool answered_ = false;  // the user has chosen the separators the file cannot tell
    bool ready_ = false;
    MeasuredGuess guess_;
    MeasuredOptions options_;

    QComboBox* delimiter_ = nullptr;
    QLineEdit* otherDelimiter_ = nullptr;
    QSpinBox* namesLine_ = nullptr;
    QCheckBox* noNames_ = nullptr;
    QSpinBox* skip_ = nullptr;
    QCheckBox* unitsRow_ = nullptr;
    QComboBox* decimal_ = nullptr;
    QComboBox* thousands_ = nullptr;
    QLineEdit* missing_ = nullptr;
    QComboBox* timeColumn_ = nullptr;
    QLineEdit* timeFormat_ = nullptr;
    QComboBox* timeZone_ = nullptr;
    QComboBox* repeated_ = nullptr;
    QComboBox* shortRows_ = nullptr;
    QLineEdit* interval_ = nullptr;
    QComboBox* gaps_ = nullptr;
    QComboBox* textColumns_ = nullptr;
    QLabel* questions_ = nullptr;
    QLabel* status_ = nullptr;
    QTableView* grid_ = nullptr;
    GridModel* preview_ = nullptr;
};

}  // namespace velkora::gui
