// What the views share and must know of one another: which "Construct" buttons may be
// pressed, whether the Options window's "Language" group may be used (a construction on any
// tab disables it until it ends), and whether a view is busy. The tabs bind their Construct
// buttons to it and the Options window its language group; every change is announced to them.
//
// Views overlap: a Schedule may animate while 5 Schedules runs, and so on. What a busy view
// withdraws stays withdrawn until that view itself gives it back, whatever the other views'
// ends offer, so that everything comes back only when the last busy view ends.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace velkora {

enum class View { Schedule, Phase, PseudoPhase, FiveSchedules, Count };

// What the board asks of a view.
class BoardMember {
  public:
    // Running or paused.
    virtual bool animating() const = 0;
    // A new construction has somewhere to go (the Schedule: a free layer).
    virtual bool hasRoom() const { return true; }

  protected:
    ~BoardMember() = default;
};

class ViewBoard {
  public:
    // The view's state as the board asks it; a view that has not joined is idle with room.
    void join(View view, const BoardMember& member);
    bool animating(View view) const;
    // A view may take a new construction: it is idle and has room.
    bool mayConstruct(View view) const;

    bool constructEnabled(View view) const;
    // A view's own Construct, as that view decides it. Enabling waits while a busy view holds
    // it withdrawn.
    void setConstructEnabled(View view, bool enabled);
    // Another view's Construct, as a step of `from` decides it (none: the window's own, as
    // after opening a data base): withdrawn while `from` works, offered back when it is done.
    // An offer enables it only when that view may construct and no other busy view holds it
    // withdrawn.
    void offerConstruct(View view, bool offered, std::optional<View> from = std::nullopt);

    bool languageEnabled() const { return languageEnabled_; }
    // Enabling waits while a view other than `from` is busy.
    void setLanguageEnabled(bool enabled, std::optional<View> from = std::nullopt);

    // Runs the listener whenever a state changes.
    void subscribe(std::function<void()> listener);

  private:
    static constexpr std::size_t kViews = static_cast<std::size_t>(View::Count);
    static std::size_t index(View view) { return static_cast<std::size_t>(view); }
    // A busy view other than `view` holds its Construct withdrawn.
    bool heldBack(View view) const;
    bool busyBesides(std::optional<View> from) const;
    void setEnabled(View view, bool enabled);
    void changed();

    std::array<const BoardMember*, kViews> members_{};
    std::array<bool, kViews> constructEnabled_{};
    // withdrawn_[by][view]: the last step of `by` withdrew the Construct of `view`.
    std::array<std::array<bool, kViews>, kViews> withdrawn_{};
    bool languageEnabled_ = true;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace velkora
