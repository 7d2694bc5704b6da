// The data operations of the operator's actions, each through the program's own dataset layer
// and as the bare SQLite statements doing the same work, on the same register in the same run.

#include "Register.h"
#include "Setup.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

int main(int argc, char *argv[])
{
    Setup::TakeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    RegisterStartupOpen();
    RegisterCharging();
    RegisterDischarging();
    RegisterSearch();
    RegisterSummaryBook();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
