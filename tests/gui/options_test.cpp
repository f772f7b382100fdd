// The Options window and the settings file: the first start without a file, every value
// surviving a restart, value names in any case, the Thin/Fat pairs, a value that cannot be
// read, a file that cannot be written, what each control does to the main window, and the
// old texts' encoding reaching the readers.

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <memory>

#include "app/main_window.h"
#include "app/options_window.h"
#include "gui_test_support.h"
#include "settings_test_support.h"
#include "window_controls.h"

using velkora::test::findNamed;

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
    std::unique_ptr<velkora::test::StartedWindow> window;
    TForm4& options() const { return window->form->options(); }

  private Q_SLOTS:
    void init() { window = std::make_unique<velkora::test::StartedWindow>(); }
    void cleanup() {
        const QStringList unexpected = window->messages.texts;
        window.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n'))));
    }

    void firstStartWithoutTheFile() {
        window->start();
        QCOMPARE(effects(*window->form), kDesignEffects);
        QCOMPARE(options().state(), velkora::OptionsState{});
        QVERIFY(options().managementWindowAtStart());
        QVERIFY(!window->option<QRadioButton>("RadioButton3")->isEnabled());
        QVERIFY(!window->option<QRadioButton>("RadioButton4")->isEnabled());
        QCOMPARE(window->form->session.languageName, std::string());
        window->option<QCheckBox>("CheckBox1")->setChecked(true);
        window->form->close();
        QVERIFY(!window->config.storeExists());
        QVERIFY(!QFile::exists(window->config.path("SoftWare")));
    }

    // The file the install step creates holds the design states.
    void theInstalledFileHoldsTheDesignStates() {
        window->config.writeDefaultStore();
        window->start();
        velkora::OptionsState design;
        design.language = "Eng";
        QCOMPARE(options().state(), design);
        QCOMPARE(effects(*window->form), kDesignEffects);
        QVERIFY(window->option<QRadioButton>("RadioButton3")->isEnabled());
        QVERIFY(window->option<QRadioButton>("RadioButton3")->isChecked());
    }

    // Every control changed as a user changes it acts at once, and the next start restores
    // it and its effect.
    void everyValueSurvivesARestart() {
        window->config.writeDefaultStore();
        window->start();
        for (const char* box : {"CheckBox10", "CheckBox2", "CheckBox6", "CheckBox7"})
            window->option<QCheckBox>(box)->click();  // on by design
        for (const char* box :
             {"CheckBox3", "CheckBox1", "CheckBox4", "CheckBox5", "CheckBox8", "CheckBox9"})
            window->option<QCheckBox>(box)->click();  // off by design
        for (const char* fat : {"RadioButton2", "RadioButton6", "RadioButton8", "RadioButton10"})
            window->option<QRadioButton>(fat)->click();
        window->option<QComboBox>("OldTextEncodingBox")->setCurrentText(QStringLiteral("KOI8-R"));
        window->option<QRadioButton>("TrailLastRadio")->click();
        window->option<QSpinBox>("TrailSpinBox")->setValue(120);
        QCOMPARE(effects(*window->form), kEveryEffectChanged);
        const velkora::OptionsState changed = options().state();
        QVERIFY(!changed.managementWindow);
        QCOMPARE(changed.oldTextEncoding, velkora::TextEncoding::Koi8R);
        QCOMPARE(changed.trail, 120);
        window->form->close();
        QCOMPARE(window->config.stored("PPLegend"), QStringLiteral("1"));
        QCOMPARE(window->config.stored("GraphLineTypeFat"), QStringLiteral("1"));
        QCOMPARE(window->config.stored("GraphLineTypeThin"), QStringLiteral("0"));
        QCOMPARE(window->config.stored("OldTextEncoding"), QStringLiteral("KOI8-R"));
        QCOMPARE(window->config.stored("Trail"), QStringLiteral("120"));

        window->start();
        QCOMPARE(options().state(), changed);
        QVERIFY(window->option<QRadioButton>("TrailLastRadio")->isChecked());
        QVERIFY(window->option<QSpinBox>("TrailSpinBox")->isEnabled());
        QCOMPARE(effects(*window->form), kEveryEffectChanged);
        QVERIFY(window->option<QRadioButton>("RadioButton10")->isChecked());
    }

    // The file is written in the designed order, as the install step lays it out, whatever
    // order it had; values and groups the program does not know are kept after its own.
    void theFileIsWrittenInTheDesignedOrder() {
        QFile defaults(QStringLiteral(VELKORA_SOURCE_DIR "/settings/default_settings.ini"));
        QVERIFY(defaults.open(QIODevice::ReadOnly));
        const QByteArray designed = defaults.readAll();
        QList<QByteArray> shuffled = designed.trimmed().split('\n').mid(1);
        std::reverse(shuffled.begin(), shuffled.end());
        window->config.writeStore("[Other]\nkey=\"\xc3\x9cn\\\\\\\"\"\n[General]\nExtra=a, b\n" +
                                  shuffled.join('\n') + '\n');
        window->start();
        window->form->close();
        QCOMPARE(window->config.storeText(),
                 designed + "Extra=\"a, b\"\n[Other]\nkey=\"\xc3\x9cn\\\\\\\"\"\n");
        QCOMPARE(window->config.stored("Extra"), QStringLiteral("a, b"));
        QCOMPARE(window->config.stored("Other/key"), QStringLiteral("\u00dcn\\\""));
    }

    // Names are found whatever their case; writing leaves one spelling of each.
    void valueNamesIgnoreCase() {
        window->config.writeDefaultStore(
            {"PPLegend", "PPPLegend", "pplegend=1", "PPPLEGEND=1", "graph3d=1"});
        window->start();
        QVERIFY(window->find<QCustomPlot>("Chart2")->legend->visible());
        QVERIFY(window->find<QCustomPlot>("Chart3")->legend->visible());
        QVERIFY(drawnIn3D(window->find<QCustomPlot>("Chart1")));
        window->form->close();
        const QByteArray text = window->config.storeText();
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
        window->config.writeDefaultStore({"GraphLineTypeThin=" + thin, "GraphLineTypeFat=" + fat});
        window->start();
        QFETCH(bool, thinChecked);
        QFETCH(bool, fatChecked);
        QFETCH(int, width);
        QCOMPARE(window->option<QRadioButton>("RadioButton1")->isChecked(), thinChecked);
        QCOMPARE(window->option<QRadioButton>("RadioButton2")->isChecked(), fatChecked);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(window->find<QCustomPlot>("Chart1")->graph(i)->pen().width(), width);
        window->form->close();
        QFETCH(QString, storedFat);
        QCOMPARE(window->config.stored("GraphLineTypeFat"), storedFat);
        QCOMPARE(window->config.stored("GraphLineTypeThin"), QString(storedFat == "1" ? "0" : "1"));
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
        window->config.writeDefaultStore(
            {change, "Languages=Rus", "Graph3D=1", "5GRGraphsProperties=0", "PP2GS=1"});
        window->start();
        QCOMPARE(window->messages.texts.size(), 1);
        QVERIFY2(window->messages.texts.first().contains("\"5GRTimeShow\""),
                 qPrintable(window->messages.texts.first()));
        window->messages.texts.clear();
        QVERIFY(window->form->isVisible());
        QVERIFY(drawnIn3D(window->find<QCustomPlot>("Chart1")));
        QCOMPARE(window->find<QCustomPlot>("Chart4")->x(), 139);
        QVERIFY(window->find<QCustomPlot>("Chart9")->isHidden());
        QCOMPARE(window->find<QPushButton>("consGraph")->text(), QStringLiteral("Construct"));
        QCOMPARE(window->form->session.languageName, std::string("Rus"));

        // The stored "Rus" was not applied: "Russian" still switches to Russian.
        window->option<QRadioButton>("RadioButton4")->click();
        QCOMPARE(window->find<QPushButton>("consGraph")->text(), QStringLiteral("Построить"));
    }

    // A settings file that cannot be used is reported over the window once it is on the
    // screen, naming the file; one that is not text is said to be no settings file.
    void theReportOfTheSettingsNamesTheFileOverTheShownWindow_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << QByteArray("[General]\nLanguages=Eng\nScreenForm=x\n")
                                      << "The setting \"ScreenForm\" holds \"x\"";
        QTest::newRow("binary junk")
            << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "is not a settings file";
    }
    void theReportOfTheSettingsNamesTheFileOverTheShownWindow() {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        window->config.writeStore(text);
        window->start();
        QCOMPARE(window->messages.texts.size(), 1);
        const QString shown = window->messages.texts.takeFirst();
        QVERIFY2(shown.contains(message), qPrintable(shown));
        QVERIFY2(shown.contains(window->config.storePath()), qPrintable(shown));
        QVERIFY(window->messages.overShownWindow.first());
        // Closing says nothing more; a file that is not text is kept as it was.
        window->form->close();
        QVERIFY(window->messages.texts.isEmpty());
        if (message.contains(QStringLiteral("not a settings file")))
            QCOMPARE(window->config.storeText(), text);
    }

    void aFileThatCannotBeUsedIsRefusedAtOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("named pipe") << "pipe"
                                    << "it is a named pipe";
        QTest::newRow("folder") << "folder"
                                << "it is a folder";
        QTest::newRow("larger than 1 MB") << "large"
                                          << "larger than 1 MB";
        QTest::newRow("value of 8000 bytes") << "long value"
                                             << "holds 8000 bytes";
    }
    // A settings file that is no regular file, is too large or holds a value longer than any
    // real one gives one short message, and the window opens.
    void aFileThatCannotBeUsedIsRefusedAtOnce() {
        QFETCH(QString, kind);
        const QString store = window->config.storePath();
        QDir().mkpath(QFileInfo(store).path());
        if (kind == "pipe") QCOMPARE(::mkfifo(QFile::encodeName(store).constData(), 0600), 0);
        if (kind == "folder") QVERIFY(QDir().mkpath(store));
        if (kind == "large")
            window->config.writeStore("[General]\nHT=0\n; " + QByteArray(1 << 20, 'x') + "\n");
        if (kind == "long value")
            window->config.writeDefaultStore(
                {"OldTextEncoding=" + QString(8000, QLatin1Char('x'))});
        window->start();
        QCOMPARE(window->messages.texts.size(), 1);
        const QString message = window->messages.texts.takeFirst();
        QFETCH(QString, says);
        QVERIFY2(message.contains(says), qPrintable(message));
        QVERIFY2(message.size() < 400, qPrintable(message));
        QVERIFY(window->form->isVisible());
    }

    // Closing with a file that cannot be written says so once; the file stays as it was and
    // the window closes.
    void aFileThatCannotBeWrittenSaysSoOnce() {
        window->config.writeDefaultStore();
        window->start();
        window->option<QCheckBox>("CheckBox1")->click();
        const QByteArray before = window->config.storeText();
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther |
                                            QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        const QString folder = window->config.path("SoftWare");
        QVERIFY(QFile::setPermissions(window->config.path(""), readOnly | QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(folder, readOnly));
        QVERIFY(QFile::setPermissions(window->config.storePath(),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // The superuser writes anything: it closes as another user.
        const bool superuser = geteuid() == 0;
        if (superuser && seteuid(65534) != 0) QSKIP("cannot act as another user");
        window->form->close();
        if (superuser) QVERIFY(seteuid(0) == 0);
        QVERIFY(QFile::setPermissions(folder, readOnly | QFile::WriteOwner));

        QCOMPARE(window->messages.texts.size(), 1);
        QVERIFY2(window->messages.texts.first().contains(window->config.storePath()),
                 qPrintable(window->messages.texts.first()));
        window->messages.texts.clear();
        QCOMPARE(window->config.storeText(), before);
        QVERIFY(!window->form->isVisible());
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
        window->start();
        QCheckBox* fatPortrait = window->find<QCheckBox>(qPrintable(box));
        QCPAbstractPlottable* portrait = window->find<QCustomPlot>(qPrintable(chart))->plottable(0);
        fatPortrait->click();
        QVERIFY(window->option<QRadioButton>(qPrintable(fat))->isChecked());
        QCOMPARE(portrait->pen().width(), 2);
        window->option<QRadioButton>(qPrintable(thin))->click();
        QVERIFY(!fatPortrait->isChecked());
        QCOMPARE(portrait->pen().width(), 1);
        window->option<QRadioButton>(qPrintable(fat))->click();
        QVERIFY(fatPortrait->isChecked());
        fatPortrait->click();
        QVERIFY(window->option<QRadioButton>(qPrintable(thin))->isChecked());
    }

    // The boxes that change the layout lay the window out again.
    void layoutFollowsTheBoxes() {
        window->start();
        window->form->resize(1000, 700);
        const velkora::test::WindowControls ui(*window->form);
        const int chartWidth = ui.Chart4->width();
        window->option<QCheckBox>("CheckBox6")->click();
        QCOMPARE(ui.Chart4->x(), 139);
        QCOMPARE(ui.Chart8->x(), 139);
        QCOMPARE(ui.Chart4->width(), chartWidth + 65);
        window->option<QCheckBox>("CheckBox6")->click();
        QCOMPARE(ui.Chart4->x(), 204);
        QCOMPARE(ui.Chart4->width(), chartWidth);

        window->option<QCheckBox>("CheckBox8")->click();
        QVERIFY(!ui.Chart9->isHidden());
        QCOMPARE(ui.Chart2->height(), ui.TabSheet3->height() / 3 * 2);
        QCOMPARE(ui.Chart2->width(), ui.Chart2->height() + 100);
        window->option<QCheckBox>("CheckBox8")->click();
        QVERIFY(ui.Chart9->isHidden());
        QCOMPARE(ui.Chart2->height(), ui.TabSheet3->height());

        const int tabsTop = ui.PageControl1->y();
        window->option<QCheckBox>("CheckBox3")->click();
        QVERIFY(ui.ToolBar1->isHidden());
        QTRY_VERIFY(ui.PageControl1->y() < tabsTop);
        QCOMPARE(ui.Chart1->height(), ui.TabSheet2->height());
    }

    void theLanguageGroupFollowsTheBoard() {
        window->start();
        QGroupBox* language = window->option<QGroupBox>("GroupBox3");
        window->form->board().setLanguageEnabled(false);
        QVERIFY(!language->isEnabled());
        window->form->board().setLanguageEnabled(true);
        QVERIFY(language->isEnabled());
    }

    void theOptionsActionShowsTheWindowModally() {
        window->start();
        QAction* action = window->find<QAction>("OptionsAction");
        QVERIFY(action->isEnabled());
        QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Shift+F1")));
        bool wasModal = false;
        QTimer::singleShot(0, this, [&] {
            wasModal = QApplication::activeModalWidget() == &options();
            window->option<QPushButton>("Button1")->click();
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
        window->config.writeDefaultStore({"Languages=" + language, "OldTextEncoding=" + encoding});
        const QString path = window->config.path("old.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes + "\r\n1\r\n2\r\n");
        file.close();
        window->start(path);
        const QAbstractItemModel* grid = window->find<QTableView>("StringGrid1")->model();
        QCOMPARE(grid->index(0, 0).data().toString(), header);
        QCOMPARE(window->find<QComboBox>("ComboBox1")->itemText(0), header);

        // "Давление" in CP866, chosen in the Options window.
        window->option<QComboBox>("OldTextEncodingBox")->setCurrentText(QStringLiteral("CP866"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x84\xA0\xA2\xAB\xA5\xAD\xA8\xA5\r\n1\r\n");
        file.close();
        window->form->openDataBase(path, 3);
        QCOMPARE(grid->index(0, 0).data().toString(), QStringLiteral("Давление"));
    }
};

VELKORA_GUI_TEST_MAIN(OptionsTest)
#include "options_test.moc"
