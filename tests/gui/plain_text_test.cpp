// Texts that come from files, language files and paths are shown as they are, never as markup:
// a column name, a cell or a path that looks like HTML appears literally in every label, tool
// tip and message box of the main window and of the companion programs' windows.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/interface_texts.h"
#include "app/options_window.h"
#include "converter/converter_window.h"
#include "graph_making/graph_making_window.h"
#include "gui_test_support.h"
#include "settings/language_file.h"
#include "views/five_schedules_tab.h"
#include "views/portrait_tab.h"
#include "window_controls.h"

using velkora::test::findNamed;
using velkora::test::MessageBoxWatcher;
using velkora::test::writeFile;
using Ui = velkora::test::WindowControls;

namespace {

// The markup that shows text as it is.
QString escaped(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

// Whether text, shown in the given format, reads `name` literally: as plain text it must hold
// name itself, as rich text its escaped form.
bool readsLiterally(const QString& text, Qt::TextFormat format, const QString& name) {
    const bool rich =
        format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? text.contains(escaped(name)) : text.contains(name);
}

bool mentions(const QString& text, const QString& name) {
    return text.contains(name) || text.contains(escaped(name));
}

// Every label and tool tip under the windows that mentions name: where they are, and those
// that would not show it literally. (Menus show no tool tips; the tool bar's buttons are
// widgets.)
struct Sweep {
    QStringList seen;
    QStringList wrong;
};

Sweep sweep(const QList<QWidget*>& windows, const QString& name) {
    Sweep result;
    auto check = [&](const QObject* where, const QString& text, Qt::TextFormat format) {
        if (!mentions(text, name)) return;
        result.seen.append(where->objectName());
        if (!readsLiterally(text, format, name))
            result.wrong.append(where->objectName() + QStringLiteral(": ") + text);
    };
    for (QWidget* window : windows) {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (const QWidget* widget : widgets) {
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                check(label, label->text(), label->textFormat());
            check(widget, widget->toolTip(), Qt::AutoText);
        }
    }
    return result;
}

void expectLiteralBoxes(const MessageBoxWatcher& watcher, const QString& name) {
    QVERIFY(!watcher.texts.isEmpty());
    for (qsizetype i = 0; i < watcher.texts.size(); ++i) {
        QVERIFY2(mentions(watcher.texts[i], name), qPrintable(watcher.texts[i]));
        QVERIFY2(readsLiterally(watcher.texts[i], watcher.formats[i], name),
                 qPrintable(watcher.texts[i]));
    }
}

}  // namespace

class PlainTextTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { QVERIFY(dir.isValid()); }

    void texts_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a picture") << QStringLiteral("<img src=\"/dev/zero\">");
        QTest::newRow("bold") << QStringLiteral("<b>x</b>");
        QTest::newRow("an entity") << QStringLiteral("&amp;");
        QTest::newRow("an escaped tag") << QStringLiteral("&lt;i&gt;");
    }

    // Column names of a data base in the labels, captions and grid tips of every tab.
    void columnNamesInTheViews_data() { texts_data(); }
    void columnNamesInTheViews() {
        QFETCH(QString, name);
        TForm1 form;
        const Ui ui(form);
        form.openDataBase(writeFile(dir, QStringLiteral("names.vsdb"),
                                    {"2", "4", name, "1", "3", "2", name + " y", "5", "4", "6"}),
                          2);
        form.phasePortrait().setCompanionShown(true);
        form.pseudoPhasePortrait().setCompanionShown(true);
        ui.consGraph->click();
        ui.Button5->click();
        ui.Button6->click();
        ui.TrackBar4->setValue(1);
        ui.ComboBox5->setCurrentIndex(1);
        ui.Button9->click();
        QTRY_VERIFY(!form.fiveSchedules().animating());

        const Sweep found = sweep({&form}, name);
        QVERIFY2(found.wrong.isEmpty(), qPrintable(found.wrong.join(QLatin1Char('\n'))));
        for (const char* label : {"Label1", "Label2", "Label22", "Label23", "Label32", "Label33",
                                  "Label34", "Label35", "Label6"})
            QVERIFY2(found.seen.contains(QLatin1String(label)), label);
        const QAbstractItemModel* grid = ui.StringGrid1->model();
        for (const QVariant& tip : {grid->headerData(0, Qt::Horizontal, Qt::ToolTipRole),
                                    grid->index(0, 0).data(Qt::ToolTipRole)})
            QVERIFY2(readsLiterally(tip.toString(), Qt::AutoText, name),
                     qPrintable(tip.toString()));

        // The 5 Schedules label's message box.
        MessageBoxWatcher watcher;
        QTest::mouseClick(ui.Label6, Qt::LeftButton);
        QTRY_COMPARE(watcher.texts.size(), 1);
        expectLiteralBoxes(watcher, name);
    }

    // Messages that quote a file's text: a count that is not a whole number, and the warning
    // about a table that will not read back the same.
    void messagesQuotingAFile_data() { texts_data(); }
    void messagesQuotingAFile() {
        QFETCH(QString, name);
        TForm1 form;
        {
            MessageBoxWatcher watcher;
            velkora::runReportingErrors([&] {
                form.openDataBase(
                    writeFile(dir, QStringLiteral("count.vsdb"), {name, "3", "t", "1", "2"}), 2);
            });
            QTRY_COMPARE(watcher.texts.size(), 1);
            expectLiteralBoxes(watcher, name);
        }
        // A text file keeps a cell that is not a number among the values.
        form.openDataBase(writeFile(dir, QStringLiteral("cells.txt"), {"t", "1", name, "2"}), 3);
        MessageBoxWatcher watcher;
        QVERIFY(!form.saveProject(dir.filePath(QStringLiteral("cells.vsp"))));
        QTRY_COMPARE(watcher.texts.size(), 1);
        expectLiteralBoxes(watcher, name);
    }

    // A language file's lines on the labels, captions and tool tips of the main window and the
    // Options window.
    void languageFileLines_data() { texts_data(); }
    void languageFileLines() {
        QFETCH(QString, name);
        TForm1 form;
        const velkora::InterfaceTexts texts(&form, &form.options());
        const std::vector<std::string> lines(velkora::kLanguageLines, name.toStdString());
        velkora::applyLanguageLines(lines, [&](const auto& target, const std::string& text) {
            texts.set(target, QString::fromStdString(text));
        });
        texts.showUnlistedTexts(false, QCoreApplication::applicationDirPath());
        const Sweep found = sweep({&form, &form.options()}, name);
        QVERIFY2(found.wrong.isEmpty(), qPrintable(found.wrong.join(QLatin1Char('\n'))));
        QVERIFY(found.seen.contains(QStringLiteral("Label3")));
        // Tool tips drop an access key's ampersand, as "&Open" gives "Open".
        if (!name.contains(QLatin1Char('&')))
            QVERIFY(found.seen.contains(QStringLiteral("UpDown3")));
    }

    // The companion programs' windows name the file they could not read.
    void companionWindowsNameThePath_data() { texts_data(); }
    void companionWindowsNameThePath() {
        QFETCH(QString, name);
        const QString missing = dir.filePath(name + QStringLiteral(".csv"));
        {
            velkora::converter::ConverterWindow converter;
            findNamed<QLineEdit>(converter, "InputEdit")->setText(missing);
            findNamed<QPushButton>(converter, "ConvertButton")->click();
            const Sweep found = sweep({&converter}, name);
            QVERIFY2(found.wrong.isEmpty(), qPrintable(found.wrong.join(QLatin1Char('\n'))));
            QVERIFY(found.seen.contains(QStringLiteral("StatusLabel")));
        }
        // A stand-in for the program that fails naming its project.
        const QString program = dir.filePath(QStringLiteral("Graph_making"));
        {
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\necho \"Graph_making: $1: no such project\" >&2\nexit 1\n");
            file.close();
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        }
        velkora::GraphMakingWindow window(program);
        window.show();
        findNamed<QLineEdit>(window, "ProjectEdit")->setText(missing);
        MessageBoxWatcher watcher;
        QSignalSpy finished(&window, &velkora::GraphMakingWindow::finished);
        QTest::mouseClick(findNamed<QPushButton>(window, "MakeButton"), Qt::LeftButton);
        QVERIFY(finished.wait(30000));
        QTRY_COMPARE(watcher.texts.size(), 1);
        expectLiteralBoxes(watcher, name);
        const Sweep found = sweep({&window}, name);
        QVERIFY2(found.wrong.isEmpty(), qPrintable(found.wrong.join(QLatin1Char('\n'))));
        QVERIFY(found.seen.contains(QStringLiteral("StatusLabel")));
    }

  private:
    QTemporaryDir dir;
};

VELKORA_GUI_TEST_MAIN(PlainTextTest)
#include "plain_text_test.moc"
