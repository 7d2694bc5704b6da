/*
 * Runs the program's forms inside the test process, from creation to teardown.
 */
#include "RunningProgram.h"

#include "Startup.h"
#include "Unit1.h"

#include "Application.h"

RunningProgram::RunningProgram()
    : m_application(std::make_unique<TApplication>())
{
    try {
        CreateForms();
    } catch (...) {
        // A constructor that throws gets no destructor call, so forms already made are destroyed
        // here.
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
