#include "LetterRegister.h"

#include <QCoreApplication>

namespace {

// Every test holds the letter register, as the program's start-up gives it.
void InstallRegister()
{
    Register::Install();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallRegister)
