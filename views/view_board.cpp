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
    if (constructEnabled_[index(view)] == enabled) return;
    constructEnabled_[index(view)] = enabled;
    changed();
}

void ViewBoard::offerConstruct(View view, bool offered) {
    setConstructEnabled(view, offered && mayConstruct(view));
}

void ViewBoard::setLanguageEnabled(bool enabled) {
    if (languageEnabled_ == enabled) return;
    languageEnabled_ = enabled;
    changed();
}

void ViewBoard::subscribe(std::function<void()> listener) {
    listeners_.push_back(std::move(listener));
}

void ViewBoard::changed() {
    for (const auto& listener : listeners_) listener();
}

}  // namespace velkora
