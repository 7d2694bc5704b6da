#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>
#include <QWidget>

class TForm;

// The program's own notion of its windows: which one is active, in which order they were last
// active, and the rule for activation handlers. A form's OnActivate runs when it becomes active
// after another window of the program was active: never after a message box closes and never when
// the whole program regains focus from another application. When the active window is hidden, the
// frontmost remaining visible window is activated, so behaviour does not depend on a window
// manager. Windows of the program that are not forms (a print preview) take part in the order;
// dialog boxes (message boxes, print and progress dialogs) do not.
class TApplication : public QObject {
    Q_OBJECT
public:
    TApplication();
    ~TApplication() override;

    // The first form created is the main form; closing it ends the program.
    TForm *MainForm() const { return m_mainForm; }
    void RegisterForm(TForm *form);
    void UnregisterForm(TForm *form);

    // The window of the program that is active now (nullptr when none is).
    QWidget *ActiveWindow() const { return m_active; }

    // Makes a window of the program active now, synchronously.
    void ActivateWindow(QWidget *window);
    // Ends the event loop; exit code 0.
    void Terminate();
    int Run();

signals:
    // The program is ending: work in progress stops.
    void Terminating();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool IsProgramWindow(QWidget *widget);
    void WindowActivated(QWidget *window);
    void WindowHidden(QWidget *window);
    void FocusChanged(QWidget *old, QWidget *now);

    TForm *m_mainForm = nullptr;
    QVector<TForm *> m_forms;
    QPointer<QWidget> m_active;
    QVector<QPointer<QWidget>> m_order; // most recently active first
    struct Request {
        QPointer<QWidget> window;
        qint64 at = 0;
    };
    bool IsEcho(QWidget *window);
    QVector<Request> m_requested; // activations asked of the window system, oldest first
    bool m_activating = false;
};

// The application object, created once before the first form.
extern TApplication *Application;
