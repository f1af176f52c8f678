// LyricSheet: the lyrics drawn on paper as a PDF, with cairo and Pango, so
// every character is real, searchable text in an embedded font.
//
// Two layouts:
//   parody only    the parody's lines, as a performer holds them;
//   side by side   the original left, the parody right, each parody line on
//                  its original's baseline, their syllable counts between
//                  (the parody's blue when shorter, red when longer):
//                      Twinkle, twinkle, little star   7  6  Sparkle, sparkle, shining car
// With stress marks the stressed syllables are bold (the rules and spans
// of rhyme/LineStress, as the program's Stress view draws them); with the
// rhyme scheme each line gets its stanza's letter (rhyme/RhymeScheme), in
// side by side beside the counts, the parody's red where it breaks the
// original's scheme.
//
// A line too long for its column wraps with a hanging indent. A stanza (a
// run of lines between blank ones) starts a new page rather than being
// split, unless it is longer than a page. The first page carries the title;
// every page its number ("2 of 5").
#ifndef TAVLEN_SHEET_LYRICSHEET_H
#define TAVLEN_SHEET_LYRICSHEET_H

#include <string>

#include "rhyme/RhymeDictionary.h"
#include "sheet/Paper.h"

struct SheetOptions {
  enum Layout { kParodyOnly, kSideBySide };
  Layout layout = kParodyOnly;
  Paper paper = Paper::kA4;
  std::string title;
  bool stress = false;
  bool rhymeScheme = false;
};

class LyricSheet {
public:
  // Keeps a reference to the dictionary, which counts and marks the lines.
  LyricSheet(RhymeDictionary& dictionary, const SheetOptions& options);

  // Writes the sheet of the two texts as a PDF to path, atomically: false
  // with a reason (and the old file, if any, as it was) when it fails.
  bool WritePdf(const std::string& original, const std::string& parody, const std::string& path,
                std::string* reason);
  // Pages of the last sheet written.
  int PageCount() const { return pages_; }

private:
  RhymeDictionary& dictionary_;
  SheetOptions options_;
  int pages_ = 0;
};

#endif
