#include "app/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const std::unique_ptr<QApplication> platform = CreatePlatform(argc, argv);
    return RunProgram();
}
