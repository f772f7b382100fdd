// The program:
//
//   velkora [FILE]
//
// The splash shows for 3000 ms (skipped with VELKORA_NO_SPLASH=1), then the main window opens
// maximised with FILE loaded as FormCreate says.

#include <QScreen>
#include <QStringList>

#include "app/application.h"
#include "app/main_window.h"
#include "app/splash.h"

int main(int argc, char** argv) {
    // The application object comes first: Qt creates no window without it.
    velkora::Application app(argc, argv);
    velkora::showSplash(3000);

    TForm1 form1;
    const QString argument = QCoreApplication::arguments().value(1);
    velkora::runReportingErrors([&] { form1.FormCreate(argument); });
    // Centred at its design size, so that it comes back there when the user restores it.
    if (const QScreen* screen = form1.screen())
        form1.move(screen->availableGeometry().center() - form1.rect().center());
    form1.showMaximized();
    return app.exec();
}
