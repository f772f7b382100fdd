// The Pseudo-phase tab's delay embedding: the controls' states, the titles that name the
// delay, "Auto" with its embedding chart, animation and abort, and the delay's refusals.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>

#include "app/main_window.h"
#include "gui_test_support.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"
#include "window_controls.h"

using velkora::gui::PortraitTab;
using velkora::test::findNamed;

namespace {

// Columns: S, a sine of period 40 samples with a little deterministic noise (400 values), and
// K, a constant (400 values).
enum Column { kSine = 0, kConstant = 1 };
constexpr int kValues = 400;

// interval: a sampling interval in seconds noted after the cells, 0 for none.
QByteArray dataBase(double interval) {
    QByteArray text = "2\n" + QByteArray::number(kValues + 1) + "\nS\n";
    for (int i = 0; i < kValues; ++i)
        text += QByteArray::number(std::sin(2 * M_PI * i / 40.0) + 0.05 * std::sin(7.3 * i * i),
                                   'g', 17) +
                "\n";
    text += "K\n";
    for (int i = 0; i < kValues; ++i) text += "3\n";
    if (interval > 0) text += "velkora:interval " + QByteArray::number(interval) + "\n";
    return text;
}

std::size_t count(QCPAbstractPlottable* plottable) {
    return static_cast<std::size_t>(plottable->interface1D()->dataCount());
}

}  // namespace

class DelayEmbeddingTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<velkora::test::WindowControls> ui;
    QTemporaryDir dir;

    template <class T>
    T* find(const char* name) const {
        return findNamed<T>(*form, name);
    }
    PortraitTab* pseudo() const { return find<PortraitTab>("TabSheet4"); }
    QCheckBox* delayBox() const { return find<QCheckBox>("DelayCheckBox"); }
    QCheckBox* autoBox() const { return find<QCheckBox>("DelayAutoCheckBox"); }
    QSpinBox* samples() const { return find<QSpinBox>("DelaySpinBox"); }
    QDoubleSpinBox* seconds() const { return find<QDoubleSpinBox>("DelaySecondsSpinBox"); }
    QComboBox* unit() const { return find<QComboBox>("DelayUnitBox"); }
    QLabel* equivalent() const { return find<QLabel>("DelayEquivalentLabel"); }
    QString embeddingTitle() const {
        auto* title = qobject_cast<QCPTextElement*>(embedding()->plotLayout()->element(0, 0));
        return title ? title->text() : QString();
    }
    QCustomPlot* embedding() const { return find<QCustomPlot>("EmbeddingChart"); }
    QCPCurve* trajectory() const { return static_cast<QCPCurve*>(ui->Chart3->plottable(0)); }
    QPushButton* construct() const { return find<QPushButton>("Button6"); }

    void open(double interval = 0) {
        const QString path = dir.filePath("delay.vsdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(dataBase(interval));
        file.close();
        form->openDataBase(path, 2);
    }

    void choose(int column, bool spline, bool animate, bool automatic, int typed) {
        ui->ComboBox3->setCurrentIndex(column);
        find<QRadioButton>(spline ? "RadioButton7" : "RadioButton6")->setChecked(true);
        find<QCheckBox>("CheckBox3")->setChecked(animate);
        delayBox()->setChecked(true);
        autoBox()->setChecked(automatic);
        if (!automatic) samples()->setValue(typed);
    }

  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        ui = std::make_unique<velkora::test::WindowControls>(*form);
        find<QSlider>("TrackBar3")->setValue(1);
    }
    void cleanup() {
        ui.reset();
        form.reset();
    }

    // Which of Y, the samples and "Auto" can be used for each state of the two boxes.
    void controlsFollowTheBoxes_data() {
        QTest::addColumn<bool>("delay");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("yEnabled");
        QTest::addColumn<bool>("samplesEnabled");
        QTest::addColumn<bool>("autoEnabled");
        QTest::newRow("off") << false << false << true << false << false;
        QTest::newRow("off, Auto left checked") << false << true << true << false << false;
        QTest::newRow("typed") << true << false << false << true << true;
        QTest::newRow("Auto") << true << true << false << false << true;
    }
    void controlsFollowTheBoxes() {
        QFETCH(bool, delay);
        QFETCH(bool, automatic);
        open();
        autoBox()->setEnabled(true);
        autoBox()->setChecked(automatic);
        delayBox()->setChecked(delay);
        delayBox()->setChecked(!delay);  // both ways through the handler
        delayBox()->setChecked(delay);
        QTEST(ui->ComboBox4->isEnabled(), "yEnabled");
        QTEST(samples()->isEnabled(), "samplesEnabled");
        QTEST(autoBox()->isEnabled(), "autoEnabled");
    }

    // A typed delay: X against itself 12 samples later, titled so, the same smoothed signal on
    // both axes; no embedding chart.
    void typedDelayDrawsTheColumnAgainstItself() {
        open();
        pseudo()->setCompanionShown(true);
        choose(kSine, false, false, false, 12);
        construct()->click();
        QCOMPARE(trajectory()->name(), QStringLiteral("S(t+12) (S(t))"));
        QCOMPARE(ui->Label22->text(), QStringLiteral("S(t+12)-LSM"));
        QCOMPARE(ui->Label23->text(), QStringLiteral("S(t)-LSM"));
        QVERIFY(ui->Label35->text().startsWith(QStringLiteral("S(t+12) max= ")));
        QCOMPARE(count(trajectory()), std::size_t{kValues - 12});
        // Each axis is scaled by its own largest magnitude: point i's Y is point i + 12's X
        // times one factor.
        const auto* data = trajectory()->data().data();
        const double factor = data->at(0)->value / data->at(12)->key;
        for (int i : {5, 100, kValues - 25})
            QCOMPARE(data->at(i)->value, factor * data->at(i + 12)->key);
        QVERIFY(embedding()->isHidden());
        QVERIFY(!ui->Chart10->isHidden());
        QCOMPARE(pseudo()->delayRecord(), (velkora::PortraitDelay{true, false, 12}));
    }

    // "Auto" finds about a quarter period, shows it in the box and marks it on the embedding
    // chart, which takes the companion chart's place; a typed delay gives the place back.
    void autoShowsTheEmbeddingChart() {
        open();
        pseudo()->setCompanionShown(true);
        choose(kSine, true, false, true, 0);
        construct()->click();
        const int found = samples()->value();
        QVERIFY2(found >= 8 && found <= 12, qPrintable(QString::number(found)));
        QVERIFY(!embedding()->isHidden());
        QVERIFY(ui->Chart10->isHidden());
        QCOMPARE(embedding()->geometry(), ui->Chart10->geometry());
        QVERIFY(embedding()->graph(0)->dataCount() > found);
        QVERIFY(embedding()->graph(1)->dataCount() > found);
        auto* title = qobject_cast<QCPTextElement*>(embedding()->plotLayout()->element(0, 0));
        QVERIFY(title);
        QCOMPARE(title->text(),
                 QStringLiteral("τ = %1: the first minimum of the mutual information").arg(found));
        ui->Chart3->replot();  // a long curve is thinned for the chart's pixels at its layout
        QVERIFY(count(trajectory()) > 0);
        QCOMPARE(pseudo()->delayRecord(), (velkora::PortraitDelay{true, true, found}));

        autoBox()->setChecked(false);
        construct()->click();
        QVERIFY(embedding()->isHidden());
        QVERIFY(!ui->Chart10->isHidden());
    }

    // The embedding chart belongs to the portrait it explains: opening a data base empties the
    // portrait and gives the companion chart its place back.
    void openingADataBaseHidesTheEmbeddingChart() {
        open();
        pseudo()->setCompanionShown(true);
        choose(kSine, true, false, true, 0);
        construct()->click();
        QVERIFY(!embedding()->isHidden());
        open();
        QVERIFY(embedding()->isHidden());
        QVERIFY(!ui->Chart10->isHidden());
    }

    // While animated the delay controls wait with the smoothing buttons; Abort empties the
    // portrait, hides the embedding chart and gives them back.
    void animationAndAbort() {
        open();
        find<QSlider>("TrackBar3")->setValue(100);
        choose(kSine, false, true, true, 0);
        construct()->click();
        QVERIFY(pseudo()->animating());
        for (QWidget* w : std::initializer_list<QWidget*>{delayBox(), autoBox(), samples(),
                                                          ui->ComboBox4, construct()})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!embedding()->isHidden());
        find<QPushButton>("Button7")->click();
        QVERIFY(!pseudo()->animating());
        QCOMPARE(count(trajectory()), std::size_t{0});
        QVERIFY(embedding()->isHidden());
        QVERIFY(delayBox()->isEnabled());
        QVERIFY(autoBox()->isEnabled());
        QVERIFY(!samples()->isEnabled());
        QVERIFY(!ui->ComboBox4->isEnabled());
        QVERIFY(construct()->isEnabled());
    }

    // A project rebuilds the delay as it was chosen, found again with "Auto"; a project without
    // a delay (as every older one) opens with the delay off.
    void projectsRebuildTheDelay() {
        open();
        choose(kSine, true, false, true, 0);
        construct()->click();
        const int found = samples()->value();
        const QString withDelay = dir.filePath("with-delay.vsp");
        QVERIFY(form->saveProject(withDelay));
        delayBox()->setChecked(false);
        construct()->click();
        const QString without = dir.filePath("without.vsp");
        QVERIFY(form->saveProject(without));
        QFile file(without);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("#VELKORA extras"));

        cleanup();
        init();
        form->openProject(withDelay);
        QCOMPARE(pseudo()->delayRecord(), (velkora::PortraitDelay{true, true, found}));
        QVERIFY(delayBox()->isChecked());
        QVERIFY(!ui->ComboBox4->isEnabled());
        QCOMPARE(trajectory()->name(), QStringLiteral("S(t+%1) (S(t))").arg(found));
        QVERIFY(!embedding()->isHidden());

        form->openProject(without);
        QVERIFY(!delayBox()->isChecked());
        QVERIFY(ui->ComboBox4->isEnabled());
        QCOMPARE(trajectory()->name(), QStringLiteral("S (S)"));
        QVERIFY(embedding()->isHidden());
    }

    // With a time base the delay is also given in seconds: the nearest whole number of samples
    // is shown beside it and drawn, the titles say the seconds, "Auto" says both, and a
    // project keeps the seconds. Without one, only samples are offered.
    void aDelayInSecondsOfTheTimeBase() {
        open();
        choose(kSine, false, false, false, 10);
        QVERIFY(!unit()->isEnabled());
        QCOMPARE(equivalent()->text(), QString());

        open(0.05);
        choose(kSine, false, false, false, 10);
        QVERIFY(unit()->isEnabled());
        QCOMPARE(equivalent()->text(), QStringLiteral("= 0.5 s"));
        unit()->setCurrentIndex(1);
        QVERIFY(samples()->isHidden());
        QVERIFY(!seconds()->isHidden());
        QCOMPARE(seconds()->value(), 0.5);
        seconds()->setValue(0.62);
        QCOMPARE(equivalent()->text(), QStringLiteral("= 12 samples"));
        construct()->click();
        QCOMPARE(trajectory()->name(), QStringLiteral("S(t+0.62 s) (S(t))"));
        QCOMPARE(ui->Label22->text(), QStringLiteral("S(t+0.62 s)-LSM"));
        QCOMPARE(count(trajectory()), std::size_t{kValues - 12});
        QCOMPARE(pseudo()->delayRecord(), (velkora::PortraitDelay{true, false, 12, 0.62}));
        const QString project = dir.filePath("seconds.vsp");
        QVERIFY(form->saveProject(project));

        find<QRadioButton>("RadioButton7")->setChecked(true);  // the spline keeps the sine
        autoBox()->setChecked(true);
        construct()->click();
        const int found = samples()->value();
        QVERIFY2(found >= 8 && found <= 12, qPrintable(QString::number(found)));
        QCOMPARE(seconds()->value(), found * 0.05);
        QVERIFY2(embeddingTitle().startsWith(
                     QStringLiteral("τ = %1 samples (%2 s): ").arg(found).arg(found * 0.05)),
                 qPrintable(embeddingTitle()));

        cleanup();
        init();
        form->openProject(project);
        QCOMPARE(unit()->currentIndex(), 1);
        QCOMPARE(seconds()->value(), 0.62);
        QCOMPARE(count(trajectory()), std::size_t{kValues - 12});
        QCOMPARE(trajectory()->name(), QStringLiteral("S(t+0.62 s) (S(t))"));
    }

    // A constant column and a delay past the column are refused with a message; the tab is
    // left usable and nothing is drawn.
    void refusals_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("constant, Auto") << int(kConstant) << true << 0
                                        << "The column is constant: no delay can be found from it.";
        QTest::newRow("past the column")
            << int(kSine) << false << kValues
            << "A delay of 400 samples leaves no point: the column has 400 values.";
    }
    void refusals() {
        QFETCH(int, column);
        QFETCH(bool, automatic);
        QFETCH(int, typed);
        QFETCH(QString, message);
        open();
        choose(column, false, true, automatic, typed);
        try {
            construct()->click();
            QFAIL("no refusal");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        QVERIFY(!pseudo()->animating());
        QVERIFY(construct()->isEnabled());
        QVERIFY(delayBox()->isEnabled());
        QCOMPARE(count(trajectory()), std::size_t{0});
        QVERIFY(!pseudo()->record().built);
    }
};

VELKORA_GUI_TEST_MAIN(DelayEmbeddingTest)
#include "delay_embedding_test.moc"
