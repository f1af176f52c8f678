// The undo history of one buffer: a table of edit sequences, each undone step
// by step down to its first text and redone step by step up to its last; the
// grouping of edits into steps; the memory bound; and two buffers whose
// histories never mix, which the toolkit's one shared record does.
#include <gtest/gtest.h>

#include <FL/Fl_Text_Buffer.H>

#include <cstdlib>
#include <string>
#include <vector>

#include "widgets/TextUndoHistory.h"

namespace {

std::string Text(Fl_Text_Buffer* buf) {
  char* t = buf->text();
  std::string s(t);
  free(t);
  return s;
}

// Time as the tests want it: edits come at once unless a step says 'w'.
double fakeNow = 0.0;
double FakeClock() { return fakeNow; }

// One step of a sequence: 'i' insert text at a, 't' type text at a one
// character per edit, 'r' remove a..b, 'p' replace a..b by text, 's' select
// a..b, 'x' remove the selection, 'c' close the step (what the editor does on
// a cursor move), 'w' wait longer than a typing pause, 'u' undo, 'y' redo.
struct Edit {
  char kind;
  int a = 0;
  int b = 0;
  const char* text = "";
};

void Apply(Fl_Text_Buffer* buf, TextUndoHistory* history, const Edit& e) {
  int cursor = 0;
  switch (e.kind) {
    case 'i': buf->insert(e.a, e.text); break;
    case 't':
      for (int i = 0; e.text[i] != '\0'; i++) {
        const char c[2] = {e.text[i], '\0'};
        buf->insert(e.a + i, c);
        fakeNow += 0.1;
      }
      break;
    case 'r': buf->remove(e.a, e.b); break;
    case 'p': buf->replace(e.a, e.b, e.text); break;
    case 's': buf->select(e.a, e.b); break;
    case 'x': buf->remove_selection(); break;
    case 'c': history->closeStep(); break;
    case 'w': fakeNow += TextUndoHistory::kTypingPause + 0.5; break;
    case 'u': history->undo(&cursor); break;
    case 'y': history->redo(&cursor); break;
  }
}

struct Case {
  const char* name;
  const char* initial;
  std::vector<Edit> edits;
  // The text after each undo, until nothing is left to undo; redo then goes
  // back up through the same texts to the text the edits left.
  std::vector<const char*> afterEachUndo;
  int cursorAfterFirstUndo;
};

const Case kCases[] = {
    {"a typed word is one step", "", {{'t', 0, 0, "abc"}}, {""}, 0},
    {"each typed word is a step, with the space before the next", "",
     {{'t', 0, 0, "roses are red"}}, {"roses are ", "roses ", ""}, 10},
    {"a line break ends a word", "", {{'t', 0, 0, "la\nla"}}, {"la\n", ""}, 3},
    {"a pause ends a step", "", {{'t', 0, 0, "ab"}, {'w'}, {'t', 2, 0, "cd"}}, {"ab", ""}, 2},
    {"a cursor move ends a step", "", {{'t', 0, 0, "ab"}, {'c'}, {'t', 2, 0, "cd"}},
     {"ab", ""}, 2},
    {"typing elsewhere starts a step", "", {{'t', 0, 0, "ab"}, {'t', 0, 0, "X"}}, {"ab", ""}, 0},
    {"a Backspace run is one step", "hello", {{'r', 4, 5}, {'r', 3, 4}, {'r', 2, 3}},
     {"hello"}, 5},
    {"a Delete run is one step", "hello", {{'r', 1, 2}, {'r', 1, 2}}, {"hello"}, 3},
    {"deleting after typing is a step of its own", "", {{'t', 0, 0, "cat"}, {'r', 2, 3}},
     {"cat", ""}, 3},
    {"typing after a Backspace run replaces what it deleted", "cat",
     {{'r', 2, 3}, {'t', 2, 0, "r"}}, {"cat"}, 3},
    {"a replace is one step", "one two", {{'p', 4, 7, "three"}}, {"one two"}, 7},
    {"typing over a selection is one step with it", "one two",
     {{'s', 4, 7}, {'x'}, {'t', 4, 0, "to"}}, {"one two"}, 7},
    {"overstrike typing is one step", "abcd", {{'p', 0, 1, "x"}, {'p', 1, 2, "y"}}, {"abcd"}, 2},
    {"a closed paste between typing is a step of its own", "",
     {{'t', 0, 0, "ab"}, {'c'}, {'i', 2, 0, "PASTE"}, {'c'}, {'t', 7, 0, "cd"}},
     {"abPASTE", "ab", ""}, 7},
    {"deleting part of an insert", "", {{'i', 0, 0, "hello"}, {'r', 4, 5}}, {"hello", ""}, 5},
    {"a two-byte character deleted and restored", "caf\xc3\xa9", {{'r', 3, 5}},
     {"caf\xc3\xa9"}, 5},
    {"an edit after an undo drops the redo steps", "",
     {{'t', 0, 0, "ab"}, {'u'}, {'t', 0, 0, "X"}}, {""}, 0},
    {"undo and redo in between keep every step", "",
     {{'t', 0, 0, "ab"}, {'c'}, {'t', 2, 0, "cd"}, {'u'}, {'u'}, {'y'}, {'y'}},
     {"ab", ""}, 2},
    {"typing right after an undo is a step of its own", "abc",
     {{'r', 1, 3}, {'u'}, {'t', 3, 0, "Z"}}, {"abc"}, 3},
    {"selecting does not end a typing run", "",
     {{'t', 0, 0, "ab"}, {'s', 0, 1}, {'t', 2, 0, "c"}}, {""}, 0},
};

TEST(TextUndoHistory, UndoStepsDownAndRedoStepsBackUp) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Fl_Text_Buffer buf;
    buf.text(c.initial);
    TextUndoHistory history(&buf);
    history.clock(FakeClock);
    history.clear();  // the initial text is not an edit
    for (const Edit& e : c.edits) Apply(&buf, &history, e);
    const std::string edited = Text(&buf);

    int cursor = -1;
    std::vector<std::string> texts = {edited};
    for (size_t i = 0; i < c.afterEachUndo.size(); i++) {
      SCOPED_TRACE("undo " + std::to_string(i + 1));
      ASSERT_EQ(history.undo(&cursor), 1);
      EXPECT_EQ(Text(&buf), c.afterEachUndo[i]);
      if (i == 0) {
        EXPECT_EQ(cursor, c.cursorAfterFirstUndo);
      }
      texts.push_back(Text(&buf));
    }
    EXPECT_EQ(history.undo(&cursor), 0);
    EXPECT_EQ(Text(&buf), c.afterEachUndo.back());

    for (size_t i = texts.size() - 1; i > 0; i--) {
      SCOPED_TRACE("redo back to " + texts[i - 1]);
      ASSERT_EQ(history.redo(&cursor), 1);
      EXPECT_EQ(Text(&buf), texts[i - 1]);
    }
    EXPECT_EQ(history.redo(&cursor), 0);
    EXPECT_EQ(Text(&buf), edited);
  }
}

// Redo puts the insert position behind the text it put back.
TEST(TextUndoHistory, RedoPutsTheCursorBehindTheTextPutBack) {
  Fl_Text_Buffer buf;
  buf.text("one two");
  TextUndoHistory history(&buf);
  history.clear();
  buf.replace(4, 7, "three");
  int cursor = -1;
  history.undo(&cursor);
  ASSERT_EQ(history.redo(&cursor), 1);
  EXPECT_EQ(cursor, 9);
  buf.remove(0, 4);
  history.undo(&cursor);
  ASSERT_EQ(history.redo(&cursor), 1);
  EXPECT_EQ(cursor, 0);
}

TEST(TextUndoHistory, NothingToUndoOrRedoChangesNothing) {
  Fl_Text_Buffer buf;
  buf.text("abc");
  TextUndoHistory history(&buf);
  history.clear();
  int cursor = 42;
  EXPECT_FALSE(history.canUndo());
  EXPECT_FALSE(history.canRedo());
  EXPECT_EQ(history.undo(&cursor), 0);
  EXPECT_EQ(history.redo(&cursor), 0);
  EXPECT_EQ(cursor, 42);
  EXPECT_EQ(Text(&buf), "abc");

  buf.insert(3, "def");
  history.undo(&cursor);
  history.clear();
  EXPECT_EQ(history.undo(&cursor), 0);
  EXPECT_EQ(history.redo(&cursor), 0);
  EXPECT_EQ(Text(&buf), "abc");
}

// Replacing the whole text (a new document) is recorded like a replace, so a
// caller that loads a document clears the history afterwards.
TEST(TextUndoHistory, WholeTextReplacementIsUndoneUntilCleared) {
  Fl_Text_Buffer buf;
  TextUndoHistory history(&buf);
  buf.insert(0, "first document");
  buf.text("second");
  int cursor = 0;
  ASSERT_EQ(history.undo(&cursor), 1);
  EXPECT_EQ(Text(&buf), "first document");

  buf.text("third");
  history.clear();
  EXPECT_EQ(history.undo(&cursor), 0);
  EXPECT_EQ(Text(&buf), "third");
}

// Steps of one line each; a limit that holds only some of them keeps the
// newest, and undoing everything it kept stops at the text the dropped steps
// had made.
TEST(TextUndoHistory, MemoryBoundDropsTheOldestStepsFirst) {
  struct Bound {
    const char* name;
    size_t limit;  // 0: the history's own default
    int lines;
    size_t lineBytes;
  };
  const Bound bounds[] = {
      {"small limit", 4096, 200, 40},
      {"the default of 10 MB", 0, 24, 512 * 1024},
  };
  for (const Bound& given : bounds) {
    SCOPED_TRACE(given.name);
    Fl_Text_Buffer buf;
    TextUndoHistory history(&buf);
    if (given.limit > 0) history.memoryLimit(given.limit);
    Bound b = given;
    if (b.limit == 0) b.limit = 10u * 1024u * 1024u;
    std::vector<std::string> lines;
    for (int i = 0; i < b.lines; i++) {
      std::string line = std::to_string(i) + ":";
      line.resize(b.lineBytes - 1, 'a' + i % 26);
      line += '\n';
      lines.push_back(line);
      buf.insert(buf.length(), line.c_str());
      history.closeStep();
      EXPECT_LE(history.memoryUsed(), b.limit);
    }
    const size_t kept = history.stepCount();
    ASSERT_GT(kept, 0u);
    ASSERT_LT(kept, static_cast<size_t>(b.lines));
    // Kept as many as fit: one more would pass the limit.
    EXPECT_GT(history.memoryUsed() + b.lineBytes + 128, b.limit);

    int cursor = 0;
    while (history.undo(&cursor) == 1) continue;
    std::string oldest;
    for (size_t i = 0; i < b.lines - kept; i++) oldest += lines[i];
    EXPECT_EQ(Text(&buf), oldest);
    while (history.redo(&cursor) == 1) continue;
    EXPECT_EQ(static_cast<size_t>(buf.length()), b.lines * b.lineBytes);
  }
}

// A typing run that outgrows the bound, and a single edit larger than it:
// the newest step is kept whole, so the last edit can still be undone.
TEST(TextUndoHistory, TheNewestStepIsKeptEvenWhenItAloneIsOverTheBound) {
  Fl_Text_Buffer buf;
  TextUndoHistory history(&buf);
  history.clock(FakeClock);
  history.memoryLimit(1024);
  buf.insert(0, "first ");
  history.closeStep();
  const std::string big(4000, 'x');
  buf.insert(buf.length(), big.c_str());
  EXPECT_EQ(history.stepCount(), 1u);
  int cursor = 0;
  ASSERT_EQ(history.undo(&cursor), 1);
  EXPECT_EQ(Text(&buf), "first ");
  EXPECT_EQ(history.undo(&cursor), 0);

  // Lowering the limit drops old steps at once.
  history.memoryLimit(TextUndoHistory::kDefaultMemoryLimit);
  buf.text("");
  history.clear();
  for (int i = 0; i < 10; i++) {
    buf.insert(buf.length(), "line\n");
    history.closeStep();
  }
  history.memoryLimit(1);
  EXPECT_EQ(history.stepCount(), 1u);
}

// Two buffers, each with its history: the cases where the toolkit's single
// shared record loses or corrupts text.
class TwoBuffers : public ::testing::Test {
protected:
  Fl_Text_Buffer original;
  Fl_Text_Buffer parody;
  TextUndoHistory originalHistory{&original};
  TextUndoHistory parodyHistory{&parody};
  int cursor = -1;
};

TEST_F(TwoBuffers, EachUndoesItsOwnLastEditWhateverWasEditedSince) {
  parody.insert(0, "la");
  parody.insert(2, " la");
  original.insert(0, "Roses");
  original.insert(5, " are red");

  ASSERT_EQ(parodyHistory.undo(&cursor), 1);
  EXPECT_EQ(Text(&parody), "");
  EXPECT_EQ(cursor, 0);
  EXPECT_EQ(Text(&original), "Roses are red");

  ASSERT_EQ(originalHistory.undo(&cursor), 1);
  EXPECT_EQ(Text(&original), "");
  EXPECT_EQ(Text(&parody), "");

  // And each redoes its own.
  parodyHistory.redo(&cursor);
  EXPECT_EQ(Text(&parody), "la la");
  EXPECT_EQ(Text(&original), "");
  EXPECT_GT(originalHistory.lastUndoOrder(), parodyHistory.lastUndoOrder());
}

TEST_F(TwoBuffers, ADeletionInOneNeverTurnsUpInTheOther) {
  original.insert(0, "hello world");
  parody.insert(0, "0123456789");
  originalHistory.clear();
  parodyHistory.clear();

  // A deletion at 5 in one text, then an insert at 5 in the other: the
  // toolkit's record would make the second an insert replacing " world".
  original.remove(5, 11);
  parody.insert(5, "X");
  ASSERT_EQ(parodyHistory.undo(&cursor), 1);
  EXPECT_EQ(Text(&parody), "0123456789");
  EXPECT_EQ(cursor, 5);
  parodyHistory.redo(&cursor);
  EXPECT_EQ(Text(&parody), "01234X56789");

  ASSERT_EQ(originalHistory.undo(&cursor), 1);
  EXPECT_EQ(Text(&original), "hello world");

  // The same after an undo (a removal) in one text.
  original.insert(0, "Oh, ");
  originalHistory.undo(&cursor);  // removes "Oh, " at 0
  parody.insert(0, "Y");
  parodyHistory.undo(&cursor);
  EXPECT_EQ(Text(&parody), "01234X56789");
  EXPECT_EQ(Text(&original), "hello world");
}

TEST_F(TwoBuffers, BackspaceRunsDoNotJoinAcrossBuffers) {
  original.text("abcdef");
  parody.text("abcdef");
  originalHistory.clear();
  parodyHistory.clear();
  original.remove(4, 5);  // "e"
  parody.remove(3, 4);    // "d", ending where the other's deletion began
  originalHistory.undo(&cursor);
  parodyHistory.undo(&cursor);
  EXPECT_EQ(Text(&original), "abcdef");
  EXPECT_EQ(Text(&parody), "abcdef");
}

// Another modify callback registered before or after the history, which
// edits a second buffer the way the shell's syllable column does, changes
// nothing about what is undone and redone.
struct Follower {
  Fl_Text_Buffer* source;
  Fl_Text_Buffer copy;
  static void Changed(int, int nInserted, int nDeleted, int, const char*, void* arg) {
    Follower* f = static_cast<Follower*>(arg);
    if (nInserted == 0 && nDeleted == 0) return;
    char* t = f->source->text();
    f->copy.text(t);
    free(t);
  }
};

TEST(TextUndoHistory, OrderOfModifyCallbacksDoesNotMatter) {
  for (bool historyFirst : {true, false}) {
    SCOPED_TRACE(historyFirst ? "history first" : "history last");
    Fl_Text_Buffer buf;
    Follower follower{&buf, {}};
    TextUndoHistory* history = nullptr;
    if (historyFirst) history = new TextUndoHistory(&buf);
    buf.add_modify_callback(Follower::Changed, &follower);
    if (!historyFirst) history = new TextUndoHistory(&buf);

    buf.insert(0, "one two");
    history->closeStep();
    buf.select(4, 7);
    buf.remove_selection();
    buf.insert(4, "six");
    int cursor = -1;
    ASSERT_EQ(history->undo(&cursor), 1);
    EXPECT_EQ(Text(&buf), "one two");
    EXPECT_EQ(Text(&follower.copy), "one two");
    EXPECT_EQ(cursor, 7);
    ASSERT_EQ(history->redo(&cursor), 1);
    EXPECT_EQ(Text(&buf), "one six");
    EXPECT_EQ(Text(&follower.copy), "one six");
    buf.remove_modify_callback(Follower::Changed, &follower);
    delete history;
  }
}

}  // namespace
