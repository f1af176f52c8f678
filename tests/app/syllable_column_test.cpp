// The syllable column: its rows and styles for the lyrics it is given, the
// edits and selections that reach it through the editors, and hiding it.
#include <gtest/gtest.h>

#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/gui_undo.h"
#include "shell_test_support.h"

using namespace shelltest;

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

// "the" has one syllable, "hello" two, "world", "one", "two", "three" one each.
std::string Thes(int n) { return Repeat("the ", n) + "\n"; }

class SyllableColumn : public ::testing::Test {
protected:
  void SetUp() override {
    BuildShellOnce();
    ResetDocument();
  }
};

struct ColumnCase {
  const char* name;
  std::string original;
  std::string parody;
  std::string rows;
  std::string styles;
};

TEST_F(SyllableColumn, RowsAndStylesFollowBothTexts) {
  const ColumnCase cases[] = {
      {"both empty", "", "", "", ""},
      {"line not yet ended", "", "hello world", "", ""},
      {"line ended", "", "hello world\n", " 0  3\n", "AAACCA"},
      {"three original lines against one", "one\ntwo\nthree\n", "one\n",
       " 1  1\n 1  0\n 1  0\n", "AAAAAAAAABBAAAABBA"},
      {"two empty lines", "\n", "\n", " 0  0\n", "AAAAAA"},
      {"equal counts", Thes(10), Thes(10), "10 10\n", "AAAAAA"},
      {"parody lower", Thes(10), Thes(9), "10  9\n", "AAABBA"},
      {"parody higher", Thes(10), Thes(12), "10 12\n", "AAACCA"},
      {"unended last line counts when the other text goes on", "one\ntwo", "one\ntwo\nthree\n",
       " 1  1\n 1  1\n 0  1\n", "AAAAAAAAAAAAAAACCA"},
      {"count of a hundred or more keeps the row's width", Thes(120), "the\n", "**  1\n",
       "AAABBA"},
      {"lines of more than 1024 syllables are counted in full", Thes(1500), Thes(1499),
       "** **\n", "AAABBA"},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    originalTextBuf->text(c.original.c_str());
    parodyTextBuf->text(c.parody.c_str());
    EXPECT_EQ(Text(syllableTextBuf), c.rows);
    EXPECT_EQ(Text(syllableStyleBuf), c.styles);
    EXPECT_EQ(syllableTextBuf->length(), syllableStyleBuf->length());
  }
}

// Keys in lines of some kilobytes, in either text: a long line's count is
// then its count before less the words the key touched as they were plus
// them as they are. Return, a paste of lines and Backspace at a line's
// start split and join long lines, whose short parts are read whole. Most
// of the tokens are numbers, which have no syllables, so that the counts
// stay small enough to be shown; after each key the rows are those a
// rebuild writes.
TEST_F(SyllableColumn, KeysInALongLineCountLikeARebuild) {
  std::string line;
  for (int i = 0; line.size() < 6000; ++i) line += i % 80 == 7 ? "hello " : std::to_string(i) + (i % 9 ? " " : ", ");
  showRhymeScheme = true;   // the rows also show each line's rhyme letter
  FitSyllableColumnWidth();
  originalTextBuf->text((line + "hello\nthe\n").c_str());
  parodyTextBuf->text((line + "hello\n" + line + "\n").c_str());
  UpdateSyllableDisplay();
  std::mt19937 random(9);
  const char* const kTyped[] = {"a", "x", " ", "-", "hello ", "o", "."};
  for (int k = 0; k < 120; ++k) {
    Fl_Text_Editor_2* editor = random() % 3 == 0 ? OriginalLyricsEditor : ParodyLyricsEditor;
    Fl_Text_Buffer* buffer = editor->buffer();
    editor->take_focus();
    // Half the keys go next to a letter, into a word; some at a line's
    // end, into its last word, or at its start.
    const std::string text = Text(buffer);
    int at = static_cast<int>(random() % static_cast<unsigned>(buffer->length()));
    if (random() % 2) at = std::min(buffer->length(), static_cast<int>(text.find_first_of("abcdefghijklmnopqrstuvwxyz", static_cast<size_t>(at))) + 1);
    if (random() % 4 == 0) at = buffer->line_end(at) - static_cast<int>(random() % 3);
    const unsigned what = random() % 12;
    if (what == 11) at = buffer->line_start(at);
    editor->insert_position(std::max(0, at));
    SCOPED_TRACE("key " + std::to_string(k) + " (" + std::to_string(what) + ") at " + std::to_string(editor->insert_position()));
    if (what < 7) {
      Type(editor, kTyped[what]);
    } else if (what == 9) {
      Key(editor, FL_Enter, "\r");
    } else if (what == 10) {
      Paste(editor, "one\ntwo hello, 12\n3 ");
    } else {
      Key(editor, what == 7 ? FL_Delete : FL_BackSpace, what == 7 ? "" : "\b");
    }
    const std::string rows = Text(syllableTextBuf), styles = Text(syllableStyleBuf);
    ASSERT_EQ(rows.find('*'), std::string::npos) << rows;
    UpdateSyllableDisplay();
    ASSERT_EQ(Text(syllableTextBuf), rows);
    ASSERT_EQ(Text(syllableStyleBuf), styles);
  }
  showRhymeScheme = false;
  FitSyllableColumnWidth();
}

TEST_F(SyllableColumn, MakeSyllableStringFormatsBothCounts) {
  char row[16];
  char original[] = "hello world, hello";
  char parody[] = "the the the the the the the the the the the the";
  MakeSyllableString(row, original, parody);
  EXPECT_STREQ(row, " 5 12\n");
}

TEST_F(SyllableColumn, TypingAddsARowOnEnterAndMarksTheDocumentChanged) {
  ASSERT_FALSE(currentFileChanged);
  Type(ParodyLyricsEditor, "hello world");
  EXPECT_EQ(Text(parodyTextBuf), "hello world");
  EXPECT_TRUE(currentFileChanged);
  EXPECT_EQ(Text(syllableTextBuf), "");
  Type(ParodyLyricsEditor, "\n");
  EXPECT_EQ(Text(syllableTextBuf), " 0  3\n");
  EXPECT_EQ(Text(syllableStyleBuf), "AAACCA");

  currentFileChanged = false;
  Type(OriginalLyricsEditor, "one two three\n");
  EXPECT_TRUE(currentFileChanged);
  EXPECT_EQ(Text(syllableTextBuf), " 3  3\n");
  EXPECT_EQ(Text(syllableStyleBuf), "AAAAAA");
}

TEST_F(SyllableColumn, NothingIsRebuiltOrMarkedWhileLoading) {
  LoadingFile = true;
  parodyTextBuf->text("hello\n");
  originalTextBuf->insert(0, "one\n");
  LoadingFile = false;
  EXPECT_FALSE(currentFileChanged);
  EXPECT_EQ(Text(syllableTextBuf), "");
  UpdateSyllableDisplay();
  EXPECT_EQ(Text(syllableTextBuf), " 1  2\n");
}

TEST_F(SyllableColumn, DraggingInOneTextClearsTheOtherSelection) {
  originalTextBuf->text("one two three\n");
  parodyTextBuf->text("hello world\n");
  currentFileChanged = false;

  DragSelect(OriginalLyricsEditor, 4, 7);
  EXPECT_EQ(Selection(originalTextBuf), "two");
  EXPECT_FALSE(parodyTextBuf->selected());

  DragSelect(ParodyLyricsEditor, 0, 5);
  EXPECT_EQ(Selection(parodyTextBuf), "hello");
  EXPECT_FALSE(originalTextBuf->selected());

  DragSelect(OriginalLyricsEditor, 0, 3);
  EXPECT_EQ(Selection(originalTextBuf), "one");
  EXPECT_FALSE(parodyTextBuf->selected());
  EXPECT_FALSE(currentFileChanged) << "selecting is not an edit";
}

// A click inside a selection (press and release in one place, not the next
// click of a double click) removes it and puts the insert position where the
// click was, in either text.
TEST_F(SyllableColumn, AClickOnTheSelectionRemovesIt) {
  struct Row {
    const char* name;
    Fl_Text_Display_2* editor;
    Fl_Text_Buffer* text;
    const char* word;
  } rows[] = {
      {"parody", ParodyLyricsEditor, parodyTextBuf, "world"},
      {"original", OriginalLyricsEditor, originalTextBuf, "three"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    originalTextBuf->text("one two three\n");
    parodyTextBuf->text("hello world\n");
    currentFileChanged = false;
    DoubleClickAt(row.editor, 9);
    ASSERT_EQ(Selection(row.text), row.word);

    ClickAt(row.editor, 10);
    EXPECT_FALSE(row.text->selected());
    EXPECT_EQ(row.editor->insert_position(), 10);
    EXPECT_FALSE(currentFileChanged);
  }
}

TEST_F(SyllableColumn, DoubleClickWhileTheOtherTextHoldsASelectionLeavesNeither) {
  originalTextBuf->text("one two three\n");
  parodyTextBuf->text("hello world\n");
  DragSelect(OriginalLyricsEditor, 4, 7);
  ASSERT_TRUE(originalTextBuf->selected());

  DoubleClickAt(ParodyLyricsEditor, 7);
  EXPECT_FALSE(originalTextBuf->selected());
  EXPECT_FALSE(parodyTextBuf->selected());

  DoubleClickAt(ParodyLyricsEditor, 7);
  EXPECT_EQ(Selection(parodyTextBuf), "world");
}

TEST_F(SyllableColumn, AnEditKeepsTheOtherTextsSelection) {
  originalTextBuf->text("one two three\n");
  parodyTextBuf->text("hello\n");
  DragSelect(OriginalLyricsEditor, 4, 7);
  ASSERT_EQ(Selection(originalTextBuf), "two");
  parodyTextBuf->insert(5, " world");
  EXPECT_EQ(Selection(originalTextBuf), "two");
  EXPECT_EQ(Text(syllableTextBuf), " 3  3\n");
}

TEST_F(SyllableColumn, FollowsTheParodyEditorsTopLine) {
  std::string lines = Repeat("hello world\n", 200);
  originalTextBuf->text(lines.c_str());
  parodyTextBuf->text(lines.c_str());

  ParodyLyricsEditor->scroll(40, 0);
  UpdateSyllableDisplay();
  EXPECT_EQ(ParodyLyricsEditor->getTopLineNumber(), 40);
  EXPECT_EQ(SyllableCountDisplay->getTopLineNumber(), 40);

  // The wheel over the parody editor moves its scrollbar, which drags the
  // column along without a rebuild.
  Wheel(ParodyLyricsEditor, 1);
  EXPECT_EQ(ParodyLyricsEditor->getTopLineNumber(), 43);
  EXPECT_EQ(SyllableCountDisplay->getTopLineNumber(), 43);
  ParodyLyricsEditor->scroll(1, 0);
}

// Enter on the last visible line scrolls the editor after the buffer has
// reported the edit; the column must still end up level with the lyrics.
TEST_F(SyllableColumn, StaysLevelWhenTypingScrollsTheParody) {
  std::string lines = Repeat("hello world\n", 200);
  originalTextBuf->text(lines.c_str());
  parodyTextBuf->text(lines.c_str());
  ParodyLyricsEditor->insert_position(0);
  for (int i = 0; i < 50; i++) {
    SCOPED_TRACE(i);
    Type(ParodyLyricsEditor, "\n");
    Fl::wait(0.01);
    ASSERT_EQ(SyllableCountDisplay->getTopLineNumber(), ParodyLyricsEditor->getTopLineNumber());
  }
  EXPECT_GT(ParodyLyricsEditor->getTopLineNumber(), 10);
  ParodyLyricsEditor->insert_position(0);
  ParodyLyricsEditor->scroll(1, 0);
}

// The link passes on scrollbar moves only; the column must also follow
// scrolling by the cursor keys, and reach the editor's last top line although
// it shows a row more than the editor (which has a horizontal scrollbar).
TEST_F(SyllableColumn, StaysLevelWhenTheCursorOrTheWheelScrollsToTheEnd) {
  std::string lines = Repeat("hello world\n", 120);
  originalTextBuf->text(lines.c_str());
  parodyTextBuf->text(lines.c_str());
  ASSERT_GT(SyllableCountDisplay->getVisibleLineCount(),
            ParodyLyricsEditor->getVisibleLineCount());
  ParodyLyricsEditor->insert_position(0);
  for (int i = 0; i < 60; i++) Key(ParodyLyricsEditor, FL_Down, "");
  Fl::wait(0.01);
  ASSERT_GT(ParodyLyricsEditor->getTopLineNumber(), 10);
  EXPECT_EQ(SyllableCountDisplay->getTopLineNumber(), ParodyLyricsEditor->getTopLineNumber());

  for (int i = 0; i < 60; i++) Wheel(ParodyLyricsEditor, 1);
  Fl::wait(0.01);
  const int lastTop = 120 + 3 - ParodyLyricsEditor->getVisibleLineCount();
  EXPECT_EQ(ParodyLyricsEditor->getTopLineNumber(), lastTop);
  EXPECT_EQ(SyllableCountDisplay->getTopLineNumber(), lastTop);
  ParodyLyricsEditor->insert_position(0);
  ParodyLyricsEditor->scroll(1, 0);
}

// ---- The column follows the parody, however the parody moves ---------------

int LineCount(Fl_Text_Buffer* buf) { return buf->count_lines(0, buf->length()) + 1; }

// Window y of the row that shows line (1-based), or -1 when it is not shown.
int RowY(Fl_Text_Display_2* d, int line) {
  int x = 0, y = 0;
  if (!d->position_to_xy(d->buffer()->skip_lines(0, line - 1), &x, &y)) return -1;
  return y;
}

// The column's line height: the tallest font of the style table it draws with.
int ColumnLineHeight() {
  int height = 0;
  for (const auto& entry : styleTable) {
    fl_font(entry.font, entry.size);
    height = std::max(height, fl_height());
  }
  return height;
}

Fl_Scrollbar* VerticalScrollbar(Fl_Text_Display_2* d) {
  for (int i = 0; i < d->children(); i++) {
    auto* bar = dynamic_cast<Fl_Scrollbar*>(d->child(i));
    if (bar && bar->type() == FL_VERTICAL) return bar;
  }
  return nullptr;
}

// ---- The ways the parody moves ----

void ParodyToEndByWheel() { Wheel(ParodyLyricsEditor, 200); }

void TypeAtTheEnd() {
  Key(ParodyLyricsEditor, FL_End, "", FL_CTRL);
  Type(ParodyLyricsEditor, "the end\nof it all\nat last\n");
}

// Enter at the end of the lowest fully shown row, the one above the row
// the horizontal scrollbar may cut off.
void EnterOnLastVisibleRow() {
  const int line = ParodyLyricsEditor->getTopLineNumber() +
                   ParodyLyricsEditor->getVisibleLineCount() - 2;
  ParodyLyricsEditor->insert_position(
      parodyTextBuf->line_end(parodyTextBuf->skip_lines(0, line - 1)));
  Type(ParodyLyricsEditor, "\n\n");
}

void DownArrowPastTheBottom() {
  Fl::focus(ParodyLyricsEditor);
  for (int i = 0; i < ParodyLyricsEditor->getVisibleLineCount() + 10; i++)
    Key(ParodyLyricsEditor, FL_Down, "");
}

void PageDownThenPageUp() {
  for (int i = 0; i < 4; i++) Key(ParodyLyricsEditor, FL_Page_Down, "");
  Key(ParodyLyricsEditor, FL_Page_Up, "");
}

void UpArrowAboveTheTop() {
  ParodyToEndByWheel();
  ParodyLyricsEditor->insert_position(
      parodyTextBuf->skip_lines(0, ParodyLyricsEditor->getTopLineNumber() - 1));
  for (int i = 0; i < 5; i++) Key(ParodyLyricsEditor, FL_Up, "");
}

// Presses the thumb where it stands at the top and drags it to the bottom.
void DragTheScrollbarToTheBottom() {
  Fl_Scrollbar* bar = VerticalScrollbar(ParodyLyricsEditor);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->visible());
  const int x = bar->x() + bar->w() / 2;
  synth::dragAlong(MainAppWindow, x, bar->y() + bar->w() + 2, x, bar->y() + bar->h() + 40);
}

void SyncScrollingOn() {
  if (!syncScrollingOn) cb_ViewSyncScrollingButton(ViewSyncScrollingButton, nullptr);
}

void OriginalToEndByWheel() { Wheel(OriginalLyricsEditor, 200); }

void ToggleTheColumn() { cb_ViewShowSyllablesButton(ViewShowSyllablesButton, nullptr); }

// The main window taller or shorter by a part of a row, so that the rows the
// column shows and the rows the editor shows change by different amounts.
std::function<void()> WindowTallerBy(double rows) {
  return [rows] {
    const int dh = static_cast<int>(rows * ColumnLineHeight());
    MainAppWindow->resize(MainAppWindow->x(), MainAppWindow->y(), MainAppWindow->w(),
                          MainAppWindow->h() + dh);
  };
}

// A scratch folder that stands for the program's folder: documents and the
// configuration file go there.
std::string ScratchFolder() {
  static ScratchProgramFolder folder("column");
  return folder.Dir();
}

std::string LongDocument() {
  std::string path = ScratchFolder() + "/long.lyr";
  WriteText(path, "<ORIGINAL>\n" + NumberedLines(90) + "</ORIGINAL>\n<PARODY>\n" +
                      NumberedLines(170) + "</PARODY>\n");
  return path;
}

void OpenALongDocument() {
  currentFileChanged = false;
  ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, LongDocument().c_str()), 0);
}

// Start-up: the document first, then the saved geometry, a window shorter by
// two and a half rows than the one the document was laid out in.
void StartWithSavedGeometry() {
  ParodyToEndByWheel();
  LoadStartupDocument(LongDocument().c_str());
  const int dh = ColumnLineHeight() * 5 / 2;
  WriteText(ConfigPath(), std::to_string(MainAppWindow->x()) + " " +
                              std::to_string(MainAppWindow->y()) + " " +
                              std::to_string(MainAppWindow->w()) + " " +
                              std::to_string(MainAppWindow->h() - dh) + "\n");
  LoadConfig();
}

struct FollowCase {
  const char* name;
  int originalLines;
  int parodyLines;
  std::vector<std::function<void()>> steps;
  bool parodyAtItsLastTopLine;  // the steps end with the parody scrolled down to the end
};

class ColumnFollowsParody : public SyllableColumn {
protected:
  void SetUp() override {
    SyllableColumn::SetUp();
    x_ = MainAppWindow->x();
    y_ = MainAppWindow->y();
    w_ = MainAppWindow->w();
    h_ = MainAppWindow->h();
  }
  // Back to the window, links and column of a fresh start, text at its top.
  void Restore() {
    if (syncScrollingOn) cb_ViewSyncScrollingButton(ViewSyncScrollingButton, nullptr);
    if (!showSyllables) ToggleTheColumn();
    MainAppWindow->resize(x_, y_, w_, h_);
    ResetDocument();
    ParodyLyricsEditor->scroll(1, 0);
    OriginalLyricsEditor->scroll(1, 0);
  }
  void TearDown() override { Restore(); }
  int x_, y_, w_, h_;
};

// After every way the parody can move, at once (no turn of the event loop in
// between): the column's top line is the parody's, and the lowest parody
// line shown has its row at the same height in the column.
TEST_F(ColumnFollowsParody, TopLineAndLastRowsLevelWithTheParody) {
  const FollowCase cases[] = {
      {"typing at the end", 40, 120, {TypeAtTheEnd}, true},
      {"Enter on the last visible row", 40, 120, {EnterOnLastVisibleRow}, false},
      {"Down arrow past the bottom", 40, 120, {DownArrowPastTheBottom}, false},
      {"Up arrow above the top", 40, 120, {UpArrowAboveTheTop}, false},
      {"Page Down and Page Up", 40, 120, {PageDownThenPageUp}, false},
      {"the wheel to the end", 40, 120, {ParodyToEndByWheel}, true},
      {"dragging the scrollbar to the bottom", 40, 120, {DragTheScrollbarToTheBottom}, true},
      {"Sync Scrolling from the original, parody shorter", 150, 60,
       {SyncScrollingOn, OriginalToEndByWheel}, true},
      {"Sync Scrolling from the original, parody longer", 60, 150,
       {SyncScrollingOn, OriginalToEndByWheel}, false},
      {"Sync Scrolling from the parody, original shorter", 60, 150,
       {SyncScrollingOn, ParodyToEndByWheel}, true},
      {"Sync Scrolling from the parody, original longer", 150, 60,
       {SyncScrollingOn, ParodyToEndByWheel}, true},
      {"window taller by a quarter row, then to the end", 40, 120,
       {WindowTallerBy(0.25), ParodyToEndByWheel}, true},
      {"window taller by half a row, then to the end", 40, 120,
       {WindowTallerBy(0.5), ParodyToEndByWheel}, true},
      {"window taller by three rows and three quarters, then to the end", 40, 120,
       {WindowTallerBy(3.75), ParodyToEndByWheel}, true},
      {"window shorter by a quarter row, then to the end", 40, 120,
       {WindowTallerBy(-0.25), ParodyToEndByWheel}, true},
      {"window shorter by half a row, then to the end", 40, 120,
       {WindowTallerBy(-0.5), ParodyToEndByWheel}, true},
      {"window shorter by three rows and three quarters, then to the end", 40, 120,
       {WindowTallerBy(-3.75), ParodyToEndByWheel}, true},
      {"at the end, window taller by two rows and a half", 40, 120,
       {ParodyToEndByWheel, WindowTallerBy(2.5)}, true},
      {"at the end, window shorter by two rows and a half", 40, 120,
       {ParodyToEndByWheel, WindowTallerBy(-2.5)}, false},
      {"column hidden, parody to the end, column shown", 40, 120,
       {ToggleTheColumn, ParodyToEndByWheel, ToggleTheColumn}, true},
      {"column hidden and shown, then to the end", 40, 120,
       {ToggleTheColumn, ToggleTheColumn, ParodyToEndByWheel}, true},
      {"Open of a long document, then to the end", 20, 30,
       {ParodyToEndByWheel, OpenALongDocument, ParodyToEndByWheel}, true},
      {"saved geometry applied at start-up, then to the end", 20, 30,
       {StartWithSavedGeometry, ParodyToEndByWheel}, true},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restore();
    originalTextBuf->text(NumberedLines(c.originalLines).c_str());
    parodyTextBuf->text(NumberedLines(c.parodyLines).c_str());
    ParodyLyricsEditor->insert_position(0);
    for (const auto& step : c.steps) step();

    const int top = ParodyLyricsEditor->getTopLineNumber();
    EXPECT_GT(top, 1) << "the parody did not move";
    if (c.parodyAtItsLastTopLine) {
      EXPECT_EQ(top, LineCount(parodyTextBuf) + 2 - ParodyLyricsEditor->getVisibleLineCount());
    }
    EXPECT_EQ(SyllableCountDisplay->getTopLineNumber(), top);
    int last = top;
    const int lines = std::min(LineCount(parodyTextBuf), LineCount(syllableTextBuf));
    while (last < lines && RowY(ParodyLyricsEditor, last + 1) >= 0) last++;
    EXPECT_GT(last, top);
    EXPECT_EQ(RowY(SyllableCountDisplay, last), RowY(ParodyLyricsEditor, last))
        << "line " << last;
  }
}

TEST_F(SyllableColumn, HidingGivesTheColumnsRoomToTheEditorAndShowingTakesItBack) {
  ASSERT_TRUE(showSyllables);
  const int ex = ParodyLyricsEditor->x(), ey = ParodyLyricsEditor->y();
  const int ew = ParodyLyricsEditor->w(), eh = ParodyLyricsEditor->h();
  // Built after the editor; shown again, it comes just before it.
  ASSERT_EQ(ParodyLyricsGroup->find(SyllableCountDisplay),
            ParodyLyricsGroup->find(ParodyLyricsEditor) + 1);

  cb_ViewShowSyllablesButton(ViewShowSyllablesButton, nullptr);
  EXPECT_FALSE(showSyllables);
  EXPECT_FALSE(SyllableCountDisplay->visible());
  EXPECT_EQ(ParodyLyricsGroup->find(SyllableCountDisplay), ParodyLyricsGroup->children());
  EXPECT_EQ(ParodyLyricsEditor->x(), ex - 50);
  EXPECT_EQ(ParodyLyricsEditor->w(), ew + 50);
  EXPECT_EQ(ParodyLyricsEditor->y(), ey);
  EXPECT_EQ(ParodyLyricsEditor->h(), eh);

  // The hidden column is still kept up to date.
  parodyTextBuf->text("hello\n");
  EXPECT_EQ(Text(syllableTextBuf), " 0  2\n");

  cb_ViewShowSyllablesButton(ViewShowSyllablesButton, nullptr);
  EXPECT_TRUE(showSyllables);
  EXPECT_TRUE(SyllableCountDisplay->visible());
  EXPECT_EQ(ParodyLyricsEditor->x(), ex);
  EXPECT_EQ(ParodyLyricsEditor->y(), ey);
  EXPECT_EQ(ParodyLyricsEditor->w(), ew);
  EXPECT_EQ(ParodyLyricsEditor->h(), eh);
  EXPECT_EQ(SyllableCountDisplay->x(), ex - 50);
  EXPECT_EQ(SyllableCountDisplay->y(), ey);
  EXPECT_EQ(SyllableCountDisplay->w(), 50);
  EXPECT_EQ(SyllableCountDisplay->h(), eh);
  EXPECT_EQ(SyllableCountDisplay->parent(), ParodyLyricsGroup);
  EXPECT_EQ(ParodyLyricsGroup->find(SyllableCountDisplay) + 1,
            ParodyLyricsGroup->find(ParodyLyricsEditor));
}

TEST_F(SyllableColumn, TheToggleButtonHidesAndShowsTheColumn) {
  MainMenuTab->value(ViewTabGroup);
  Fl::wait(0.05);
  ClickWidget(ViewShowSyllablesButton);
  EXPECT_FALSE(showSyllables);
  EXPECT_EQ(ViewShowSyllablesButton->value(), 0);
  ClickWidget(ViewShowSyllablesButton);
  EXPECT_TRUE(showSyllables);
  EXPECT_EQ(ViewShowSyllablesButton->value(), 1);
  MainMenuTab->value(FileTabGroup);
}

// With the column's buffers out of the undo record, Undo reverts the user's
// own last edit instead of finding nothing.
TEST_F(SyllableColumn, UndoStillRevertsTheLastLyricsEdit) {
  parodyTextBuf->text("hello\n");
  ClearLyricsUndo();
  ParodyLyricsEditor->insert_position(6);
  Type(ParodyLyricsEditor, "world\n");
  EXPECT_EQ(Text(syllableTextBuf), " 0  2\n 0  1\n");
  int cursor = 0;
  EXPECT_EQ(parodyUndoHistory->undo(&cursor), 1);
  EXPECT_EQ(Text(parodyTextBuf), "hello\n");
  EXPECT_EQ(Text(syllableTextBuf), " 0  2\n");
}

}  // namespace
