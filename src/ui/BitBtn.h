#pragma once

#include "Control.h"

#include <QPushButton>

#include <functional>

// A push button with a picture. A click, Space or Enter while it has the focus presses it.
class TBitBtn : public QPushButton, public TControl {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget *parent = nullptr);
    std::function<void()> OnClick;
    void SetCaption(const QString &caption) { setText(caption); }
    void SetFocus();
    // Presses the button as a click does.
    void Press();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
