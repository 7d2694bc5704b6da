/*
 * Creates the toolkit's application object, undoes its change to number notation, then runs the
 * program while that object lives.
 */
#include "NumericLocale.h"
#include "Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const std::unique_ptr<QApplication> platform = CreatePlatform(argc, argv);
    KeepCNumbers();
    return RunProgram();
}
