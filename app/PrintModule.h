// PrintModule: the lyric sheet and the print server, in a module of their
// own (tavlen-print.so) that the program loads when the print dialog first
// opens. Linked into the program, cairo, Pango, CUPS and the forty-odd
// libraries they bring were loaded and set up at every start (about 20 ms
// and 7 MiB more); a start-up never needs them.
//
// The types that cross the boundary are plain ones; the module and the
// program are built together from the same sources.
#ifndef TAVLEN_APP_PRINTMODULE_H
#define TAVLEN_APP_PRINTMODULE_H

#include <string>
#include <vector>

#include "rhyme/RhymeDictionary.h"
#include "sheet/Printers.h"

struct SheetRequest {
  bool sideBySide = false;
  bool letter = false;        // Letter paper, else A4
  std::string title;
  bool stress = false;
  bool rhymeScheme = false;
};

struct PrintFunctions {
  // LyricSheet::WritePdf of the two texts, as the request says.
  bool (*writeSheet)(RhymeDictionary& dictionary, const SheetRequest& request, const std::string& original,
                     const std::string& parody, const std::string& path, std::string* reason);
  // Printers::List, and Printers::PrintPdf.
  std::vector<Printers::Destination> (*listPrinters)();
  int (*printPdf)(const std::string& destination, const std::string& pdfPath, const std::string& title,
                  std::string* reason);
  // Whether the system's paper (Paper::FromSystem) is Letter.
  bool (*systemPaperIsLetter)();
};

// The module's one exported symbol.
#define TAVLEN_PRINT_ENTRY "tavlen_print_functions"
extern "C" const PrintFunctions* tavlen_print_functions();

// The module's file name, beside the program (build tree) or in
// PREFIX/lib/tavlen (installed, the program in PREFIX/bin).
#define TAVLEN_PRINT_MODULE_NAME "tavlen-print.so"

#endif
