// The syllable column: its rows and styles for the lyrics it is given, the
// edits and selections that reach it through the editors, and hiding it.
#include <gtest/gtest.h>

#include <string>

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
  int x = ParodyLyricsEditor->x() + 100, y = ParodyLyricsEditor->y() + 100;
  Mouse(FL_MOVE, x, y);
  Fl::e_dx = 0;
  Fl::e_dy = 1;
  Fl::handle(FL_MOUSEWHEEL, MainAppWindow);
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

  int x = ParodyLyricsEditor->x() + 100, y = ParodyLyricsEditor->y() + 100;
  Mouse(FL_MOVE, x, y);
  Fl::e_dx = 0;
  Fl::e_dy = 1;
  for (int i = 0; i < 60; i++) Fl::handle(FL_MOUSEWHEEL, MainAppWindow);
  Fl::wait(0.01);
  const int lastTop = 120 + 3 - ParodyLyricsEditor->getVisibleLineCount();
  EXPECT_EQ(ParodyLyricsEditor->getTopLineNumber(), lastTop);
  EXPECT_EQ(SyllableCountDisplay->getTopLineNumber(), lastTop);
  ParodyLyricsEditor->insert_position(0);
  ParodyLyricsEditor->scroll(1, 0);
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
