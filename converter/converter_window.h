// The converter's window, shown when it starts without arguments: the input file, the output
// data base and the code page of old texts, a "Convert" button and what came of it; for a
// measured text, the choices of reading it with their preview, as the program's import window
// shows them, and how its gaps and text columns are written. The
// conversion runs on a thread of its own, so the window stays responsive on large files.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "data/read_progress.h"
#include "data/text_file.h"

class QComboBox;
class QFileInfo;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace velkora::gui {
class MeasuredChoicesPanel;
}

namespace velkora::converter {

class ConverterWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ConverterWindow(QWidget* parent = nullptr);
    // Waits for a running conversion: it writes its output whole or not at all.
    ~ConverterWindow() override;

    // Converts what the boxes name; the result shows in the status line and the warnings.
    void convert();
    bool converting() const { return worker_ != nullptr; }

  Q_SIGNALS:
    // A conversion ended, well (ok) or with the error shown in the status line.
    void finished(bool ok);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void chooseInput();
    void chooseOutput();
    void inputChanged(const QString& input);
    // A measured text as input shows its choices and their preview; any other input hides them.
    void showMeasuredChoices();
    TextDecoding decoding() const;
    void conversionEnded();
    // Asks before an existing output other than the input is replaced.
    bool mayReplace(const QFileInfo& input, const QFileInfo& output);
    // No status and no warnings: each run, and each new input, starts clean.
    void clearResult();
    void showStatus(const QString& text, bool error);
    void setBusy(bool busy);

    QLineEdit* input_;
    QPushButton* inputButton_;
    QLineEdit* output_;
    QPushButton* outputButton_;
    QComboBox* encoding_;
    QPushButton* convertButton_;
    QProgressBar* progress_;
    QLabel* status_;
    QPlainTextEdit* warnings_;
    gui::MeasuredChoicesPanel* measured_;

    // The output box follows the input (INPUT.vsdb) until the user edits it.
    bool outputFollowsInput_ = true;
    bool closeWhenDone_ = false;

    // The running conversion and what it leaves for the GUI thread once it has ended.
    QThread* worker_ = nullptr;
    std::unique_ptr<velkora::ReadProgress> readProgress_;  // how far it is, polled
    QTimer progressTimer_;
    QString runningOutput_;
    std::vector<std::string> resultWarnings_;
    QString resultError_;
};

// Shows the window and runs the application until it closes.
int runWindow(int& argc, char** argv);

}  // namespace velkora::converter
