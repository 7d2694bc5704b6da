/*
 * Builds a form's menu bar from captions, with each item handing its OnClick to Dispatch whenever
 * it is triggered.
 */
#include "MainMenu.h"

#include "Dispatch.h"

#include <QMenu>

TMenuItem::TMenuItem(const QString &caption, QObject *parent)
    : QAction(caption, parent)
{
    // The member is read at each trigger, so OnClick can be set or replaced after construction.
    connect(this, &QAction::triggered, this, [this] { Dispatch(OnClick); });
}

TMainMenu::TMainMenu(QWidget *form)
    : QMenuBar(form)
{
    setNativeMenuBar(false);
}

QMenu *TMainMenu::AddMenu(const QString &caption)
{
    return addMenu(caption);
}

TMenuItem *TMainMenu::AddItem(QMenu *menu, const QString &caption)
{
    auto *item = new TMenuItem(caption, menu);
    menu->addAction(item);
    return item;
}
