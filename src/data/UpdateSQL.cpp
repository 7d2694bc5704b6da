/*
 * Constructs the holder of the three statements, which start out empty.
 */
#include "UpdateSQL.h"

TUpdateSQL::TUpdateSQL(QObject *parent)
    : QObject(parent)
{
}
