#pragma once

#include <functional>

// What every control of a form carries besides its Qt widget: the exit event. The form runs
// OnExit when the focus moves from this control to another control of the same form.
class TControl {
public:
    virtual ~TControl() = default;
    std::function<void()> OnExit;
    std::function<void()> OnEnter;
};
