// How the engine ends the program after an error it cannot go on from (a
// malformed dictionary, memory exhausted): its message is written to stderr
// first, and the exit status is -1. A program that runs the engine off its
// main thread names who ends it, because exit() on another thread runs the
// static destructors while the main thread still uses what they destroy; a
// program with windows also shows the message there.
#ifndef TAVLEN_RHYME_FATALERROR_H
#define TAVLEN_RHYME_FATALERROR_H

#include <string>

// Called with the message on the thread that met the error; it does not
// return (if it does, that thread exits after all).
using FatalErrorHandler = void (*)(const std::string& message);

// Null: exit(-1) on the thread that met the error.
void SetFatalErrorHandler(FatalErrorHandler handler);

// message: one line, without its line end.
[[noreturn]] void ExitOnFatalError(const std::string& message);

#endif
