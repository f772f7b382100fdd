#include "app/interface_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <array>
#include <utility>

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/translations.h"
#include "data/plain_text.h"
#include "views/data_base_tab.h"
#include "views/portrait_tab.h"
#include "views/tab_widgets.h"
#include "views/view_words.h"

namespace velkora {

namespace {

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The main window's menu items that are its actions under another designed name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kMenuItems = {{
    {"Open1", "OpenAction"},
    {"Print1", "PrintAction"},
    {"Exit1", "ExitAction"},
    {"Options1", "OptionsAction"},
    {"Help1", "AboutAction"},
}};

std::string_view designedObject(std::string_view control) {
    for (const auto& [item, action] : kMenuItems)
        if (item == control) return action;
    return control;
}

// The object named `name` among root's controls. The controls of other windows (dialogs,
// the Options window) are their own and not searched; menus are searched, as they hold
// menu items.
QObject* findControl(const QObject* root, const QString& name) {
    for (QObject* child : root->children()) {
        if (child->objectName() == name) return child;
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget)) continue;
        if (QObject* found = findControl(child, name)) return found;
    }
    return nullptr;
}

// The text without its access key mark: "&Open" gives "Open", "&&" gives "&".
QString withoutAccessKey(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        plain.append(text[i]);
    }
    return plain;
}

void setControlText(QObject* control, TextProperty property, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(control)) {
        if (property == TextProperty::Hint) {
            action->setToolTip(plainToolTip(withoutAccessKey(text)));
            action->setStatusTip(withoutAccessKey(text));
        } else {
            action->setText(text);
        }
    } else if (auto* menu = qobject_cast<QMenu*>(control)) {
        menu->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    } else if (auto* widget = qobject_cast<QWidget*>(control)) {
        if (widget->isWindow()) {
            widget->setWindowTitle(withoutAccessKey(text));  // a dialog's title
            return;
        }
        // A tab page: its caption is the tab's text.
        QWidget* stack = widget->parentWidget();
        if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr)
            tabs->setTabText(tabs->indexOf(widget), text);
    }
}

QWidget* openWindow(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name)) return widget;
    return nullptr;
}

// ---- Texts no language file holds

// The descriptions of the file types the dialogs offer, translated by their English text.
constexpr const char* kFileTypes[] = {
    QT_TRANSLATE_NOOP("FileTypes", "Excel files"),
    QT_TRANSLATE_NOOP("FileTypes", "VELKORA system data base"),
    QT_TRANSLATE_NOOP("FileTypes", "TXT"),
    QT_TRANSLATE_NOOP("FileTypes", "VELKORA system project"),
    QT_TRANSLATE_NOOP("FileTypes", "bitmap file"),
    QT_TRANSLATE_NOOP("FileTypes", "PNG picture"),
    QT_TRANSLATE_NOOP("FileTypes", "SVG drawing"),
    QT_TRANSLATE_NOOP("FileTypes", "PDF document"),
    QT_TRANSLATE_NOOP("FileTypes", "Measured data"),
};

// "Description (patterns)" with the description translated, where it is one of the file types.
QString translatedFilter(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    if (open < 0) return filter;
    const QString description = filter.left(open).trimmed();
    for (const char* type : kFileTypes)
        if (description == QLatin1String(type))
            return QCoreApplication::translate("FileTypes", type) + QLatin1Char(' ') +
                   filter.mid(open);
    return filter;
}

void showFileTypes(const QWidget* main, bool russian) {
    static const char* const kEnglish = "englishNameFilters";
    for (QFileDialog* dialog : main->findChildren<QFileDialog*>()) {
        QVariant english = dialog->property(kEnglish);
        if (!english.isValid()) {
            english = dialog->nameFilters();
            dialog->setProperty(kEnglish, english);
        }
        QStringList filters = english.toStringList();
        if (russian)
            for (QString& filter : filters) filter = translatedFilter(filter);
        dialog->setNameFilters(filters);
    }
}

}  // namespace

InterfaceTexts::InterfaceTexts(QWidget* mainWindow, QWidget* optionsWindow)
    : main_(mainWindow), options_(optionsWindow) {}

QWidget* InterfaceTexts::window(TextWindow window) const {
    switch (window) {
        case TextWindow::Main:
            return main_;
        case TextWindow::Options:
            return options_;
        case TextWindow::Management:
            return openWindow("Form5");
        case TextWindow::About:
            return openWindow("AboutBox");
    }
    return nullptr;
}

void InterfaceTexts::set(const TextTarget& target, const QString& text) const {
    QWidget* root = window(target.window);
    if (!root) return;
    if (target.control.empty()) {
        root->setWindowTitle(withoutAccessKey(text));
        return;
    }
    if (QObject* control = findControl(root, qText(designedObject(target.control))))
        setControlText(control, target.property, text);
}

void InterfaceTexts::showUnlistedTexts(bool russian, const QString& programFolder) const {
    showTranslatedTexts(russian, programFolder);
    showFileTypes(main_, russian);
    if (auto* form = qobject_cast<TForm1*>(main_)) form->showFileMenuTexts(russian);
    if (auto* about = qobject_cast<TAboutBox*>(window(TextWindow::About)))
        about->setRussian(russian);

    // The texts the views compose name the smoothing as its choice is captioned.
    const auto caption = [this](const char* name) {
        const auto* button =
            qobject_cast<QAbstractButton*>(findControl(main_, QLatin1String(name)));
        return button ? withoutAccessKey(button->text()).toStdString() : std::string();
    };
    setViewWords({caption("RadioButton1"), caption("RadioButton2"),
                  QCoreApplication::translate("ViewWords", "max").toStdString()});

    // The degree arrows and the Schedule's degree tell what they set in their tool tips.
    if (const auto* degree = qobject_cast<QLabel*>(findControl(main_, QStringLiteral("Label3")))) {
        const QString tip = plainToolTip(withoutAccessKey(degree->text()));
        for (const char* name : {"UpDown1", "UpDown2", "UpDown3", "UpDown4", "Label11"})
            if (auto* control = qobject_cast<QWidget*>(findControl(main_, QLatin1String(name))))
                control->setToolTip(tip);
    }

    for (gui::PortraitTab* tab : main_->findChildren<gui::PortraitTab*>()) tab->setRussian(russian);
    for (gui::DataBaseTab* tab : main_->findChildren<gui::DataBaseTab*>()) tab->setRussian(russian);
    gui::showLocalSmoothingTexts(main_, russian);
}

}  // namespace velkora
