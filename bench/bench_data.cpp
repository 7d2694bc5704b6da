// The data operations of the operator's actions, each through the program's own dataset layer
// and as the bare SQLite statements doing the same work, on the same register in the same run.

#include "Register.h"
#include "Setup.h"

#include "LetterRegister.h"
#include "NumericLocale.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

int main(int argc, char *argv[])
{
    Setup::TakeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    Register::Install();
    KeepCNumbers(); // the benchmark flags (--benchmark_min_time=0.001) are read by strtod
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
