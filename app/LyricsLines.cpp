/*
 * Turns a character edit into line terms and keeps each text's finder in step. The finder must
 * take the edit before LineOf is asked for its row, or it would answer from old positions.
 */
#include "app/LyricsLines.h"

#include <cstring>

namespace {

int CountBreaks(const char* text, int length) {
  int breaks = 0;
  // memchr leaves text on a line feed and ++text steps past it; a null text counts 0.
  for (const char* end = text + length; text != nullptr && text < end; ++text) {
    text = static_cast<const char*>(memchr(text, '\n', static_cast<size_t>(end - text)));
    if (text == nullptr) break;
    ++breaks;
  }
  return breaks;
}

}  // namespace

LyricsLines::LyricsLines(Fl_Text_Buffer* original, Fl_Text_Buffer* parody)
    : buffers_{original, parody}, finders_{LineFinder(original), LineFinder(parody)} {}

RowEdit LyricsLines::Edited(Text text, int pos, int nInserted, int nDeleted, const char* deletedText) {
  // The buffer already holds the new text, so deleted breaks are counted from deletedText.
  const int breaksDeleted = CountBreaks(deletedText, nDeleted);
  const int breaksInserted = buffers_[text]->count_lines(pos, pos + nInserted);
  LineFinder& lines = finders_[text];
  lines.Edited(pos, nInserted, nDeleted, breaksInserted, breaksDeleted);
  return RowEdit{lines.LineOf(pos), breaksDeleted, breaksInserted};
}

void LyricsLines::Reread() {
  for (LineFinder& lines : finders_) lines.Forget();
}
