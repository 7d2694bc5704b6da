/*
 * Closes the preview from a 10 ms timer, since `action` may not return while the preview is open.
 */
#include "Preview.h"

#include "PreviewWindow.h"
#include "Unit6.h"

#include <QTimer>

bool RunClosingPreview(const std::function<void()> &action)
{
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (TQRPreview *preview = frmStampaDostava->PreviewWindow();
            preview && preview->isVisible()) {
            opened = true;
            poll.stop();
            preview->close();
        }
    });
    poll.start();
    action();
    // Stays false if no tick saw a visible preview.
    return opened;
}
