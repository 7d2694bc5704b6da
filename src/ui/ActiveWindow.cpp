#include "ActiveWindow.h"

#include <QApplication>

void SetActiveWindowNow(QWidget *window)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Still the only synchronous call in Qt 6; kept out of the deprecation warnings on purpose.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
#else
    QApplication::setActiveWindow(window);
#endif
}
