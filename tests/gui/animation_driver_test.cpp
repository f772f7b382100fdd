#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include "views/animation_driver.h"

using velkora::AnimationStep;
using velkora::gui::AnimationDriver;

// A driver over real controls and a tick that counts to a given end.
struct Rig {
    explicit Rig(int ticksToRun) : end(ticksToRun) {
        speed.setRange(1, 100);
        speed.setValue(1);
        progress.setRange(0, ticksToRun);
        pause.setText("Stop");
        driver.setTick([this] {
            ++ticks;
            return AnimationStep{ticks, ticks >= end};
        });
        driver.setFinished([this] {
            progressAtEnd = progress.value();
            driver.finish();
            ++finishedCalls;
        });
    }
    QTimer timer;
    QSlider speed{Qt::Horizontal};
    QProgressBar progress;
    QPushButton pause;
    AnimationDriver driver{&timer, &speed, &progress, &pause, nullptr};
    int end;
    int ticks = 0;
    int finishedCalls = 0;
    int progressAtEnd = -1;
};

class AnimationDriverTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void runsEveryTickThenEnds() {
        Rig rig(30);
        rig.driver.start();
        QVERIFY(rig.driver.running());
        QCOMPARE(rig.timer.timerType(), Qt::PreciseTimer);
        QTRY_COMPARE(rig.finishedCalls, 1);
        QCOMPARE(rig.ticks, 30);
        QCOMPARE(rig.progressAtEnd, 30);
        QCOMPARE(rig.progress.value(), 0);
        QVERIFY(!rig.driver.running());
        QTest::qWait(20);
        QCOMPARE(rig.ticks, 30);  // no tick after the end
    }

    void pauseHoldsTheIndexAndSwapsTheCaption() {
        Rig rig(1000000);
        rig.driver.start();
        QTRY_VERIFY(rig.ticks > 3);
        rig.driver.togglePause();
        QCOMPARE(rig.pause.text(), QStringLiteral("Start"));
        QVERIFY(!rig.driver.running());
        const int held = rig.ticks;
        QTest::qWait(30);
        QCOMPARE(rig.ticks, held);
        rig.driver.togglePause();
        QCOMPARE(rig.pause.text(), QStringLiteral("Stop"));
        QTRY_VERIFY(rig.ticks > held);
        // The progress bar shows the last tick while running.
        QCOMPARE(rig.progress.value(), rig.ticks);
    }

    void captionOutsideThePairsStaysButTheTimerToggles() {
        Rig rig(1000000);
        rig.pause.setText("Halt");
        rig.driver.start();
        rig.driver.togglePause();
        QVERIFY(!rig.driver.running());
        QCOMPARE(rig.pause.text(), QStringLiteral("Halt"));
        rig.driver.togglePause();
        QVERIFY(rig.driver.running());
        rig.driver.resetPauseCaption();
        QCOMPARE(rig.pause.text(), QStringLiteral("Halt"));
    }

    void resetShowsTheRunningCaptionOfThePair() {
        Rig rig(10);
        rig.pause.setText(QStringLiteral("Возобн."));
        rig.driver.resetPauseCaption();
        QCOMPARE(rig.pause.text(), QStringLiteral("Пауза"));
        rig.pause.setText("Start");
        rig.driver.resetPauseCaption();
        QCOMPARE(rig.pause.text(), QStringLiteral("Stop"));
    }

    void periodFollowsTheTrackBarAtEveryTick() {
        Rig rig(1000000);
        rig.speed.setValue(5);
        rig.driver.start();
        QCOMPARE(rig.timer.interval(), 5);
        rig.speed.setValue(2);
        const int before = rig.ticks;
        QTRY_VERIFY(rig.ticks > before);
        QCOMPARE(rig.timer.interval(), 2);
    }

    // A slow event (here a 60 ms stall) is made up by the following events.
    void keepsThePaceAfterAStall() {
        Rig rig(1000000);
        rig.speed.setValue(2);
        QElapsedTimer clock;
        clock.start();
        rig.driver.start();
        QTest::qWait(20);
        QThread::msleep(60);
        QTest::qWait(120);
        rig.driver.togglePause();
        const double expected = static_cast<double>(clock.elapsed()) / 2;
        QVERIFY2(rig.ticks > expected * 0.8 && rig.ticks <= expected + 1,
                 qPrintable(QString("%1 ticks, %2 expected").arg(rig.ticks).arg(expected)));
    }
};

QTEST_MAIN(AnimationDriverTest)
#include "animation_driver_test.moc"
