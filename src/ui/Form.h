#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <initializer_list>

class TBitBtn;

// A window of the program. Created once, shown and hidden, never destroyed before the end.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    std::function<void()> OnActivate;
    std::function<void()> OnClose;

    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    QString Caption() const { return windowTitle(); }
    // Outer bounds on the screen in pixels, frame included. Until the window system has framed
    // the window, a usual sizeable frame is assumed; after the first show, the frame it really
    // has.
    void SetBounds(int left, int top, int width, int height);

    // Visible (restored when minimised), raised and active.
    void Show();
    // OnClose, then hidden; for the main form, the end of the program.
    void Close();

    // The control of this form that has, or last had, the focus.
    QWidget *ActiveControl() const { return m_activeControl; }

    // The tab order: Tab, Shift+Tab and SelectNext follow it.
    void SetTabOrder(std::initializer_list<QWidget *> controls);
    // Moves the focus to the next control in tab order after `from` that is enabled, visible and a
    // tab stop, wrapping from the last to the first.
    void SelectNext(QWidget *from, bool forward = true);
    // The same, posted: runs after the current handler returns, from the control focused then.
    void PostSelectNext();

    // Enter presses the default button unless the focus is on another button; Esc presses the
    // cancel button.
    void SetDefaultButton(TBitBtn *button) { m_defaultButton = button; }
    void SetCancelButton(TBitBtn *button) { m_cancelButton = button; }
    // Handles Enter and Esc for the form's default and cancel buttons; true when it pressed one.
    bool DialogKey(int key);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Sizes the window to its outer bounds once the window system reports the real frame.
    void FitFrame();
    QRect m_bounds;
    bool m_framed = false;

    friend class TApplication;
    void SetActiveControl(QWidget *control) { m_activeControl = control; }

    QWidget *m_activeControl = nullptr;
    QVector<QWidget *> m_tabOrder;
    TBitBtn *m_defaultButton = nullptr;
    TBitBtn *m_cancelButton = nullptr;
};
