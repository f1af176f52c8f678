// LyricsFile: a lyrics document read from disk into its two texts, with the
// program's own reader (FileManip) and tag rules (LyricsDocument). The one
// reader of documents: the program opens what this reads, the sheet too;
// each decides which outcomes it takes.
#ifndef TAVLEN_FORMATS_LYRICSFILE_H
#define TAVLEN_FORMATS_LYRICSFILE_H

#include <string>

#include "formats/LyricsDocument.h"

struct LyricsFile {
  enum Outcome {
    kRead,        // both texts read
    kUntagged,    // read, but with neither tag: both texts empty, the whole file notes
    kNotOpened,   // missing, unreadable, a folder, not a regular file
    kEmpty,
    kHoldsNul,    // the texts cannot hold a NUL byte
  };

  std::string original;
  std::string parody;
  DocumentNotes notes;

  // Reads path into the two texts. Any outcome but kRead leaves in *reason
  // why the file is no document, for the user, without the path: "It is a
  // folder.", the system's words, "It is empty." ...
  Outcome Read(const char* path, std::string* reason);
};

#endif
