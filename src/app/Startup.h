#pragma once

#include <memory>

class QApplication;

// The platform (the application object of the toolkit) for the program started with these
// arguments. The program reads no command line: the toolkit gets the program's name only, so
// that no argument (-reverse, -style, -platform ...) changes how the windows look or behave.
std::unique_ptr<QApplication> CreatePlatform(int argc, char *argv[]);

// Creates the program's windows and report layouts once, in their fixed order; the data
// components that open at creation open then. Raises the first error; what was created stays
// until DestroyForms.
void CreateForms();
// Destroys every instance, in the reverse order of creation.
void DestroyForms();

// The whole program after the platform is initialised: start-up, the main window, the event
// loop. Returns the exit code: 0 when the main window is closed, 1 after a failed start-up,
// which the "Application Error" box reports.
int RunProgram();
