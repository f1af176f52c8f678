// The syllable column between the lyrics (its rows: app/SyllableRows.h), its
// width and toggles, and the lyrics buffers' modify callbacks, which pass
// each edit on to the column and the stress marks and keep only one text
// selected.

#include "app/gui.h"

#include <cstring>
#include <memory>
#include <string>

#include <FL/fl_draw.H>

#include "app/SyllableRows.h"

// 'A' plain, 'B' parody line too short, 'C' parody line too long. All three
// are 14-point Courier, so the editors, which share the table, get the same
// line height as the column and the rows stay level with the lyrics.
const Fl_Text_Display_2::Style_Table_Entry styleTable[3] = {
    {FL_BLACK, FL_COURIER, 14, 0},
    {FL_BLUE, FL_COURIER_BOLD, 14, 0},
    {FL_RED, FL_COURIER_BOLD, 14, 0},
};

namespace {

// The labels' part of a row: a space and two characters for each label.
const char kLabelsRoom[] = " AA AA";
const int kLabelsLength = sizeof kLabelsRoom - 1;
const int kCountsColumnWidth = 50;

// Both made anew whenever the buffers were (start-up makes them once; tests
// that run start-up again make new ones).
LyricsLines& Lines() {
  static std::unique_ptr<LyricsLines> lines;
  if (!lines || !lines->Holds(originalTextBuf, parodyTextBuf)) {
    lines = std::make_unique<LyricsLines>(originalTextBuf, parodyTextBuf);
  }
  return *lines;
}

SyllableRows& Rows() {
  static std::unique_ptr<SyllableRows> rows;
  if (!rows || !rows->Holds(Lines(), syllableTextBuf, syllableStyleBuf)) {
    rows = std::make_unique<SyllableRows>(rhymeDictionary, Lines(), syllableTextBuf, syllableStyleBuf);
  }
  return *rows;
}

// The column's rows that the parody editor shows: first..end-1.
void ShownRows(int* first, int* end) {
  *first = ParodyLyricsEditor ? ParodyLyricsEditor->getTopLineNumber() - 1 : 0;
  *end = *first + (ParodyLyricsEditor ? ParodyLyricsEditor->getVisibleLineCount() : 0);
}

// Late rows (below an edit that moved lines) are written a few stanzas at
// a time while the program is idle.
const int kRowsPerIdleTurn = 256;

void WriteLateRowsInIdleTime(void*) {
  Rows().WriteSomeLateRows(kRowsPerIdleTurn);
  if (!Rows().Late() || !Rows().Current()) Fl::remove_idle(WriteLateRowsInIdleTime);
}

void WriteLateRowsLater() {
  if (Rows().Late() && !Fl::has_idle(WriteLateRowsInIdleTime)) Fl::add_idle(WriteLateRowsInIdleTime);
}

// The lyrics' style bytes follow each edit before the marks hear of it:
// plain ones for the inserted text in place of those of the deleted text.
// Each feature then restyles only its part of the touched lines in place
// (stress first, then spelling), with nothing to work out about the other.
// Styles that no feature keeps, or that stand apart from the text until a
// rebuild (a quiet fill), are left alone.
void KeepStylesInStep(bool parody, int pos, int nInserted, int nDeleted) {
  const StyledText t = LyricsText(parody);
  if (!showStress && !showSpelling) return;
  if (t.styles->length() != t.text->length() - nInserted + nDeleted) return;
  t.styles->replace(pos, pos + nDeleted, std::string(static_cast<size_t>(nInserted), 'A').c_str());
}

}  // namespace

bool SyllableRowsWaiting() { return Rows().Current() && Rows().Late(); }

void WriteShownSyllableRows() {
  int first, end;
  ShownRows(&first, &end);
  Rows().WriteLateRows(first, end);
}

LineFinder& LinesOf(bool parody) { return Lines().Of(parody ? LyricsLines::kParody : LyricsLines::kOriginal); }

void MakeSyllableString(char* row, char* originalLine, char* parodyLine) {
  std::string counts;
  SyllableRows::AppendCounts(counts, LineTally::CountSyllables(rhymeDictionary, originalLine),
                             LineTally::CountSyllables(rhymeDictionary, parodyLine));
  counts += '\n';
  memcpy(row, counts.c_str(), counts.size() + 1);
}

int SyllableColumnWidth() {
  if (!showRhymeScheme) return kCountsColumnWidth;
  // The bold style is the widest the column draws.
  fl_open_display();
  fl_font(FL_COURIER_BOLD, SyllableCountDisplay->textsize());
  return kCountsColumnWidth + static_cast<int>(fl_width(kLabelsRoom, kLabelsLength) + 0.999);
}

void FitSyllableColumnWidth() {
  if (!showSyllables) return;
  int delta = SyllableColumnWidth() - SyllableCountDisplay->w();
  if (delta == 0) return;
  Fl_Text_Editor_2* editor = ParodyLyricsEditor;
  SyllableCountDisplay->resize(SyllableCountDisplay->x(), SyllableCountDisplay->y(),
                               SyllableCountDisplay->w() + delta, SyllableCountDisplay->h());
  editor->resize(editor->x() + delta, editor->y(), editor->w() - delta, editor->h());
  ParodyLyricsGroup->redraw();
}

// Everything that follows the lyrics' lines rebuilt from both texts: every
// row of the column, and the stress marks. Where the column stands is not
// decided here: it follows the parody editor's top line by itself
// (make_main_window).
void UpdateSyllableDisplay() {
  if (LoadingFile) return;
  Lines().Reread();
  // No counts without a dictionary (nor while it loads: its arrival
  // rebuilds the column): the rhyme panes tell why.
  Rows().Rebuild(DictionaryAvailable(), showRhymeScheme);
  UpdateStressMarks();
  UpdateSpellingMarks();
}

// An insertion or deletion is an edit: the document changes and the rows
// and marks of the lines it touched follow. Anything else (a selection made
// or dropped) clears the other text's selection, so Get Rhymes and Cut/Copy
// know which text is meant. unselect() reports back through the other
// buffer's callback, which then clears this one too: a one-step selection
// made while the other text had one leaves neither selected.
static void LyricsChanged(LyricsLines::Text text, int pos, int nInserted, int nDeleted,
                          const char* deletedText, Fl_Text_Buffer* other) {
  const bool edit = nInserted > 0 || nDeleted > 0;
  if (edit && LoadingFile) {
    // Filled quietly: whoever fills rebuilds, or else the next edit does.
    Rows().Outdated();
    StressMarksOutdated();
    SpellingMarksOutdated();
  }
  if (edit && !LoadingFile) {
    SetDocumentChanged(true);
    if (!Rows().Current()) {
      UpdateSyllableDisplay();
      return;
    }
    // The edit in lines, worked out once for everything that follows them.
    const RowEdit lines = Lines().Edited(text, pos, nInserted, nDeleted, deletedText);
    int shownFirst, shownEnd;
    ShownRows(&shownFirst, &shownEnd);
    const SyllableRows::CharacterEdit characters = {pos, nInserted, nDeleted};
    Rows().Edited(text, lines, shownFirst, shownEnd, &characters);
    WriteLateRowsLater();
    KeepStylesInStep(text == LyricsLines::kParody, pos, nInserted, nDeleted);
    UpdateStressMarksAfterEdit(text == LyricsLines::kParody, lines, pos, nInserted, nDeleted, deletedText);
    UpdateSpellingMarksAfterEdit(text == LyricsLines::kParody, lines, pos, nInserted, nDeleted);
  } else {
    other->unselect();
    syllableTextBuf->unselect();
  }
}

void CallbackOriginalLyricsChanged(int pos, int nInserted, int nDeleted, int,
                                   const char* deletedText, void*) {
  LyricsChanged(LyricsLines::kOriginal, pos, nInserted, nDeleted, deletedText, parodyTextBuf);
}

void CallbackParodyLyricsChanged(int pos, int nInserted, int nDeleted, int,
                                 const char* deletedText, void*) {
  LyricsChanged(LyricsLines::kParody, pos, nInserted, nDeleted, deletedText, originalTextBuf);
}

void ShowOrHideSyllableColumn() {
  Fl_Text_Editor_2* editor = ParodyLyricsEditor;
  if (!showSyllables) {
    const int columnWidth = SyllableCountDisplay->w();
    SyllableCountDisplay->hide();
    ParodyLyricsGroup->remove(SyllableCountDisplay);
    editor->resize(editor->x() - columnWidth, editor->y(), editor->w() + columnWidth, editor->h());
  } else {
    const int columnWidth = SyllableColumnWidth();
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

// The labels come and go with the column's rebuild; the column widens or
// narrows for them.
void ShowOrHideRhymeScheme() {
  FitSyllableColumnWidth();
  UpdateSyllableDisplay();
}
