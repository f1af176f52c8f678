// View > Spelling: flagged words carry the underline bit of the lyrics
// editors' style bytes in both texts, follow every change of the texts, are
// drawn as a red wavy line, and a right-click on one offers its corrections,
// Add to Word List and Ignore in This Document.
#include <gtest/gtest.h>

#include <FL/fl_draw.H>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/gui_undo.h"
#include "rhyme/SpellChecker.h"
#include "shell_test_support.h"
#include "tests/support/WindowPixels.h"

using namespace shelltest;

namespace {

// The popup menu as the tests see it: its labels (inactive ones in
// parentheses as they are written) and the item the test picks by label.
struct MenuAnswer {
  std::vector<std::string> labels;
  std::vector<bool> active;
  std::vector<bool> dividerAfter;
  std::string pick;   // "" picks nothing
  int shown = 0;
};
MenuAnswer menuAnswer;

const Fl_Menu_Item* AnswerMenu(const Fl_Menu_Item* items, int, int) {
  ++menuAnswer.shown;
  menuAnswer.labels.clear();
  menuAnswer.active.clear();
  menuAnswer.dividerAfter.clear();
  const Fl_Menu_Item* chosen = nullptr;
  for (const Fl_Menu_Item* item = items; item->text != nullptr; ++item) {
    menuAnswer.labels.push_back(item->text);
    menuAnswer.active.push_back(item->active() != 0);
    menuAnswer.dividerAfter.push_back((item->flags & FL_MENU_DIVIDER) != 0);
    if (menuAnswer.pick == item->text) chosen = item;
  }
  return chosen;
}

class Spelling : public ::testing::Test {
protected:
  void SetUp() override {
    BuildShellOnce();
    folder_ = std::make_unique<ScratchProgramFolder>("spelling");
    if (!Speller().IsReady()) GTEST_SKIP() << "no spelling dictionary: " << Speller().Problem();
    savedMenu_ = popUpMenu;
    popUpMenu = AnswerMenu;
    menuAnswer = MenuAnswer();
    ResetDocument();
    SetSpelling(true);
  }
  void TearDown() override {
    if (savedMenu_) popUpMenu = savedMenu_;
    SetSpelling(false);
    if (showStress) Toggle(ViewStressButton);
    ResetDocument();
    folder_.reset();
  }
  // Through the View tab's buttons, as the user does.
  static void Toggle(Fl_Widget* button) {
    MainMenuTab->value(ViewTabGroup);
    Fl::wait(0.05);
    ClickWidget(button);
    MainMenuTab->value(FileTabGroup);
  }
  static void SetSpelling(bool on) {
    if (showSpelling != on) Toggle(ViewSpellingButton);
  }
  std::unique_ptr<ScratchProgramFolder> folder_;
  const Fl_Menu_Item* (*savedMenu_)(const Fl_Menu_Item*, int, int) = nullptr;
};

// '^' under each underlined character, ' ' under the others (the line feeds
// kept), once idle work is done.
std::string Underlines(Fl_Text_Buffer* text, Fl_Text_Buffer* styles) {
  RunIdleWork();
  const std::string t = Text(text), s = Text(styles);
  EXPECT_EQ(s.size(), t.size());
  std::string marks(t.size(), ' ');
  for (size_t i = 0; i < t.size() && i < s.size(); ++i) {
    if (t[i] == '\n') marks[i] = '\n';
    else if (IsUnderlined(s[i])) marks[i] = '^';
  }
  return marks;
}
std::string OriginalUnderlines() { return Underlines(originalTextBuf, originalStyleBuf); }
std::string ParodyUnderlines() { return Underlines(parodyTextBuf, parodyStyleBuf); }

// Each text's styles equal those a fresh check gives for its text now.
void ExpectUnderlinesOfAFreshCheck() { EXPECT_TRUE(StylesEqualARebuild(UpdateSpellingMarks)); }

// A right-click on the character at pos of an editor.
void RightClickAt(Fl_Text_Editor_2* editor, int pos) {
  int x, y;
  CharPoint(editor, pos, &x, &y);
  synth::endClickSeries();
  synth::click(MainAppWindow, x, y, 1, FL_RIGHT_MOUSE);
}

TEST_F(Spelling, FlaggedWordsAreUnderlinedInBothEditorsAndOnlyThey) {
  struct Case {
    const char* name;
    std::string original, originalMarks;
    std::string parody, parodyMarks;
  };
  const Case cases[] = {
      {"a misspelt word in each text",
       "the feild is wide\n", "    ^^^^^        \n",
       "a beutiful cat\n", "  ^^^^^^^^    \n"},
      {"elisions, vocables, numbers and names are not flagged",
       "I'm runnin' thru the wrld, ooh\n", "                     ^^^^     \n",
       "Jenny's 2nd song, la la\n", "                       \n"},
      {"quotes around a word are left out",
       "'feild'\n", " ^^^^^ \n",
       "\n", "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplaceDocumentTextsQuietly(c.original, c.parody);
    EXPECT_EQ(OriginalUnderlines(), c.originalMarks);
    EXPECT_EQ(ParodyUnderlines(), c.parodyMarks);
  }
}

TEST_F(Spelling, UnderlinesFollowTypingUndoOpenAndClose) {
  ReplaceDocumentTextsQuietly("the feild\n", "the field \n");
  ParodyLyricsEditor->take_focus();
  ParodyLyricsEditor->insert_position(10);
  Type(ParodyLyricsEditor, "wrld");
  EXPECT_EQ(ParodyUnderlines(), "          ^^^^\n");
  ExpectUnderlinesOfAFreshCheck();
  // A Return above moves the underlines with their words.
  OriginalLyricsEditor->insert_position(0);
  Type(OriginalLyricsEditor, "\n");
  EXPECT_EQ(OriginalUnderlines(), "\n    ^^^^^\n");
  ExpectUnderlinesOfAFreshCheck();
  // Undo goes back through the text; the underline follows.
  int cursor = 0;
  ASSERT_EQ(parodyUndoHistory->undo(&cursor), 1);
  EXPECT_EQ(Text(parodyTextBuf), "the field \n");
  EXPECT_EQ(ParodyUnderlines(), "          \n");
  ExpectUnderlinesOfAFreshCheck();

  const std::string path = folder_->Path("song.lyr");
  WriteText(path, "<ORIGINAL>\nhelo\n</ORIGINAL>\n<PARODY>\nwurld hello\n</PARODY>\n");
  for (auto command : {cb_FileNewButton, cb_FileCloseButton}) {
    currentFileChanged = false;   // nothing to ask about
    ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, path.c_str()), 0);
    EXPECT_EQ(OriginalUnderlines(), "^^^^\n");
    EXPECT_EQ(ParodyUnderlines(), "^^^^^      \n");
    currentFileChanged = false;
    command(nullptr, nullptr);
    EXPECT_EQ(Text(originalTextBuf), "");
    EXPECT_EQ(Text(originalStyleBuf), "");
    EXPECT_EQ(Text(parodyStyleBuf), "");
  }
}

// A long document: the shown lines are underlined before the next key, the
// others in idle time or when scrolled into view.
TEST_F(Spelling, ShownLinesFirstTheRestInIdleTimeOrWhenScrolledTo) {
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += "the feild\n";
  ReplaceDocumentTextsQuietly(lines, "");
  EXPECT_TRUE(SpellingMarksWaiting());
  const std::string styles = Text(originalStyleBuf);
  EXPECT_TRUE(IsUnderlined(styles[4]));
  EXPECT_FALSE(IsUnderlined(styles[styles.size() - 2]));   // not yet
  OriginalLyricsEditor->scroll(2990, 0);
  const std::string scrolled = Text(originalStyleBuf);
  EXPECT_TRUE(IsUnderlined(scrolled[2995 * 10 + 4]));
  EXPECT_EQ(OriginalUnderlines(), [] {
    std::string marks;
    for (int i = 0; i < 3000; ++i) marks += "    ^^^^^\n";
    return marks;
  }());
  OriginalLyricsEditor->scroll(1, 0);
}

TEST_F(Spelling, TheMenuOffersCorrectionsBestFirstThenTheWordListAndIgnore) {
  ReplaceDocumentTextsQuietly("the feild\n", "xqzvbnw\n");
  const std::vector<std::string> suggestions = Speller().Suggest("feild");
  ASSERT_FALSE(suggestions.empty());
  RightClickAt(OriginalLyricsEditor, 6);
  ASSERT_EQ(menuAnswer.shown, 1);
  std::vector<std::string> expected = suggestions;
  expected.push_back("Add to Word List");
  expected.push_back("Ignore in This Document");
  EXPECT_EQ(menuAnswer.labels, expected);
  EXPECT_EQ(menuAnswer.labels.front(), "field");
  EXPECT_TRUE(menuAnswer.dividerAfter[suggestions.size() - 1]);
  for (bool active : menuAnswer.active) EXPECT_TRUE(active);
  EXPECT_EQ(Text(originalTextBuf), "the feild\n");   // nothing picked

  // A word with no corrections says so, inactive, before the divider.
  ASSERT_TRUE(Speller().Suggest("xqzvbnw").empty());
  RightClickAt(ParodyLyricsEditor, 2);
  ASSERT_EQ(menuAnswer.shown, 2);
  EXPECT_EQ(menuAnswer.labels,
            (std::vector<std::string>{"(no suggestions)", "Add to Word List", "Ignore in This Document"}));
  EXPECT_EQ(menuAnswer.active, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(menuAnswer.dividerAfter, (std::vector<bool>{true, false, false}));

  // The Menu key asks about the word at the insert position.
  OriginalLyricsEditor->insert_position(9);   // just after "feild"
  Key(OriginalLyricsEditor, FL_Menu, "");
  EXPECT_EQ(menuAnswer.shown, 3);
  EXPECT_EQ(menuAnswer.labels.front(), "field");
}

// Elsewhere a right-click does what it does without Spelling: the same
// insert position and selection, and no menu.
TEST_F(Spelling, ARightClickOffAFlaggedWordKeepsWhatItDidBefore) {
  ReplaceDocumentTextsQuietly("the feild is wide\n", "");
  struct After {
    int position;
    std::string selection;
  };
  auto rightClickOn = [](int pos) {
    OriginalLyricsEditor->insert_position(0);
    originalTextBuf->unselect();
    RightClickAt(OriginalLyricsEditor, pos);
    return After{OriginalLyricsEditor->insert_position(), Selection(originalTextBuf)};
  };
  const After on = rightClickOn(12);   // "wide"
  SetSpelling(false);
  const After off = rightClickOn(12);
  const After offOnFlagged = rightClickOn(5);
  SetSpelling(true);
  EXPECT_EQ(menuAnswer.shown, 0);
  EXPECT_EQ(on.position, off.position);
  EXPECT_EQ(on.selection, off.selection);
  EXPECT_NE(offOnFlagged.position, 0);   // the press was the display's
}

TEST_F(Spelling, ACorrectionReplacesTheWordAsOneUndoStepAndTheColumnFollows) {
  // "wrld" counts no syllable, "world" one.
  ReplaceDocumentTextsQuietly("the big world\n", "the wrld\n");
  ParodyLyricsEditor->take_focus();
  ParodyLyricsEditor->insert_position(8);
  Type(ParodyLyricsEditor, "!");   // an edit of its own before the correction
  const std::string columnBefore = Text(syllableTextBuf);
  Fl::focus(OriginalLyricsEditor);
  menuAnswer.pick = "world";
  RightClickAt(ParodyLyricsEditor, 5);
  ASSERT_EQ(menuAnswer.shown, 1);
  EXPECT_EQ(Text(parodyTextBuf), "the world!\n");
  EXPECT_EQ(Fl::focus(), ParodyLyricsEditor);   // typing goes on after the correction
  EXPECT_EQ(ParodyUnderlines(), "          \n");
  // The column counts the corrected line, as a rebuild does.
  const std::string column = Text(syllableTextBuf);
  EXPECT_NE(column, columnBefore);
  UpdateSyllableDisplay();
  RunIdleWork();
  EXPECT_EQ(Text(syllableTextBuf), column);
  // One undo takes the correction back, and only it.
  int cursor = 0;
  ASSERT_EQ(parodyUndoHistory->undo(&cursor), 1);
  EXPECT_EQ(Text(parodyTextBuf), "the wrld!\n");
  EXPECT_EQ(ParodyUnderlines(), "    ^^^^ \n");
  EXPECT_EQ(Text(syllableTextBuf), columnBefore);
  ASSERT_EQ(parodyUndoHistory->undo(&cursor), 1);
  EXPECT_EQ(Text(parodyTextBuf), "the wrld\n");
}

TEST_F(Spelling, AddToWordListSavesTheWordAndUnflagsItEverywhere) {
  ReplaceDocumentTextsQuietly("zorbly day\n", "a zorbly night, zorbly\n");
  ASSERT_EQ(OriginalUnderlines(), "^^^^^^    \n");
  menuAnswer.pick = "Add to Word List";
  RightClickAt(ParodyLyricsEditor, 3);
  EXPECT_EQ(ReadFile(folder_->Path("config/words.txt")), "zorbly\n");
  EXPECT_EQ(OriginalUnderlines(), "          \n");
  EXPECT_EQ(ParodyUnderlines(), "                      \n");
  // Another document, and a later run reading the list, accept it too.
  ReplaceDocumentTextsQuietly("zorbly\n", "");
  EXPECT_EQ(OriginalUnderlines(), "      \n");
}

TEST_F(Spelling, IgnoreInThisDocumentLastsUntilTheDocumentIsClosed) {
  ReplaceDocumentTextsQuietly("glorbing on\n", "glorbing off\n");
  menuAnswer.pick = "Ignore in This Document";
  RightClickAt(OriginalLyricsEditor, 0);
  EXPECT_EQ(OriginalUnderlines(), "           \n");
  EXPECT_EQ(ParodyUnderlines(), "            \n");
  EXPECT_EQ(access(folder_->Path("config/words.txt").c_str(), F_OK), -1);   // not in the list
  // Typed again in this document, still accepted.
  ParodyLyricsEditor->insert_position(12);
  Type(ParodyLyricsEditor, " glorbing");
  EXPECT_EQ(ParodyUnderlines(), "                     \n");
  currentFileChanged = false;
  cb_FileCloseButton(nullptr, nullptr);
  ReplaceDocumentTextsQuietly("glorbing\n", "");
  EXPECT_EQ(OriginalUnderlines(), "^^^^^^^^\n");
}

TEST_F(Spelling, TheToggleIsRememberedAndOffRemovesTheUnderlines) {
  ReplaceDocumentTextsQuietly("the feild\n", "");
  EXPECT_EQ(ViewSpellingButton->value(), 1);
  EXPECT_NE(ReadFile(SettingsPath()).find("spelling=on\n"), std::string::npos);
  SetSpelling(false);
  EXPECT_EQ(Text(originalStyleBuf), "");
  EXPECT_NE(ReadFile(SettingsPath()).find("spelling=off\n"), std::string::npos);
  RightClickAt(OriginalLyricsEditor, 5);
  EXPECT_EQ(menuAnswer.shown, 0);   // no menu when off
  WriteText(SettingsPath(), "spelling=on\n");
  LoadSettings();
  EXPECT_TRUE(showSpelling);
  showSpelling = false;
  SetSpelling(true);
  EXPECT_EQ(OriginalUnderlines(), "    ^^^^^\n");
}

// Stress and Spelling together: each keeps its part of the style bytes.
TEST_F(Spelling, StressKeepsItsBoldAndColoursUnderTheUnderline) {
  ReplaceDocumentTextsQuietly("twinkle feild star\n", "tonight feild car\n");
  Toggle(ViewStressButton);
  ASSERT_TRUE(showStress);
  RunIdleWork();
  const std::string both = Text(parodyStyleBuf), bothOriginal = Text(originalStyleBuf);
  SetSpelling(false);
  const std::string stressOnly = Text(parodyStyleBuf), stressOnlyOriginal = Text(originalStyleBuf);
  ASSERT_EQ(both.size(), stressOnly.size());
  for (size_t i = 0; i < both.size(); ++i) {
    EXPECT_EQ(StressPart(both[i]), stressOnly[i]) << i;
    EXPECT_EQ(IsUnderlined(both[i]), i >= 8 && i < 13) << i;
  }
  for (size_t i = 0; i < bothOriginal.size(); ++i) EXPECT_EQ(StressPart(bothOriginal[i]), stressOnlyOriginal[i]);
  EXPECT_NE(stressOnly.find_first_not_of('A'), std::string::npos);   // some stress to keep
  // The underlined styles are the stress styles with the wavy line.
  for (int i = 0; i < kStressStyles; ++i) {
    const auto& plain = lyricsStyleTable[i];
    const auto& underlined = lyricsStyleTable[i + kStressStyles];
    EXPECT_EQ(underlined.font, plain.font);
    EXPECT_EQ(underlined.bgcolor, plain.bgcolor);
    EXPECT_EQ(underlined.attr, plain.attr | Fl_Text_Display_2::ATTR_WAVY_UNDERLINE);
  }
  // Stress off again keeps the underlines; an edit keeps both.
  SetSpelling(true);
  Toggle(ViewStressButton);
  EXPECT_EQ(OriginalUnderlines(), "        ^^^^^     \n");
  Toggle(ViewStressButton);
  ParodyLyricsEditor->insert_position(0);
  Type(ParodyLyricsEditor, "x");
  RunIdleWork();
  // "feild" moved one place right, underlined and with its stress part.
  const std::string edited = Text(parodyStyleBuf);
  for (size_t i = 9; i < 14; ++i) {
    EXPECT_TRUE(IsUnderlined(edited[i])) << i;
    EXPECT_EQ(StressPart(edited[i]), stressOnly[i - 1]) << i;
  }
  EXPECT_FALSE(IsUnderlined(edited[14]));
  // Edits that move lines, in either text, leave both marks as a rebuild
  // makes them.
  ParodyLyricsEditor->insert_position(8);
  Type(ParodyLyricsEditor, "\nfeild ");
  OriginalLyricsEditor->insert_position(0);
  Type(OriginalLyricsEditor, "\n");
  RunIdleWork();
  EXPECT_NE(Text(parodyStyleBuf).find_first_of("GHIJKL"), std::string::npos);
  EXPECT_TRUE(StylesEqualARebuild(UpdateSyllableDisplay));
}

// Random keys in a long line, with and without Stress (whose restyle keeps
// the underlines where their words moved): only the words around each key
// are checked again, and after every key both texts' styles are those a
// rebuild gives. The line holds flagged words, names inside sentences
// (accepted) and at their start (flagged), so that a key that adds or
// removes a full stop changes the verdict of the word after it. Return, a
// paste of lines and Backspace at a line's start split and join lines,
// which puts words at a line's start and takes them from it.
TEST_F(Spelling, KeysInALongLineLeaveTheUnderlinesOfARebuild) {
  std::string line;
  const char* const kPieces[] = {"it was. Zorblat came, ", "and then Zorblat feild, ",
                                 "the recieve of the night, ", "so Zorblat sang. Feild "};
  for (int i = 0; line.size() < 3000; ++i) line += kPieces[i % 4];
  const char* const kTyped[] = {"a", "x", " ", ".", ",", "e", "feild ", "Zorblat "};
  for (bool stress : {false, true}) {
    SCOPED_TRACE(stress ? "with Stress" : "without Stress");
    if (showStress != stress) Toggle(ViewStressButton);
    ReplaceDocumentTextsQuietly((line + "\nfeild\n").c_str(), (line + "\n").c_str());
    UpdateSyllableDisplay();
    RunIdleWork();
    std::mt19937 random(11);
    for (int k = 0; k < 80; ++k) {
      Fl_Text_Editor_2* editor = k % 3 == 0 ? OriginalLyricsEditor : ParodyLyricsEditor;
      editor->take_focus();
      Fl_Text_Buffer* buffer = editor->buffer();
      const int at = static_cast<int>(random() % static_cast<unsigned>(buffer->length()));
      const unsigned what = random() % 13;
      editor->insert_position(what == 11 ? buffer->line_start(at) : at);
      SCOPED_TRACE("key " + std::to_string(k) + " (" + std::to_string(what) + ") at " + std::to_string(editor->insert_position()));
      if (what < 8) {
        Type(editor, kTyped[what]);
      } else if (what == 10) {
        Key(editor, FL_Enter, "\r");
      } else if (what == 12) {
        Paste(editor, "Zorblat feild\nthe Zorblat. ");
      } else {
        Key(editor, what == 9 ? FL_Delete : FL_BackSpace, what == 9 ? "" : "\b");
      }
      RunIdleWork();
      ASSERT_TRUE(StylesEqualARebuild(UpdateSyllableDisplay));
    }
  }
}

// ---- Pixels ----------------------------------------------------------------

bool IsRed(const unsigned char* p) { return p[0] > 180 && p[1] < 100 && p[2] < 100; }
bool IsInk(const unsigned char* p) { return p[0] < 128 && p[1] < 128 && p[2] < 128; }

int CountPixels(const std::vector<unsigned char>& pixels, bool (*matches)(const unsigned char*)) {
  int n = 0;
  for (size_t i = 0; i + 2 < pixels.size(); i += 3) n += matches(&pixels[i]);
  return n;
}

// How many of an area's columns hold a red pixel.
int RedColumns(const std::vector<unsigned char>& pixels, int width) {
  int columns = 0;
  const int rows = static_cast<int>(pixels.size() / 3) / width;
  for (int x = 0; x < width; ++x) {
    bool red = false;
    for (int y = 0; y < rows; ++y) red = red || IsRed(&pixels[3 * static_cast<size_t>(y * width + x)]);
    columns += red;
  }
  return columns;
}

// Pixels of characters from..to-1 of a one-line text in an editor: above
// the baseline (the glyphs) or below it (the descent), from the font's
// measurements.
std::vector<unsigned char> RowPixels(Fl_Text_Editor_2* editor, int from, int to, bool belowBaseline,
                                     int* width = nullptr) {
  MainAppWindow->redraw();
  Fl::flush();
  int x = 0, y = 0, xEnd = 0;
  editor->position_to_xy(from, &x, &y);
  editor->position_to_xy(to, &xEnd, &y);
  if (width) *width = xEnd - x;
  fl_font(editor->textfont(), editor->textsize());
  const int baseline = y + fl_height() - fl_descent();
  if (belowBaseline) return screen::readPixels(MainAppWindow, x, baseline + 1, xEnd - x, fl_descent() - 1);
  return screen::readPixels(MainAppWindow, x, y, xEnd - x, baseline - y);
}

TEST_F(Spelling, TheUnderlineIsDrawnRedBelowTheBaselineOfFlaggedWordsOnly) {
  ReplaceDocumentTextsQuietly("the feild is wide\n", "a beutiful cat\n");
  OriginalLyricsEditor->scroll(1, 0);
  ParodyLyricsEditor->scroll(1, 0);
  ASSERT_TRUE(synth::pumpUntil([] { return CountPixels(RowPixels(OriginalLyricsEditor, 0, 3, false), IsInk) > 0; }, 5));
  int width = 0;
  const std::vector<unsigned char> feild = RowPixels(OriginalLyricsEditor, 4, 9, true, &width);
  const std::vector<unsigned char> wide = RowPixels(OriginalLyricsEditor, 13, 17, true);
  const std::vector<unsigned char> beutiful = RowPixels(ParodyLyricsEditor, 2, 10, true);
  // Along the whole word: at least a pixel in most columns.
  EXPECT_EQ(RedColumns(feild, width), width);
  EXPECT_GT(CountPixels(beutiful, IsRed), 0);
  EXPECT_EQ(CountPixels(wide, IsRed), 0);
  EXPECT_EQ(CountPixels(RowPixels(OriginalLyricsEditor, 4, 9, false), IsRed), 0);   // the glyphs stay black
  SetSpelling(false);
  EXPECT_EQ(CountPixels(RowPixels(OriginalLyricsEditor, 4, 9, true), IsRed), 0);
  SetSpelling(true);
}

}  // namespace
