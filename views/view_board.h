// What the views share and must know of one another: which "Construct" buttons may be
// pressed, whether the Options window's "Language" group may be used (a construction on any
// tab disables it until it ends), and whether a view is busy. The tabs bind their Construct
// buttons to it and the Options window its language group; every change is announced to them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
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
    // A view's own Construct, as that view decides it.
    void setConstructEnabled(View view, bool enabled);
    // Another view's Construct: withdrawn while a view works, offered back when it is done. An
    // offer enables it only when that view may construct.
    void offerConstruct(View view, bool offered);

    bool languageEnabled() const { return languageEnabled_; }
    void setLanguageEnabled(bool enabled);

    // Runs the listener whenever a state changes.
    void subscribe(std::function<void()> listener);

  private:
    static std::size_t index(View view) { return static_cast<std::size_t>(view); }
    void changed();

    static constexpr std::size_t kViews = static_cast<std::size_t>(View::Count);
    std::array<const BoardMember*, kViews> members_{};
    std::array<bool, kViews> constructEnabled_{};
    bool languageEnabled_ = true;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace velkora
