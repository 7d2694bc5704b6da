/*
 * Mouse clicks, Space, Enter and Press() all lead to clicked(), whose one connection runs OnClick
 * through Dispatch, so an exception in the handler does not unwind through Qt.
 */
#include "BitBtn.h"

#include "Dispatch.h"

#include <QKeyEvent>

TBitBtn::TBitBtn(QWidget *parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Dispatch(OnClick); });
}

void TBitBtn::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

void TBitBtn::Press()
{
    if (isEnabled())
        click();
}

void TBitBtn::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Press();
        return;
    }
    QPushButton::keyPressEvent(event);
}
