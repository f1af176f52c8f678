// The syllable column between the lyrics: one six-character row per lyrics
// line, " 7 12\n", the original's count then the parody's, with the parody's
// count coloured by how it compares. With the rhyme scheme shown each row
// also carries the original's and the parody's rhyme label, " 7 12 A  B \n",
// the parody's red where it breaks the original's scheme. Also the lyrics
// buffers' modify callbacks, which rebuild the column and keep only one text
// selected.

#include "app/gui.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <FL/fl_draw.H>

#include "rhyme/RhymeScheme.h"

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
// The labels' part of a row: a space and two characters for each label.
const char kLabelsRoom[] = " AA AA";
const int kLabelsLength = sizeof kLabelsRoom - 1;
const int kCountsColumnWidth = 50;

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

// ---- Rhyme labels ------------------------------------------------------------

namespace {

// Per row: the original's label, the parody's, and whether the parody's is
// drawn red.
struct RowLabels {
  std::vector<int> original;
  std::vector<int> parody;
  std::vector<bool> broken;
};

RhymeScheme& SchemeLabeller() {
  static RhymeScheme labeller(rhymeDictionary);
  return labeller;
}

// The rhyme labels of the rows first..end-1, one stanza of the original:
// its lines labelled, the parody's lines of the same rows labelled as one
// stanza of their own (line n with line n), and the parody labels that break
// the original's scheme marked.
void LabelStanzaRows(const std::vector<std::string_view>& original,
                     const std::vector<std::string_view>& parody, size_t first, size_t end,
                     RowLabels& rows) {
  std::vector<std::string_view> stanza(original.begin() + first, original.begin() + end);
  std::vector<int> originalLabels, parodyLabels;
  SchemeLabeller().LabelStanza(stanza, originalLabels);
  stanza.assign(parody.begin() + first, parody.begin() + end);
  SchemeLabeller().LabelStanza(stanza, parodyLabels);
  std::vector<bool> broken;
  RhymeScheme::GetBrokenRhymes(originalLabels, parodyLabels, broken);
  for (size_t i = 0; i < end - first; ++i) {
    rows.original[first + i] = originalLabels[i];
    rows.parody[first + i] = parodyLabels[i];
    rows.broken[first + i] = broken[i];
  }
}

// Stanzas are read from the original: runs of non-blank lines. Rows outside
// them (blank original lines, parody lines past the original's end) have no
// labels.
void LabelRows(const std::vector<std::string_view>& original, const std::vector<std::string_view>& parody,
               RowLabels& rows) {
  size_t n = original.size();
  rows.original.assign(n, RhymeScheme::kBlank);
  rows.parody.assign(n, RhymeScheme::kBlank);
  rows.broken.assign(n, false);
  size_t first = 0;
  while (first < n) {
    while (first < n && RhymeScheme::IsBlankLine(original[first])) ++first;
    size_t end = first;
    while (end < n && !RhymeScheme::IsBlankLine(original[end])) ++end;
    if (end > first) LabelStanzaRows(original, parody, first, end, rows);
    first = end;
  }
}

// A label in two characters, left-aligned; one that does not fit (a stanza
// of more than 702 groups) shows as "**", as a count does.
void AppendLabel(std::string& row, int label) {
  std::string name = RhymeScheme::GetLabelName(label);
  if (name.size() > 2) name = "**";
  row += ' ';
  row += name;
  row.append(2 - name.size(), ' ');
}

// Every line of a private copy of a text, n of them (empty past its end).
std::vector<std::string_view> CutLines(char* text, int n) {
  size_t length = strlen(text);
  size_t cursor = 0;
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<size_t>(n));
  for (int k = 0; k < n; k++) lines.emplace_back(NextLine(text, length, &cursor));
  return lines;
}

}  // namespace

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

// Every edit rebuilds every row; nothing is cached between rebuilds. The rows
// are collected first and handed to the buffers in one change each, styles
// before text, so the column is redrawn once and never sees text without its
// styles. Where the column stands is not decided here: it follows the parody
// editor's top line by itself (make_main_window).
void UpdateSyllableDisplay() {
  if (LoadingFile) return;

  char* original = originalTextBuf->text();
  char* parody = parodyTextBuf->text();
  // No counts without a dictionary: the rhyme panes tell why.
  int n = !DictionaryAvailable() ? 0
                                 : std::max(originalTextBuf->count_lines(0, originalTextBuf->length()),
                                            parodyTextBuf->count_lines(0, parodyTextBuf->length()));
  std::vector<std::string_view> originalLines = CutLines(original, n);
  std::vector<std::string_view> parodyLines = CutLines(parody, n);
  RowLabels labels;
  if (showRhymeScheme) LabelRows(originalLines, parodyLines, labels);

  const size_t rowLength = kRowLength + (showRhymeScheme ? kLabelsLength : 0);
  std::string rows, styles;
  rows.reserve(static_cast<size_t>(n) * rowLength);
  styles.reserve(static_cast<size_t>(n) * rowLength);
  for (size_t k = 0; k < static_cast<size_t>(n); k++) {
    int originalCount = CountLineSyllables(originalLines[k].data());
    int parodyCount = CountLineSyllables(parodyLines[k].data());
    char row[16];
    FormatRow(row, originalCount, parodyCount);
    rows.append(row, kRowLength - 1);
    char code = ParodyStyle(originalCount, parodyCount);
    styles += {'A', 'A', 'A', code, code};
    if (showRhymeScheme) {
      AppendLabel(rows, labels.original[k]);
      AppendLabel(rows, labels.parody[k]);
      char label = labels.broken[k] ? 'C' : 'A';
      styles += {'A', 'A', 'A', 'A', label, label};
    }
    rows += '\n';
    styles += 'A';
  }
  free(original);
  free(parody);

  syllableStyleBuf->text(styles.c_str());
  syllableTextBuf->text(rows.c_str());
  // The stress marks follow the same changes of the lyrics.
  UpdateStressMarks();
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
  if (showSyllables) {
    showSyllables = false;
    const int columnWidth = SyllableCountDisplay->w();
    SyllableCountDisplay->hide();
    ParodyLyricsGroup->remove(SyllableCountDisplay);
    editor->resize(editor->x() - columnWidth, editor->y(), editor->w() + columnWidth, editor->h());
  } else {
    showSyllables = true;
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

const char kRhymeSchemeSetting[] = "rhyme-scheme";

// The labels come and go with the column's rebuild; the column widens or
// narrows for them, and the choice outlives the run.
void cb_ViewRhymeSchemeButton(Fl_Widget*, void*) {
  showRhymeScheme = !showRhymeScheme;
  SaveViewFlag(kRhymeSchemeSetting, showRhymeScheme);
  FitSyllableColumnWidth();
  UpdateSyllableDisplay();
}
