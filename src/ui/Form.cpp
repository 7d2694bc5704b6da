/*
 * Implements windows that are hidden rather than destroyed on closing, sized by their outer
 * bounds, with their own tab order and Enter and Esc buttons. The constructor registers with
 * Application, which must therefore exist first. Closing from the title bar and by Close() share
 * one path, and Show() leaves activation to Application.
 */
#include "Form.h"

#include "Application.h"
#include "BitBtn.h"
#include "Dispatch.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWindow>

namespace {

// The frame of a sizeable window, assumed until the window system reports the real one.
constexpr int FrameWidth = 8;
constexpr int FrameHeight = 27;

bool TabStop(const QWidget *w)
{
    return w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    Application->RegisterForm(this);
}

TForm::~TForm()
{
    if (Application)
        Application->UnregisterForm(this);
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    m_bounds = QRect(left, top, width, height);
    m_framed = false;
    move(left, top);
    // Bounds of 400 by 300 give a client area of 392 by 273 until FitFrame learns the real
    // margins.
    resize(width - FrameWidth, height - FrameHeight);
    FitFrame();
}

void TForm::FitFrame()
{
    if (m_framed || m_bounds.isNull() || !isVisible() || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return; // not framed yet, or no window manager: the assumed frame stays
    // Set before resizing, because resize and move raise events that come back here through
    // event(); the flag ends that recursion.
    m_framed = true;
    resize(m_bounds.width() - frame.left() - frame.right(),
           m_bounds.height() - frame.top() - frame.bottom());
    move(m_bounds.topLeft());
}

bool TForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
    case QEvent::WindowActivate:
        FitFrame();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm::Show()
{
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        show();
    raise();
    Application->ActivateWindow(this);
}

void TForm::Close()
{
    if (this == Application->MainForm()) {
        Application->Terminate();
        return;
    }
    // A handler that throws, EAbort included, keeps the form open.
    if (!Dispatch(OnClose))
        return;
    hide();
}

void TForm::SetTabOrder(std::initializer_list<QWidget *> controls)
{
    m_tabOrder = controls;
    for (int i = 1; i < m_tabOrder.size(); ++i)
        QWidget::setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
}

void TForm::SelectNext(QWidget *from, bool forward)
{
    const int count = static_cast<int>(m_tabOrder.size());
    if (count == 0)
        return;
    int start = static_cast<int>(m_tabOrder.indexOf(from));
    // For a control outside the list, the first step lands on index 0 going forward and on the
    // last index going backward.
    if (start < 0)
        start = forward ? count - 1 : 0;
    // The last step returns to the start itself, so a sole tab stop keeps the focus and a list
    // without one ends the loop unchanged.
    for (int step = 1; step <= count; ++step) {
        // C++ remainders keep the sign, hence the added count: with 3 controls, one step back from
        // 0 gives -1, then 2.
        const int i = ((start + (forward ? step : -step)) % count + count) % count;
        if (TabStop(m_tabOrder[i])) {
            m_tabOrder[i]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void TForm::PostSelectNext()
{
    QPointer<TForm> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->SelectNext(self->ActiveControl());
        },
        Qt::QueuedConnection);
}

bool TForm::DialogKey(int key)
{
    if (key == Qt::Key_Escape) {
        if (m_cancelButton && m_cancelButton->isEnabled() && m_cancelButton->isVisible()) {
            m_cancelButton->Press();
            return true;
        }
        return false;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (qobject_cast<QPushButton *>(focusWidget()))
        return false;
    if (m_defaultButton && m_defaultButton->isEnabled() && m_defaultButton->isVisible()) {
        m_defaultButton->Press();
        return true;
    }
    return false;
}

void TForm::closeEvent(QCloseEvent *event)
{
    // Ignoring the event stops Qt from hiding the window itself, so Close() decides and a throwing
    // OnClose can keep it open.
    event->ignore();
    Close();
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    if (DialogKey(event->key()))
        return;
    QWidget::keyPressEvent(event);
}
