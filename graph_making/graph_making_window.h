// Graph_making's window, shown when it is started without arguments: pick a project, the folder
// for its pictures, the format and the size, then make them. The pictures are made by the
// program itself run with those arguments, beside the window, which shows it busy and then
// lists the files written, or the error.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include "companions/companion_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace velkora {

class GraphMakingWindow : public CompanionForm {
    Q_OBJECT
  public:
    // program: the Graph_making to run, by default the running one.
    explicit GraphMakingWindow(QString program = {}, QWidget* parent = nullptr);
    ~GraphMakingWindow() override;

    // The command line the window's choices make (without the program).
    QStringList arguments() const;
    // Starts making the pictures; nothing while the choices are incomplete or it runs.
    void make();
    bool making() const { return process_.state() != QProcess::NotRunning; }

  Q_SIGNALS:
    // The pictures were made (true) or not, with the error shown.
    void finished(bool made);

  private:
    void browseProject();
    void browseFolder();
    void projectEdited(const QString& project);
    void folderChosen(const QString& folder);
    void processFinished(int exitCode, QProcess::ExitStatus status);
    static QString ownMessages(const QString& standardError);
    void updateControls();

    QString program_;
    QLineEdit* project_;
    QLineEdit* folder_;
    QComboBox* format_;
    QCheckBox* sized_;
    QSpinBox* width_;
    QSpinBox* height_;
    QPushButton* make_;
    QListWidget* files_;
    QProcess process_;
    bool folderFollowsProject_ = true;
};

}  // namespace velkora
