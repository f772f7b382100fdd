#include "views/view_board.h"

#include <utility>

namespace velkora {

void ViewBoard::join(View view, const BoardMember& member) { members_[index(view)] = &member; }

bool ViewBoard::animating(View view) const {
    const BoardMember* member = members_[index(view)];
    return member && member->animating();
}

bool ViewBoard::mayConstruct(View view) const {
    const BoardMember* member = members_[index(view)];
    return !member || (!member->animating() && member->hasRoom());
}

bool ViewBoard::constructEnabled(View view) const { return constructEnabled_[index(view)]; }

void ViewBoard::setConstructEnabled(View view, bool enabled) {
    setEnabled(view, enabled && !heldBack(view));
}

void ViewBoard::offerConstruct(View view, bool offered, std::optional<View> from) {
    if (from && *from != view) withdrawn_[index(*from)][index(view)] = !offered;
    setEnabled(view, offered && mayConstruct(view) && !heldBack(view));
}

void ViewBoard::setLanguageEnabled(bool enabled, std::optional<View> from) {
    enabled = enabled && !busyBesides(from);
    if (languageEnabled_ == enabled) return;
    languageEnabled_ = enabled;
    changed();
}

void ViewBoard::subscribe(std::function<void()> listener) {
    listeners_.push_back(std::move(listener));
}

bool ViewBoard::heldBack(View view) const {
    for (std::size_t by = 0; by < kViews; ++by) {
        if (by == index(view) || !withdrawn_[by][index(view)]) continue;
        if (animating(static_cast<View>(by))) return true;
    }
    return false;
}

bool ViewBoard::busyBesides(std::optional<View> from) const {
    for (std::size_t v = 0; v < kViews; ++v)
        if ((!from || v != index(*from)) && animating(static_cast<View>(v))) return true;
    return false;
}

void ViewBoard::setEnabled(View view, bool enabled) {
    if (constructEnabled_[index(view)] == enabled) return;
    constructEnabled_[index(view)] = enabled;
    changed();
}

void ViewBoard::changed() {
    for (const auto& listener : listeners_) listener();
}

}  // namespace velkora
