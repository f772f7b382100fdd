// The import window of a measured text: the layout, numbers, missing values and times guessed
// from the file's head, shown so that the user sees and can change each, with a preview of
// the first hundred rows as they will be read that follows every change at once.
#pragma once

#include <QDialog>
#include <string>

#include "data/measured_text.h"
#include "data/text_file.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace velkora {
class GridModel;
}

namespace velkora::gui {

class MeasuredImportWindow : public QDialog {
    Q_OBJECT
  public:
    // Reads the head of the file at path (throws LoadError when it cannot be read). russian:
    // the window speaks Russian.
    MeasuredImportWindow(const QString& path, const TextDecoding& decoding, bool russian,
                         QWidget* parent = nullptr);

    // The choices shown, as "Import" reads the file with them.
    const MeasuredOptions& options() const { return options_; }
    // The preview's table, for tests and for a look before importing.
    const GridModel& preview() const { return *preview_; }

    // Back to what the file's head suggests, the remembered choices forgotten.
    void reset();

    static constexpr int kPreviewRows = 100;

  private:
    QString text(const char* english, const char* russian) const;
    void build();
    void showOptions();
    void readControls();
    void updatePreview();
    void remember() const;
    void recallRemembered();
    void timeColumnChosen();

    std::string head_;
    bool atEnd_ = false;
    bool russian_ = false;
    bool updating_ = false;
    bool answered_ = false;  // the user has chosen the separators the file cannot tell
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
    QLabel* questions_ = nullptr;
    QLabel* status_ = nullptr;
    QTableView* grid_ = nullptr;
    GridModel* preview_ = nullptr;
    QPushButton* import_ = nullptr;
};

}  // namespace velkora::gui
