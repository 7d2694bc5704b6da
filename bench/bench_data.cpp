// The data operations of the operator's actions, each through the program's own dataset layer
// and as the bare SQLite statements doing the same work, on the same register in the same run.

#include "Register.h"
#include "Setup.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <string>

int main(int argc, char *argv[])
{
    Setup::TakeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    RegisterStartupOpen();
    RegisterCharging();
    RegisterDischarging();
    RegisterSearch();
    RegisterSummaryBook();
    {
        // The library reads its numeric flags with strtod: in the C locale, not the operator's
        // (sr_RS writes 0,001).
        const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        benchmark::Initialize(&argc, argv);
        std::setlocale(LC_NUMERIC, numeric.c_str());
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
