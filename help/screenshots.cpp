// help_screenshots PICTURES_FOLDER LANGUAGE EXAMPLES_FOLDER [CASES_FOLDER]: takes the help
// pages' pictures of the program's windows in the interface language LANGUAGE ("Eng" or
// "Rus"), with the examples' data bases opened and graphs built in them; with the folder of real
// cases, also the Phase portrait of a noisy measured column smoothed by S-G.
// scripts/help_screenshots.sh runs it under a private X server, so that the pictures show the
// windows as a user's desktop draws them.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/about_box.h"
#include "app/application.h"
#include "app/main_window.h"
#include "app/management_window.h"
#include "app/options_window.h"
#include "converter/converter_window.h"
#include "graph_making/graph_making_window.h"
#include "views/five_schedules_tab.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"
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
        if (!shape(window, window.grab().toImage()).save(path))
            qFatal("cannot write %s", qPrintable(path));
        std::printf("%s\n", qPrintable(path));
    }

  private:
    // A window of a shape of its own (the about box's rounded corners) keeps it in the
    // picture: what lies outside it is transparent.
    static QImage shape(const QWidget& window, QImage image) {
        if (window.mask().isEmpty()) return image;
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setClipRegion(QRegion(window.rect()).subtracted(window.mask()));
        painter.fillRect(window.rect(), Qt::transparent);
        return image;
    }

    QDir folder_;
};

void showTab(TForm1& form, int index) {
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(index);
}

// The pointer on a chart as a user moves it there, and its clicks there.
void hoverAt(QCustomPlot* chart, const QPoint& at) {
    QCursor::setPos(chart->mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(chart, &move);
}

void clickAt(QCustomPlot* chart, const QPoint& at, Qt::KeyboardModifiers modifiers) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, chart->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(chart, &e);
    }
}

// The pointer leaves the chart, and the cursors go.
void leave(QCustomPlot* chart) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(chart, &escape);
    QEvent left(QEvent::Leave);
    QCoreApplication::sendEvent(chart, &left);
}

// The pixel of a chart at the fractions of its plot area, from the top left.
QPoint inPlot(const QCustomPlot* chart, double across, double down) {
    const QRect area = chart->axisRect()->rect();
    return area.topLeft() +
           QPoint(static_cast<int>(area.width() * across), static_cast<int>(area.height() * down));
}

// The project of the pendulum's graphs, for Graph_making's window.
const QString kProject = QStringLiteral("pendulum.vsp");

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
    // The readout, with the measuring cursors A and B set on the raw curve's swings.
    auto* chart1 = named<QCustomPlot>(form, "Chart1");
    clickAt(chart1, inPlot(chart1, 0.12, 0.5), Qt::NoModifier);
    clickAt(chart1, inPlot(chart1, 0.4, 0.5), Qt::ShiftModifier);
    hoverAt(chart1, inPlot(chart1, 0.25, 0.2));
    camera.take(form, "schedule-readout");
    leave(chart1);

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
        if (portrait.tabIndex != 2) continue;
        // The readout on the trajectory's point nearest to the pointer, near its start.
        auto* chart2 = named<QCustomPlot>(form, "Chart2");
        const QCPCurveDataContainer& points =
            *qobject_cast<QCPCurve*>(chart2->plottable(0))->data();
        int i = points.size() / 12;
        while (i + 1 < points.size() && std::isnan(points.at(i)->value)) ++i;
        const QCPCurveData& near = *points.at(i);
        hoverAt(chart2, QPoint(static_cast<int>(chart2->xAxis->coordToPixel(near.key)) + 3,
                               static_cast<int>(chart2->yAxis->coordToPixel(near.value)) - 3));
        camera.take(form, "phase-portrait-readout");
        leave(chart2);
    }
    if (!form.saveProject(kProject)) qFatal("cannot save the project");

    // The Management window as it opens at start, over the main window, and the about box.
    TForm5& management = form.managementWindow();
    management.CheckBox1->setChecked(true);
    management.show();
    camera.take(management, "management-window");
    management.hide();
    TAboutBox& about = form.aboutBox();
    about.show();
    camera.take(about, "about-box");
    about.hide();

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

// Graph_making's window after it made the PNG pictures of the pendulum's project.
void takeGraphMaking(Camera& camera) {
    velkora::GraphMakingWindow window(QCoreApplication::applicationDirPath() +
                                      QStringLiteral("/Graph_making"));
    window.resize(620, 260);
    window.show();
    QDir().mkpath(QStringLiteral("pictures"));
    named<QLineEdit>(window, "ProjectEdit")->setText(kProject);
    named<QLineEdit>(window, "FolderEdit")->setText(QStringLiteral("pictures"));
    named<QComboBox>(window, "FormatBox")->setCurrentIndex(1);
    std::optional<bool> made;
    QObject::connect(&window, &velkora::GraphMakingWindow::finished, &window,
                     [&made](bool ok) { made = ok; });
    window.make();
    QElapsedTimer clock;
    clock.start();
    while (!made && clock.elapsed() < 60000) settle(50);
    if (!made.value_or(false)) qFatal("Graph_making did not make the pictures");
    camera.take(window, "graph-making");
}

// Columns of a phone's accelerometer (timeseries/BennyJHui__Accelerometer.csv, columns
// time,seconds_elapsed,z,y,x; from 2 on) as a data base in the working folder.
QString accelerometerDataBase(const QDir& cases, int columns = 1) {
    QFile csv(cases.filePath(QStringLiteral("timeseries/BennyJHui__Accelerometer.csv")));
    if (!csv.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(csv.fileName()));
    const QList<QByteArray> names = csv.readLine().trimmed().split(',');
    std::vector<QStringList> values(static_cast<std::size_t>(columns));
    while (!csv.atEnd()) {
        const QList<QByteArray> cells = csv.readLine().trimmed().split(',');
        if (cells.size() < 2 + columns) continue;
        for (int c = 0; c < columns; ++c)
            values[static_cast<std::size_t>(c)].append(QString::fromLatin1(cells[2 + c]));
    }
    QString text = QStringLiteral("%1\n%2\n").arg(columns).arg(values[0].size() + 1);
    for (int c = 0; c < columns; ++c)
        text += QString::fromLatin1(names[2 + c]) + QLatin1Char('\n') +
                values[static_cast<std::size_t>(c)].join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QString path = QDir::current().filePath(QStringLiteral("accelerometer.vsdb"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    out.write(text.toUtf8());
    return path;
}

// The accelerometer's z against its rate of change, S-G of degree 3 over 21 samples.
void takeNoisyPortrait(Camera& camera, const QDir& cases, const std::string& language) {
    TForm1 form;
    form.resize(1040, 660);
    form.show();
    if (language != "Eng") form.options().landvibor(language);
    form.openDataBase(accelerometerDataBase(cases), 2);
    velkora::gui::PortraitTab& phase = form.phasePortrait();
    phase.setAnimated(false);
    velkora::PortraitChoice choice{0, "z", 0, "z", velkora::Smoothing::SavitzkyGolay, 3, "3"};
    choice.window = 21;
    phase.setChoice(choice);
    phase.construct();
    showTab(form, 2);
    camera.take(form, "phase-portrait-noisy");
}

// The accelerometer's three axes as measured, on one axis, with the numbers on the axes.
void takeScales(Camera& camera, const QDir& cases, const std::string& language) {
    TForm1 form;
    form.resize(1040, 660);
    form.show();
    if (language != "Eng") form.options().landvibor(language);
    form.openDataBase(accelerometerDataBase(cases, 3), 2);
    form.options().setViewScales(velkora::ScaledView::Schedule,
                                 {true, velkora::Normalisation::Measured, false});
    velkora::gui::ScheduleTab& schedule = form.schedule();
    schedule.setAnimated(false);
    for (int column = 0; column < 3; ++column) {
        const std::string name(1, "zyx"[column]);
        schedule.setChoice({column, name, velkora::Smoothing::None, false, 7, "7"});
        schedule.construct();
    }
    showTab(form, 1);
    camera.take(form, "schedule-scales");
    // The pictures taken after this one show the designed drawing.
    form.options().setViewScales(velkora::ScaledView::Schedule, {});
}

}  // namespace

int main(int argc, char** argv) {
    velkora::Application app(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "Usage: help_screenshots PICTURES_FOLDER Eng|Rus EXAMPLES_FOLDER "
                     "[CASES_FOLDER]\n");
        return 2;
    }
    Camera camera(QString::fromLocal8Bit(argv[1]));
    const QDir examples(QString::fromLocal8Bit(argv[3]));
    // Files the windows write go to a folder of their own, named as a user in it would.
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    takeMainWindow(camera, examples, argv[2]);
    if (argc == 5) {
        const QDir cases(QString::fromLocal8Bit(argv[4]));
        takeNoisyPortrait(camera, cases, argv[2]);
        takeScales(camera, cases, argv[2]);
    }
    takeConverter(camera, examples);
    takeGraphMaking(camera);
    return 0;
}
