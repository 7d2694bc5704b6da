#include "RunningProgram.h"

#include "app/Startup.h"
#include "app/Unit1.h"

#include "ui/Application.h"

RunningProgram::RunningProgram()
    : m_application(std::make_unique<TApplication>())
{
    try {
        CreateForms();
    } catch (...) {
        DestroyForms();
        throw;
    }
    frmNavigator->Show();
}

RunningProgram::~RunningProgram()
{
    DestroyForms();
    m_application.reset();
}
