// The whole start-up of the program, as a process, to its main window shown on the X display,
// against a bare Qt program that shows one window; and the program's memory then. Runs under an
// X server (xvfb-run): the window is seen when the server maps it, without polling.

#include "Setup.h"

#include "LetterRegister.h"
#include "NumericLocale.h"

#include <QCoreApplication>
#include <QFile>

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

std::string program;
std::string bareProgram;
std::string bareFieldProgram;

// Resident memory of a process in MB.
double ResidentMb(pid_t pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return 0;
}

bool IsNavigator(Display *display, Window window)
{
    char *name = nullptr;
    const bool found =
        XFetchName(display, window, &name) && name && std::strcmp(name, "Navigator") == 0;
    XFree(name);
    return found;
}

void Run(benchmark::State &state, const std::string &path)
{
    const int size = static_cast<int>(state.range(0));
    Setup::Use(size);
    // The server may refuse a connection for a moment after a killed client's.
    Display *display = nullptr;
    for (int attempt = 0; attempt < 50 && !display; ++attempt) {
        display = XOpenDisplay(nullptr);
        if (!display)
            usleep(100000);
    }
    if (!display) {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    double memory = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            execl(path.c_str(), path.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        bool shown = false;
        while (!shown) {
            XEvent event;
            XNextEvent(display, &event);
            shown = event.type == MapNotify && IsNavigator(display, event.xmap.window);
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        memory = ResidentMb(pid);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    state.counters["rss_MB"] = memory;
    XCloseDisplay(display);
}

void Program(benchmark::State &state)
{
    Run(state, program);
}

void BareQt(benchmark::State &state)
{
    Run(state, bareProgram);
}

void BareQtField(benchmark::State &state)
{
    Run(state, bareFieldProgram);
}

} // namespace

int main(int argc, char *argv[])
{
    Setup::TakeArguments(argc, argv);
    program = DOSTAVA_PROGRAM;
    bareProgram = BARE_WINDOW_PROGRAM;
    bareFieldProgram = BARE_FIELD_PROGRAM;
    QCoreApplication app(argc, argv);
    Register::Install();
    KeepCNumbers(); // the benchmark flags (--benchmark_min_time=0.001) are read by strtod
    for (int size : Setup::Sizes()) {
        benchmark::RegisterBenchmark("Start-up to main window/program", Program)
            ->Arg(size)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Start-up to main window/bare", BareQt)
            ->Arg(size)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Start-up to main window/bare with a field", BareQtField)
            ->Arg(size)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
