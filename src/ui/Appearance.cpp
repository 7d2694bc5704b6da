#include "ui/Appearance.h"

#include <QPalette>
#include <QWidget>

void SetSilver(QWidget *control)
{
    QPalette palette = control->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, Silver());
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, Qt::black);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}
