#include "app/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication platform(argc, argv);
    return RunProgram();
}
