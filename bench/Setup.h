#pragma once

#include <QList>
#include <QString>

// Which registers a benchmark run works on. A run copies each pristine register
// (<registers>/<count>/Dolvek.DB) once into a working folder of its own, so the writes of the
// benchmarks never change the registers kept for the next run.
namespace Setup {

// Takes --registers=<folder> and --sizes=<count>,<count>... out of the arguments (before the
// benchmark library sees them). Default sizes: 10000,100000,1000000.
void TakeArguments(int &argc, char **argv);
QList<int> Sizes();

// Makes the working copy of the register of `count` letters the program's register: its folder
// becomes the working directory, and the program's connection is closed when it was on another
// register. Returns the absolute path of the file.
QString Use(int count);
// The folder of the working copy, made by Use.
QString WorkFolder(int count);

// Called on the first Use of a register, on its fresh working copy, before anything opens it.
void OnFirstUse(void (*prepare)(const QString &file));

} // namespace Setup
