// What the Options window works on: the main window's views, its tool bar and layout, the
// session's interface language and the window whose texts a language file names. The main
// window implements it, so that the Options window does not depend on the main window.
#pragma once

#include <string>

#include "settings/options_settings.h"

class QToolBar;
class QWidget;

namespace velkora::gui {
class FiveSchedulesTab;
class PortraitTab;
class ScheduleTab;
}  // namespace velkora::gui

class OptionsTarget {
  public:
    virtual velkora::gui::ScheduleTab& schedule() const = 0;
    virtual velkora::gui::PortraitTab& phasePortrait() const = 0;
    virtual velkora::gui::PortraitTab& pseudoPhasePortrait() const = 0;
    virtual velkora::gui::FiveSchedulesTab& fiveSchedules() const = 0;
    // The tab of a view that shows scales.
    virtual velkora::ScaledTab& scaledTab(velkora::ScaledView view) const = 0;
    virtual QToolBar* toolBar() const = 0;
    // Lays the tabs out again after what they show has changed.
    virtual void FormResize() = 0;
    // The session's LanguageName: "Eng", "Rus" or empty.
    virtual std::string& languageName() = 0;
    // The window whose controls the language files' lines name.
    virtual QWidget* textsWindow() = 0;

  protected:
    ~OptionsTarget() = default;
};
