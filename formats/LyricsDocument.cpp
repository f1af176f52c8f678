#include "formats/LyricsDocument.h"

#include <cstring>

namespace {

void AppendSection(std::string& out, const char* open, const std::string& text, const char* close) {
  out += open;
  out += text;
  if (!text.empty() && text.back() != '\n') out += '\n';
  out += close;
}

}  // namespace

std::string LyricsDocument::Format(const std::string& original, const std::string& parody) {
  std::string content;
  AppendSection(content, "<ORIGINAL>\n", original, "</ORIGINAL>\n");
  AppendSection(content, "<PARODY>\n", parody, "</PARODY>\n");
  return content;
}

void LyricsDocument::Distribute(const List<char*>& lines, std::string& original,
                                std::string& parody) {
  bool inOriginal = false;
  bool inParody = false;
  // A long line arrives in pieces: only a whole line can be a tag line, so
  // only a piece that starts a line is tested, and the rest of a tag line's
  // pieces go with it.
  bool atLineStart = true;
  bool inTagLine = false;
  for (int i = 0; i < lines.count; i++) {
    const char* piece = lines.items[i];
    size_t length = strlen(piece);
    bool startsLine = atLineStart;
    atLineStart = length > 0 && piece[length - 1] == '\n';
    if (startsLine) {
      inTagLine = piece[0] == '<';
      if (strncmp(piece, "<ORIGINAL>", 10) == 0) {
        inOriginal = true;
      } else if (strncmp(piece, "</ORIGINAL>", 11) == 0) {
        inOriginal = false;
      } else if (strncmp(piece, "<PARODY>", 8) == 0) {
        inParody = true;
      } else if (strncmp(piece, "</PARODY>", 9) == 0) {
        inParody = false;
      }
    }
    if (inTagLine) continue;
    if (inOriginal) original += piece;
    if (inParody) parody += piece;
  }
}
