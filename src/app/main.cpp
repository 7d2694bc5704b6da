#include "app/Startup.h"
#include "ui/NumericLocale.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const std::unique_ptr<QApplication> platform = CreatePlatform(argc, argv);
    KeepCNumbers();
    return RunProgram();
}
