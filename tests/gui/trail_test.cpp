// The Options window's "Trail": both portraits' animations keep the last N samples drawn, a
// drawing at once keeps every point, and projects record the choice.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "app/options_window.h"
#include "gui_test_support.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"

using velkora::test::findNamed;

namespace {

constexpr int kValues = 60;

std::size_t count(QCPAbstractPlottable* plottable) {
    return static_cast<std::size_t>(plottable->interface1D()->dataCount());
}

}  // namespace

class TrailTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;
    QTemporaryDir dir;

    template <class T>
    T* find(const QObject& in, const char* name) const {
        return findNamed<T>(in, name);
    }
    template <class T>
    T* option(const char* name) const {
        return findNamed<T>(form->options(), name);
    }

    void open() {
        QByteArray text = "1\n" + QByteArray::number(kValues + 1) + "\nS\n";
        for (int i = 0; i < kValues; ++i) text += QByteArray::number(i % 7 - 3) + "\n";
        const QString path = dir.filePath("trail.vsdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        form->openDataBase(path, 2);
    }

    // Animates the portrait tab (LSM) to its end and gives the points its trajectory holds.
    std::size_t animated(const char* tab, const char* animate, const char* speed,
                         const char* construct, const char* chart) {
        find<QSlider>(*form, speed)->setValue(1);
        find<QCheckBox>(*form, animate)->setChecked(true);
        find<QPushButton>(*form, construct)->click();
        auto* view = find<velkora::gui::PortraitTab>(*form, tab);
        if (!QTest::qWaitFor([view] { return !view->animating(); }, 10000)) return 0;
        return count(find<QCustomPlot>(*form, chart)->plottable(0));
    }

  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        open();
    }
    void cleanup() { form.reset(); }

    void bothPortraitsKeepTheLastSamples() {
        option<QRadioButton>("TrailLastRadio")->setChecked(true);
        QVERIFY(option<QSpinBox>("TrailSpinBox")->isEnabled());
        option<QSpinBox>("TrailSpinBox")->setValue(20);
        QCOMPARE(form->options().trail(), 20);
        QCOMPARE(animated("TabSheet3", "CheckBox2", "TrackBar2", "Button5", "Chart2"),
                 std::size_t{20});
        QCOMPARE(animated("TabSheet4", "CheckBox3", "TrackBar3", "Button6", "Chart3"),
                 std::size_t{20});
        // Drawn at once: every point.
        find<QCheckBox>(*form, "CheckBox3")->setChecked(false);
        find<QPushButton>(*form, "Button6")->click();
        QCOMPARE(count(find<QCustomPlot>(*form, "Chart3")->plottable(0)), std::size_t{kValues});

        option<QRadioButton>("TrailAllRadio")->setChecked(true);
        QCOMPARE(form->options().trail(), 0);
        QVERIFY(!option<QSpinBox>("TrailSpinBox")->isEnabled());
        QCOMPARE(animated("TabSheet4", "CheckBox3", "TrackBar3", "Button6", "Chart3"),
                 std::size_t{kValues});
    }

    void projectsRecordTheTrail() {
        find<QPushButton>(*form, "Button6")->click();
        const QString without = dir.filePath("without.vsp");
        QVERIFY(form->saveProject(without));
        form->options().setTrail(35);
        const QString with = dir.filePath("with.vsp");
        QVERIFY(form->saveProject(with));

        cleanup();
        init();
        form->openProject(with);
        QCOMPARE(form->options().trail(), 35);
        QVERIFY(option<QRadioButton>("TrailLastRadio")->isChecked());
        form->openProject(without);
        QCOMPARE(form->options().trail(), 0);
        QVERIFY(option<QRadioButton>("TrailAllRadio")->isChecked());
    }
};

VELKORA_GUI_TEST_MAIN(TrailTest)
#include "trail_test.moc"
