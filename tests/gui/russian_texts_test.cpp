// In Russian no visible text of any window stays English: the main window with its menus, tool
// bar, tabs, dialogs and charts, the Options window, the Management window, the about box and
// the companion programs' windows. Names that are the same in both languages are allowed.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/management_window.h"
#include "app/options_window.h"
#include "app/translations.h"
#include "companions/companion_form.h"
#include "converter/converter_window.h"
#include "database/database_window.h"
#include "graph_making/graph_making_window.h"
#include "gui_test_support.h"
#include "settings_test_support.h"
#include "views/five_schedules_tab.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"

namespace {

// Words of two Latin letters or more that read the same in a Russian interface: the program's
// and the companions' names, file types and their patterns, encodings, database systems, and
// the words of a connection string and of a query, as the database window's examples write.
// clang-format off
const QStringList kSameInBoth = {
    "VELKORA", "Graph_making", "VELKORA_converter", "Excel", "BMP", "PNG", "SVG", "PDF", "xls",
    "xlsx", "vsdb", "vsp", "txt", "bmp", "png", "svg", "pdf", "csv", "tsv", "dat", "asc", "UTF",
    "KOI", "CP", "Windows", "PostgreSQL", "SQLite", "URI", "host", "port", "dbname", "user",
    "postgresql", "pgpass", "PGPASSFILE", "SELECT", "time", "value", "FROM"};
// clang-format on

// Every text of the widget's window that the user can see: captions, titles, tab texts,
// menu items and hints, tool tips, list items, placeholders, file types, chart captions.
QStringList visibleTexts(QWidget& root) {
    QStringList texts{root.windowTitle()};
    auto add = [&texts](const QObject* o, const QString& text) {
        if (!text.isEmpty()) texts << o->objectName() + QStringLiteral(": ") + text;
    };
    for (QFileDialog* dialog : root.findChildren<QFileDialog*>()) {
        add(dialog, dialog->windowTitle());
        for (const QString& filter : dialog->nameFilters()) add(dialog, filter);
    }
    for (QWidget* w : root.findChildren<QWidget*>()) {
        // Shown widgets of this window; the file dialogs' own controls are the toolkit's.
        if (!w->isVisibleTo(&root) || w->window() != &root) continue;
        add(w, w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w)) add(w, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) add(w, button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w)) add(w, group->title());
        if (auto* edit = qobject_cast<QLineEdit*>(w)) add(w, edit->placeholderText());
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i) add(w, tabs->tabText(i));
        if (auto* box = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i) add(w, box->itemText(i));
        if (auto* chart = qobject_cast<QCustomPlot*>(w))
            for (QCPAxis* axis : chart->axisRect()->axes()) add(w, axis->label());
    }
    for (QAction* action : root.findChildren<QAction*>()) {
        add(action, action->text());
        add(action, action->toolTip());
        add(action, action->statusTip());
    }
    return texts;
}

// The texts with an English word in them.
QStringList english(const QStringList& texts) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z_]+"));
    QStringList found;
    for (const QString& text : texts) {
        const QString shown = text.section(QStringLiteral(": "), 1);
        const QString checked = shown.isEmpty() ? text : shown;
        for (auto m = word.globalMatch(checked); m.hasNext();) {
            if (!kSameInBoth.contains(m.next().captured())) {
                found << text;
                break;
            }
        }
    }
    return found;
}

// Fails naming every English text of the window.
#define expectRussian(window)                                                    \
    do {                                                                         \
        const QStringList found = english(visibleTexts(window));                 \
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n")))); \
    } while (false)

}  // namespace

class RussianTextsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<velkora::test::StartedWindow> window;

    void startInRussian() {
        window->config.writeDefaultStore({QStringLiteral("Languages=Rus")});
        window->start();
    }

  private Q_SLOTS:
    void init() { window = std::make_unique<velkora::test::StartedWindow>(); }
    void cleanup() {
        window.reset();
        velkora::showTranslatedTexts(false, QCoreApplication::applicationDirPath());
    }

    void noTextOfTheProgramsWindowsStaysEnglish() {
        startInRussian();
        TForm1& form = *window->form;
        // Every view drawn, the companion charts shown, on columns of Russian names.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("база.vsdb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("2\n5\nугол\n1\n3\n2\n5\nскорость\n2\n1\n4\n3\n");
        file.close();
        form.openDataBase(path, 2);
        form.phasePortrait().setCompanionShown(true);
        form.pseudoPhasePortrait().setCompanionShown(true);
        for (const char* construct : {"consGraph", "Button5", "Button6"})
            window->find<QPushButton>(construct)->click();
        window->find<QComboBox>("ComboBox5")->setCurrentIndex(1);
        window->find<QSlider>("TrackBar4")->setValue(1);
        window->find<QPushButton>("Button9")->click();
        QTRY_VERIFY(!form.fiveSchedules().animating());
        // Each tab's controls are visible while it is shown.
        auto* pages = window->find<QTabWidget>("PageControl1");
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            expectRussian(form);
        }
        expectRussian(form.options());
        expectRussian(form.managementWindow());
        expectRussian(form.aboutBox());
        velkora::gui::DatabaseWindow database(&form);
        expectRussian(database);
    }

    // The readout's box and the status bar speak Russian, the measuring cursors' figures too.
    void theReadoutSpeaksRussian() {
        startInRussian();
        TForm1& form = *window->form;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("база.vsdb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\n5\nугол\n1\n3\n2\n5\n");
        file.close();
        form.openDataBase(path, 2);
        window->find<QPushButton>("consGraph")->click();
        window->find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        auto* chart = window->find<QCustomPlot>("Chart1");
        QTRY_VERIFY(chart->isVisible());
        chart->replot();
        const QRect area = chart->axisRect()->rect();
        const auto at = [&area](double across) {
            return QPoint(area.left() + static_cast<int>(area.width() * across), area.center().y());
        };
        QTest::mouseClick(chart, Qt::LeftButton, {}, at(0.1));
        QTest::mouseClick(chart, Qt::LeftButton, Qt::ShiftModifier, at(0.9));
        QMouseEvent move(QEvent::MouseMove, at(0.5), chart->mapToGlobal(at(0.5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &move);
        const QString shown = form.statusBar()->currentMessage();
        QVERIFY2(shown.contains(QStringLiteral("мин")) && shown.contains(QStringLiteral("сред")),
                 qPrintable(shown));
        const QStringList found = english({shown});
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
    }

    // Back in English the texts are English again.
    void switchingBackShowsEnglish() {
        startInRussian();
        window->option<QRadioButton>("RadioButton3")->setChecked(true);
        QCOMPARE(window->find<QAction>("HelpAction")->text(),
                 QStringLiteral("VELKORA system help"));
        QCOMPARE(window->find<QLabel>("Label21")->text(), QStringLiteral("50 ms/p"));
        QCOMPARE(window->option<QComboBox>("OldTextEncodingBox")->itemText(0),
                 QStringLiteral("Automatic"));
        QVERIFY(window->find<QFileDialog>("SaveDialog1")
                    ->nameFilters()
                    .contains(QStringLiteral("PNG picture(*.png)")));
        QVERIFY(english(visibleTexts(*window->form)).contains(window->form->windowTitle()));
    }

    void noTextOfTheCompanionWindowsStaysEnglish() {
        velkora::showTranslatedTexts(true, QCoreApplication::applicationDirPath());
        velkora::converter::ConverterWindow converter;
        converter.show();
        expectRussian(converter);
        // Its messages too: a conversion without its files says what is missing.
        converter.findChild<QPushButton*>(QStringLiteral("ConvertButton"))->click();
        QVERIFY(!converter.findChild<QLabel*>(QStringLiteral("StatusLabel"))->text().isEmpty());
        expectRussian(converter);
        velkora::GraphMakingWindow graphMaking(QStringLiteral("Graph_making"));
        graphMaking.show();
        expectRussian(graphMaking);
    }
};

VELKORA_GUI_TEST_MAIN(RussianTextsTest)
#include "russian_texts_test.moc"
