// The Rhyme Scheme toggle: the labels it adds to the syllable column, the red
// parody labels, the column's width, and the setting it leaves behind. Run
// from the repository root, where the real dictionary is.
#include <gtest/gtest.h>

#include <FL/fl_draw.H>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "shell_test_support.h"

using namespace shelltest;

namespace {

// The label part of every row, "orig parody" ("A B"), rows joined by "|";
// a label the parody breaks is marked with a '!' after it.
std::string LabelsOfRows() {
  std::string rows = Text(syllableTextBuf);
  std::string styles = Text(syllableStyleBuf);
  std::string out;
  size_t start = 0;
  while (start < rows.size()) {
    size_t end = rows.find('\n', start);
    if (end == std::string::npos) end = rows.size();
    std::string row = rows.substr(start, end - start);
    if (!out.empty()) out += '|';
    if (row.size() != 11) return "row of " + std::to_string(row.size()) + " characters: " + row;
    std::string original = row.substr(6, 2), parody = row.substr(9, 2);
    auto trim = [](std::string s) { return s.substr(0, s.find_last_not_of(' ') + 1); };
    out += trim(original) + " " + trim(parody);
    if (styles[start + 9] == 'C' && styles[start + 10] == 'C') out += '!';
    start = end + 1;
  }
  return out;
}

// The column's width with labels: the counts' 50 pixels and six characters
// of the widest font the column draws.
int WideColumnWidth() {
  fl_font(FL_COURIER_BOLD, SyllableCountDisplay->textsize());
  return 50 + static_cast<int>(std::ceil(fl_width(" AA AA")));
}

void PressRhymeScheme() {
  MainMenuTab->value(ViewTabGroup);
  MainAppWindow->redraw();
  Fl::wait(0.05);
  ClickWidget(ViewRhymeSchemeButton);
}

// The program's folder for these tests, with its config folder, so that the
// settings file is written where the test can read it.
std::string ScratchFolder() {
  static ScratchProgramFolder folder("scheme");
  return folder.Dir();
}

class RhymeSchemeColumn : public ::testing::Test {
protected:
  void SetUp() override {
    ScratchFolder();
    BuildShellOnce();
    ResetDocument();
    if (!showRhymeScheme) PressRhymeScheme();
    ASSERT_TRUE(showRhymeScheme);
  }
  void TearDown() override {
    if (!showSyllables) cb_ViewShowSyllablesButton(ViewShowSyllablesButton, nullptr);
    if (showRhymeScheme) PressRhymeScheme();
    ResetDocument();
  }
};

struct LabelCase {
  const char* name;
  std::string original;
  std::string parody;
  std::string labels;
};

TEST_F(RhymeSchemeColumn, EachRowShowsBothLabelsAndTheBrokenOnesRed) {
  const LabelCase cases[] = {
      {"scheme kept", "upon the hill\nbeneath the sky\ndark and still\ncame by\n",
       "a windmill\na butterfly\nquite still\ngoodbye\n", "A A|B B|A A|B B"},
      {"second pair broken", "upon the hill\nbeneath the sky\ndark and still\ncame by\n",
       "a windmill\na butterfly\nquite still\nthe tree\n", "A A|B B!|A A|B C!"},
      {"a rhyme the original lacks is no fault", "the hill\nthe sky\nthe tree\nthe moon\n",
       "the hill\nthe mill\nthe still\nthe fill\n", "A A|B A|C A|D A"},
      {"stanzas are read from the original", "hill\nstill\n\nsky\nby\n", "sky\nby\n\nhill\nstill\n",
       "A A|A A| |A A|A A"},
      {"each stanza judged by its own groups: the first broken", "hill\nstill\n\nsky\nby\n",
       "hill\ntree\n\nsky\nby\n", "A A!|A B!| |A A|A A"},
      {"each stanza judged by its own groups: the second broken", "hill\nstill\n\nsky\nby\n",
       "hill\nstill\n\nsky\ntree\n", "A A|A A| |A A!|A B!"},
      {"parody stanza breaks differ: line n with line n", "hill\nstill\nsky\nby\n",
       "hill\n\nstill\nby\n", "A A|A |B A!|B B!"},
      {"an unwritten parody line breaks nothing", "hill\nsky\nstill\nby\n", "hill\nsky\n",
       "A A|B B|A |B "},
      {"parody lines past the original have no labels", "hill\nstill\n", "hill\nstill\nsky\n",
       "A A|A A| "},
      {"a line without a word is a group of its own; quotes are not the word's",
       "the hill,\n-- !\nso 'still'\n", "a mill\n...\n'twas \"nil\"\n", "A A|B B|A A"},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    originalTextBuf->text(c.original.c_str());
    parodyTextBuf->text(c.parody.c_str());
    EXPECT_EQ(LabelsOfRows(), c.labels);
    EXPECT_EQ(syllableTextBuf->length(), syllableStyleBuf->length());
  }
}

TEST_F(RhymeSchemeColumn, OffTheColumnIsExactlyTheCountsAgain) {
  originalTextBuf->text("upon the hill\nbeneath the sky\n");
  parodyTextBuf->text("a windmill\nthe tree\n");
  ASSERT_EQ(Text(syllableTextBuf).find('\n'), 11u);
  PressRhymeScheme();
  ASSERT_FALSE(showRhymeScheme);
  EXPECT_EQ(Text(syllableTextBuf), " 4  3\n 4  2\n");
  EXPECT_EQ(Text(syllableStyleBuf), "AAABBAAAABBA");
}

TEST_F(RhymeSchemeColumn, LabelsFollowTyping) {
  originalTextBuf->text("upon the hill\ndark and still\n");
  parodyTextBuf->text("a windmill\nthe tree\n");
  EXPECT_EQ(LabelsOfRows(), "A A!|A B!");
  // Replace "tree" by "mill" with the keys.
  ParodyLyricsEditor->insert_position(parodyTextBuf->line_end(parodyTextBuf->skip_lines(0, 1)));
  for (int i = 0; i < 4; i++) Key(ParodyLyricsEditor, FL_BackSpace, "");
  EXPECT_EQ(LabelsOfRows(), "A A!|A B!");
  Type(ParodyLyricsEditor, "mill");
  EXPECT_EQ(LabelsOfRows(), "A A|A A");
}

// A stanza longer than those labelled afresh at every edit (256 lines) is
// kept labelled between edits: its rows must come out as a labelling of the
// whole texts gives them. SE rhymes with both SEA and DAY, so taking the A
// off the top line's SEA joins the DAY lines to the SEA lines' group, and
// typing it back parts them again; the parody keeps two groups, so the
// joined group is broken.
TEST_F(RhymeSchemeColumn, ALongStanzaKeptBetweenEditsIsLabelledAsAWhole) {
  std::string original, parody;
  for (int i = 0; i < 300; ++i) {
    original += i < 150 ? "out on the sea\n" : "all through the day\n";
    parody += i < 150 ? "under a tree\n" : "far, far away\n";
  }
  originalTextBuf->text(original.c_str());
  parodyTextBuf->text(parody.c_str());
  const std::string apart = LabelsOfRows();
  ASSERT_EQ(apart.substr(0, 4), "A A|");
  ASSERT_EQ(apart.substr(apart.size() - 4), "|B B");
  auto typed = [](const std::string& context) {
    RunIdleWork();
    const std::string rows = LabelsOfRows();
    const std::string originalNow = Text(originalTextBuf), parodyNow = Text(parodyTextBuf);
    originalTextBuf->text(originalNow.c_str());
    parodyTextBuf->text(parodyNow.c_str());
    EXPECT_EQ(rows, LabelsOfRows()) << context;
    return rows;
  };
  OriginalLyricsEditor->insert_position(originalTextBuf->line_end(0));
  Key(OriginalLyricsEditor, FL_BackSpace, "");
  const std::string joined = typed("SEA made SE");
  EXPECT_EQ(joined.substr(0, 5), "A A!|");
  EXPECT_EQ(joined.substr(joined.size() - 5), "|A B!");
  OriginalLyricsEditor->insert_position(originalTextBuf->line_end(0));
  Type(OriginalLyricsEditor, "a");
  EXPECT_EQ(typed("SE made SEA again"), apart);
  // The parody's line 151 made to rhyme with TREE breaks the DAY group only.
  ParodyLyricsEditor->insert_position(parodyTextBuf->line_end(parodyTextBuf->skip_lines(0, 150)));
  Type(ParodyLyricsEditor, " with me");
  const std::string oneOff = typed("a parody line moved to the other group");
  EXPECT_EQ(oneOff.substr(0, 4), "A A|");
  EXPECT_EQ(oneOff.substr(150 * 4, 5), "B A!|");
  EXPECT_EQ(oneOff.substr(oneOff.size() - 5), "|B B!");
}

TEST_F(RhymeSchemeColumn, TheColumnWidensForTheLabelsAndTheParodyGivesWay) {
  const int editorRight = ParodyLyricsEditor->x() + ParodyLyricsEditor->w();
  const int left = SyllableCountDisplay->x();
  EXPECT_EQ(SyllableCountDisplay->w(), WideColumnWidth());
  EXPECT_EQ(ParodyLyricsEditor->x(), left + WideColumnWidth());

  PressRhymeScheme();
  EXPECT_EQ(SyllableCountDisplay->w(), 50);
  EXPECT_EQ(ParodyLyricsEditor->x(), left + 50);
  EXPECT_EQ(ParodyLyricsEditor->x() + ParodyLyricsEditor->w(), editorRight);

  // Hidden, the column takes no room either way; shown again, it is as wide
  // as the labels need.
  cb_ViewShowSyllablesButton(ViewShowSyllablesButton, nullptr);
  EXPECT_EQ(ParodyLyricsEditor->x(), left);
  PressRhymeScheme();
  EXPECT_EQ(ParodyLyricsEditor->x(), left);
  cb_ViewShowSyllablesButton(ViewShowSyllablesButton, nullptr);
  EXPECT_EQ(SyllableCountDisplay->w(), WideColumnWidth());
  EXPECT_EQ(ParodyLyricsEditor->x(), left + WideColumnWidth());
  EXPECT_EQ(ParodyLyricsEditor->x() + ParodyLyricsEditor->w(), editorRight);
}

// The widest row fits the column's text area.
TEST_F(RhymeSchemeColumn, TheWidestRowFits) {
  fl_font(FL_COURIER_BOLD, SyllableCountDisplay->textsize());
  const double row = fl_width("** ** AA AA");
  int x = 0, y = 0;
  originalTextBuf->text("hill\n");
  parodyTextBuf->text("hill\n");
  ASSERT_TRUE(SyllableCountDisplay->position_to_xy(0, &x, &y));
  const int textRight = SyllableCountDisplay->x() + SyllableCountDisplay->w() -
                        Fl::box_dx(SyllableCountDisplay->box());
  EXPECT_LE(x + row, textRight);
}

TEST_F(RhymeSchemeColumn, TheToggleIsRememberedInTheSettingsFile) {
  EXPECT_NE(ReadFile(SettingsPath()).find("rhyme-scheme=on\n"), std::string::npos);
  PressRhymeScheme();
  EXPECT_NE(ReadFile(SettingsPath()).find("rhyme-scheme=off\n"), std::string::npos);
  EXPECT_EQ(ViewRhymeSchemeButton->value(), 0);
  PressRhymeScheme();
  EXPECT_EQ(ViewRhymeSchemeButton->value(), 1);
}

}  // namespace
