#pragma once

#include <functional>

// Runs an event handler through the one guard: an exception ends the handler; EAbort shows
// nothing, any other error shows the error box. Exceptions never unwind through Qt frames.
// Returns false when the handler ended by an exception.
bool Dispatch(const std::function<void()> &handler);
