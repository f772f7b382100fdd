// help_screenshots PICTURES_FOLDER LANGUAGE EXAMPLES_FOLDER: takes the help pages' pictures of
// the program's windows in the interface language LANGUAGE ("Eng" or "Rus"), with the examples'
// data bases opened and graphs built in them. scripts/help_screenshots.sh runs it under a
// private X server, so that the pictures show the windows as a user's desktop draws them.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "app/application.h"
#include "app/main_window.h"
#include "app/options_window.h"
#include "converter/converter_window.h"
#include "views/five_schedules_tab.h"
#include "views/portrait_tab.h"
#include "views/schedule_tab.h"

namespace {

// Lets the windows lay out and paint.
void settle(int milliseconds = 300) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

template <class T>
T* named(const QObject& root, const char* name) {
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no control named %s", name);
    return found;
}

class Camera {
  public:
    explicit Camera(const QString& folder) : folder_(folder) { QDir().mkpath(folder); }
    void take(QWidget& window, const char* name) {
        settle();
        const QString path = folder_.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        if (!window.grab().save(path)) qFatal("cannot write %s", qPrintable(path));
        std::printf("%s\n", qPrintable(path));
    }

  private:
    QDir folder_;
};

void showTab(TForm1& form, int index) {
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(index);
}

void takeMainWindow(Camera& camera, const QDir& examples, const std::string& language) {
    TForm1 form;
    form.resize(1040, 660);
    form.show();
    if (language != "Eng") form.options().landvibor(language);
    form.openDataBase(examples.filePath(QStringLiteral("pendulum.vsdb")), 2);
    showTab(form, 0);
    camera.take(form, "data-base");

    // The angle raw, smoothed and its rate of change, drawn at once.
    velkora::gui::ScheduleTab& schedule = form.schedule();
    schedule.setAnimated(false);
    for (const velkora::ScheduleChoice& layer :
         {velkora::ScheduleChoice{1, "angle", velkora::Smoothing::None, false, 7, "7"},
          velkora::ScheduleChoice{1, "angle", velkora::Smoothing::Lsm, false, 7, "7"},
          velkora::ScheduleChoice{1, "angle", velkora::Smoothing::Spline, true, 7, "7"}}) {
        schedule.setChoice(layer);
        schedule.construct();
    }
    showTab(form, 1);
    camera.take(form, "schedule");

    struct Portrait {
        velkora::gui::PortraitTab& tab;
        velkora::PortraitChoice choice;
        int tabIndex;
        const char* picture;
    };
    for (const Portrait& portrait :
         {Portrait{form.phasePortrait(),
                   {1, "angle", 1, "angle", velkora::Smoothing::Spline, 7, "7"},
                   2,
                   "phase-portrait"},
          Portrait{form.pseudoPhasePortrait(),
                   {1, "angle", 2, "angular speed", velkora::Smoothing::Spline, 7, "7"},
                   3,
                   "pseudo-phase-portrait"}}) {
        portrait.tab.setAnimated(false);
        portrait.tab.setChoice(portrait.choice);
        portrait.tab.construct();
        showTab(form, portrait.tabIndex);
        camera.take(form, portrait.picture);
    }

    // Five columns of the weather station, animated to the end (5 Schedules always animates).
    form.openDataBase(examples.filePath(QStringLiteral("weather.vsdb")), 2);
    showTab(form, 4);
    const char* selectors[] = {"ComboBox5", "ComboBox6", "ComboBox7", "ComboBox8", "ComboBox9"};
    for (int slot = 0; slot < 5; ++slot)
        named<QComboBox>(form, selectors[slot])->setCurrentIndex(slot + 1);
    form.fiveSchedules().construct();
    QElapsedTimer clock;
    clock.start();
    while (form.fiveSchedules().animating() && clock.elapsed() < 60000) settle(50);
    camera.take(form, "five-schedules");

    TForm4& options = form.options();
    options.show();
    camera.take(options, "options");
    options.hide();
}

void takeConverter(Camera& camera, const QDir& examples) {
    // Relative names in a folder of its own, as a user who started it there would type them.
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QFile::copy(examples.filePath(QStringLiteral("temperature.txt")),
                QStringLiteral("temperature.txt"));
    velkora::converter::ConverterWindow converter;
    converter.resize(620, 160);
    converter.show();
    named<QLineEdit>(converter, "InputEdit")->setText(QStringLiteral("temperature.txt"));
    converter.convert();
    while (converter.converting()) settle(50);
    camera.take(converter, "converter");
    QDir::setCurrent(previous);
}

}  // namespace

int main(int argc, char** argv) {
    velkora::Application app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "Usage: help_screenshots PICTURES_FOLDER Eng|Rus EXAMPLES_FOLDER\n");
        return 2;
    }
    Camera camera(QString::fromLocal8Bit(argv[1]));
    const QDir examples(QString::fromLocal8Bit(argv[3]));
    takeMainWindow(camera, examples, argv[2]);
    takeConverter(camera, examples);
    return 0;
}
