// The interface languages: starting in Russian, switching both ways, language files that are
// short, long or missing, a pause caption of another pair, and no text cut off in either
// language.

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <memory>

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/management_window.h"
#include "app/options_window.h"
#include "gui_test_support.h"
#include "settings/language_file.h"
#include "settings_test_support.h"
#include "window_controls.h"

using velkora::TextProperty;
using velkora::TextTarget;
using velkora::TextWindow;
using velkora::test::findNamed;
using velkora::test::shippedLanguage;
using velkora::test::withoutAccessKey;

namespace {

// The menu items of the language files that are the main window's actions.
QString designedObject(const QString& control) {
    static const QMap<QString, QString> items = {{"Open1", "OpenAction"},
                                                 {"Print1", "PrintAction"},
                                                 {"Exit1", "ExitAction"},
                                                 {"Options1", "OptionsAction"},
                                                 {"Help1", "AboutAction"}};
    return items.value(control, control);
}

// The text a target shows: a caption, an action's hint, a window's or a dialog's title.
QString shownText(QWidget& window, const TextTarget& target) {
    if (target.control.empty()) return window.windowTitle();
    const QString name = designedObject(
        QString::fromLatin1(target.control.data(), qsizetype(target.control.size())));
    QObject* control = window.findChild<QObject*>(name);
    if (!control) return QStringLiteral("<no %1>").arg(name);
    if (auto* action = qobject_cast<QAction*>(control))
        return target.property == TextProperty::Hint ? action->toolTip() : action->text();
    if (auto* menu = qobject_cast<QMenu*>(control)) return menu->title();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(control)) return group->title();
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* dialog = qobject_cast<QFileDialog*>(control)) return dialog->windowTitle();
    auto* page = qobject_cast<QWidget*>(control);
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    return tabs->tabText(tabs->indexOf(page));
}

// The text the line gives a target: hints and titles carry no access key mark.
QString expectedText(const TextTarget& target, const QString& line) {
    const bool plain = target.property != TextProperty::Caption || target.control.empty();
    return plain ? withoutAccessKey(line) : line;
}

// Every target of the main and the Options window whose text is not its line's.
QStringList textsNotFromTheFile(TForm1& form, const QStringList& lines) {
    QStringList wrong;
    for (const velkora::TextAssignment& a : velkora::languageAssignments()) {
        QWidget* window = nullptr;
        switch (a.target.window) {
            case TextWindow::Main:
                window = &form;
                break;
            case TextWindow::Options:
                window = &form.options();
                break;
            case TextWindow::Management:
                window = &form.managementWindow();
                break;
            case TextWindow::About:
                window = &form.aboutBox();
                break;
        }
        const QString shown = shownText(*window, a.target);
        const QString expected = expectedText(a.target, lines.value(qsizetype(a.line)));
        if (shown != expected)
            wrong << QStringLiteral("line %1 on %2: \"%3\", not \"%4\"")
                         .arg(a.line)
                         .arg(QString::fromLatin1(a.target.control.data(),
                                                  qsizetype(a.target.control.size())),
                              shown, expected);
    }
    return wrong;
}

}  // namespace

class LanguagesTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<velkora::test::StartedWindow> window;
    std::unique_ptr<QTemporaryDir> programFolder;  // the test's own, for files of its own

    // A Languages folder in the test's program folder: the shipped file, the first `lines`
    // lines of it, or more lines than it has.
    void writeLanguage(const char* language, int lines, const QStringList& changes = {}) {
        QStringList text = shippedLanguage(language);
        while (text.size() < lines) text << QStringLiteral("extra line");
        text = text.mid(0, lines);
        for (const QString& change : changes)
            text[change.section(QLatin1Char('='), 0, 0).toInt()] =
                change.section(QLatin1Char('='), 1);
        QDir().mkpath(programFolder->filePath("Languages"));
        QFile file(programFolder->filePath(QStringLiteral("Languages/%1.ln").arg(language)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.join(QStringLiteral("\r\n")).toUtf8());
    }

    // The window as the program starts it, with the stored language, the language files of
    // the test's program folder when told so.
    void start(const char* language, bool ownFiles = false) {
        window->config.writeDefaultStore({QStringLiteral("Languages=") + QLatin1String(language)});
        window->start(QString(), ownFiles ? programFolder->path() : QString());
    }
    QImage aboutPicture() const { return window->form->aboutBox().Image1->pixmap().toImage(); }
    QRadioButton* optionsRadio(const char* name) const {
        return window->option<QRadioButton>(name);
    }

  private Q_SLOTS:
    void init() {
        window = std::make_unique<velkora::test::StartedWindow>();
        programFolder = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        const QStringList unexpected = window->messages.texts;
        window.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n'))));
    }

    void startsInRussianWithEveryTextOfTheFile() {
        window->config.writeDefaultStore({QStringLiteral("languages=Rus")});
        const QByteArray stored = window->config.storeText();
        window->start();
        QCOMPARE(window->config.storeText(), stored);  // starting writes nothing
        const QStringList russian = shippedLanguage("Rus");
        QCOMPARE(textsNotFromTheFile(*window->form, russian), QStringList());
        QVERIFY(optionsRadio("RadioButton4")->isChecked());
        QCOMPARE(window->find<QPushButton>("consGraph")->text(), QStringLiteral("Построить"));
        QCOMPARE(window->find<QPushButton>("Button3")->text(), QStringLiteral("Пауза"));
        QCOMPARE(window->find<QAction>("SSAction")->text(), QStringLiteral("Пауза"));

        // Texts no language file holds follow the language too.
        QCOMPARE(window->find<QFileDialog>("OpenDialog1")->nameFilters(),
                 (QStringList{"Файлы Excel (*.xls *.xlsx)", "База данных системы VELKORA (*.vsdb)",
                              "Текстовые файлы (*.txt)",
                              "Данные измерений (*.csv *.tsv *.txt *.dat *.asc)"}));
        QCOMPARE(window->find<QFileDialog>("SaveDialog2")->nameFilters(),
                 QStringList{"Проект системы VELKORA (*.vsp)"});
        QCOMPARE(window->find<QWidget>("UpDown2")->toolTip(), QStringLiteral("Степень МНК"));
        QCOMPARE(window->option<QComboBox>("OldTextEncodingBox")->itemText(0),
                 QStringLiteral("Автоматически"));
        QCOMPARE(aboutPicture(), TAboutBox::picture(1.0, true).toImage());
        // The toolkit's own buttons and dialogs.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    }

    // Each switch stores the language at once and shows the file's texts; back in English the
    // copies show their line's text, not their designed one.
    void switchesBothWaysAndStoresTheChoiceAtOnce() {
        start("Eng");
        QCOMPARE(window->find<QCheckBox>("CheckBox3")->text(), QStringLiteral("Animate"));
        QCOMPARE(window->find<QLabel>("Label18")->text(), QStringLiteral("Animate"));

        QCOMPARE(aboutPicture(), TAboutBox::picture().toImage());

        optionsRadio("RadioButton4")->click();
        QCOMPARE(window->form->session.languageName, std::string("Rus"));
        QCOMPARE(window->config.stored("Languages"), QStringLiteral("Rus"));
        QCOMPARE(textsNotFromTheFile(*window->form, shippedLanguage("Rus")), QStringList());
        // The about box's picture speaks the language too.
        QVERIFY(TAboutBox::picture(1.0, true).toImage() != TAboutBox::picture().toImage());
        QCOMPARE(aboutPicture(), TAboutBox::picture(1.0, true).toImage());

        optionsRadio("RadioButton3")->click();
        QCOMPARE(window->form->session.languageName, std::string("Eng"));
        QCOMPARE(window->config.stored("Languages"), QStringLiteral("Eng"));
        QCOMPARE(textsNotFromTheFile(*window->form, shippedLanguage("Eng")), QStringList());
        QCOMPARE(window->find<QCheckBox>("CheckBox3")->text(), QStringLiteral("Animate:"));
        QCOMPARE(window->find<QLabel>("Label18")->text(), QStringLiteral("Animate:"));
        QCOMPARE(window->find<QFileDialog>("OpenDialog1")->nameFilters().first(),
                 QStringLiteral("Excel files (*.xls *.xlsx)"));
        QCOMPARE(aboutPicture(), TAboutBox::picture().toImage());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

        // Clicking the language already shown does nothing.
        optionsRadio("RadioButton3")->click();
        QCOMPARE(window->form->session.languageName, std::string("Eng"));
    }

    void shortAndLongFiles_data() {
        QTest::addColumn<int>("lines");
        QTest::newRow("40 lines") << 40;
        QTest::newRow("60 lines") << 60;
    }
    // A short file stops at its first missing line (45 for 40 lines) with the lines before it
    // assigned; lines past 55 are ignored.
    void shortAndLongFiles() {
        QFETCH(int, lines);
        writeLanguage("Rus", lines);
        start("Rus", true);
        const QStringList russian = shippedLanguage("Rus");
        QCOMPARE(window->find<QPushButton>("consGraph")->text(), russian[4]);
        QCOMPARE(window->find<QAction>("RedoAction")->text(), russian[33]);
        if (lines == 40) {
            QCOMPARE(window->messages.texts.size(), 1);
            QVERIFY2(window->messages.texts.first().contains("line 45"),
                     qPrintable(window->messages.texts[0]));
            window->messages.texts.clear();
            QCOMPARE(window->find<QPushButton>("Button5")->text(), QStringLiteral("Construct"));
            QCOMPARE(window->find<QMenu>("ools1")->title(), QStringLiteral("Tools"));
            QCOMPARE(window->option<QGroupBox>("GroupBox8")->title(), QStringLiteral("General"));
            QCOMPARE(window->form->options().windowTitle(), QStringLiteral("Options"));
        } else {
            QCOMPARE(window->messages.texts, QStringList());
            QCOMPARE(textsNotFromTheFile(*window->form, russian), QStringList());
        }
    }

    // A missing file is reported before any text changes. A switch to it leaves the new
    // language stored and its button checked; switching away and back works.
    void aMissingFileChangesNoText() {
        writeLanguage("Eng", 55);  // the program folder has no Rus.ln
        start("Rus", true);
        QCOMPARE(window->messages.texts.size(), 1);
        QVERIFY2(window->messages.texts.first().contains("Rus.ln"),
                 qPrintable(window->messages.texts[0]));
        window->messages.texts.clear();
        QCOMPARE(window->find<QPushButton>("consGraph")->text(), QStringLiteral("Construct"));
        QCOMPARE(window->find<QTabWidget>("PageControl1")->tabText(1), QStringLiteral("Schedule"));
        QVERIFY(optionsRadio("RadioButton3")->isChecked());

        // "Russian" tries the file again and reports it again.
        velkora::runReportingErrors([this] { optionsRadio("RadioButton4")->click(); });
        QCOMPARE(window->messages.texts.size(), 1);
        window->messages.texts.clear();
        QCOMPARE(window->find<QPushButton>("consGraph")->text(), QStringLiteral("Construct"));
        optionsRadio("RadioButton3")->click();
        QCOMPARE(window->config.stored("Languages"), QStringLiteral("Eng"));
        QCOMPARE(window->find<QCheckBox>("CheckBox3")->text(), QStringLiteral("Animate:"));
        velkora::runReportingErrors([this] { optionsRadio("RadioButton4")->click(); });
        QCOMPARE(window->messages.texts.size(), 1);
        window->messages.texts.clear();
        QCOMPARE(window->form->session.languageName, std::string("Rus"));
        QCOMPARE(window->config.stored("Languages"), QStringLiteral("Rus"));
        QVERIFY(optionsRadio("RadioButton4")->isChecked());
        QCOMPARE(window->find<QCheckBox>("CheckBox3")->text(), QStringLiteral("Animate:"));
    }

    void pauseCaptions_data() {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("paused");
        QTest::newRow("designed pair") << QStringLiteral("Пауза") << QStringLiteral("Возобн.");
        QTest::newRow("another text") << QStringLiteral("Стоп") << QStringLiteral("Стоп");
    }
    // The pause buttons toggle within the pair they find; any other caption stays.
    void pauseCaptions() {
        QFETCH(QString, stop);
        QFETCH(QString, paused);
        writeLanguage("Rus", 55, {QStringLiteral("7=") + stop});
        start("Rus", true);
        QFile file(programFolder->filePath("pause.vsdb"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\n6\nx\n1\n2\n3\n4\n5\n");
        file.close();
        window->form->openDataBase(file.fileName(), 2);
        window->find<QCheckBox>("CheckBox1")->setChecked(true);
        window->find<QSlider>("TrackBar1")->setValue(100);
        window->find<QPushButton>("consGraph")->click();
        QVERIFY(window->form->schedule().animating());

        QPushButton* pause = window->find<QPushButton>("BStartStop");
        QCOMPARE(pause->text(), stop);
        pause->click();
        QCOMPARE(pause->text(), paused);
        pause->click();
        QCOMPARE(pause->text(), stop);
        window->find<QPushButton>("Button1")->click();  // Abort
        QCOMPARE(pause->text(), stop);
    }

    void noTextIsCutOff_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("Eng");
        QTest::newRow("Russian") << QStringLiteral("Rus");
    }
    // Every text has room in its control, none touches a group's frame (the speed labels at
    // "100 ms/p" included), and the Options window keeps near its designed width.
    void noTextIsCutOff() {
        QFETCH(QString, language);
        start(language.toLatin1().constData());
        window->form->resize(800, 500);
        TForm4& options = window->form->options();
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        // The speed labels at their widest.
        for (const char* speed : {"TrackBar1", "TrackBar2", "TrackBar3", "TrackBar4"})
            window->find<QSlider>(speed)->setValue(100);
        // Every text with room, so that none touches an edge; the buttons, the speed labels
        // and the boxes of the tabs' button groups with a little more.
        constexpr int kRoom = 2, kButtonGroupRoom = 4;
        QStringList cut = velkora::test::cutOffTexts(*window->form, kRoom) +
                          velkora::test::cutOffTexts(options, kRoom) +
                          velkora::test::cutOffTexts(window->form->managementWindow(), kRoom);
        for (const char* group : {"GroupBox2", "GroupBox1", "GroupBox4", "GroupBox9"})
            cut += velkora::test::cutOffTexts(*window->find<QGroupBox>(group), kButtonGroupRoom);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // Near its designed width of 459 in either language.
        QVERIFY2(options.width() <= 480, qPrintable(QString::number(options.width())));
        options.hide();
    }
};

VELKORA_GUI_TEST_MAIN(LanguagesTest)
#include "languages_test.moc"
