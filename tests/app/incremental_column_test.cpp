// Edits update the syllable column and the stress marks row by row; after
// any run of edits both must be exactly what a rebuild from the texts gives.
// Random edits (seeded; the seed and the step are printed on a failure) go
// through the editors' key handling, the buffers as a paste does, and the
// panes' undo and redo, in both texts, with the rhyme scheme off and on.
// TAVLEN_COLUMN_SEED=n runs one seed of your choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/SyllableRows.h"
#include "app/gui_undo.h"
#include "shell_test_support.h"

using namespace shelltest;

namespace {

// Lines from a few words that rhyme among themselves, so that stanzas get
// labels and broken rhymes; blank and space-only lines make stanza breaks,
// a dash alone makes a line without a word, and quotes are not the word's.
class LyricsMaker {
public:
  // Without stanza breaks, no line it makes is blank: the text is one
  // stanza until an edit types two Enters.
  explicit LyricsMaker(std::mt19937& random, bool stanzaBreaks = true)
      : random_(random), stanzaBreaks_(stanzaBreaks) {}

  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  std::string Line() {
    static const char* const kWords[] = {"the",   "night", "light", "day",  "away",   "love",
                                         "above", "heart", "apart", "sing", "ring",   "rain",
                                         "again", "a",     "to",    "bright", "stay", "wonderful",
                                         "--",    "'night'"};
    const int kind = stanzaBreaks_ ? Pick(8) : 2;
    if (kind == 0) return "";
    if (kind == 1) return "  ";
    std::string line;
    for (int n = 1 + Pick(7); n > 0; --n) {
      if (!line.empty()) line += ' ';
      line += kWords[Pick(static_cast<int>(sizeof kWords / sizeof kWords[0]))];
    }
    return line;
  }

  std::string Lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += Line() + "\n";
    return text;
  }

private:
  std::mt19937& random_;
  bool stanzaBreaks_;
};

std::string Flat(std::string s) {
  for (char& c : s) {
    if (c == '\n') c = '|';
  }
  return s;
}

// A key with Ctrl held, as X delivers it: the text is the control character.
void CtrlKey(Fl_Widget* editor, int key) {
  const char text[2] = {static_cast<char>(key & 0x1f), '\0'};
  Key(editor, key, text, FL_CTRL);
  Fl::e_state = 0;
}

class IncrementalColumn : public ::testing::Test {
protected:
  void SetUp() override {
    BuildShellOnce();
    ASSERT_TRUE(DictionaryAvailable()) << "the tests run from the repository root, where data/ is";
  }
  void TearDown() override {
    showRhymeScheme = false;
    showStress = false;
    FitSyllableColumnWidth();
    ResetDocument();
  }

  // One random edit of one text; says what it did.
  std::string Edit(LyricsMaker& make) {
    const bool parody = make.Pick(2) == 1;
    Fl_Text_Editor_2* editor = parody ? ParodyLyricsEditor : OriginalLyricsEditor;
    Fl_Text_Buffer* buffer = editor->buffer();
    const int length = buffer->length();
    const int pos = make.Pick(length + 1);
    std::string what = std::string(parody ? "parody" : "original") + " at " + std::to_string(pos) + ": ";
    buffer->unselect();
    editor->insert_position(pos);
    switch (make.Pick(10)) {
      case 0: {
        const std::string word = make.Line() + " ";
        Type(editor, word.c_str());
        return what + "typed \"" + word + "\"";
      }
      case 1:
        Type(editor, "\n");
        return what + "Enter";
      case 2:
        Type(editor, "x\n\n");
        return what + "typed x and two Enters";
      case 3: {
        const int n = 1 + make.Pick(3);
        for (int i = 0; i < n; ++i) Key(editor, FL_BackSpace, "\b");
        return what + std::to_string(n) + " Backspace";
      }
      case 4: {
        const int end = std::min(length, pos + make.Pick(120));
        buffer->select(pos, end);
        Key(editor, FL_Delete, "");
        return what + "deleted a selection to " + std::to_string(end);
      }
      case 5: {
        // A paste over a selection: one replacement, text out and text in.
        const int end = std::min(length, pos + make.Pick(60));
        const std::string pasted = make.Lines(make.Pick(6)) + make.Line();
        buffer->replace(pos, end, pasted.c_str());
        return what + "pasted \"" + Flat(pasted) + "\" over the text to " + std::to_string(end);
      }
      case 6:
      case 7:
        CtrlKey(editor, 'z');
        return what + "Undo";
      case 8:
        CtrlKey(editor, 'y');
        return what + "Redo";
      default:
        if (make.Pick(8) == 0) {
          buffer->text(make.Lines(make.Pick(40)).c_str());
          return what + "replaced the whole text";
        }
        Key(editor, FL_Delete, "");
        return what + "Delete";
    }
  }

  // The part of content (a text, or the styles of one) that stands beside
  // the lines an editor shows, found by the lines of lines.
  static std::string Shown(Fl_Text_Editor_2* editor, Fl_Text_Buffer* lines, const std::string& content) {
    const int top = editor->getTopLineNumber() - 1;
    const int from = lines->skip_lines(0, top);
    const int to = lines->skip_lines(from, editor->getVisibleLineCount());
    return content.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  }
  static std::string ShownStyles(Fl_Text_Editor_2* editor, const std::string& styles) {
    return Shown(editor, editor->buffer(), styles);
  }
  // The column's rows beside the parody editor's lines.
  static std::string ShownRows(const std::string& rows) { return Shown(ParodyLyricsEditor, syllableTextBuf, rows); }

  // What a rebuild gives, from a private copy of the texts for the column
  // (the program's own rows keep their state) and from a rebuild of the
  // marks, whose only state is their style buffers (and the cache of what
  // the dictionary says). The marks and rows beside the lines the editors
  // show must be right at once, once the window is drawn; the others once
  // the work left for idle time is done.
  void ExpectSameAsARebuild(const std::string& context) {
    Fl::flush();
    const std::string shownOriginal = ShownStyles(OriginalLyricsEditor, Text(originalStyleBuf));
    const std::string shownParody = ShownStyles(ParodyLyricsEditor, Text(parodyStyleBuf));
    const std::string shownRows = ShownRows(Text(syllableTextBuf));
    RunIdleWork();
    const std::string rows = Text(syllableTextBuf), rowStyles = Text(syllableStyleBuf);
    const std::string originalStyles = Text(originalStyleBuf), parodyStyles = Text(parodyStyleBuf);

    Fl_Text_Buffer original, parody, expectedRows, expectedStyles;
    original.text(Text(originalTextBuf).c_str());
    parody.text(Text(parodyTextBuf).c_str());
    LyricsLines lines(&original, &parody);
    SyllableRows rebuilt(rhymeDictionary, lines, &expectedRows, &expectedStyles);
    rebuilt.Rebuild(true, showRhymeScheme);
    originalStyleBuf->text("");
    parodyStyleBuf->text("");
    UpdateStressMarks();
    RunIdleWork();

    ASSERT_EQ(rows, Text(&expectedRows)) << context;
    ASSERT_EQ(rowStyles, Text(&expectedStyles)) << context;
    ASSERT_EQ(originalStyles, Text(originalStyleBuf)) << context;
    ASSERT_EQ(parodyStyles, Text(parodyStyleBuf)) << context;
    ASSERT_EQ(shownOriginal, ShownStyles(OriginalLyricsEditor, originalStyles)) << context << ", before idle time";
    ASSERT_EQ(shownParody, ShownStyles(ParodyLyricsEditor, parodyStyles)) << context << ", before idle time";
    ASSERT_EQ(shownRows, ShownRows(rows)) << context << ", before idle time";
  }

  // Texts of lines..2*lines lines each; with scrolling, an editor is also
  // scrolled now and then between edits, which shows lines whose marks may
  // still wait.
  void RunSeed(unsigned seed, bool labels, int steps, int lines = 20, bool scrolling = false,
               bool stanzaBreaks = true) {
    std::mt19937 random(seed);
    LyricsMaker make(random, stanzaBreaks);
    showStress = true;
    showRhymeScheme = labels;
    FitSyllableColumnWidth();
    const std::string original = make.Lines(lines + make.Pick(lines + 10));
    ReplaceDocumentTextsQuietly(original, make.Lines(lines + make.Pick(lines + 10)));
    for (int step = 1; step <= steps; ++step) {
      std::string what = Edit(make);
      if (scrolling && make.Pick(3) == 0) {
        Fl_Text_Editor_2* editor = make.Pick(2) ? ParodyLyricsEditor : OriginalLyricsEditor;
        const int top = 1 + make.Pick(editor->buffer()->count_lines(0, editor->buffer()->length()) + 1);
        editor->scroll(top, 0);
        what += ", then scrolled " + std::string(editor == ParodyLyricsEditor ? "the parody" : "the original") +
                " to line " + std::to_string(top);
      }
      ExpectSameAsARebuild("seed " + std::to_string(seed) + (labels ? ", rhyme scheme on" : "") +
                           ", step " + std::to_string(step) + ", " + what);
      if (HasFatalFailure()) return;
    }
  }
};

std::vector<unsigned> Seeds() {
  if (const char* chosen = getenv("TAVLEN_COLUMN_SEED")) return {static_cast<unsigned>(strtoul(chosen, nullptr, 10))};
  return {1, 2, 3, 4};
}

TEST_F(IncrementalColumn, CountsAndMarksMatchARebuildAfterRandomEdits) {
  for (unsigned seed : Seeds()) {
    RunSeed(seed, false, 150);
    if (HasFatalFailure()) return;
  }
}

TEST_F(IncrementalColumn, LabelsMatchARebuildAfterRandomEdits) {
  for (unsigned seed : Seeds()) {
    RunSeed(seed, true, 150);
    if (HasFatalFailure()) return;
  }
}

// Documents longer than the editors show, scrolled between edits: a Return
// or a paste changes the marks and rows of every parody line below it, and
// those the editors do not show are made in idle time.
TEST_F(IncrementalColumn, MarksAndRowsNotShownFollowInIdleTime) {
  for (unsigned seed : Seeds()) {
    for (bool labels : {false, true}) {
      RunSeed(seed, labels, 60, 120, true);
      if (HasFatalFailure()) return;
    }
  }
}

// One stanza far longer than the editors show: an edit that changes a rhyme
// word relabels it, and of its rows only those shown are written at once;
// the others, above and below, follow in idle time.
TEST_F(IncrementalColumn, LabelsOfAStanzaLongerThanShownFollowInIdleTime) {
  for (unsigned seed : Seeds()) {
    RunSeed(seed, true, 60, 300, true, false);
    if (HasFatalFailure()) return;
  }
}

// A fill with the callbacks quiet and no rebuild after it (or a fresh start,
// where no rebuild ran yet): the next edit reads both texts whole.
TEST_F(IncrementalColumn, TheFirstEditAfterAQuietFillReadsTheTextsWhole) {
  std::mt19937 random(7);
  LyricsMaker make(random);
  for (bool labels : {false, true}) {
    SCOPED_TRACE(labels ? "rhyme scheme on" : "rhyme scheme off");
    showStress = true;
    showRhymeScheme = labels;
    FitSyllableColumnWidth();
    UpdateSyllableDisplay();
    LoadingFile = true;
    originalTextBuf->text(make.Lines(30).c_str());
    parodyTextBuf->text(make.Lines(25).c_str());
    LoadingFile = false;
    ParodyLyricsEditor->insert_position(parodyTextBuf->skip_lines(0, 10));
    Type(ParodyLyricsEditor, "love\n");
    ExpectSameAsARebuild("the first edit");
    if (HasFatalFailure()) return;
    OriginalLyricsEditor->insert_position(originalTextBuf->skip_lines(0, 3));
    Type(OriginalLyricsEditor, "above\n");
    ExpectSameAsARebuild("the edits after it");
    if (HasFatalFailure()) return;
  }
}

// Past 200,000 different rhyme words the labeller forgets them all, and
// the column reads every line's word again from the texts as the edit left
// them: the labels stay those of a rebuild.
TEST_F(IncrementalColumn, LabelsStayRightWhenTheLabellerForgetsItsWords) {
  showRhymeScheme = true;
  FitSyllableColumnWidth();
  std::string original, parody;
  for (int i = 0; i < 250000; ++i) {
    original += i % 5 == 4 ? std::string("\n") : "the word zq" + std::to_string(i) + "\n";
    if (i < 40) parody += i % 5 == 4 ? std::string("\n") : "a line of " + std::to_string(i % 3) + "\n";
  }
  ReplaceDocumentTextsQuietly(original, parody);
  UpdateSyllableDisplay();
  for (const char* typed : {"\n", "zq7"}) {
    OriginalLyricsEditor->insert_position(originalTextBuf->line_end(0));
    Type(OriginalLyricsEditor, typed);
    ExpectSameAsARebuild(std::string("typed ") + (typed[0] == '\n' ? "Return" : typed));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
