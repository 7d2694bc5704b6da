/*
 * Finds a page's primitives by element name, scanning them in drawing order.
 */
#include "Document.h"

const TPrimitive *TPage::Find(const QString &name) const
{
    for (const TPrimitive &item : items) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

QVector<const TPrimitive *> TPage::FindAll(const QString &name) const
{
    // The pointers lead into items and become invalid when it is changed.
    QVector<const TPrimitive *> found;
    for (const TPrimitive &item : items) {
        if (item.name == name)
            found.append(&item);
    }
    return found;
}
