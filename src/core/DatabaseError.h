#pragma once

#include "Exceptions.h"

// An error of the store or of a dataset operation.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EDatabaseError"); }
};
