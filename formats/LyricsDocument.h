// The lyrics document format, without the toolkit: the two texts between
// tag lines,
//
//   <ORIGINAL>
//   ...original lines...
//   </ORIGINAL>
//   <PARODY>
//   ...parody lines...
//   </PARODY>
//
// each text ended with a line end when written. The reader (FileManip) takes
// LF and CR LF alike, so a CR just before a line end is part of that line end
// and is not kept. A line that begins with '<' reads as a tag line.
#ifndef TAVLEN_FORMATS_LYRICSDOCUMENT_H
#define TAVLEN_FORMATS_LYRICSDOCUMENT_H

#include <string>

#include "rhyme/List.h"

// The lines outside the two sections (notes kept there in a text editor),
// which neither text shows but a save must not lose: those before the first
// tag line, those after the last, and the others, written between the two
// sections. Each is whole lines, line ends kept.
struct DocumentNotes {
  std::string before;
  std::string between;
  std::string after;
};

class LyricsDocument {
public:
  // The file's text for the two texts and the notes around them.
  static std::string Format(const std::string& original, const std::string& parody,
                            const DocumentNotes& notes = DocumentNotes());
  // Appends the text of the pieces FileManip read (line ends kept) to the
  // two texts by the tag rules, and the lines outside both sections to the
  // notes when asked.
  static void Distribute(const List<char*>& lines, std::string& original, std::string& parody,
                         DocumentNotes* notes = nullptr);
};

#endif
