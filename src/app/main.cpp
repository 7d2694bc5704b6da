#include "app/Startup.h"
#include "ui/NumericLocale.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication platform(argc, argv);
    KeepCNumbers();
    return RunProgram();
}
