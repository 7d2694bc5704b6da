/*
 * Keeps each message in UTF-8 too, so the pointer what() returns lives as long as the exception.
 */
#include "Exceptions.h"

Exception::Exception(const QString &message)
    : m_message(message)
    , m_utf8(message.toUtf8())
{
}

EAbort::EAbort()
    : Exception(QStringLiteral("Operation aborted"))
{
}

void Abort()
{
    throw EAbort();
}
