#include "Application.h"

#include "ActiveWindow.h"
#include "Control.h"
#include "Dispatch.h"
#include "Fonts.h"
#include "Form.h"
#include "Style.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QPalette>

#include <clocale>
#include <langinfo.h>
#include <string>

TApplication *Application = nullptr;

namespace {

// A locale named with a modifier but no codeset ("sr_RS@latin") reaches the print server's
// requests as the language "sr-rs@latin", which the server refuses: no printer would be found.
// The same locale spelled with its codeset ("sr_RS.UTF-8@latin") reads as "sr-rs".
void SpellMessagesLocaleWithCodeset()
{
    const char *current = std::setlocale(LC_MESSAGES, nullptr);
    if (!current)
        return;
    const std::string name(current);
    const std::size_t at = name.find('@');
    if (at == std::string::npos || name.find('.') != std::string::npos)
        return;
    const std::string spelled = name.substr(0, at) + '.' + nl_langinfo(CODESET) + name.substr(at);
    // Left as it was where the system knows no such spelling.
    std::setlocale(LC_MESSAGES, spelled.c_str());
}

} // namespace

TApplication::TApplication()
{
    SpellMessagesLocaleWithCodeset();
    Application = this;
    // Every window's default font, the main window's menu bar included: one face and size for
    // all the windows, so a window shows no text in a face that no other window uses.
    QApplication::setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11, false));
    QApplication::setStyle(new TProgramStyle);
    QPalette palette = QApplication::palette();
    TProgramStyle::SetDisabledText(palette);
    QApplication::setPalette(palette);
    // The menu bars stay in their windows. Without this, building a menu bar first asks the
    // session bus for a global menu service (starting the bus client's thread, and a bus
    // launcher where no bus runs) only to be told afterwards that it stays in the window.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &TApplication::FocusChanged);
}

TApplication::~TApplication()
{
    qApp->removeEventFilter(this);
    if (Application == this)
        Application = nullptr;
}

void TApplication::RegisterForm(TForm *form)
{
    if (!m_mainForm)
        m_mainForm = form;
    m_forms.append(form);
}

void TApplication::UnregisterForm(TForm *form)
{
    m_forms.removeAll(form);
    if (m_mainForm == form)
        m_mainForm = nullptr;
}

bool TApplication::IsProgramWindow(QWidget *widget)
{
    return widget && widget->isWindow() && !qobject_cast<QDialog *>(widget) &&
           widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip;
}

void TApplication::ActivateWindow(QWidget *window)
{
    // The window system activates asynchronously; the program's rules need it now, so Qt is told
    // at once and the window system's confirmation comes later.
    m_requested.append({window, QDateTime::currentMSecsSinceEpoch()});
    window->activateWindow();
    m_activating = true;
    SetActiveWindowNow(window);
    m_activating = false;
    WindowActivated(window);
}

bool TApplication::IsEcho(QWidget *window)
{
    // Confirmations of earlier requests arrive in order and within moments of the request; a
    // window activated by the operator was not requested just now.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    bool echo = false;
    while (!m_requested.isEmpty()) {
        const Request request = m_requested.takeFirst();
        if (now - request.at > 500)
            continue;
        if (request.window == window) {
            echo = true;
            break;
        }
    }
    return echo;
}

void TApplication::Terminate()
{
    QCoreApplication::exit(0);
    emit Terminating();
}

int TApplication::Run()
{
    return QApplication::exec();
}

bool TApplication::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowActivate && type != QEvent::Hide && type != QEvent::WindowStateChange)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (type == QEvent::WindowStateChange) {
        // A minimised window is no longer the active one, whoever minimised it: the next one
        // becomes active, and the minimised one's handler runs again when it is restored.
        if (IsProgramWindow(widget) && widget->isMinimized()) {
            // What the window system confirms for it from now on is no echo of a request of
            // ours: the request was undone by the minimising.
            m_requested.removeIf([widget](const Request &r) { return r.window == widget; });
            WindowHidden(widget);
        }
        return false;
    }
    if (type == QEvent::Hide && qobject_cast<QDialog *>(widget) && widget->isWindow()) {
        // A message box closing returns to the window that was active, without its handler.
        if (m_active && m_active->isVisible() && m_active != widget) {
            m_activating = true;
            SetActiveWindowNow(m_active);
            m_activating = false;
        }
        return false;
    }
    if (!IsProgramWindow(widget))
        return false;
    if (type == QEvent::WindowActivate) {
        if (m_activating || widget == m_active)
            return false;
        if (IsEcho(widget)) {
            // A late confirmation of a window that is no longer the active one: keep ours.
            if (m_active && m_active->isVisible()) {
                m_activating = true;
                SetActiveWindowNow(m_active);
                m_activating = false;
            }
            return false;
        }
        WindowActivated(widget);
    } else if (!event->spontaneous())
        WindowHidden(widget);
    return false;
}

void TApplication::WindowActivated(QWidget *window)
{
    if (m_active == window || !window->isVisible())
        return;
    m_active = window;
    m_order.removeAll(window);
    m_order.prepend(window);
    if (auto *form = qobject_cast<TForm *>(window))
        Dispatch(form->OnActivate);
}

void TApplication::WindowHidden(QWidget *window)
{
    if (m_active != window)
        return;
    m_active = nullptr;
    for (const QPointer<QWidget> &next : std::as_const(m_order)) {
        if (next && next != window && next->isVisible() && !next->isMinimized()) {
            next->raise();
            ActivateWindow(next);
            return;
        }
    }
}

void TApplication::FocusChanged(QWidget *, QWidget *now)
{
    if (!now)
        return;
    auto *form = qobject_cast<TForm *>(now->window());
    if (!form)
        return;
    // The control is the focused widget or the control that contains it (a combo box's field).
    QWidget *control = now;
    for (QWidget *w = now; w && w != form; w = w->parentWidget()) {
        if (dynamic_cast<TControl *>(w)) {
            control = w;
            break;
        }
    }
    QWidget *previous = form->ActiveControl();
    if (previous == control)
        return;
    form->SetActiveControl(control);
    if (auto *left = dynamic_cast<TControl *>(previous))
        Dispatch(left->OnExit);
}
