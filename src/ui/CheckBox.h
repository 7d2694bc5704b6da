#pragma once

#include "Control.h"

#include <QCheckBox>

#include <functional>

// A check box. OnClick runs whenever the box changes between ticked and unticked.
class TCheckBox : public QCheckBox, public TControl {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget *parent = nullptr);
    std::function<void()> OnClick;
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    void SetFocus();

protected:
    // The whole box answers a click, not only its square and caption.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};
