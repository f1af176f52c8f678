// The per-buffer undo record: a table of edit sequences checked against the
// expected texts and, for a single buffer, against the toolkit's own undo
// (which behaves as wanted as long as only one buffer is ever edited); then
// the cases where two buffers share the toolkit's one record and go wrong.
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

// One step of a sequence: 'i' insert text at a, 'r' remove a..b, 'p' replace
// a..b by text, 's' select a..b, 'x' remove the selection, 'u' undo.
struct Edit {
  char kind;
  int a = 0;
  int b = 0;
  const char* text = "";
};

void Apply(Fl_Text_Buffer* buf, const Edit& e, TextUndoHistory* history) {
  int cursor = 0;
  switch (e.kind) {
    case 'i': buf->insert(e.a, e.text); break;
    case 'r': buf->remove(e.a, e.b); break;
    case 'p': buf->replace(e.a, e.b, e.text); break;
    case 's': buf->select(e.a, e.b); break;
    case 'x': buf->remove_selection(); break;
    case 'u':
      if (history) {
        history->undo(&cursor);
      } else {
        buf->undo(&cursor);
      }
      break;
  }
}

// Leaves the toolkit's shared record with another buffer and no deletion in
// it, so a fresh reference buffer starts as if nothing had been recorded.
void ForgetToolkitRecord() {
  static Fl_Text_Buffer elsewhere;
  elsewhere.insert(0, "x");
}

struct Case {
  const char* name;
  const char* initial;
  std::vector<Edit> edits;
  const char* afterUndo;
  int cursorAfterUndo;
  const char* afterUndoTwice;
};

const Case kCases[] = {
    {"typing run is one insert", "", {{'i', 0, 0, "a"}, {'i', 1, 0, "b"}, {'i', 2, 0, "c"}},
     "", 0, "abc"},
    {"typing elsewhere starts a new insert", "", {{'i', 0, 0, "ab"}, {'i', 0, 0, "X"}},
     "ab", 0, "Xab"},
    {"backspace run is one deletion", "hello", {{'r', 4, 5}, {'r', 3, 4}, {'r', 2, 3}},
     "hello", 5, "he"},
    {"forward deletes are undone one at a time", "hello", {{'r', 1, 2}, {'r', 1, 2}},
     "hllo", 2, "hlo"},
    {"replace is undone whole", "one two", {{'p', 4, 7, "three"}}, "one two", 7, "one three"},
    {"typing over a selection restores it", "one two",
     {{'s', 4, 7}, {'x'}, {'i', 4, 0, "t"}, {'i', 5, 0, "o"}}, "one two", 7, "one to"},
    {"insert away from a deletion is its own edit", "abcdef", {{'r', 0, 1}, {'i', 3, 0, "X"}},
     "bcdef", 3, "bcdXef"},
    {"deleting part of an insert", "", {{'i', 0, 0, "hello"}, {'r', 4, 5}}, "hello", 5, "hell"},
    {"typing after an undone deletion joins it", "abc",
     {{'r', 1, 3}, {'u'}, {'i', 3, 0, "Z"}}, "a", 1, "abcZ"},
    {"undo of an undo, then undo again", "", {{'i', 0, 0, "ab"}, {'u'}, {'u'}}, "", 0, "ab"},
    {"selecting does not break a typing run", "",
     {{'i', 0, 0, "ab"}, {'s', 0, 1}, {'i', 2, 0, "c"}}, "", 0, "abc"},
    {"a two-byte character deleted and restored", "caf\xc3\xa9", {{'r', 3, 5}},
     "caf\xc3\xa9", 5, "caf"},
    {"replace at the end of a typing run", "",
     {{'i', 0, 0, "abc"}, {'p', 1, 2, "XY"}}, "abc", 2, "aXYc"},
};

TEST(TextUndoHistory, UndoAndUndoAgainMatchTheToolkitOnOneBuffer) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Fl_Text_Buffer own;
    own.text(c.initial);
    TextUndoHistory history(&own);
    history.clear();  // the initial text is not an edit
    for (const Edit& e : c.edits) Apply(&own, e, &history);

    int cursor = -1;
    EXPECT_EQ(history.undo(&cursor), 1);
    EXPECT_EQ(Text(&own), c.afterUndo);
    EXPECT_EQ(cursor, c.cursorAfterUndo);
    EXPECT_EQ(history.undo(&cursor), 1);
    EXPECT_EQ(Text(&own), c.afterUndoTwice);

    // The toolkit, alone with one buffer, does the same.
    ForgetToolkitRecord();
    Fl_Text_Buffer reference;
    reference.text(c.initial);
    for (const Edit& e : c.edits) Apply(&reference, e, nullptr);
    int refCursor = -1;
    reference.undo(&refCursor);
    EXPECT_EQ(Text(&reference), c.afterUndo);
    EXPECT_EQ(refCursor, c.cursorAfterUndo);
    reference.undo(&refCursor);
    EXPECT_EQ(Text(&reference), c.afterUndoTwice);
  }
}

TEST(TextUndoHistory, NothingToUndoChangesNothing) {
  Fl_Text_Buffer buf;
  buf.text("abc");
  TextUndoHistory history(&buf);
  history.clear();
  int cursor = 42;
  EXPECT_FALSE(history.canUndo());
  EXPECT_EQ(history.undo(&cursor), 0);
  EXPECT_EQ(cursor, 42);
  EXPECT_EQ(Text(&buf), "abc");

  buf.insert(3, "def");
  history.clear();
  EXPECT_EQ(history.undo(&cursor), 0);
  EXPECT_EQ(Text(&buf), "abcdef");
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
  parodyHistory.undo(&cursor);
  EXPECT_EQ(Text(&parody), "la la");
  EXPECT_EQ(Text(&original), "");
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
  parodyHistory.undo(&cursor);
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
// nothing about what is undone.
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
    buf.select(4, 7);
    buf.remove_selection();
    buf.insert(4, "six");
    int cursor = -1;
    ASSERT_EQ(history->undo(&cursor), 1);
    EXPECT_EQ(Text(&buf), "one two");
    EXPECT_EQ(Text(&follower.copy), "one two");
    EXPECT_EQ(cursor, 7);
    ASSERT_EQ(history->undo(&cursor), 1);
    EXPECT_EQ(Text(&buf), "one six");
    EXPECT_EQ(Text(&follower.copy), "one six");
    buf.remove_modify_callback(Follower::Changed, &follower);
    delete history;
  }
}

}  // namespace
