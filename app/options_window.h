// TForm4, the Options window: the display preferences of the four views and the main window,
// the interface language and the encoding of old text files. Every control acts on the main
// window at once; razm reads the stored settings into the controls at start-up, and
// storeSettings writes them back when the main window closes.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <string>

#include "settings/options_settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class OptionsTarget;
class QSpinBox;

class TForm4 : public QDialog {
    Q_OBJECT
  public:
    // Acts on main, which outlives it.
    explicit TForm4(OptionsTarget& main);

    // Reads the settings file into the controls, running each control's effect where its
    // state changes, and sets LanguageName. Without the file nothing is read and the language
    // buttons are disabled. A value that cannot be used throws SettingsError: the values read
    // before it stay applied.
    void razm();
    // Writes the controls into the settings file when it exists. Throws std::runtime_error
    // when the file cannot be written; it then stays as it was.
    void storeSettings() const;
    // Before razm: the language and the encoding of old texts from the settings file, so that
    // a file named on the command line is read with them. Nothing else is applied.
    void readEarlySettings();

    // Applies the language "Eng" or "Rus" from its file beside the program; nothing for "".
    // A file that cannot be read throws LanguageFileError before any text changes; a file
    // with too few lines throws at the first missing line, the texts before it assigned.
    void landvibor(const std::string& lan);

    // The state the controls show.
    velkora::OptionsState state() const;
    velkora::TextEncoding oldTextEncoding() const;
    // "Management window": the Management window opens at start.
    bool managementWindowAtStart() const;
    void setManagementWindowAtStart(bool open);
    // "Trail" of both portraits' animations: the last N samples, or 0 for all points (as
    // designed). Projects record it; it is not kept in the settings file.
    int trail() const;
    void setTrail(int samples);
    // A view's "Scales", normalisation and "1:1", as shown; setting them acts on the view as
    // the user's choice does (a project's choice, the tool bar's toggle).
    velkora::ViewScales viewScales(velkora::ScaledView view) const;
    void setViewScales(velkora::ScaledView view, const velkora::ViewScales& scales);
    // The "Language" group, which the views disable while they construct.
    void setLanguageEnabled(bool enabled);
    // The Russian texts were applied last: texts composed at run time follow them.
    bool russianShown() const { return russianShown_; }

    // The folder whose Languages/ holds the language files: the program's folder, unless a
    // test gives another.
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }

  Q_SIGNALS:
    // A view's scales changed, by the window or by setViewScales.
    void viewScalesChanged(velkora::ScaledView view);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void createControls();
    void connectHandlers();
    // The texts no language file holds, in the language of the installed translations.
    void showTranslatedTexts();
    // Shows the part of the state one stored value set.
    void showSetting(const velkora::OptionsState& s, velkora::OptionsItem item);
    // A portrait's line type follows its tab's "Fat portait" box.
    void fatPortraitChanged(QRadioButton* thin, QRadioButton* fat, bool isFat);
    // The language switch to `to`: acts unless `to` is both the stored language and the one
    // the texts show.
    void switchLanguage(const char* to);
    // The window takes the size its texts need, at least its designed size.
    void fitToTexts();

    // Shows a view's scales in its controls, whose handlers apply them.
    void showViewScales(velkora::ScaledView view, const velkora::ViewScales& scales);
    void applyViewScales(velkora::ScaledView view);

    void Button1Click();
    void trailChanged();  // "Trail" acts on both portraits
    void CheckBox1Click(bool checked);
    void CheckBox2Click(bool checked);
    void CheckBox3Click(bool checked);
    void CheckBox4Click(bool checked);
    void CheckBox5Click(bool checked);
    void CheckBox6Click(bool checked);
    void CheckBox7Click(bool checked);
    void CheckBox8Click(bool checked);
    void CheckBox9Click(bool checked);
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void RadioButton7Click();
    void RadioButton8Click();
    void RadioButton9Click();
    void RadioButton10Click();

    OptionsTarget& Form1;
    QString programFolder_;
    bool russianShown_ = false;  // the Russian texts were applied last, or are being applied

    QGroupBox* TrailGroup;  // "Trail", for both portraits
    QRadioButton* TrailAllRadio;
    QRadioButton* TrailLastRadio;
    QSpinBox* TrailSpinBox;
    QLabel* TrailUnitLabel;
    QGroupBox* GroupBox8;        // "General"
    QGroupBox* GroupBox3;        // "Language"
    QRadioButton* RadioButton3;  // "English"
    QRadioButton* RadioButton4;  // "Russian"
    QGroupBox* GroupBox7;        // "Menu"
    QCheckBox* CheckBox3;        // "Hide Toolbar"
    QCheckBox* CheckBox10;       // "Management window"
    QLabel* OldTextEncodingLabel;
    QComboBox* OldTextEncodingBox;
    QGroupBox* GroupBox4;        // "Schedule"
    QGroupBox* GroupBox1;        // "Visual"
    QCheckBox* CheckBox2;        // "Legend"
    QCheckBox* CheckBox1;        // "3D"
    QGroupBox* GroupBox2;        // "Line type"
    QRadioButton* RadioButton1;  // "Thin"
    QRadioButton* RadioButton2;  // "Fat"
    QGroupBox* GroupBox13;       // "5 Schedules"
    QGroupBox* GroupBox14;       // "Line type"
    QRadioButton* RadioButton9;
    QRadioButton* RadioButton10;
    QCheckBox* CheckBox6;  // "Schedules properties"
    QCheckBox* CheckBox7;  // "Show time"
    QGroupBox* GroupBox5;  // "Phase portrait"
    QGroupBox* GroupBox9;  // "Visual"
    QCheckBox* CheckBox4;  // "Legend"
    QGroupBox* GroupBox6;  // "Line type"
    QRadioButton* RadioButton5;
    QRadioButton* RadioButton6;
    QCheckBox* CheckBox8;   // "Show 2 schedules"
    QGroupBox* GroupBox10;  // "Pseudo-phase portait"
    QGroupBox* GroupBox12;  // "Visual"
    QCheckBox* CheckBox5;   // "Legend"
    QGroupBox* GroupBox11;  // "Line type"
    QRadioButton* RadioButton7;
    QRadioButton* RadioButton8;
    QCheckBox* CheckBox9;  // "Show 2 schedules"
    QPushButton* Button1;  // "OK"
    // Each view's "Scales", "Normalisation:" with its choice, and the portraits' "1:1".
    struct ScalesControls {
        QCheckBox* scales = nullptr;
        QLabel* normalisationLabel = nullptr;
        QComboBox* normalisation = nullptr;
        QCheckBox* equalUnits = nullptr;
    };
    std::array<ScalesControls, velkora::kScaledViews> scales_;
};
