/*
 * Shows a small fixed-size dialog whose buttons drive the main window only through links_: two
 * actions, the tab widget and a callback for the check box. The constructor reads links_.help at
 * once, so the links must be filled in before the dialog is made. The page buttons and Exit end in
 * close(), which for a visible QDialog leads through reject() to done(), the one place that hands
 * the check box's state back.
 */
#include "app/management_window.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "app/application.h"
#include "app/splash.h"

namespace {

constexpr int kWidth = 840;
constexpr int kHeight = 369;
constexpr int kPictureHeight = 270;

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, 160, 25);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TForm5::TForm5(Links links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      links_(std::move(links)) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Management window"));
    // The designed font, as the main window's: "Псевдофазовый портрет" fits its button.
    setFont(velkora::designedFont(font()));
    setFixedSize(kWidth, kHeight);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kPictureHeight);
    // The picture is made for the label's size, so the geometry has to be set first.
    Image1->setPixmap(TForm2::picture(Image1->size(), devicePixelRatioF()));

    Button1 = makeButton(this, "Button1", QStringLiteral("Open data base"), 8, 276);
    // The caption stays empty until showTranslatedTexts fills it at the end of the constructor.
    Button7 = makeButton(this, "Button7", QString(), 174, 276);
    Button5 = makeButton(this, "Button5", QStringLiteral("Exit"), 340, 276);
    Button6 = makeButton(this, "Button6", QStringLiteral("Data base"), 8, 307);
    Button2 = makeButton(this, "Button2", QStringLiteral("Schedule"), 174, 307);
    Button4 = makeButton(this, "Button4", QStringLiteral("Phase portrait"), 340, 307);
    Button3 = makeButton(this, "Button3", QStringLiteral("Pseudo-phase portait"), 506, 307);
    Button8 = makeButton(this, "Button8", QStringLiteral("5 Schedules"), 672, 307);
    CheckBox1 = new QCheckBox(QStringLiteral("Open every time"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, 339, 200, 21);
    CheckBox1->setChecked(true);

    connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    // The help button opens the help, as its caption promises, and is available when help is.
    connect(Button7, &QPushButton::clicked, links_.help, &QAction::trigger);
    Button7->setEnabled(links_.help->isEnabled());
    // changed fires for other properties of the action too; reading the enabled state afresh each
    // time makes that harmless.
    connect(links_.help, &QAction::changed, Button7,
            [this] { Button7->setEnabled(links_.help->isEnabled()); });
    connect(Button5, &QPushButton::clicked, this, &TForm5::Button5Click);
    // The numbers are tab positions, not button numbers: Button4 opens page 2 and Button3 page 3.
    const std::pair<QPushButton*, int> pageButtons[] = {
        {Button6, 0}, {Button2, 1}, {Button4, 2}, {Button3, 3}, {Button8, 4}};
    for (const auto& [button, index] : pageButtons)
        connect(button, &QPushButton::clicked, this, [this, index = index] { showPage(index); });

    // On an available area of 1920 by 1040 at the origin, (959, 519) minus (419, 184) puts the
    // window at (540, 335).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    showTranslatedTexts();
}

// The texts no language file holds, in the language of the installed translations.
void TForm5::showTranslatedTexts() { Button7->setText(tr("VELKORA system help")); }

void TForm5::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) showTranslatedTexts();
    QDialog::changeEvent(event);
}

// Escape and the title bar's close button arrive here too, so the check box's state is kept
// however the dialog is dismissed.
void TForm5::done(int result) {
    FormClose();
    QDialog::done(result);
}

// Runs Form1's "Open data base"; the window stays open.
void TForm5::Button1Click() { links_.openDataBase->trigger(); }

void TForm5::Button5Click() { close(); }

void TForm5::showPage(int index) {
    links_.pages->setCurrentIndex(index);
    close();
}

void TForm5::FormClose() { links_.saveOption(CheckBox1->isChecked()); }
