#pragma once

class QWidget;

// Makes `window` Qt's active window at once, without waiting for the window system to confirm
// it. Qt 6.5 deprecated QApplication::setActiveWindow for QWidget::activateWindow, which only asks
// the window system; the program's activation rules need the state now, so this is the one place
// that knows which call each Qt version offers for that.
void SetActiveWindowNow(QWidget *window);
