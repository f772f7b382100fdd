// The Options window and the settings file: the first start without a file, every value
// surviving a restart, value names in any case, the Thin/Fat pairs, a value that cannot be
// read, a file that cannot be written, what each control does to the main window, and the
// old texts' encoding reaching the readers.

#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <memory>

#include "app/main_window.h"
#include "app/options_window.h"
#include "gui_test_support.h"
#include "settings_test_support.h"
#include "window_controls.h"

using velkora::test::ConfigFolder;
using velkora::test::findNamed;
using velkora::test::MessageBoxWatcher;

namespace {

// The chart's depth walls are drawn: the 3D view is on.
bool drawnIn3D(QCustomPlot* chart) {
    for (QCPLayerable* layerable : chart->layer(QStringLiteral("background"))->children())
        if (!qobject_cast<QCPAxisRect*>(layerable) && layerable->visible()) return true;
    return false;
}

// What the Options window has done to the main window, one item per effect.
QStringList effects(TForm1& form) {
    const velkora::test::WindowControls ui(form);
    auto flag = [](const char* name, bool on) {
        return QString::fromLatin1(name) + "=" + (on ? "1" : "0");
    };
    auto number = [](const char* name, int n) {
        return QString::fromLatin1(name) + "=" + QString::number(n);
    };
    QStringList e;
    e << flag("toolbar", !ui.ToolBar1->isHidden());
    e << flag("scheduleLegend", ui.Chart1->legend->visible());
    e << flag("3D", drawnIn3D(ui.Chart1));
    e << flag("phaseLegend", ui.Chart2->legend->visible());
    e << flag("pseudoLegend", ui.Chart3->legend->visible());
    e << number("chartsLeft", ui.Chart4->x());
    e << flag("time", !ui.Label20->isHidden());
    for (int i = 0; i < 6; ++i) e << number("scheduleWidth", ui.Chart1->graph(i)->pen().width());
    e << number("phaseWidth", ui.Chart2->plottable(0)->pen().width());
    e << flag("fatPhase", ui.CheckBox4->isChecked());
    e << number("pseudoWidth", ui.Chart3->plottable(0)->pen().width());
    e << flag("fatPseudo", ui.CheckBox8->isChecked());
    e << flag("phaseCompanion", !ui.Chart9->isHidden() && !ui.GroupBox10->isHidden());
    e << flag("pseudoCompanion", !ui.Chart10->isHidden() && !ui.GroupBox11->isHidden());
    // Chart k of the five draws its column in its series k.
    QCustomPlot* five[] = {ui.Chart4, ui.Chart5, ui.Chart6, ui.Chart7, ui.Chart8};
    for (int k = 0; k < 5; ++k) e << number("fiveWidth", five[k]->graph(k)->pen().width());
    return e;
}

// clang-format off
const QStringList kDesignEffects = {
    "toolbar=1", "scheduleLegend=1", "3D=0", "phaseLegend=0", "pseudoLegend=0",
    "chartsLeft=204", "time=1",
    "scheduleWidth=1", "scheduleWidth=1", "scheduleWidth=1", "scheduleWidth=1",
    "scheduleWidth=1", "scheduleWidth=1",
    "phaseWidth=1", "fatPhase=0", "pseudoWidth=1", "fatPseudo=0",
    "phaseCompanion=0", "pseudoCompanion=0",
    "fiveWidth=1", "fiveWidth=1", "fiveWidth=1", "fiveWidth=1", "fiveWidth=1"};

const QStringList kEveryEffectChanged = {
    "toolbar=0", "scheduleLegend=0", "3D=1", "phaseLegend=1", "pseudoLegend=1",
    "chartsLeft=139", "time=0",
    "scheduleWidth=2", "scheduleWidth=2", "scheduleWidth=2", "scheduleWidth=2",
    "scheduleWidth=2", "scheduleWidth=2",
    "phaseWidth=2", "fatPhase=1", "pseudoWidth=2", "fatPseudo=1",
    "phaseCompanion=1", "pseudoCompanion=1",
    "fiveWidth=2", "fiveWidth=2", "fiveWidth=2", "fiveWidth=2", "fiveWidth=2"};
// clang-format on

}  // namespace

class OptionsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<ConfigFolder> config;
    // Every message box is answered and recorded; a test takes those it expects.
    std::unique_ptr<MessageBoxWatcher> messages;
    std::unique_ptr<TForm1> form;

    // The window as the program starts it, with argument as its command line.
    void start(const QString& argument = QString()) {
        form = std::make_unique<TForm1>();
        form->FormCreate(argument);
        form->show();
    }
    TForm4& options() const { return form->options(); }
    template <class T>
    T* option(const char* name) const {
        return findNamed<T>(options(), name);
    }
    template <class T>
    T* find(const char* name) const {
        return findNamed<T>(*form, name);
    }

  private Q_SLOTS:
    void init() {
        config = std::make_unique<ConfigFolder>();
        messages = std::make_unique<MessageBoxWatcher>();
    }
    void cleanup() {
        form.reset();
        config.reset();
        const QStringList unexpected = messages->texts;
        messages.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n'))));
    }

    void firstStartWithoutTheFile() {
        start();
        QCOMPARE(effects(*form), kDesignEffects);
        QCOMPARE(options().state(), velkora::OptionsState{});
        QVERIFY(options().managementWindowAtStart());
        QVERIFY(!option<QRadioButton>("RadioButton3")->isEnabled());
        QVERIFY(!option<QRadioButton>("RadioButton4")->isEnabled());
        QCOMPARE(form->session.languageName, std::string());
        option<QCheckBox>("CheckBox1")->setChecked(true);
        form->close();
        QVERIFY(!config->storeExists());
        QVERIFY(!QFile::exists(config->path("SoftWare")));
    }

    // The file the install step creates holds the design states.
    void theInstalledFileHoldsTheDesignStates() {
        config->writeDefaultStore();
        start();
        velkora::OptionsState design;
        design.language = "Eng";
        QCOMPARE(options().state(), design);
        QCOMPARE(effects(*form), kDesignEffects);
        QVERIFY(option<QRadioButton>("RadioButton3")->isEnabled());
        QVERIFY(option<QRadioButton>("RadioButton3")->isChecked());
    }

    // Every control changed as a user changes it acts at once, and the next start restores
    // it and its effect.
    void everyValueSurvivesARestart() {
        config->writeDefaultStore();
        start();
        for (const char* box : {"CheckBox10", "CheckBox2", "CheckBox6", "CheckBox7"})
            option<QCheckBox>(box)->click();  // on by design
        for (const char* box :
             {"CheckBox3", "CheckBox1", "CheckBox4", "CheckBox5", "CheckBox8", "CheckBox9"})
            option<QCheckBox>(box)->click();  // off by design
        for (const char* fat : {"RadioButton2", "RadioButton6", "RadioButton8", "RadioButton10"})
            option<QRadioButton>(fat)->click();
        option<QComboBox>("OldTextEncodingBox")->setCurrentText(QStringLiteral("KOI8-R"));
        QCOMPARE(effects(*form), kEveryEffectChanged);
        const velkora::OptionsState changed = options().state();
        QVERIFY(!changed.managementWindow);
        QCOMPARE(changed.oldTextEncoding, velkora::TextEncoding::Koi8R);
        form->close();
        QCOMPARE(config->stored("PPLegend"), QStringLiteral("1"));
        QCOMPARE(config->stored("GraphLineTypeFat"), QStringLiteral("1"));
        QCOMPARE(config->stored("GraphLineTypeThin"), QStringLiteral("0"));
        QCOMPARE(config->stored("OldTextEncoding"), QStringLiteral("KOI8-R"));

        start();
        QCOMPARE(options().state(), changed);
        QCOMPARE(effects(*form), kEveryEffectChanged);
        QVERIFY(option<QRadioButton>("RadioButton10")->isChecked());
    }

    // Names are found whatever their case; writing leaves one spelling of each.
    void valueNamesIgnoreCase() {
        config->writeDefaultStore(
            {"PPLegend", "PPPLegend", "pplegend=1", "PPPLEGEND=1", "graph3d=1"});
        start();
        QVERIFY(find<QCustomPlot>("Chart2")->legend->visible());
        QVERIFY(find<QCustomPlot>("Chart3")->legend->visible());
        QVERIFY(drawnIn3D(find<QCustomPlot>("Chart1")));
        form->close();
        const QByteArray text = config->storeText();
        QVERIFY2(text.contains("\nPPLegend=1") && text.contains("\nPPPLegend=1") &&
                     text.contains("\nGraph3D=1"),
                 text.constData());
        QVERIFY2(
            !text.contains("pplegend") && !text.contains("PPPLEGEND") && !text.contains("graph3d"),
            text.constData());
    }

    void lineTypePairs_data() {
        QTest::addColumn<QString>("thin");
        QTest::addColumn<QString>("fat");
        QTest::addColumn<bool>("thinChecked");
        QTest::addColumn<bool>("fatChecked");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("storedFat");
        QTest::newRow("thin") << "1"
                              << "0" << true << false << 1 << "0";
        QTest::newRow("fat") << "0"
                             << "1" << false << true << 2 << "1";
        QTest::newRow("both true") << "1"
                                   << "1" << false << true << 2 << "1";
        QTest::newRow("both false") << "0"
                                    << "0" << false << false << 1 << "1";
    }
    void lineTypePairs() {
        QFETCH(QString, thin);
        QFETCH(QString, fat);
        config->writeDefaultStore({"GraphLineTypeThin=" + thin, "GraphLineTypeFat=" + fat});
        start();
        QFETCH(bool, thinChecked);
        QFETCH(bool, fatChecked);
        QFETCH(int, width);
        QCOMPARE(option<QRadioButton>("RadioButton1")->isChecked(), thinChecked);
        QCOMPARE(option<QRadioButton>("RadioButton2")->isChecked(), fatChecked);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(find<QCustomPlot>("Chart1")->graph(i)->pen().width(), width);
        form->close();
        QFETCH(QString, storedFat);
        QCOMPARE(config->stored("GraphLineTypeFat"), storedFat);
        QCOMPARE(config->stored("GraphLineTypeThin"), QString(storedFat == "1" ? "0" : "1"));
    }

    void aValueThatCannotBeReadStopsTheReading_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("missing") << "5GRTimeShow";
        QTest::newRow("not a number") << "5GRTimeShow=off";
    }
    // The values before it stay applied, the rest keep their design states, the language is
    // not applied and the window opens all the same.
    void aValueThatCannotBeReadStopsTheReading() {
        QFETCH(QString, change);
        config->writeDefaultStore(
            {change, "Languages=Rus", "Graph3D=1", "5GRGraphsProperties=0", "PP2GS=1"});
        start();
        QCOMPARE(messages->texts.size(), 1);
        QVERIFY2(messages->texts.first().contains("\"5GRTimeShow\""),
                 qPrintable(messages->texts.first()));
        messages->texts.clear();
        QVERIFY(form->isVisible());
        QVERIFY(drawnIn3D(find<QCustomPlot>("Chart1")));
        QCOMPARE(find<QCustomPlot>("Chart4")->x(), 139);
        QVERIFY(find<QCustomPlot>("Chart9")->isHidden());
        QCOMPARE(find<QPushButton>("consGraph")->text(), QStringLiteral("Construct"));
        QCOMPARE(form->session.languageName, std::string("Rus"));
    }

    // Closing with a file that cannot be written says so once; the file stays as it was and
    // the window closes.
    void aFileThatCannotBeWrittenSaysSoOnce() {
        config->writeDefaultStore();
        start();
        option<QCheckBox>("CheckBox1")->click();
        const QByteArray before = config->storeText();
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther |
                                            QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        const QString folder = config->path("SoftWare");
        QVERIFY(QFile::setPermissions(config->path(""), readOnly | QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(folder, readOnly));
        QVERIFY(QFile::setPermissions(config->storePath(),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // The superuser writes anything: it closes as another user.
        const bool superuser = geteuid() == 0;
        if (superuser && seteuid(65534) != 0) QSKIP("cannot act as another user");
        form->close();
        if (superuser) QVERIFY(seteuid(0) == 0);
        QVERIFY(QFile::setPermissions(folder, readOnly | QFile::WriteOwner));

        QCOMPARE(messages->texts.size(), 1);
        QVERIFY2(messages->texts.first().contains(config->storePath()),
                 qPrintable(messages->texts.first()));
        messages->texts.clear();
        QCOMPARE(config->storeText(), before);
        QVERIFY(!form->isVisible());
    }

    // "Fat portait" on a portrait tab and the Options window's line type follow each other.
    void fatPortraitFollowsTheLineTypeBothWays_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("thin");
        QTest::addColumn<QString>("fat");
        QTest::addColumn<QString>("chart");
        QTest::newRow("phase") << "CheckBox4"
                               << "RadioButton5"
                               << "RadioButton6"
                               << "Chart2";
        QTest::newRow("pseudo-phase") << "CheckBox8"
                                      << "RadioButton7"
                                      << "RadioButton8"
                                      << "Chart3";
    }
    void fatPortraitFollowsTheLineTypeBothWays() {
        QFETCH(QString, box);
        QFETCH(QString, thin);
        QFETCH(QString, fat);
        QFETCH(QString, chart);
        start();
        QCheckBox* fatPortrait = find<QCheckBox>(qPrintable(box));
        QCPAbstractPlottable* portrait = find<QCustomPlot>(qPrintable(chart))->plottable(0);
        fatPortrait->click();
        QVERIFY(option<QRadioButton>(qPrintable(fat))->isChecked());
        QCOMPARE(portrait->pen().width(), 2);
        option<QRadioButton>(qPrintable(thin))->click();
        QVERIFY(!fatPortrait->isChecked());
        QCOMPARE(portrait->pen().width(), 1);
        option<QRadioButton>(qPrintable(fat))->click();
        QVERIFY(fatPortrait->isChecked());
        fatPortrait->click();
        QVERIFY(option<QRadioButton>(qPrintable(thin))->isChecked());
    }

    // The boxes that change the layout lay the window out again.
    void layoutFollowsTheBoxes() {
        start();
        form->resize(1000, 700);
        const velkora::test::WindowControls ui(*form);
        const int chartWidth = ui.Chart4->width();
        option<QCheckBox>("CheckBox6")->click();
        QCOMPARE(ui.Chart4->x(), 139);
        QCOMPARE(ui.Chart8->x(), 139);
        QCOMPARE(ui.Chart4->width(), chartWidth + 65);
        option<QCheckBox>("CheckBox6")->click();
        QCOMPARE(ui.Chart4->x(), 204);
        QCOMPARE(ui.Chart4->width(), chartWidth);

        option<QCheckBox>("CheckBox8")->click();
        QVERIFY(!ui.Chart9->isHidden());
        QCOMPARE(ui.Chart2->height(), ui.TabSheet3->height() / 3 * 2);
        QCOMPARE(ui.Chart2->width(), ui.Chart2->height() + 100);
        option<QCheckBox>("CheckBox8")->click();
        QVERIFY(ui.Chart9->isHidden());
        QCOMPARE(ui.Chart2->height(), ui.TabSheet3->height());

        const int tabsTop = ui.PageControl1->y();
        option<QCheckBox>("CheckBox3")->click();
        QVERIFY(ui.ToolBar1->isHidden());
        QTRY_VERIFY(ui.PageControl1->y() < tabsTop);
        QCOMPARE(ui.Chart1->height(), ui.TabSheet2->height());
    }

    void theLanguageGroupFollowsTheBoard() {
        start();
        QGroupBox* language = option<QGroupBox>("GroupBox3");
        form->board().setLanguageEnabled(false);
        QVERIFY(!language->isEnabled());
        form->board().setLanguageEnabled(true);
        QVERIFY(language->isEnabled());
    }

    void theOptionsActionShowsTheWindowModally() {
        start();
        QAction* action = find<QAction>("OptionsAction");
        QVERIFY(action->isEnabled());
        QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Shift+F1")));
        bool wasModal = false;
        QTimer::singleShot(0, this, [&] {
            wasModal = QApplication::activeModalWidget() == &options();
            option<QPushButton>("Button1")->click();
        });
        action->trigger();
        QVERIFY(wasModal);
        QVERIFY(!options().isVisible());
        QCOMPARE(options().windowTitle(), QStringLiteral("Options"));
    }

    // An old 8-bit file is decoded as the stored language and encoding say, also when it is
    // named on the command line (read before the other settings), and as the Options window
    // says when opened later.
    void oldTextsAreDecodedAsChosen_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("header");
        // "Давление" (pressure) in each code page, and "Café" in Windows-1252.
        QTest::newRow("Russian, automatic")
            << "Rus"
            << "Automatic" << QByteArray("\xC4\xE0\xE2\xEB\xE5\xED\xE8\xE5")
            << QStringLiteral("Давление");
        QTest::newRow("English, automatic")
            << "Eng"
            << "Automatic" << QByteArray("Caf\xE9") << QStringLiteral("Café");
        QTest::newRow("English, KOI8-R")
            << "Eng"
            << "KOI8-R" << QByteArray("\xE4\xC1\xD7\xCC\xC5\xCE\xC9\xC5")
            << QStringLiteral("Давление");
    }
    void oldTextsAreDecodedAsChosen() {
        QFETCH(QString, language);
        QFETCH(QString, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, header);
        config->writeDefaultStore({"Languages=" + language, "OldTextEncoding=" + encoding});
        const QString path = config->path("old.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes + "\r\n1\r\n2\r\n");
        file.close();
        start(path);
        const QAbstractItemModel* grid = find<QTableView>("StringGrid1")->model();
        QCOMPARE(grid->index(0, 0).data().toString(), header);
        QCOMPARE(find<QComboBox>("ComboBox1")->itemText(0), header);

        // "Давление" in CP866, chosen in the Options window.
        option<QComboBox>("OldTextEncodingBox")->setCurrentText(QStringLiteral("CP866"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x84\xA0\xA2\xAB\xA5\xAD\xA8\xA5\r\n1\r\n");
        file.close();
        form->openDataBase(path, 3);
        QCOMPARE(grid->index(0, 0).data().toString(), QStringLiteral("Давление"));
    }
};

VELKORA_GUI_TEST_MAIN(OptionsTest)
#include "options_test.moc"
