// Undo and redo in the program's real windows: each pane's Undo button,
// Ctrl+Z and Ctrl+/ step back through that pane's own edits, typed through
// key events, and Ctrl+Y, Ctrl+Shift+Z and the Edit tab's Redo step forward
// again, whatever was done in the other pane meanwhile; the syllable column
// follows every step; and nothing reaches behind a document that was opened,
// created or loaded.
#include <gtest/gtest.h>

#include <FL/Fl.H>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/gui.h"
#include "app/gui_undo.h"
#include "shell_test_support.h"

namespace {

using shelltest::ClickWidget;
using shelltest::Key;
using shelltest::Text;
using shelltest::Type;

// A key with Ctrl (and maybe Shift) held, as X delivers it: the key is the
// lower-case letter, the text the control character.
void CtrlKey(Fl_Widget* editor, int key, int state = FL_CTRL) {
  const char text[2] = {static_cast<char>(key & 0x1f), '\0'};
  Key(editor, key, text, state);
}

void Backspaces(Fl_Widget* editor, int n) {
  for (int i = 0; i < n; i++) Key(editor, FL_BackSpace, "\b");
}

int DontSave(const char*, const char*, const char*, const char*) { return 2; }

class Undo : public ::testing::Test {
protected:
  void SetUp() override {
    shelltest::BuildShellOnce();
    shelltest::ResetDocument();
    ClearLyricsUndo();
    askChoice = DontSave;
  }
  void TearDown() override {
    if (!path_.empty()) unlink(path_.c_str());
  }
  // The texts typed in, as a user would: parody first, then the original.
  void TypeBoth() {
    Type(ParodyLyricsEditor, "noses are red\n");
    Type(OriginalLyricsEditor, "roses are red\n");
  }
  std::string WriteDocument(const char* original, const char* parody) {
    char name[] = "/tmp/tavlen_undo_XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    close(fd);
    path_ = name;
    std::ofstream out(path_, std::ios::binary);
    out << "<ORIGINAL>\n" << original << "</ORIGINAL>\n<PARODY>\n" << parody << "</PARODY>\n";
    return path_;
  }
  std::string path_;
};

// One thing the user does: 't' types text into the pane, 'b' presses the
// pane's Undo button, 'z' Ctrl+Z and '/' Ctrl+/ in the pane, 'y' Ctrl+Y and
// 'Z' Ctrl+Shift+Z in the pane, 'r' the Edit tab's Redo, 'R' selects text in
// the top rhyme pane and presses its Replace button.
enum Pane { ORIGINAL, PARODY };
struct Act {
  char what;
  Pane pane;
  const char* text = "";
};

void Perform(const Act& act) {
  Fl_Text_Editor_2* editor = act.pane == ORIGINAL ? OriginalLyricsEditor : ParodyLyricsEditor;
  switch (act.what) {
    case 't': Type(editor, act.text); break;
    case 'b':
      ClickWidget(act.pane == ORIGINAL ? OriginalLyricsUndoButton : ParodyLyricsUndoButton);
      break;
    case 'z': CtrlKey(editor, 'z'); break;
    case '/': CtrlKey(editor, '/'); break;
    case 'y': CtrlKey(editor, 'y'); break;
    case 'Z': CtrlKey(editor, 'z', FL_CTRL | FL_SHIFT); break;
    case 'r':
      MainMenuTab->value(EditTabGroup);
      ClickWidget(EditRedoButton);
      MainMenuTab->value(FileTabGroup);
      break;
    case 'R':
      rhymesTopTextBuf->text(act.text);
      rhymesTopTextBuf->select(0, rhymesTopTextBuf->length());
      ClickWidget(ReplaceTopButton);
      break;
  }
}

struct Sequence {
  const char* name;
  std::vector<Act> acts;
  const char* original;
  const char* parody;
};

TEST_F(Undo, EditSequencesStepBackAndForthInEachPaneAlone) {
  const Sequence sequences[] = {
      {"each Undo button steps back through its own pane's typing",
       {{'t', PARODY, "noses are red\n"}, {'t', ORIGINAL, "roses are red\n"}, {'b', PARODY},
        {'b', PARODY}},
       "roses are red\n", "noses "},
      {"Ctrl+Z and Ctrl+/ step back in their own pane",
       {{'t', ORIGINAL, "roses are red"}, {'t', PARODY, "noses are red"}, {'z', ORIGINAL},
        {'/', ORIGINAL}},
       "roses ", "noses are red"},
      {"Ctrl+Y and Ctrl+Shift+Z step forward again",
       {{'t', PARODY, "a b c"}, {'z', PARODY}, {'z', PARODY}, {'z', PARODY}, {'y', PARODY},
        {'Z', PARODY}},
       "", "a b "},
      {"redo in one pane leaves the other undone",
       {{'t', ORIGINAL, "one two"}, {'t', PARODY, "six ten"}, {'z', ORIGINAL}, {'z', PARODY},
        {'y', ORIGINAL}},
       "one two", "six "},
      {"an edit after an undo drops that pane's redo only",
       {{'t', ORIGINAL, "one two"}, {'t', PARODY, "six ten"}, {'z', ORIGINAL}, {'z', PARODY},
        {'t', PARODY, "x"}, {'y', PARODY}, {'y', ORIGINAL}},
       "one two", "six x"},
      {"the Edit tab's Redo redoes the pane undone last",
       {{'t', ORIGINAL, "one two"}, {'t', PARODY, "six ten"}, {'b', ORIGINAL}, {'b', PARODY},
        {'r', PARODY}},
       "one ", "six ten"},
      {"the Edit tab's Redo goes on in the other pane",
       {{'t', ORIGINAL, "one two"}, {'t', PARODY, "six ten"}, {'b', ORIGINAL}, {'b', PARODY},
        {'r', PARODY}, {'r', PARODY}, {'r', PARODY}},
       "one two", "six ten"},
      {"a Replace from a rhyme pane is one step",
       {{'t', PARODY, "my "}, {'R', PARODY, "true love"}, {'t', PARODY, "x"}, {'z', PARODY},
        {'z', PARODY}},
       "", "my "},
      {"a Replace is redone whole",
       {{'t', PARODY, "my "}, {'R', PARODY, "true love"}, {'z', PARODY}, {'y', PARODY}},
       "", "my true love"},
  };
  const bool schemeBefore = showRhymeScheme;
  for (bool scheme : {false, true}) {
    SCOPED_TRACE(scheme ? "rhyme scheme shown" : "counts only");
    showRhymeScheme = scheme;
    for (const Sequence& seq : sequences) {
      SCOPED_TRACE(seq.name);
      shelltest::ResetDocument();
      ClearLyricsUndo();
      for (const Act& act : seq.acts) Perform(act);
      EXPECT_EQ(Text(originalTextBuf), seq.original);
      EXPECT_EQ(Text(parodyTextBuf), seq.parody);
      EXPECT_TRUE(currentFileChanged);
      // The column, its colours and the rhyme-scheme labels are what a
      // rebuild from the texts makes.
      const std::string column = Text(syllableTextBuf);
      const std::string styles = Text(syllableStyleBuf);
      UpdateSyllableDisplay();
      EXPECT_EQ(Text(syllableTextBuf), column);
      EXPECT_EQ(Text(syllableStyleBuf), styles);
    }
  }
  showRhymeScheme = schemeBefore;
}

struct KeyCase {
  const char* name;
  int key;
};

TEST_F(Undo, CtrlZAndCtrlSlashInEachEditorRevertItsOwnTyping) {
  const KeyCase keys[] = {{"Ctrl+Z", 'z'}, {"Ctrl+/", '/'}};
  for (const KeyCase& k : keys) {
    SCOPED_TRACE(k.name);
    shelltest::ResetDocument();
    ClearLyricsUndo();
    Type(ParodyLyricsEditor, "la la\n");
    Type(OriginalLyricsEditor, "roses\n");
    // Typing on would join these lines' undo step.
    ClearLyricsUndo();
    Type(ParodyLyricsEditor, "onetwo");
    Type(OriginalLyricsEditor, "arered");

    CtrlKey(ParodyLyricsEditor, k.key);
    EXPECT_EQ(Text(parodyTextBuf), "la la\n");
    EXPECT_EQ(ParodyLyricsEditor->insert_position(), 6);
    EXPECT_EQ(Text(originalTextBuf), "roses\narered");

    CtrlKey(OriginalLyricsEditor, k.key);
    EXPECT_EQ(Text(originalTextBuf), "roses\n");
    EXPECT_EQ(OriginalLyricsEditor->insert_position(), 6);
    EXPECT_EQ(Text(parodyTextBuf), "la la\n");
  }
}

// Deleting in one text and then typing at the same position in the other:
// the toolkit's shared record made the second text's undo insert the first
// text's deleted characters.
TEST_F(Undo, ADeletionInOneTextNeverComesBackInTheOther) {
  Type(OriginalLyricsEditor, "roses are red\n");
  Type(ParodyLyricsEditor, "noses are");
  ClearLyricsUndo();
  Backspaces(OriginalLyricsEditor, 5);  // " red\n", leaving the cursor at 9
  ASSERT_EQ(Text(originalTextBuf), "roses are");
  Type(ParodyLyricsEditor, "!");  // at 9 as well
  ASSERT_EQ(Text(parodyTextBuf), "noses are!");

  ClickWidget(ParodyLyricsUndoButton);
  EXPECT_EQ(Text(parodyTextBuf), "noses are");
  ClickWidget(OriginalLyricsUndoButton);
  EXPECT_EQ(Text(originalTextBuf), "roses are red\n");
  EXPECT_EQ(Text(parodyTextBuf), "noses are");
}

TEST_F(Undo, BackspaceRunsAndTypingOverASelectionAreUndoneWhole) {
  Type(ParodyLyricsEditor, "one two three");
  ClearLyricsUndo();
  Backspaces(ParodyLyricsEditor, 6);
  ASSERT_EQ(Text(parodyTextBuf), "one two");
  CtrlKey(ParodyLyricsEditor, 'z');
  EXPECT_EQ(Text(parodyTextBuf), "one two three");
  EXPECT_EQ(ParodyLyricsEditor->insert_position(), 13);

  // Typing replaces the selected "two"; one undo brings "two" back.
  parodyTextBuf->select(4, 7);
  Type(ParodyLyricsEditor, "six");
  ASSERT_EQ(Text(parodyTextBuf), "one six three");
  CtrlKey(ParodyLyricsEditor, 'z');
  EXPECT_EQ(Text(parodyTextBuf), "one two three");
  EXPECT_FALSE(parodyTextBuf->selected());
}

// Nothing to undo or redo: nothing changes.
TEST_F(Undo, NothingToUndoOrRedoChangesNothing) {
  Type(ParodyLyricsEditor, "kept");
  ClearLyricsUndo();
  currentFileChanged = false;
  CtrlKey(ParodyLyricsEditor, 'z');
  CtrlKey(ParodyLyricsEditor, 'y');
  CtrlKey(OriginalLyricsEditor, 'z', FL_CTRL | FL_SHIFT);
  ClickWidget(ParodyLyricsUndoButton);
  ClickWidget(OriginalLyricsUndoButton);
  Perform({'r', PARODY});
  EXPECT_EQ(Text(parodyTextBuf), "kept");
  EXPECT_EQ(Text(originalTextBuf), "");
  EXPECT_FALSE(currentFileChanged);
}

// After Open, New, Close or the start-up load, the previous document's
// edits are gone from both records.
TEST_F(Undo, NoUndoReachesBehindANewDocument) {
  struct Way {
    const char* name;
    void (*load)(const std::string& path);
    const char* original;
    const char* parody;
  };
  const Way ways[] = {
      {"Open", [](const std::string& p) { OpenFile(originalTextBuf, parodyTextBuf, p.c_str()); },
       "old\ntune\n", "new\nwords\n"},
      {"start-up load", [](const std::string& p) { LoadStartupDocument(p.c_str()); },
       "old\ntune\n", "new\nwords\n"},
      {"New", [](const std::string&) { cb_FileNewButton(FileNewButton, nullptr); }, "", ""},
      {"Close", [](const std::string&) { cb_FileCloseButton(FileCloseButton, nullptr); }, "", ""},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    shelltest::ResetDocument();
    ClearLyricsUndo();
    std::string path = WriteDocument("old\ntune\n", "new\nwords\n");
    // Edits of every kind the record keeps, in both texts.
    Type(OriginalLyricsEditor, "first text");
    Backspaces(OriginalLyricsEditor, 4);
    Type(ParodyLyricsEditor, "parody draft");
    parodyTextBuf->select(0, 6);
    Type(ParodyLyricsEditor, "P");

    way.load(path);
    ASSERT_EQ(Text(originalTextBuf), way.original);
    ASSERT_EQ(Text(parodyTextBuf), way.parody);
    ClickWidget(OriginalLyricsUndoButton);
    ClickWidget(ParodyLyricsUndoButton);
    CtrlKey(OriginalLyricsEditor, 'z');
    CtrlKey(ParodyLyricsEditor, 'z');
    CtrlKey(ParodyLyricsEditor, 'y');
    EXPECT_EQ(Text(originalTextBuf), way.original);
    EXPECT_EQ(Text(parodyTextBuf), way.parody);
    EXPECT_FALSE(currentFileChanged);

    // The new document's own first edit is undone back to it.
    ParodyLyricsEditor->insert_position(parodyTextBuf->length());
    Type(ParodyLyricsEditor, "more");
    ClickWidget(ParodyLyricsUndoButton);
    EXPECT_EQ(Text(parodyTextBuf), way.parody);
  }
}

}  // namespace
