#pragma once

#include <functional>

// Runs `action`, closing the print preview of the delivery book that it opens; true when one
// opened.
bool RunClosingPreview(const std::function<void()> &action);
