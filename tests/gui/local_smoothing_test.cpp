// The local smoothings in every view's smoothing choice: the window box and the degree follow
// the kind, the box takes odd windows only, and a construction draws and records the kind.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>

#include "app/main_window.h"
#include "gui_test_support.h"
#include "views/controls.h"
#include "views/qcustomplot_include.h"

using velkora::test::findNamed;

namespace {

// A tab's smoothing group and the controls that depend on it.
struct TabControls {
    int tab;
    const char* group;  // its local controls are named after it
    const char* degree;
    const char* construct;
    std::vector<const char*> designed;  // the designed kinds' buttons
};

const TabControls kTabs[] = {
    {1, "GroupBox5", "UpDown2", "consGraph", {"RadioButton3", "RadioButton1", "RadioButton2"}},
    {2, "GroupBox6", "UpDown3", "Button5", {"RadioButton4", "RadioButton5"}},
    {3, "GroupBox7", "UpDown1", "Button6", {"RadioButton6", "RadioButton7"}},
    {4, "GroupBox8", "UpDown4", "Button9", {"RadioButton8", "RadioButton9", "RadioButton10"}},
};

QString local(const TabControls& t, const char* what) {
    return QString::fromLatin1(t.group) + QString::fromLatin1(what);
}

}  // namespace

class LocalSmoothingTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;
    QTemporaryDir dir;

    template <class T>
    T* named(const QString& name) const {
        return findNamed<T>(*form, name.toLatin1().constData());
    }

    void open() {
        const QString path = dir.filePath("noisy.vsdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QString text = QStringLiteral("2\n41\nA\n");
        for (int k = 0; k < 40; ++k) text += QString::number(k % 7 - 3 + 0.1 * k) + "\n";
        text += QStringLiteral("B\n");
        for (int k = 0; k < 40; ++k) text += QString::number((k * 5) % 11) + "\n";
        file.write(text.toUtf8());
        file.close();
        form->openDataBase(path, 2);
    }

  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        form->show();
        open();
    }
    void cleanup() { form.reset(); }

    // The window box is enabled for the local kinds only, the degree for LSM and S-G; the
    // smoothing spline's least window is "GCV".
    void controlsFollowTheKind() {
        for (const TabControls& t : kTabs) {
            auto* window = named<velkora::WindowBox>(local(t, "Window"));
            auto* degree = named<QWidget>(QString::fromLatin1(t.degree));
            struct Kind {
                QString button;
                bool window, degree;
            };
            std::vector<Kind> kinds = {{local(t, "SG"), true, true},
                                       {local(t, "Mean"), true, false},
                                       {local(t, "SmoothSpline"), true, false}};
            for (const char* d : t.designed) {
                const QString name = QString::fromLatin1(d);
                const bool lsm = name == "RadioButton1" || name == "RadioButton4" ||
                                 name == "RadioButton6" || name == "RadioButton9";
                kinds.push_back({name, false, lsm});
            }
            for (const Kind& k : kinds) {
                named<QRadioButton>(k.button)->setChecked(true);
                const QString where = QString::fromLatin1(t.group) + " " + k.button;
                QVERIFY2(window->isEnabled() == k.window, qPrintable(where));
                QVERIFY2(degree->isEnabled() == k.degree, qPrintable(where));
                const bool spline = k.button.endsWith("SmoothSpline");
                QCOMPARE(window->minimum(), spline ? 1 : 3);
                QCOMPARE(window->specialValueText(), spline ? QStringLiteral("GCV") : QString());
            }
        }
    }

    // Even windows are not taken; odd ones are, and the arrows step from odd to odd.
    void windowBoxTakesOddWindowsOnly() {
        named<QRadioButton>(QStringLiteral("GroupBox5SG"))->setChecked(true);
        auto* window = named<velkora::WindowBox>(QStringLiteral("GroupBox5Window"));
        QCOMPARE(window->value(), 21);
        window->setFocus();
        for (const auto& [typed, kept] :
             {std::pair{"20", 21}, {"4", 21}, {"33", 33}, {"10002", 33}}) {
            window->selectAll();
            QTest::keyClicks(window, QString::fromLatin1(typed));
            QTest::keyClick(window, Qt::Key_Return);
            QCOMPARE(window->value(), kept);
        }
        window->stepUp();
        QCOMPARE(window->value(), 35);
    }

    // Each local kind draws its curve under its title and records its code and parameter.
    void scheduleDrawsAndRecordsEachKind() {
        struct Case {
            const char* button;
            bool derivative;
            const char* title;
            std::vector<std::string> record;
        };
        for (const Case& c : {
                 // The degree on the arrows, 7, is taken as S-G's highest, 6.
                 Case{"GroupBox5SG", true, "d(A-G)", {"0", "4", "1", "156"}},
                 Case{"GroupBox5Mean", false, "A-M", {"0", "5", "0", "15"}},
                 Case{"GroupBox5SmoothSpline", true, "d(A-P)", {"0", "6", "1", "15"}},
             }) {
            named<QRadioButton>(QString::fromLatin1(c.button))->setChecked(true);
            named<velkora::WindowBox>(QStringLiteral("GroupBox5Window"))->setValue(15);
            named<QCheckBox>(QStringLiteral("CheckBox5"))->setChecked(c.derivative);
            named<QPushButton>(QStringLiteral("consGraph"))->click();
            auto* chart = named<QCustomPlot>(QStringLiteral("Chart1"));
            const int layer = static_cast<int>(form->session.projectRecord.size() / 4) - 1;
            QCOMPARE(chart->graph(layer)->name(), QString::fromLatin1(c.title));
            QVERIFY(chart->graph(layer)->dataCount() > 0);
            const auto& r = form->session.projectRecord;
            QCOMPARE(std::vector<std::string>(r.end() - 4, r.end()), c.record);
        }
    }

    // A project keeps the kinds and their windows: opened again, it sets them and draws them.
    void projectRebuildsTheLocalKinds() {
        named<QRadioButton>(QStringLiteral("GroupBox5SG"))->setChecked(true);
        named<velkora::WindowBox>(QStringLiteral("GroupBox5Window"))->setValue(15);
        named<QPushButton>(QStringLiteral("consGraph"))->click();
        named<QRadioButton>(QStringLiteral("GroupBox6Mean"))->setChecked(true);
        named<velkora::WindowBox>(QStringLiteral("GroupBox6Window"))->setValue(9);
        named<QPushButton>(QStringLiteral("Button5"))->click();
        const QString path = dir.filePath(QStringLiteral("local.vsp"));
        QVERIFY(form->saveProject(path));

        named<QRadioButton>(QStringLiteral("RadioButton1"))->setChecked(true);
        named<QRadioButton>(QStringLiteral("RadioButton4"))->setChecked(true);
        for (const char* box : {"GroupBox5Window", "GroupBox6Window"})
            named<velkora::WindowBox>(QString::fromLatin1(box))->setValue(21);
        form->openProject(path);
        QVERIFY(named<QRadioButton>(QStringLiteral("GroupBox5SG"))->isChecked());
        QCOMPARE(named<velkora::WindowBox>(QStringLiteral("GroupBox5Window"))->value(), 15);
        QCOMPARE(named<QCustomPlot>(QStringLiteral("Chart1"))->graph(0)->name(),
                 QStringLiteral("A-G"));
        QVERIFY(named<QRadioButton>(QStringLiteral("GroupBox6Mean"))->isChecked());
        QCOMPARE(named<velkora::WindowBox>(QStringLiteral("GroupBox6Window"))->value(), 9);
        QCOMPARE(named<QLabel>(QStringLiteral("Label2"))->text(), QStringLiteral("A-Mean"));
    }

    // The portraits name the kind on their axes; the 5 Schedules draw it.
    void portraitsAndFiveSchedulesDrawEachKind() {
        named<QRadioButton>(QStringLiteral("GroupBox6Mean"))->setChecked(true);
        named<QPushButton>(QStringLiteral("Button5"))->click();
        QCOMPARE(named<QLabel>(QStringLiteral("Label2"))->text(), QStringLiteral("A-Mean"));
        QCOMPARE(named<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("d(A-Mean)"));

        named<QRadioButton>(QStringLiteral("GroupBox7SmoothSpline"))->setChecked(true);
        named<QPushButton>(QStringLiteral("Button6"))->click();
        QCOMPARE(named<QLabel>(QStringLiteral("Label23"))->text(),
                 QStringLiteral("A-Smooth spline"));

        named<QComboBox>(QStringLiteral("ComboBox5"))->setCurrentIndex(1);
        named<QRadioButton>(QStringLiteral("GroupBox8SG"))->setChecked(true);
        named<QPushButton>(QStringLiteral("Button9"))->click();
        auto* chart = named<QCustomPlot>(QStringLiteral("Chart4"));
        QTRY_VERIFY_WITH_TIMEOUT(chart->graph(0)->dataCount() > 0, 10000);
    }
};

VELKORA_GUI_TEST_MAIN(LocalSmoothingTest)
#include "local_smoothing_test.moc"
