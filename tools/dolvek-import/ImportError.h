#pragma once

#include "Exceptions.h"

// A reason why the old table cannot be moved into a new register.
class ImportError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ImportError"); }
};
