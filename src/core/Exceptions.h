#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The program's errors. Every handler runs through the guard (Dispatch.h): an Exception is shown
// in the error box with its Message(), an EAbort ends the handler silently.
class Exception : public std::exception {
public:
    explicit Exception(const QString &message);
    const QString &Message() const { return m_message; }
    // The kind of error, as the "Application Error" box names it.
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The silent abort: ends a handler like an error but shows nothing.
class EAbort : public Exception {
public:
    EAbort();
    QString ClassName() const override { return QStringLiteral("EAbort"); }
};

// A text that is not a number or not a date.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EConvertError"); }
};

[[noreturn]] void Abort();
