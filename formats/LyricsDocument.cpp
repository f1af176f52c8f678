#include "formats/LyricsDocument.h"

#include <cstring>

namespace {

void AppendEndedLines(std::string& out, const std::string& text) {
  out += text;
  if (!text.empty() && text.back() != '\n') out += '\n';
}

void AppendSection(std::string& out, const char* open, const std::string& text, const char* close) {
  out += open;
  AppendEndedLines(out, text);
  out += close;
}

bool IsSectionTag(const char* piece) {
  return strncmp(piece, "<ORIGINAL>", 10) == 0 || strncmp(piece, "</ORIGINAL>", 11) == 0 ||
         strncmp(piece, "<PARODY>", 8) == 0 || strncmp(piece, "</PARODY>", 9) == 0;
}

}  // namespace

std::string LyricsDocument::Format(const std::string& original, const std::string& parody,
                                   const DocumentNotes& notes) {
  std::string content;
  AppendEndedLines(content, notes.before);
  AppendSection(content, "<ORIGINAL>\n", original, "</ORIGINAL>\n");
  AppendEndedLines(content, notes.between);
  AppendSection(content, "<PARODY>\n", parody, "</PARODY>\n");
  AppendEndedLines(content, notes.after);
  return content;
}

void LyricsDocument::Distribute(const List<char*>& lines, std::string& original,
                                std::string& parody, DocumentNotes* notes) {
  bool inOriginal = false;
  bool inParody = false;
  // A long line arrives in pieces: only a whole line can be a tag line, so
  // only a piece that starts a line is tested, and the rest of a tag line's
  // pieces go with it.
  bool atLineStart = true;
  bool inTagLine = false;
  bool inSectionTag = false;
  // The lines outside the sections since the last section tag: where they
  // belong is known at the next tag, or at the end.
  std::string outside;
  bool tagSeen = false;
  for (int i = 0; i < lines.count; i++) {
    const char* piece = lines.items[i];
    size_t length = strlen(piece);
    bool startsLine = atLineStart;
    atLineStart = length > 0 && piece[length - 1] == '\n';
    if (startsLine) {
      inTagLine = piece[0] == '<';
      inSectionTag = IsSectionTag(piece);
      if (inSectionTag) {
        if (notes != nullptr) (tagSeen ? notes->between : notes->before) += outside;
        outside.clear();
        tagSeen = true;
      }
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
    if (notes != nullptr && !inOriginal && !inParody && !inSectionTag) outside += piece;
    if (inTagLine) continue;
    if (inOriginal) original += piece;
    if (inParody) parody += piece;
  }
  // A file without sections is all notes, kept above them.
  if (notes != nullptr) (tagSeen ? notes->after : notes->before) += outside;
}
