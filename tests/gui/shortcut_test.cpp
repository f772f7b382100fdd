// The main window's shortcuts run their actions in every focus state a closed menu leaves
// behind: a menu opened by a click, then closed by a click elsewhere, by Escape, by Escape
// twice or by Alt, and the menu bar taken by Alt alone. Each shortcut runs exactly one action.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/main_window.h"
#include "gui_test_support.h"
#include "window_controls.h"

using velkora::test::findNamed;

namespace {

struct Shortcut {
    const char* action;
    QKeyCombination keys;
};

// Every shortcut the README names, with the action it runs.
const Shortcut kShortcuts[] = {
    {"OpenAction", Qt::CTRL | Qt::Key_O},
    {"OpenProjectAction", Qt::CTRL | Qt::Key_F11},
    {"SaveProjectAction", Qt::CTRL | Qt::Key_S},
    {"SaveProjectasAction", Qt::CTRL | Qt::ALT | Qt::Key_S},
    {"SaveToBitmapAction", Qt::SHIFT | Qt::CTRL | Qt::Key_S},
    {"PrintAction", Qt::CTRL | Qt::Key_P},
    {"ExitAction", Qt::ALT | Qt::Key_F4},
    {"UndoAction", Qt::CTRL | Qt::Key_Z},
    {"RedoAction", Qt::SHIFT | Qt::CTRL | Qt::Key_Z},
    {"OptionsAction", Qt::SHIFT | Qt::Key_F1},
    {"HelpAction", Qt::Key_F1},
    {"AboutAction", Qt::CTRL | Qt::Key_A},
};

enum class Opening { None, ClickFile, ClickEdit, AltAlone };
enum class Closing { ClickElsewhere, Escape, EscapeTwice, Alt };

void press(QWidget* target, QKeyCombination keys) {
    QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
}

// Where the keyboard's keys go now: an open menu, else the widget with the focus.
QWidget* keyTarget(QWidget& window) {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return &window;
}

}  // namespace

class ShortcutTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void eachShortcutRunsItsActionOnceAMenuIsClosed_data();
    void eachShortcutRunsItsActionOnceAMenuIsClosed();
};

void ShortcutTest::eachShortcutRunsItsActionOnceAMenuIsClosed_data() {
    QTest::addColumn<Opening>("opening");
    QTest::addColumn<Closing>("closing");
    QTest::newRow("no menu") << Opening::None << Closing::ClickElsewhere;
    QTest::newRow("menu bar taken by Alt") << Opening::AltAlone << Closing::ClickElsewhere;
    const std::pair<Opening, const char*> openings[] = {{Opening::ClickFile, "File clicked"},
                                                        {Opening::ClickEdit, "Edit clicked"}};
    const std::pair<Closing, const char*> closings[] = {
        {Closing::ClickElsewhere, "click elsewhere"},
        {Closing::Escape, "Escape"},
        {Closing::EscapeTwice, "Escape twice"},
        {Closing::Alt, "Alt"}};
    for (const auto& [opening, openName] : openings)
        for (const auto& [closing, closeName] : closings)
            QTest::addRow("%s, %s", openName, closeName) << opening << closing;
}

void ShortcutTest::eachShortcutRunsItsActionOnceAMenuIsClosed() {
    QFETCH(Opening, opening);
    QFETCH(Closing, closing);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QMenuBar* bar = form.menuBar();
    QMenu* file = findNamed<QMenu>(form, "File1");
    QMenu* edit = findNamed<QMenu>(form, "Edit7");

    // Only the shortcuts are under test: the actions are enabled and run nothing but a count.
    QMap<QString, int> runs;
    for (const Shortcut& s : kShortcuts) {
        auto* action = findNamed<QAction>(form, s.action);
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, &form,
                         [&runs, s] { ++runs[QString::fromLatin1(s.action)]; });
    }

    for (const Shortcut& s : kShortcuts) {
        if (opening == Opening::AltAlone) press(keyTarget(form), QKeyCombination(Qt::Key_Alt));
        if (opening == Opening::ClickFile || opening == Opening::ClickEdit) {
            QMenu* menu = opening == Opening::ClickFile ? file : edit;
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(menu->menuAction()).center());
            QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
            switch (closing) {
                case Closing::ClickElsewhere:
                    QTest::mouseClick(QApplication::activePopupWidget(), Qt::LeftButton, {},
                                      QPoint(-50, -50));
                    break;
                case Closing::EscapeTwice:
                    press(keyTarget(form), Qt::Key_Escape);
                    [[fallthrough]];
                case Closing::Escape:
                    press(keyTarget(form), Qt::Key_Escape);
                    break;
                case Closing::Alt:
                    press(keyTarget(form), QKeyCombination(Qt::Key_Alt));
                    break;
            }
            QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        }
        QMap<QString, int> expected = runs;
        ++expected[QString::fromLatin1(s.action)];
        press(keyTarget(form), s.keys);
        QVERIFY2(runs == expected, s.action);
    }
}

VELKORA_GUI_TEST_MAIN(ShortcutTest)
#include "shortcut_test.moc"
