/*
 * Any change of the tick, by user or SetChecked, runs OnClick through Dispatch.
 */
#include "CheckBox.h"

#include "Dispatch.h"

TCheckBox::TCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QCheckBox::toggled, this, [this] { Dispatch(OnClick); });
}

void TCheckBox::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}
