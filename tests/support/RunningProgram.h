#pragma once

#include "TempRegister.h"

#include <memory>

class TApplication;

// The program's nine instances started in-process, as start-up creates them, on a fresh empty
// register in a temporary folder that is the working directory while it lives; the main window
// is shown. Destroying it destroys the instances and closes the register.
class RunningProgram {
public:
    RunningProgram();
    ~RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    TempRegister &Register() { return m_register; }

private:
    TempRegister m_register;
    std::unique_ptr<TApplication> m_application;
};
