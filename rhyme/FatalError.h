// How the engine ends the program after an error it cannot go on from (a
// malformed dictionary, memory exhausted): its message is written first,
// and the exit status is -1. A program that runs the engine off its main
// thread names who ends it, because exit() on another thread runs the
// static destructors while the main thread still uses what they destroy.
#ifndef TAVLEN_RHYME_FATALERROR_H
#define TAVLEN_RHYME_FATALERROR_H

// Called on the thread that met the error; it does not return (if it does,
// that thread exits after all).
using FatalErrorHandler = void (*)();

// Null: exit(-1) on the thread that met the error.
void SetFatalErrorHandler(FatalErrorHandler handler);

[[noreturn]] void ExitOnFatalError();

#endif
