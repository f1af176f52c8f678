// The syllable column between the lyrics: one six-character row per lyrics
// line, " 7 12\n", the original's count then the parody's, with the parody's
// count coloured by how it compares. Also the lyrics buffers' modify
// callbacks, which rebuild the column and keep only one text selected.

#include "app/gui.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// 'A' plain, 'B' parody line too short, 'C' parody line too long. All three
// are 14-point Courier, so the editors, which share the table, get the same
// line height as the column and the rows stay level with the lyrics.
const Fl_Text_Display_2::Style_Table_Entry styleTable[3] = {
    {FL_BLACK, FL_COURIER, 14, 0},
    {FL_BLUE, FL_COURIER_BOLD, 14, 0},
    {FL_RED, FL_COURIER_BOLD, 14, 0},
};

namespace {

const int kRowLength = 6;

// Syllables of one line. The division points are not used; the engine
// writes no more of them than the scratch array holds, and the count itself
// is never limited, so a line of any length is counted in full.
int CountLineSyllables(const char* line) {
  int divisions[RhymeDictionary::kLinePositions];
  int total = 0;
  rhymeDictionary.GetSyllableDivisionsInLine(line, divisions, total,
                                             RhymeDictionary::kLinePositions);
  return total;
}

// A count takes two characters; one that does not fit shows as "**" so that
// every row keeps its six characters and its six style codes.
void FormatCount(char* out, int count) {
  if (count >= 0 && count < 100) {
    snprintf(out, 3, "%2d", count);
  } else {
    strcpy(out, "**");
  }
}

void FormatRow(char* row, int originalCount, int parodyCount) {
  char a[3], b[3];
  FormatCount(a, originalCount);
  FormatCount(b, parodyCount);
  snprintf(row, 16, "%s %s\n", a, b);
}

char ParodyStyle(int originalCount, int parodyCount) {
  if (parodyCount < originalCount) return 'B';
  if (parodyCount > originalCount) return 'C';
  return 'A';
}

// Cuts the next line out of a private copy of a text: the line feed becomes a
// terminator and *cursor moves past it. Past the end, the empty line.
const char* NextLine(char* text, size_t length, size_t* cursor) {
  if (*cursor >= length) return "";
  char* start = text + *cursor;
  char* end = static_cast<char*>(memchr(start, '\n', length - *cursor));
  if (end) {
    *end = '\0';
    *cursor = static_cast<size_t>(end - text) + 1;
  } else {
    *cursor = length;
  }
  return start;
}

}  // namespace

void MakeSyllableString(char* row, char* originalLine, char* parodyLine) {
  int originalCount = CountLineSyllables(originalLine);
  int parodyCount = CountLineSyllables(parodyLine);
  FormatRow(row, originalCount, parodyCount);
}

// Every edit rebuilds every row; nothing is cached between rebuilds. The rows
// are collected first and handed to the buffers in one change each, styles
// before text, so the column is redrawn once and never sees text without its
// styles. Where the column stands is not decided here: it follows the parody
// editor's top line by itself (make_main_window).
void UpdateSyllableDisplay() {
  if (LoadingFile) return;

  char* original = originalTextBuf->text();
  char* parody = parodyTextBuf->text();
  size_t originalLength = strlen(original);
  size_t parodyLength = strlen(parody);
  int n = std::max(originalTextBuf->count_lines(0, originalTextBuf->length()),
                   parodyTextBuf->count_lines(0, parodyTextBuf->length()));

  std::string rows, styles;
  rows.reserve(static_cast<size_t>(n) * kRowLength);
  styles.reserve(static_cast<size_t>(n) * kRowLength);
  size_t originalCursor = 0, parodyCursor = 0;
  for (int k = 0; k < n; k++) {
    int originalCount = CountLineSyllables(NextLine(original, originalLength, &originalCursor));
    int parodyCount = CountLineSyllables(NextLine(parody, parodyLength, &parodyCursor));
    char row[16];
    FormatRow(row, originalCount, parodyCount);
    rows += row;
    char code = ParodyStyle(originalCount, parodyCount);
    const char style[kRowLength + 1] = {'A', 'A', 'A', code, code, 'A', '\0'};
    styles += style;
  }
  free(original);
  free(parody);

  syllableStyleBuf->text(styles.c_str());
  syllableTextBuf->text(rows.c_str());
}

// An insertion or deletion is an edit: the document changes and the column
// is rebuilt. Anything else (a selection made or dropped) clears the other
// text's selection, so Get Rhymes and Cut/Copy know which text is meant.
// unselect() reports back through the other buffer's callback, which then
// clears this one too: a one-step selection made while the other text had
// one leaves neither selected.
static void LyricsChanged(int nInserted, int nDeleted, Fl_Text_Buffer* other) {
  if (!LoadingFile && (nInserted > 0 || nDeleted > 0)) {
    currentFileChanged = true;
    UpdateSyllableDisplay();
  } else {
    other->unselect();
    syllableTextBuf->unselect();
  }
}

void CallbackOriginalLyricsChanged(int, int nInserted, int nDeleted, int, const char*, void*) {
  LyricsChanged(nInserted, nDeleted, parodyTextBuf);
}

void CallbackParodyLyricsChanged(int, int nInserted, int nDeleted, int, const char*, void*) {
  LyricsChanged(nInserted, nDeleted, originalTextBuf);
}

void cb_ViewShowSyllablesButton(Fl_Widget*, void*) {
  Fl_Text_Editor_2* editor = ParodyLyricsEditor;
  const int columnWidth = 50;
  if (showSyllables) {
    showSyllables = false;
    SyllableCountDisplay->hide();
    ParodyLyricsGroup->remove(SyllableCountDisplay);
    editor->resize(editor->x() - columnWidth, editor->y(), editor->w() + columnWidth, editor->h());
  } else {
    showSyllables = true;
    int x = editor->x(), y = editor->y(), w = editor->w(), h = editor->h();
    editor->resize(x + columnWidth, y, w - columnWidth, h);
    SyllableCountDisplay->resize(x, y, columnWidth, h);
    SyllableCountDisplay->show();
    ParodyLyricsGroup->insert(*SyllableCountDisplay, ParodyLyricsGroup->find(editor));
    editor->redraw();
    SyllableCountDisplay->redraw();
  }
  // The editor's old place must be repainted in either direction.
  ParodyLyricsGroup->redraw();
}
