#include "ComboBox.h"

#include "TextFilter.h"

#include <QLineEdit>
#include <QMenu>

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setFocusPolicy(Qt::StrongFocus);
    // The list suggests, it does not complete: a typed text stays as typed, and the first Enter
    // is not taken by accepting a completion.
    setCompleter(nullptr);
    // One line of printable text.
    setValidator(new TTextFilter(this));
    lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lineEdit(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { EditMenu(lineEdit())->popup(lineEdit()->mapToGlobal(at)); });
    setCurrentIndex(-1);
    setEditText(QString());
}

void TComboBox::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    if (lineEdit())
        lineEdit()->selectAll();
}
