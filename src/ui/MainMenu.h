#pragma once

#include <QAction>
#include <QMenuBar>

#include <functional>

class QMenu;

// A command of a menu; OnClick runs through the guard.
class TMenuItem : public QAction {
    Q_OBJECT
public:
    TMenuItem(const QString &caption, QObject *parent);
    std::function<void()> OnClick;
};

// A form's menu bar.
class TMainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit TMainMenu(QWidget *form);
    QMenu *AddMenu(const QString &caption);
    TMenuItem *AddItem(QMenu *menu, const QString &caption);
};
