// Projects in the window: saving (byte for byte, the groups the layers leave, the portraits
// kept across data bases, tables that will not read back the same, saves that fail), opening
// (the rebuild drawn at once, a negative column, six groups, bad files that change nothing,
// animations ended first) and the command-line start with a project.
#include <sys/fsuid.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "app/options_window.h"
#include "data/load_error.h"
#include "gui_test_support.h"
#include "window_controls.h"

using velkora::test::answerFileDialog;
using velkora::test::MessageBoxWatcher;
using velkora::test::writeFile;
using Ui = velkora::test::WindowControls;

namespace {

constexpr int kValues = 11;

// The cells of a data base of four columns t, a, b, c, column by column; variant changes the
// values, not the shape.
QStringList baseCells(int variant) {
    QStringList cells;
    for (const char* name : {"t", "a", "b", "c"}) {
        cells << QString::fromLatin1(name);
        for (int i = 0; i < kValues; ++i) {
            const double v = name[0] == 't'   ? i
                             : name[0] == 'a' ? i * i - 3 * i + variant
                             : name[0] == 'b' ? std::sin(i * 0.7 + variant)
                                              : -0.25 * i * (variant + 1);
            cells << QString::number(v, 'g', 6);
        }
    }
    return cells;
}

const QStringList kBaseCounts = {"4", QString::number(kValues + 1)};

QByteArray crlf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QStringList emptySlots(int n) { return QStringList(n, QStringLiteral("-1")); }

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's lines; every line must end with CR LF.
QStringList linesOf(const QString& path) {
    QString text = QString::fromUtf8(contentOf(path));
    if (!text.endsWith(QStringLiteral("\r\n"))) return {};
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

QList<QPointF> points(const QCPAbstractPlottable* plottable) {
    QList<QPointF> list;
    const QCPPlottableInterface1D* data =
        const_cast<QCPAbstractPlottable*>(plottable)->interface1D();
    for (int i = 0; i < data->dataCount(); ++i)
        list.append({data->dataMainKey(i), data->dataMainValue(i)});
    return list;
}

// What the graphs show: the six layers (title and points), then both portraits.
struct Graphs {
    QStringList titles;
    QList<QList<QPointF>> curves;
    static Graphs of(const Ui& ui) {
        Graphs g;
        for (int i = 0; i < 6; ++i) {
            g.titles << ui.Chart1->graph(i)->name();
            g.curves << points(ui.Chart1->graph(i));
        }
        for (QCustomPlot* chart : {ui.Chart2, ui.Chart3}) {
            g.titles << chart->plottable(0)->name();
            g.curves << points(chart->plottable(0));
        }
        return g;
    }
    int layers() const {
        int n = 0;
        for (int i = 0; i < 6; ++i) n += curves[i].isEmpty() ? 0 : 1;
        return n;
    }
    bool operator==(const Graphs&) const = default;
};

// Everything an open that fails must leave as it was.
struct WindowState {
    QString caption;
    QStringList cells;
    QList<QStringList> selectors;
    Graphs graphs;
    std::vector<std::string> record;
    std::string projectFile;
    std::size_t dbColCount = 0, dbRowCount = 0;
    bool save = false, saveAs = false;

    static WindowState of(const TForm1& form, const Ui& ui) {
        WindowState s;
        s.caption = form.windowTitle();
        const QAbstractItemModel* model = ui.StringGrid1->model();
        for (int c = 0; c < model->columnCount(); ++c)
            for (int r = 0; r < model->rowCount(); ++r)
                s.cells << model->index(r, c).data().toString();
        for (QComboBox* combo :
             {ui.ComboBox1, ui.ComboBox2, ui.ComboBox3, ui.ComboBox4, ui.ComboBox5, ui.ComboBox9}) {
            QStringList items{QString::number(combo->currentIndex())};
            for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
            s.selectors << items;
        }
        s.graphs = Graphs::of(ui);
        s.record = form.session.projectRecord;
        s.projectFile = form.session.projectFileName;
        s.dbColCount = form.session.dbColCount;
        s.dbRowCount = form.session.dbRowCount;
        s.save = ui.SaveProjectAction->isEnabled();
        s.saveAs = ui.SaveProjectasAction->isEnabled();
        return s;
    }
    bool operator==(const WindowState&) const = default;
};

}  // namespace

class ProjectTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Ui> ui;

    QString path(const QString& name) const { return dir->filePath(name); }

    QString writeBase(const QString& name, int variant) const {
        return writeFile(*dir, name, kBaseCounts + baseCells(variant));
    }
    void openBase(int variant = 0) { form->openDataBase(writeBase("base.vsdb", variant), 2); }

    void schedule(int column, QRadioButton* smoothing, bool derivative = false, int degree = 0) {
        smoothing->setChecked(true);
        ui->CheckBox5->setChecked(derivative);
        if (degree > 0) ui->UpDown2->setPosition(degree);
        ui->ComboBox1->setCurrentIndex(column);
        QVERIFY(ui->consGraph->isEnabled());
        ui->consGraph->click();
    }
    void phase(int column, QRadioButton* smoothing, int degree = 0) {
        smoothing->setChecked(true);
        if (degree > 0) ui->UpDown3->setPosition(degree);
        ui->ComboBox2->setCurrentIndex(column);
        QVERIFY(ui->Button5->isEnabled());
        ui->Button5->click();
    }
    void pseudo(int x, int y, QRadioButton* smoothing, int degree = 0) {
        smoothing->setChecked(true);
        if (degree > 0) ui->UpDown1->setPosition(degree);
        ui->ComboBox3->setCurrentIndex(x);
        ui->ComboBox4->setCurrentIndex(y);
        QVERIFY(ui->Button6->isEnabled());
        ui->Button6->click();
    }

    void saveAs(const QString& file) {
        answerFileDialog(file, 1);
        ui->SaveProjectasAction->trigger();
    }

    // A second window that opens the project, as after a restart.
    struct Reopened {
        std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
        Ui ui{*form};
    };
    std::unique_ptr<Reopened> reopen(const QString& file) {
        auto r = std::make_unique<Reopened>();
        r->ui.CheckBox1->setChecked(true);  // the rebuild draws at once all the same
        answerFileDialog(file, 1);
        r->ui.OpenProjectAction->trigger();
        return r;
    }

    // A project written by hand: the base table, the groups and portraits given, "-1" for the
    // rest.
    QString handWritten(const QString& name, const QStringList& groups,
                        const QStringList& portraits = {}) const {
        const QStringList slots = groups + emptySlots(24 - static_cast<int>(groups.size())) +
                                  portraits + emptySlots(7 - static_cast<int>(portraits.size()));
        return writeFile(*dir, name, kBaseCounts + slots + baseCells(0));
    }

  private Q_SLOTS:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        form = std::make_unique<TForm1>();
        ui = std::make_unique<Ui>(*form);
    }
    void cleanup() {
        ui.reset();
        form.reset();
    }

    void withoutConstructionsRoundTrip() {
        openBase();
        QVERIFY(ui->SaveProjectasAction->isEnabled());
        QVERIFY(!ui->SaveProjectAction->isEnabled());
        const QString file = path("plain.vsp");
        saveAs(file);
        QCOMPARE(contentOf(file), crlf(kBaseCounts + emptySlots(31) + baseCells(0)));
        // Saving as neither changes the caption nor offers "Save project".
        QCOMPARE(form->windowTitle(), QStringLiteral("\"VELKORA\" system - base.vsdb"));
        QVERIFY(!ui->SaveProjectAction->isEnabled());

        const auto r = reopen(file);
        QCOMPARE(r->form->windowTitle(), QStringLiteral("\"VELKORA\" system - plain.vsp"));
        QCOMPARE(r->form->session.projectFileName, QFile::encodeName(file).toStdString());
        QCOMPARE(WindowState::of(*r->form, r->ui).cells, WindowState::of(*form, *ui).cells);
        QCOMPARE(r->ui.ComboBox1->currentIndex(), 0);
        for (QComboBox* combo : {r->ui.ComboBox2, r->ui.ComboBox3, r->ui.ComboBox4})
            QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(Graphs::of(r->ui), Graphs::of(*ui));  // nothing drawn
        for (QPushButton* b : {r->ui.consGraph, r->ui.Button5, r->ui.Button6, r->ui.Button9})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(r->ui.SaveProjectasAction->isEnabled());
        QVERIFY(!r->ui.SaveProjectAction->isEnabled());
    }

    void writtenByteForByte() {
        const QString base =
            writeFile(*dir, "tx.vsdb", {"2", "4", "t", "0", "1", "2", "x", "5", "6.5", "-7"});
        form->openDataBase(base, 2);
        schedule(1, ui->RadioButton1, true, 4);
        schedule(0, ui->RadioButton3);
        phase(1, ui->RadioButton5);
        pseudo(0, 1, ui->RadioButton6, 3);
        const QString file = path("tx.vsp");
        saveAs(file);
        QCOMPARE(contentOf(file), QByteArray("2\r\n4\r\n"
                                             "1\r\n2\r\n1\r\n4\r\n"
                                             "0\r\n1\r\n0\r\n4\r\n"
                                             "-1\r\n-1\r\n-1\r\n-1\r\n"
                                             "-1\r\n-1\r\n-1\r\n-1\r\n"
                                             "-1\r\n-1\r\n-1\r\n-1\r\n"
                                             "-1\r\n-1\r\n-1\r\n-1\r\n"
                                             "1\r\n2\r\n7\r\n"
                                             "0\r\n1\r\n1\r\n3\r\n"
                                             "t\r\n0\r\n1\r\n2\r\n"
                                             "x\r\n5\r\n6.5\r\n-7\r\n"));
    }

    void threeLayersComeBackInTheirOrder() {
        openBase();
        schedule(3, ui->RadioButton1, true, 4);
        schedule(1, ui->RadioButton3);
        schedule(2, ui->RadioButton2);
        phase(2, ui->RadioButton4, 5);
        pseudo(1, 3, ui->RadioButton7);
        const QString file = path("three.vsp");
        saveAs(file);
        const QStringList lines = linesOf(file);
        QCOMPARE(lines.mid(2, 24),
                 (QStringList{"3", "2", "1", "4", "1", "1", "0", "4", "2", "3", "0", "4"} +
                  emptySlots(12)));
        QCOMPARE(lines.mid(26, 7), (QStringList{"2", "1", "5", "1", "3", "2", "7"}));

        const auto r = reopen(file);
        QCOMPARE(Graphs::of(r->ui), Graphs::of(*ui));
        QCOMPARE(Graphs::of(r->ui).layers(), 3);
        QCOMPARE(r->form->session.projectRecord, form->session.projectRecord);
        for (QCheckBox* animate : {r->ui.CheckBox1, r->ui.CheckBox2, r->ui.CheckBox3})
            QVERIFY(!animate->isChecked());
        for (QTimer* timer : {r->ui.Timer1, r->ui.Timer2, r->ui.Timer3})
            QVERIFY(!timer->isActive());
        QCOMPARE(r->ui.ComboBox2->currentIndex(), 2);
        QCOMPARE(r->ui.ComboBox4->currentIndex(), 3);
        QVERIFY(r->ui.RadioButton7->isChecked());
        QVERIFY(r->ui.consGraph->isEnabled());
        QVERIFY(!r->ui.RedoAction->isEnabled());
    }

    void saveFollowsUndoRedoAndClear() {
        openBase();
        schedule(1, ui->RadioButton3);
        schedule(2, ui->RadioButton1, false, 3);
        QVERIFY(ui->SaveProjectAction->isEnabled());
        ui->UndoAction->trigger();
        const QString file = path("undo.vsp");
        saveAs(file);
        QCOMPARE(linesOf(file).mid(2, 24), (QStringList{"1", "1", "0", "7"} + emptySlots(20)));

        ui->RedoAction->trigger();
        QVERIFY(ui->SaveProjectAction->isEnabled());
        ui->SaveProjectAction->trigger();  // to the file saved before, without a dialog
        QCOMPARE(linesOf(file).mid(2, 24),
                 (QStringList{"1", "1", "0", "7", "2", "2", "0", "3"} + emptySlots(16)));
        QVERIFY(!ui->SaveProjectAction->isEnabled());

        schedule(0, ui->RadioButton3);
        QVERIFY(ui->SaveProjectAction->isEnabled());
        ui->ClearAction->trigger();
        QVERIFY(!ui->SaveProjectAction->isEnabled());

        // A new data base has no project file: "Save project" asks for one, and a cancelled
        // dialog leaves it available.
        openBase(1);
        schedule(0, ui->RadioButton3);
        answerFileDialog(QString(), 1);
        ui->SaveProjectAction->trigger();
        QVERIFY(ui->SaveProjectAction->isEnabled());
        QVERIFY(form->session.projectFileName.empty());
    }

    void aPortraitOfAnEarlierDataBaseIsRebuiltOnTheNewTable() {
        openBase(0);
        phase(2, ui->RadioButton4, 5);
        openBase(1);
        QCOMPARE(ui->Chart2->plottable(0)->interface1D()->dataCount(), 0);
        const QString file = path("later.vsp");
        saveAs(file);
        QCOMPARE(linesOf(file).mid(26, 7), (QStringList{"2", "1", "5"} + emptySlots(4)));

        const auto r = reopen(file);
        phase(2, ui->RadioButton4, 5);  // the oracle: the same portrait built on the new table
        QVERIFY(!points(ui->Chart2->plottable(0)).isEmpty());
        QCOMPARE(points(r->ui.Chart2->plottable(0)), points(ui->Chart2->plottable(0)));
        QCOMPARE(r->ui.Label2->text(), QStringLiteral("b-LSM"));
    }

    void portraitColumnsBeyond255() {
        QStringList cells;
        for (int c = 0; c <= 300; ++c)
            cells << QStringLiteral("c%1").arg(c) << "1"
                  << "4"
                  << "2";
        form->openDataBase(writeFile(*dir, "wide.vsdb", QStringList{"301", "4"} + cells), 2);
        phase(300, ui->RadioButton4, 2);
        pseudo(299, 300, ui->RadioButton4);
        const QString file = path("wide.vsp");
        saveAs(file);
        QCOMPARE(linesOf(file).mid(26, 7), (QStringList{"300", "1", "2", "299", "300", "1", "7"}));
        const auto r = reopen(file);
        QCOMPARE(r->ui.ComboBox2->currentIndex(), 300);
        QCOMPARE(r->ui.ComboBox4->currentIndex(), 300);
        QCOMPARE(Graphs::of(r->ui), Graphs::of(*ui));
    }

    // A portrait recorded on an earlier data base of more columns, in a project of a table of
    // one column: opened from the command line, it is told once the window shows, naming the
    // portrait and the column, and the layer on the table's own column is drawn.
    void aPortraitOnAColumnTheTableLacksIsToldOverTheShownWindow() {
        const QStringList lines = QStringList{"1", "3", "0", "1", "0", "7"} + emptySlots(20) +
                                  QStringList{"2", "1", "7"} + emptySlots(4) +
                                  QStringList{"x", "1", "2"};
        const QString file = writeFile(*dir, "narrow.vsp", lines);
        MessageBoxWatcher watcher;
        form->FormCreate(file);
        QCoreApplication::processEvents();
        QCOMPARE(watcher.texts, QStringList());
        form->show();
        QTRY_COMPARE(watcher.texts.size(), 1);
        QCOMPARE(watcher.texts.first(), QStringLiteral("Phase portrait: the project names column "
                                                       "3, but its table has 1 column. It is not "
                                                       "drawn."));
        QCOMPARE(ui->TabSheet2->layerCount(), 1);
        QCOMPARE(ui->Chart2->plottable(0)->interface1D()->dataCount(), 0);
        QCOMPARE(ui->ComboBox2->currentIndex(), 0);
        QTest::qWait(50);
        QCOMPARE(watcher.texts.size(), 1);
    }

    // Layers on columns the table lacks are left out with one message naming each; the others
    // are drawn in their order.
    void layersOnColumnsTheTableLacksAreLeftOut() {
        form->show();
        const QString file = handWritten("wide.vsp", {"0", "1", "0", "7", "999", "1", "0", "7", "1",
                                                      "1", "0", "7", "4", "1", "0", "7"});
        MessageBoxWatcher watcher;
        form->openProject(file);
        QTRY_COMPARE(watcher.texts.size(), 1);
        QCOMPARE(watcher.texts.first(),
                 QStringLiteral("Schedule layer 2: the project names column 1000, but its table "
                                "has 4 columns. It is not drawn.\nSchedule layer 4: the project "
                                "names column 5, but its table has 4 columns. It is not drawn."));
        QCOMPARE(ui->TabSheet2->layerCount(), 2);
        QCOMPARE(ui->Chart1->graph(1)->name(), QStringLiteral("a"));
    }

    void aNegativeColumnStopsTheReplay() {
        const QString file =
            handWritten("stop.vsp", {"0", "1", "0", "7", "-1", "1", "0", "7", "2", "1", "0", "7"});
        form->openProject(file);
        QCOMPARE(ui->TabSheet2->layerCount(), 1);
        QCOMPARE(ui->Chart1->graph(0)->name(), QStringLiteral("t"));
        QCOMPARE(form->session.projectRecord, (std::vector<std::string>{"0", "1", "0", "7"}));
    }

    void commandLineProject_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("groups");
        QTest::newRow(".vsp, five groups") << "five.vsp" << 5;
        QTest::newRow(".VSP, six groups") << "six.VSP" << 6;
    }

    // The Schedule's Construct stays disabled once the project fills all six layers.
    void commandLineProject() {
        QFETCH(QString, name);
        QFETCH(int, groups);
        QStringList lines;
        for (int g = 0; g < groups; ++g)
            lines << QString::number(g % 4) << "2"
                  << "0"
                  << "6";
        const QString file = handWritten(name, lines, {"1", "2", "7"});
        form->FormCreate(file);
        QCOMPARE(ui->TabSheet2->layerCount(), groups);
        QCOMPARE(ui->consGraph->isEnabled(), groups < 6);
        QCOMPARE(form->windowTitle(), "\"VELKORA\" system - " + name);
        QCOMPARE(form->session.projectFileName, QFile::encodeName(file).toStdString());
        QCOMPARE(form->session.projectRecord.size(), std::size_t(4 * groups));
        QVERIFY(form->session.dbOpened);
        QVERIFY(ui->Button5->isEnabled());
        QVERIFY(ui->Button9->isEnabled());
        QVERIFY(ui->SaveProjectasAction->isEnabled());
        QVERIFY(!ui->SaveProjectAction->isEnabled());
        const QStringList names = {"t", "a", "b", "c"};
        QCOMPARE(ui->Chart1->graph(groups - 1)->name(), names[(groups - 1) % 4] + "-L");
        QVERIFY(ui->Chart2->plottable(0)->interface1D()->dataCount() > 0);
        QCOMPARE(ui->ComboBox3->currentIndex(), 1);  // the Pseudo-phase portrait is not built
    }

    void openingEndsEveryAnimationFirst() {
        openBase();
        ui->TrackBar1->setValue(100);
        ui->TrackBar2->setValue(100);
        ui->TrackBar3->setValue(100);
        ui->CheckBox1->setChecked(true);
        schedule(1, ui->RadioButton3);
        ui->CheckBox2->setChecked(true);
        phase(1, ui->RadioButton4);
        ui->TrackBar4->setValue(100);
        ui->ComboBox5->setCurrentIndex(2);
        QVERIFY(ui->Button9->isEnabled());
        ui->Button9->click();
        QVERIFY(ui->Timer1->isActive() && ui->Timer2->isActive() && ui->Timer4->isActive());

        form->openProject(handWritten("two.vsp", {"2", "1", "0", "7", "3", "1", "0", "7"}));
        for (QTimer* timer : {ui->Timer1, ui->Timer2, ui->Timer3, ui->Timer4, ui->Timer5})
            QVERIFY(!timer->isActive());
        QCOMPARE(ui->TabSheet2->layerCount(), 2);
        QCOMPARE(form->session.projectRecord,
                 (std::vector<std::string>{"2", "1", "0", "7", "3", "1", "0", "7"}));
        const Graphs drawn = Graphs::of(*ui);
        QCOMPARE(drawn.titles.mid(0, 3), (QStringList{"b", "c", " "}));
        const int fiveDrawn = ui->Chart4->graph(0)->dataCount();
        QTest::qWait(250);
        QCOMPARE(Graphs::of(*ui), drawn);  // no tick of the earlier animations draws on
        QCOMPARE(ui->Chart4->graph(0)->dataCount(), fiveDrawn);
    }

    void badFilesChangeNothing_data() {
        QTest::addColumn<QStringList>("lines");  // empty: no such file
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << QStringList() << "Cannot open \"bad.vsp\"";
        QTest::newRow("too few lines") << (kBaseCounts + emptySlots(20)) << "it has 22 lines";
        QTest::newRow("count not a number")
            << (QStringList{"4", "many"} + emptySlots(31)) << "line 2: \"many\"";
        QTest::newRow("slot not a number")
            << (kBaseCounts + QStringList{"1", "2", "x"} + emptySlots(28) + baseCells(0))
            << "line 5: \"x\"";
    }

    void badFilesChangeNothing() {
        QFETCH(QStringList, lines);
        QFETCH(QString, says);
        openBase();
        schedule(1, ui->RadioButton1);
        phase(2, ui->RadioButton4);
        saveAs(path("good.vsp"));
        schedule(2, ui->RadioButton3);
        const WindowState before = WindowState::of(*form, *ui);
        QCOMPARE(before.graphs.layers(), 2);

        const QString bad = lines.isEmpty() ? path("bad.vsp") : writeFile(*dir, "bad.vsp", lines);
        try {
            form->openProject(bad);
            QFAIL("a bad file was opened");
        } catch (const velkora::LoadError& e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains(says), qPrintable(message));
        }
        QVERIFY(WindowState::of(*form, *ui) == before);
    }

    void aTableThatWillNotReadBackTheSameWarns_data() {
        QTest::addColumn<QList<QStringList>>("columns");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("language");  // of the interface
        QTest::newRow("an empty cell inside a column")
            << QList<QStringList>{{"v", "1", "", "3"}, {"w", "4", "5", "6"}}
            << "row 3 of column 1 (\"v\") is empty"
            << "Eng";
        QTest::newRow("a header that reads as a number")
            << QList<QStringList>{{"v", "1"}, {"2010", "4"}}
            << "the header of column 2 (\"2010\") reads as a number"
            << "Eng";
        QTest::newRow("an empty header")
            << QList<QStringList>{{"v", "1"}, {"", "4"}} << "the header of column 2 is empty"
            << "Eng";
        QTest::newRow("a value that is not a number")
            << QList<QStringList>{{"v", "1", "n/a"}, {"w", "4"}}
            << "row 3 of column 1 (\"v\") is not a number (\"n/a\")"
            << "Eng";
        QTest::newRow("in Russian") << QList<QStringList>{{"v", "1", "n/a"}, {"w", "4"}}
                                    << "ячейка в строке 3 столбца 1 («v») — не число («n/a»)"
                                    << "Rus";
    }

    void aTableThatWillNotReadBackTheSameWarns() {
        QFETCH(QList<QStringList>, columns);
        QFETCH(QString, says);
        QFETCH(QString, language);
        const bool russian = language == QStringLiteral("Rus");
        if (russian) form->options().landvibor("Rus");
        openBase();
        velkora::DataTable table;
        std::size_t rows = 0;
        for (int c = 0; c < columns.size(); ++c) {
            rows = std::max(rows, std::size_t(columns[c].size()));
            for (int r = 0; r < columns[c].size(); ++r)
                table.setCell(std::size_t(c), std::size_t(r), columns[c][r].toStdString());
        }
        table.setDisplaySize(std::size_t(columns.size()), rows);
        form->dataBase().setTable(std::move(table));
        form->session.dbColCount = std::size_t(columns.size());
        form->session.dbRowCount = rows;

        const QString file = path("lossy.vsp");
        MessageBoxWatcher watcher;
        watcher.press = russian ? QStringLiteral("Отмена") : QStringLiteral("Cancel");
        saveAs(file);
        QTRY_COMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].contains(says), qPrintable(watcher.texts[0]));
        QVERIFY(watcher.texts[0].contains(russian ? QStringLiteral("«lossy.vsp»")
                                                  : QStringLiteral("\"lossy.vsp\"")));
        QCOMPARE(watcher.icons[0], QMessageBox::Warning);
        QVERIFY(!QFile::exists(file));
        QVERIFY(form->session.projectFileName.empty());

        watcher.press =
            russian ? QStringLiteral("Всё равно сохранить") : QStringLiteral("Save anyway");
        saveAs(file);
        QTRY_COMPARE(watcher.texts.size(), 2);
        QCOMPARE(linesOf(file).mid(33).first(), columns[0][0]);
        QCOMPARE(form->session.projectFileName, QFile::encodeName(file).toStdString());
        if (russian) form->options().landvibor("Eng");  // the toolkit's texts too
    }

    // The folder refuses the new file: the error names the file and the cause, the old file
    // and the file name stay, and "Save project" stays available for another try.
    void aSaveThatFailsKeepsTheOldFile() {
        QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ReadOther |
                                                       QFile::ExeOther));
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("ro")));
        const QString file = path("ro/p.vsp");
        openBase();
        schedule(1, ui->RadioButton3);
        saveAs(file);
        const QByteArray old = contentOf(file);
        QVERIFY(!old.isEmpty());
        // The old file itself may be written: only the folder refuses.
        QVERIFY(QFile::setPermissions(
            file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
        schedule(2, ui->RadioButton3);
        QVERIFY(QFile::setPermissions(
            path("ro"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        // Root writes into any folder: the window saves as an ordinary user meanwhile.
        struct OrdinaryUser {
            const bool root = ::geteuid() == 0;
            OrdinaryUser() {
                if (root) ::setfsuid(65534);
            }
            ~OrdinaryUser() {
                if (root) ::setfsuid(0);
            }
        };
        auto user = std::make_unique<OrdinaryUser>();

        MessageBoxWatcher watcher;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTimer::singleShot(0, ui->SaveProjectAction, &QAction::trigger);
        QTRY_COMPARE(watcher.texts.size(), 1);
        answerFileDialog(path("ro/other.vsp"), 1);
        QTimer::singleShot(0, ui->SaveProjectasAction, &QAction::trigger);
        QTRY_COMPARE(watcher.texts.size(), 2);
        user.reset();
        QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY2(watcher.texts[0].contains(QStringLiteral("\"p.vsp\"")),
                 qPrintable(watcher.texts[0]));
        QVERIFY2(watcher.texts[0].contains(QStringLiteral("Permission denied")),
                 qPrintable(watcher.texts[0]));
        QVERIFY2(watcher.texts[1].contains(QStringLiteral("\"other.vsp\"")),
                 qPrintable(watcher.texts[1]));
        QCOMPARE(contentOf(file), old);
        QCOMPARE(QDir(path("ro")).entryList(QDir::Files | QDir::Hidden), QStringList{"p.vsp"});
        QCOMPARE(form->session.projectFileName, QFile::encodeName(file).toStdString());
        QVERIFY(ui->SaveProjectAction->isEnabled());
    }
};

VELKORA_GUI_TEST_MAIN(ProjectTest)
#include "project_test.moc"
