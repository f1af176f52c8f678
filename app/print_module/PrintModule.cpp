// The module's side of app/PrintModule.h: each function hands its work to
// the sheet library.
#include "app/PrintModule.h"

#include "sheet/LyricSheet.h"
#include "sheet/Paper.h"

namespace {

// Maps the request's plain flags onto the sheet library's options, then returns WritePdf's result,
// with reason passed straight through.
bool WriteSheet(RhymeDictionary& dictionary, const SheetRequest& request, const std::string& original,
                const std::string& parody, const std::string& path, std::string* reason) {
  SheetOptions options;
  options.layout = request.sideBySide ? SheetOptions::kSideBySide : SheetOptions::kParodyOnly;
  options.paper = request.letter ? Paper::kLetter : Paper::kA4;
  options.title = request.title;
  options.stress = request.stress;
  options.rhymeScheme = request.rhymeScheme;
  LyricSheet sheet(dictionary, options);
  return sheet.WritePdf(original, parody, path, reason);
}

// Only widths are compared, so any system paper not exactly as wide as Letter counts as A4 here.
bool SystemPaperIsLetter() { return Paper::FromSystem().width == Paper::kLetter.width; }

// Entries are matched by position, so their order must follow the fields of PrintFunctions.
const PrintFunctions kFunctions = {WriteSheet, Printers::List, Printers::PrintPdf, SystemPaperIsLetter};

}  // namespace

// C linkage keeps the exported name unmangled; the table is static, so callers must not free it.
extern "C" const PrintFunctions* tavlen_print_functions() { return &kFunctions; }
