/*
 * Recolours a control through its palette, starting from the one it has so that roles not named
 * here stay as they were.
 */
#include "Appearance.h"

#include <QPalette>
#include <QWidget>

void SetSilver(QWidget *control)
{
    QPalette palette = control->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, Silver());
    // Disabled controls keep their grey text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, Qt::black);
    control->setPalette(palette);
    // Without this a plain label would not paint its background, and the silver would not show.
    control->setAutoFillBackground(true);
}
