// The tests run the program's code under the program's C library settings: numbers in the C
// notation once the application object exists, as the program's main sets them.
#include "NumericLocale.h"

#include <QCoreApplication>

Q_COREAPP_STARTUP_FUNCTION(KeepCNumbers)
