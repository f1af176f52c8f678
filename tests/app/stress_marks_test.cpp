// View > Stress: the lyrics editors' style buffers mark stressed syllables
// and the parody's clashes, follow every change of the texts, and are drawn;
// the toggle is remembered in the settings file.
#include <gtest/gtest.h>

#include <FL/fl_draw.H>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "app/gui_undo.h"
#include "shell_test_support.h"
#include "tests/support/WindowPixels.h"

using namespace shelltest;

namespace {

class StressMarks : public ::testing::Test {
protected:
  void SetUp() override {
    BuildShellOnce();
    folder_ = std::make_unique<ScratchProgramFolder>("stress");
    ResetDocument();
    SetStress(true);
  }
  void TearDown() override {
    SetStress(false);
    ResetDocument();
    folder_.reset();
  }
  // Through the View tab's button, as the user does.
  static void ClickStress() {
    MainMenuTab->value(ViewTabGroup);
    Fl::wait(0.05);
    ClickWidget(ViewStressButton);
    MainMenuTab->value(FileTabGroup);
  }
  static void SetStress(bool on) {
    if (showStress != on) ClickStress();
  }
  std::unique_ptr<ScratchProgramFolder> folder_;
};

// Style codes under the text they style: A plain, B bold, C/D on red (a
// clash), E/F on pale amber (a soft clash).
struct MarksCase {
  const char* name;
  std::string original, originalStyles;
  std::string parody, parodyStyles;
};

TEST_F(StressMarks, StressedSyllablesAreBoldAndTheParodysClashesColoured) {
  const MarksCase cases[] = {
      {"the tune against words that cannot be sung to it",
       "Twinkle, twinkle, little star\n",
       "BBBBAAAAABBBBAAAAABBBAAAABBBBA",
       "Tonight, tonight, in my car\n",
       "CCDDDDDAACCDDDDDAAEEAAAABBBA"},
      {"same rhythm: bold only",
       "Twinkle, twinkle\n", "BBBBAAAAABBBBAAAA",
       "Sparkle, sparkle\n", "BBBBAAAAABBBBAAAA"},
      {"a function word against a stressed syllable is a soft clash",
       "star cat\n", "BBBBABBBA",
       "the cat\n", "EEEABBBA"},
      {"syllables past the shorter line are not compared",
       "star\n", "BBBBA",
       "tonight tonight\n", "CCBBBBBAAABBBBBA"},
      {"lines pair by number, an empty line leaves its partner plain",
       "\nstar\n", "ABBBBA",
       "tonight\ncar\n", "AABBBBBABBBA"},
      {"unknown words have no marks", "zzyzzq star\n", "AAAAAAABBBBA", "star zzyzzq\n", "BBBBAAAAAAAA"},
  };
  for (const MarksCase& c : cases) {
    SCOPED_TRACE(c.name);
    originalTextBuf->text(c.original.c_str());
    parodyTextBuf->text(c.parody.c_str());
    EXPECT_EQ(Text(originalStyleBuf), c.originalStyles);
    EXPECT_EQ(Text(parodyStyleBuf), c.parodyStyles);
  }
}

// Each pane's styles, once the work left for idle time is done, equal
// those a fresh rebuild gives for its text now.
void ExpectStylesOfAFreshRebuild() {
  RunIdleWork();
  EXPECT_EQ(Text(originalStyleBuf).size(), static_cast<size_t>(originalTextBuf->length()));
  EXPECT_EQ(Text(parodyStyleBuf).size(), static_cast<size_t>(parodyTextBuf->length()));
  EXPECT_TRUE(StylesEqualARebuild(UpdateStressMarks));
}

TEST_F(StressMarks, MarksFollowTypingUndoOpenNewAndClose) {
  originalTextBuf->text("Twinkle, twinkle, little star\nHow I wonder what you are\n");
  ParodyLyricsEditor->take_focus();
  ParodyLyricsEditor->insert_position(0);
  Type(ParodyLyricsEditor, "Tonight, tonight\n");
  EXPECT_EQ(Text(parodyStyleBuf).substr(0, 7), "CCDDDDD");
  ExpectStylesOfAFreshRebuild();

  // An edit of the original changes the parody's marks.
  OriginalLyricsEditor->insert_position(0);
  Type(OriginalLyricsEditor, "\n");
  EXPECT_EQ(Text(parodyStyleBuf).substr(0, 7), "AABBBBB");
  ExpectStylesOfAFreshRebuild();

  // Undo goes back through the text; the marks follow, the text is whole.
  ClearLyricsUndo();
  ParodyLyricsEditor->insert_position(0);
  Type(ParodyLyricsEditor, "star ");
  int cursor = 0;
  ASSERT_EQ(parodyUndoHistory->undo(&cursor), 1);
  EXPECT_EQ(Text(parodyTextBuf), "Tonight, tonight\n");
  ExpectStylesOfAFreshRebuild();

  const std::string path = folder_->Path("song.lyr");
  WriteText(path, "<ORIGINAL>\nlittle star\n</ORIGINAL>\n<PARODY>\ntonight\n</PARODY>\n");
  for (auto command : {cb_FileNewButton, cb_FileCloseButton}) {
    currentFileChanged = false;   // nothing to ask about
    ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, path.c_str()), 0);
    EXPECT_EQ(Text(originalStyleBuf), "BBBAAAABBBBA");
    EXPECT_EQ(Text(parodyStyleBuf), "CCDDDDDA");
    currentFileChanged = false;
    command(nullptr, nullptr);
    EXPECT_EQ(Text(originalTextBuf), "");
    EXPECT_EQ(Text(originalStyleBuf), "");
    EXPECT_EQ(Text(parodyStyleBuf), "");
  }
}

// Keys anywhere in one long line of each text (lines of lyrics run
// together), in either text, among them keys that change how the line's
// beat falls far from them (a syllable more or less): after each, both
// texts' marks are those a rebuild gives, though only the styles that
// changed were written. The two texts start alike, so the parody's line is
// also its partner's.
TEST_F(StressMarks, KeysInALongLineLeaveTheMarksOfARebuild) {
  std::string line;
  const char* const kLines[] = {"Twinkle, twinkle, little star, ", "how I wonder what you are, ",
                                "up above the world so high, ", "like a diamond in the sky, "};
  for (int i = 0; line.size() < 6000; ++i) line += kLines[i % 4];
  originalTextBuf->text((line + "\nstar\n").c_str());
  parodyTextBuf->text((line + "\n").c_str());
  ExpectStylesOfAFreshRebuild();
  std::mt19937 random(7);
  const char* const kTyped[] = {"a", "x", " ", "tonight ", "-", "little "};
  for (int k = 0; k < 24; ++k) {
    Fl_Text_Editor_2* editor = k % 3 == 0 ? OriginalLyricsEditor : ParodyLyricsEditor;
    editor->take_focus();
    const int end = editor->buffer()->line_end(0);
    editor->insert_position(static_cast<int>(random() % static_cast<unsigned>(end)));
    const unsigned what = random() % 8;
    SCOPED_TRACE("key " + std::to_string(k) + " at " + std::to_string(editor->insert_position()));
    if (what < 6) {
      Type(editor, kTyped[what]);
    } else {
      Key(editor, FL_BackSpace, "\b");
    }
    ExpectStylesOfAFreshRebuild();
  }
}

// Runs of keys in a line far longer than any sung one, which is fitted in
// pieces: each key after the first of a run fits again only the pieces
// around it, and restyles the parody's syllables paired with those, or
// all of them after the first when the pieces gained or lost a syllable.
// After each run both texts' marks are those a rebuild gives.
TEST_F(StressMarks, RunsOfKeysInALongLineLeaveTheMarksOfARebuild) {
  std::string line;
  const char* const kLines[] = {"Twinkle, twinkle, little star, ", "how I wonder what you are; ",
                                "up above the world so high. ", "like a diamond in the sky "};
  for (int i = 0; line.size() < 5000; ++i) line += kLines[(i * 3 + i / 4) % 4];
  originalTextBuf->text((line + "\nstar\n").c_str());
  parodyTextBuf->text((line + "\n").c_str());
  ExpectStylesOfAFreshRebuild();
  std::mt19937 random(3);
  const char* const kTyped[] = {"a", "x", " ", ", ", ".", "twinkle ", "e", "-"};
  for (int run = 0; run < 12; ++run) {
    for (int k = 0; k < 8; ++k) {
      Fl_Text_Editor_2* editor = random() % 2 ? OriginalLyricsEditor : ParodyLyricsEditor;
      editor->take_focus();
      editor->insert_position(static_cast<int>(random() % static_cast<unsigned>(editor->buffer()->line_end(0))));
      const unsigned what = random() % 11;
      if (what < 8) {
        Key(editor, kTyped[what][0], kTyped[what]);
        if (kTyped[what][1] != '\0') editor->insert(kTyped[what] + 1);
      } else {
        Key(editor, what == 8 ? FL_Delete : FL_BackSpace, what == 8 ? "" : "\b");
      }
    }
    SCOPED_TRACE("run " + std::to_string(run));
    ExpectStylesOfAFreshRebuild();
  }
}

// Return, a paste of lines, and Backspace or Delete across a line end in
// and around lines fitted in pieces: the new lines' syllables are made
// from the old lines' kept ones (a key in a line keeps it), refitted
// around the edit, and the parody's lines beside them are paired again.
// Each step, in either text, keys the lines it needs kept and then makes
// its edit; after it, and the idle work, both texts' marks are those a
// rebuild gives. Then random runs of such keys.
TEST_F(StressMarks, SplitsAndJoinsOfLongLinesLeaveTheMarksOfARebuild) {
  const auto longLine = [](int shift) {
    std::string line;
    const char* const kLines[] = {"Twinkle, twinkle, little star, ", "how I wonder what you are; ",
                                  "up above the world so high. ", "like a diamond in the sky "};
    for (int i = 0; line.size() < 5000; ++i) line += kLines[(i * 3 + i / 4 + shift) % 4];
    return line;
  };
  // Lines 0, 1 and 3 long, line 2 short, in both texts.
  const std::string original = longLine(0) + "\n" + longLine(1) + "\nstar\n" + longLine(2) + "\n";
  const std::string parody = longLine(3) + "\n" + longLine(2) + "\nthe sky\n" + longLine(1) + "\n";
  // A key typed and taken back in line `line` keeps that line's syllables.
  const auto keep = [](Fl_Text_Editor_2* editor, int line) {
    Fl_Text_Buffer* buffer = editor->buffer();
    editor->insert_position(buffer->skip_lines(0, line) + 3);
    Type(editor, "a");
    Key(editor, FL_BackSpace, "\b");
  };
  const auto paste = [](Fl_Text_Editor_2* editor) { Paste(editor, "high,\nlittle star\nup above "); };
  struct Step {
    const char* what;
    std::vector<int> kept;   // lines keyed first
    int line, offset;        // where the edit goes; an offset below 0 counts from the line's end
    int key;                 // FL_Enter, FL_BackSpace, FL_Delete; 'v' a paste of lines, 'r' one over a selection, 'd' a deletion two lines down
  };
  const Step steps[] = {
      {"Return in the middle of a long line", {0}, 0, 2500, FL_Enter},
      {"Backspace joins two long lines", {0, 1}, 1, 0, FL_BackSpace},
      {"Return at a long line's end", {0}, 0, -1, FL_Enter},
      {"Backspace joins a short line to a long one", {1}, 2, 0, FL_BackSpace},
      {"Backspace joins a long line to a short one", {3}, 3, 0, FL_BackSpace},
      {"Return near a long line's start", {0}, 0, 12, FL_Enter},
      {"Return at a long line's start", {0}, 0, 0, FL_Enter},
      {"a paste of lines over a selection", {0}, 0, 2500, 'r'},
      {"a paste of lines in the middle of a long line", {0}, 0, 3000, 'v'},
      {"Delete joins two long lines", {0, 1}, 0, -1, FL_Delete},
      {"a deletion from one long line into another, two lines down", {1, 3}, 1, 2000, 'd'},
  };
  for (bool inParody : {false, true}) {
    Fl_Text_Editor_2* editor = inParody ? ParodyLyricsEditor : OriginalLyricsEditor;
    Fl_Text_Buffer* buffer = editor->buffer();
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(inParody ? "parody: " : "original: ") + step.what);
      originalTextBuf->text(original.c_str());
      parodyTextBuf->text(parody.c_str());
      ExpectStylesOfAFreshRebuild();
      editor->take_focus();
      for (int line : step.kept) keep(editor, line);
      const int start = buffer->skip_lines(0, step.line);
      editor->insert_position(step.offset >= 0 ? start + step.offset : buffer->line_end(start) + step.offset + 1);
      const int lines = buffer->count_lines(0, buffer->length());
      if (step.key == 'v') {
        paste(editor);
      } else if (step.key == 'r') {
        for (int i = 0; i < 3; ++i) Key(editor, FL_Right, "", FL_SHIFT);
        paste(editor);
      } else if (step.key == 'd') {
        Key(editor, FL_Down, "", FL_SHIFT);
        Key(editor, FL_Down, "", FL_SHIFT);
        Key(editor, FL_Delete, "");
      } else {
        Key(editor, step.key, step.key == FL_Enter ? "\r" : step.key == FL_BackSpace ? "\b" : "");
      }
      const int linesAdded = step.key == 'v' || step.key == 'r' ? 2 : step.key == FL_Enter ? 1 : step.key == 'd' ? -2 : -1;
      ASSERT_EQ(lines + linesAdded, buffer->count_lines(0, buffer->length()));
      RunIdleWork();
      ExpectStylesOfAFreshRebuild();
    }
  }

  originalTextBuf->text(original.c_str());
  parodyTextBuf->text(parody.c_str());
  std::mt19937 random(5);
  for (int run = 0; run < 12; ++run) {
    for (int k = 0; k < 6; ++k) {
      Fl_Text_Editor_2* editor = random() % 2 ? OriginalLyricsEditor : ParodyLyricsEditor;
      Fl_Text_Buffer* buffer = editor->buffer();
      editor->take_focus();
      const int pos = static_cast<int>(random() % static_cast<unsigned>(buffer->length()));
      const unsigned what = random() % 5;
      editor->insert_position(what == 2 ? buffer->line_start(pos) : what == 3 ? buffer->line_end(pos) : pos);
      if (what == 0) {
        Type(editor, "a ");
      } else if (what == 1) {
        Key(editor, FL_Enter, "\r");
      } else if (what == 2) {
        Key(editor, FL_BackSpace, "\b");
      } else if (what == 3) {
        Key(editor, FL_Delete, "");
      } else {
        paste(editor);
      }
    }
    SCOPED_TRACE("run " + std::to_string(run));
    RunIdleWork();
    ExpectStylesOfAFreshRebuild();
  }
}

// A syllable typed into the parody's long line moves every pair after it:
// the characters after it wait for idle time, but those the editor shows,
// where the key was and wherever it is scrolled to, are drawn with the
// marks a rebuild gives before any idle time.
TEST_F(StressMarks, TheShownPartOfALongLineIsMarkedBeforeItIsDrawn) {
  std::string original, parody;
  const char* const kOriginal[] = {"Twinkle, twinkle, little star, ", "how I wonder what you are, "};
  const char* const kParody[] = {"Tonight, tonight, in my car, ", "driving on and on so far, "};
  for (int i = 0; original.size() < 12000; ++i) original += kOriginal[i % 2];
  for (int i = 0; parody.size() < 12000; ++i) parody += kParody[i % 2];
  originalTextBuf->text((original + "\n").c_str());
  parodyTextBuf->text((parody + "\n").c_str());
  Fl_Text_Editor_2* editor = ParodyLyricsEditor;
  RunIdleWork();
  const auto shown = [&] {
    return screen::readPixels(MainAppWindow, editor->x(), editor->y(), editor->w(), editor->h());
  };
  const auto shownByARebuild = [&] {
    UpdateStressMarks();
    RunIdleWork();
    MainAppWindow->redraw();
    return shown();
  };
  // The view scrolled so that it shows the text at pos.
  const auto scrollToShow = [&](int pos) {
    int from = 0, to = 0;
    for (int x = 0; x < 200000; x += editor->w() / 4) {
      editor->scroll(editor->getTopLineNumber(), x);
      if (editor->shownSpan(0, &from, &to) && from < pos - 10 && to > pos + 20) return;
    }
    FAIL() << "position " << pos << " is never shown";
  };
  const int key = 2000;
  for (const int shownAfterTheKey : {100, 5000}) {
    SCOPED_TRACE("shown: " + std::to_string(shownAfterTheKey) + " bytes after the key");
    editor->take_focus();
    editor->insert_position(key);
    Type(editor, "oh ");
    Fl::focus(nullptr);   // no cursor, which blinks, in either picture
    scrollToShow(key + shownAfterTheKey);
    const std::vector<unsigned char> afterTheKey = shown();
    ASSERT_TRUE(StressMarksWaiting()) << "the rest of the line should wait";
    EXPECT_TRUE(afterTheKey == shownByARebuild());
    editor->scroll(editor->getTopLineNumber(), 0);
  }
}

// The characters left waiting move with the text: an edit before them,
// made before idle time comes, leaves them where they went.
TEST_F(StressMarks, WaitingMarksMoveWithEditsBeforeThem) {
  std::string original, parody;
  // The original's line the longer: every syllable of the parody's has a partner.
  for (int i = 0; original.size() < 16000; ++i) original += i % 2 ? "how I wonder what you are, " : "little star, ";
  for (int i = 0; parody.size() < 12000; ++i) parody += i % 2 ? "driving on so far, " : "in my car, ";
  originalTextBuf->text(("Twinkle, twinkle\n" + original + "\n").c_str());
  parodyTextBuf->text(("Tonight\n" + parody + "\n").c_str());
  RunIdleWork();
  Fl_Text_Editor_2* editor = ParodyLyricsEditor;
  const std::string pasted(600, 'a');
  struct Step {
    const char* what;
    void (*edit)(Fl_Text_Editor_2* editor, const std::string& text);
  };
  const Step steps[] = {
      {"a paste before them", [](Fl_Text_Editor_2* e, const std::string& text) { Paste(e, text); }},
      {"a deletion before them",
       [](Fl_Text_Editor_2* e, const std::string&) {
         Key(e, FL_End, "", FL_SHIFT);
         Key(e, FL_Delete, "");
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    editor->take_focus();
    editor->insert_position(editor->buffer()->line_start(editor->buffer()->length() - 1) + 2000);
    Type(editor, "oh ");
    ASSERT_TRUE(StressMarksWaiting());
    editor->insert_position(0);
    step.edit(editor, pasted);
    ExpectStylesOfAFreshRebuild();
  }
}

TEST_F(StressMarks, TheToggleIsRememberedAndOffMeansNoStyles) {
  originalTextBuf->text("little star\n");
  parodyTextBuf->text("tonight\n");
  EXPECT_EQ(ViewStressButton->value(), 1);
  EXPECT_EQ(ReadFile(SettingsPath()), "stress=on\n");

  ClickStress();
  EXPECT_FALSE(showStress);
  EXPECT_EQ(ViewStressButton->value(), 0);
  EXPECT_EQ(Text(originalStyleBuf), "");
  EXPECT_EQ(Text(parodyStyleBuf), "");
  EXPECT_EQ(ReadFile(SettingsPath()), "stress=off\n");
  // Off, edits leave the style buffers empty.
  parodyTextBuf->text("tonight tonight\n");
  EXPECT_EQ(Text(parodyStyleBuf), "");

  // What the next start reads; a missing or damaged file is the default, off.
  struct StartCase {
    const char* name;
    const char* file;   // null: no file
    bool on;
  };
  const StartCase starts[] = {
      {"on", "stress=on\n", true},
      {"off", "stress=off\n", false},
      {"no file", nullptr, false},
      {"damaged", "stress=yes please\n\x01\x02garbage", false},
  };
  for (const StartCase& s : starts) {
    SCOPED_TRACE(s.name);
    unlink(SettingsPath().c_str());
    if (s.file) WriteText(SettingsPath(), s.file);
    LoadSettings();
    EXPECT_EQ(showStress, s.on);
  }
  showStress = false;
  ClickStress();
  EXPECT_EQ(Text(parodyStyleBuf), "CCDDDDDACCBBBBBA");
}

// Pixels of one character cell of an editor, read back from the window.
std::vector<unsigned char> CellPixels(Fl_Text_Editor_2* editor, int pos) {
  MainAppWindow->redraw();
  Fl::flush();
  int x = 0, y = 0, xEnd = 0;
  editor->position_to_xy(pos, &x, &y);
  editor->position_to_xy(pos + 1, &xEnd, &y);
  fl_font(editor->textfont(), editor->textsize());
  const int h = fl_height();
  return screen::readPixels(MainAppWindow, x, y, xEnd - x, h);
}

int CountPixels(const std::vector<unsigned char>& pixels, bool (*matches)(const unsigned char*)) {
  int n = 0;
  for (size_t i = 0; i + 2 < pixels.size(); i += 3) n += matches(&pixels[i]);
  return n;
}

bool IsInk(const unsigned char* p) { return p[0] < 128 && p[1] < 128 && p[2] < 128; }
bool IsRed(const unsigned char* p) { return p[0] > 200 && p[1] < 140 && p[2] < 140; }
bool IsAmber(const unsigned char* p) { return p[0] > 200 && p[1] > 180 && p[2] < 190 && p[2] > 100; }

TEST_F(StressMarks, TheEditorsDrawBoldAndTheClashBackgrounds) {
  originalTextBuf->text("star star cat\n");
  parodyTextBuf->text("tonight in\n");
  // "to" (- fixed) clashes with "star"; "in" (- free) softly with "cat" (+).
  ParodyLyricsEditor->scroll(1, 0);
  OriginalLyricsEditor->scroll(1, 0);
  std::vector<unsigned char> to = CellPixels(ParodyLyricsEditor, 0);
  std::vector<unsigned char> in = CellPixels(ParodyLyricsEditor, 8);
  EXPECT_GT(CountPixels(to, IsRed), static_cast<int>(to.size() / 3 / 2));
  EXPECT_GT(CountPixels(in, IsAmber), static_cast<int>(in.size() / 3 / 2));

  const int boldInk = CountPixels(CellPixels(OriginalLyricsEditor, 0), IsInk);
  SetStress(false);
  const int plainInk = CountPixels(CellPixels(OriginalLyricsEditor, 0), IsInk);
  EXPECT_EQ(CountPixels(CellPixels(ParodyLyricsEditor, 0), IsRed), 0);
  EXPECT_GT(boldInk, plainInk);
}

}  // namespace
