// Tavlen: a desktop tool for writing song parodies. All the work is in the
// shell module, so tests can build exactly what the program builds.

#include "app/gui.h"

int main(int argc, char** argv) { return GuiMain(argc, argv); }
