// The enabled states a view's step decides for the controls it acts on, one per member of an
// enum whose last member is Count. A control the step leaves unset keeps its state.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>

namespace velkora {

template <class Control>
class ControlStates {
  public:
    std::optional<bool>& operator[](Control control) { return states_[index(control)]; }
    const std::optional<bool>& operator[](Control control) const { return states_[index(control)]; }

    // Sets every control listed.
    ControlStates& set(std::initializer_list<Control> controls, bool enabled) {
        for (Control control : controls) states_[index(control)] = enabled;
        return *this;
    }

    // These states followed by the ones later sets.
    ControlStates& then(const ControlStates& later) {
        for (std::size_t i = 0; i < states_.size(); ++i)
            if (later.states_[i]) states_[i] = later.states_[i];
        return *this;
    }

    friend bool operator==(const ControlStates&, const ControlStates&) = default;

  private:
    static std::size_t index(Control control) { return static_cast<std::size_t>(control); }

    std::array<std::optional<bool>, static_cast<std::size_t>(Control::Count)> states_{};
};

}  // namespace velkora
