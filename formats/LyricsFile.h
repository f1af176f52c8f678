// LyricsFile: a lyrics document read from disk into its two texts, with the
// program's own reader (FileManip) and tag rules (LyricsDocument), and a
// reason for the user when it cannot be read.
#ifndef TAVLEN_FORMATS_LYRICSFILE_H
#define TAVLEN_FORMATS_LYRICSFILE_H

#include <string>

struct LyricsFile {
  std::string original;
  std::string parody;

  // Reads path; false with a reason when it is missing, unreadable, not a
  // regular file, empty, holds a NUL byte, or has neither tag.
  bool Read(const char* path, std::string* reason);
};

#endif
