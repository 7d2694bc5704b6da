/*
 * Labels refuse the focus, so tabbing and clicking pass them by.
 */
#include "Label.h"

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
}
