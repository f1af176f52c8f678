// What our display adds to the toolkit's: the status column separator,
// scrollbars switched off, linked scrolling, and the consistency message.

#include "display_harness.h"

#include <FL/Enumerations.H>

#include <functional>
#include <climits>
#include <string>

namespace display_test {
namespace {

std::string numberedLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "verse line " + std::to_string(i) + "\n";
  return s;
}

// A display of ours alone in the shared window, with access to its state.
struct OurProbe : Ours {
  OurProbe(int X, int Y, int W, int H) : Ours(X, Y, W, H) {}
  int statusSpaceWidth() const { return mStatusSpaceWidth; }
  int linkedCount() const { return mNLinkedDisplays; }
  Fl_Text_Display_2* linked(int i) const { return mLinkedDisplays[i]; }
  int positionToLine(int pos, int* line) const { return position_to_line(pos, line); }
  int xyToPosition(int X, int Y) const { return xy_to_position(X, Y, CHARACTER_POS); }
  void breakConsistency(int firstChar, int lastChar) {
    mFirstChar = firstChar;
    mLastChar = lastChar;
    mLineStarts[mNVisibleLines - 1] = -1;
  }
};

class OurDisplays : public ::testing::Test {
 protected:
  OurProbe* make(int X, int Y, int W, int H, const std::string& text) {
    Fl_Double_Window* w = sharedWindow();
    Fl_Text_Buffer* b = new Fl_Text_Buffer();
    buffers.push_back(b);
    w->begin();
    OurProbe* d = new OurProbe(X, Y, W, H);
    w->end();
    d->buffer(b);
    d->textfont(FL_COURIER);
    b->text(text.c_str());
    displays.push_back(d);
    return d;
  }

  void TearDown() override {
    Fl::focus(nullptr);
    for (OurProbe* d : displays) {
      sharedWindow()->remove(d);
      delete d;
    }
    for (Fl_Text_Buffer* b : buffers) delete b;
    sharedWindow()->redraw();
    settle();
  }

  std::vector<OurProbe*> displays;
  std::vector<Fl_Text_Buffer*> buffers;
};

// --- status column ----------------------------------------------------------

TEST_F(OurDisplays, NewDisplayHasNoStatusColumn) {
  OurProbe* d = make(20, 20, 400, 200, numberedLines(5));
  EXPECT_EQ(0, d->getStatusColumnWidth());
  fl_font(FL_COURIER, 14);
  EXPECT_EQ(static_cast<int>(fl_width(' ')), d->statusSpaceWidth());
}

TEST_F(OurDisplays, SetStatusFontMeasuresWithoutChangingTheCurrentFont) {
  OurProbe* d = make(20, 20, 400, 200, "x");
  const int before = d->statusSpaceWidth();
  fl_font(FL_TIMES_BOLD, 22);
  d->setStatusFont(FL_COURIER, 14);
  EXPECT_EQ(before, d->statusSpaceWidth());
  EXPECT_EQ(FL_TIMES_BOLD, fl_font());
  EXPECT_EQ(22, fl_size());
  d->setStatusFont(FL_HELVETICA, 14);
  fl_font(FL_HELVETICA, 14);
  EXPECT_EQ(static_cast<int>(fl_width(' ')), d->statusSpaceWidth());
  EXPECT_EQ(FL_HELVETICA, fl_font());
}

// The separator is a 2-pixel black line at the left edge of the status
// column's last character, on every row including those below the text.
TEST_F(OurDisplays, DrawsTheSeparatorOnEveryRow) {
  const struct {
    int width;  // status column width in characters
    int offset; // pixels right of the text area's left edge, space width 8
  } cases[] = {{1, 0}, {3, 16}, {6, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width));
    OurProbe* d = make(20, 20, 400, 200, "abcdefghij\nklm\n\nnopqrstuvwxyz\n");
    d->setStatusColumnWidth(c.width);
    EXPECT_EQ(c.width, d->getStatusColumnWidth());
    d->redraw();
    settle();
    const int lineX = d->textX() + c.offset;
    const Rgb black{0, 0, 0};

    for (int y = d->textY(); y < d->textY() + d->textH(); ++y) {
      ASSERT_EQ(black, pixelAt(lineX, y)) << "row pixel " << y;
      // The 2-pixel line covers lineX - 1 and lineX; at the text area's
      // left edge the margin clips its left half.
      if (c.offset > 0) {
        ASSERT_EQ(black, pixelAt(lineX - 1, y)) << "row pixel " << y;
      }
    }
    // No wider (checked on an empty row).
    const int emptyRow = d->textY() + d->textH() - 3;
    EXPECT_FALSE(pixelAt(lineX + 1, emptyRow) == black);
    EXPECT_FALSE(pixelAt(lineX - 2, emptyRow) == black);
    if (c.offset == 0) {
      EXPECT_FALSE(pixelAt(lineX - 1, emptyRow) == black);
    }

    // Typing redraws only part of a row; its piece of the line comes back.
    d->insert_position(2);
    d->insert("W");
    settle();
    for (int y = d->textY(); y < d->textY() + d->lineHeight(); ++y)
      ASSERT_EQ(black, pixelAt(lineX, y)) << "after typing, pixel " << y;
    sharedWindow()->remove(d);
    displays.pop_back();
    delete d;
    sharedWindow()->redraw();
    settle();
  }
}

// An expose that starts inside the text area draws its rows from there, and
// the separator with them: it moves right by the same amount.
TEST_F(OurDisplays, ExposeFromInsideTheTextAreaMovesTheSeparator) {
  OurProbe* d = make(20, 20, 400, 200, "abcdefghij\nklm\n");
  d->setStatusColumnWidth(3);
  settle();
  const Rgb black{0, 0, 0};
  const int shifted = d->textX() + 30 + 16;
  EXPECT_FALSE(pixelAt(shifted, d->textY() + 2 * d->lineHeight() + 3) == black);
  d->damage(FL_DAMAGE_EXPOSE, d->textX() + 30, d->textY(), 100, d->textH());
  settle();
  for (int y = d->textY(); y < d->textY() + d->textH(); y += 3)
    ASSERT_EQ(black, pixelAt(shifted, y)) << y;
}

TEST_F(OurDisplays, StatusColumnOfZeroOrLessDrawsNothing) {
  OurProbe* d = make(20, 20, 400, 200, "");
  d->setStatusColumnWidth(-2);
  d->redraw();
  settle();
  std::vector<unsigned char> p = readPixels(d->textX(), d->textY(), d->textW(), d->textH());
  for (size_t i = 0; i < p.size(); ++i) ASSERT_EQ(255, p[i]) << "pixel byte " << i;
}

// --- long lines ----------------------------------------------------------------

// A line far longer than one X request can carry is measured and drawn in
// pieces, and far along it the coordinates pass what X11 holds in 16 bits.
// Scrolled to its end it must look, map and take typing as a short line with
// the same end does.
TEST_F(OurDisplays, ShowsTheEndOfAVeryLongLineAsAShortLineWithTheSameEnd) {
  const std::string unit = "word after word ";
  const std::string tail = "and that is the end of it";
  std::string longLine, shortLine;
  while (longLine.size() < 600000) longLine += unit;
  for (int i = 0; i < 60; ++i) shortLine += unit;
  OurProbe* longOne = make(20, 20, 400, 70, longLine + tail + "\nnext\n");
  OurProbe* shortOne = make(20, 100, 400, 70, shortLine + tail + "\nnext\n");
  const int skipped = static_cast<int>(longLine.size() - shortLine.size());
  ASSERT_GT(shortOne->longest(), shortOne->textW()) << "the short line must reach past the view";

  auto expectSameView = [&](const char* when) {
    SCOPED_TRACE(when);
    longOne->scroll(1, INT_MAX);
    shortOne->scroll(1, INT_MAX);
    settle();
    EXPECT_EQ(longOne->longest() - longOne->textW(), longOne->horizOffset());
    const std::vector<unsigned char> a =
        readPixels(longOne->textX(), longOne->textY(), longOne->textW(), longOne->textH());
    const std::vector<unsigned char> b =
        readPixels(shortOne->textX(), shortOne->textY(), shortOne->textW(), shortOne->textH());
    EXPECT_EQ(0, countDifferentPixels(a, b));
    for (int x = 0; x < longOne->textW(); x += longOne->textW() / 5) {
      const int y = longOne->textY() + longOne->lineHeight() / 2;
      const int dy = shortOne->textY() - longOne->textY();
      ASSERT_EQ(shortOne->xyToPosition(shortOne->textX() + x, y + dy) + skipped,
                longOne->xyToPosition(longOne->textX() + x, y))
          << "pixel " << x;
    }
  };
  expectSameView("opened");
  for (OurProbe* d : {longOne, shortOne}) {
    d->insert_position(d->buffer()->line_end(0));
    d->insert("!");
  }
  expectSameView("after typing at the end");
}

// The horizontal extent is the widest row's, however long the rows are:
// beside a long line of narrow characters, a shorter row of wide ones, or
// of tabs, is the widest.
TEST_F(OurDisplays, TheWidestRowSetsTheExtentBesideALongLine) {
  struct Case {
    Fl_Font font;
    std::string wide;
  };
  const Case cases[] = {{FL_HELVETICA, std::string(1500, 'W')},
                        {FL_COURIER, std::string(900, '\t')},
                        {FL_HELVETICA, "W\t" + std::string(600, 'M') + std::string(300, '\t')}};
  const std::string narrow(2500, '.');
  for (const Case& c : cases) {
    OurProbe* together = make(20, 20, 300, 60, narrow + "\n" + c.wide + "\nend\n");
    OurProbe* narrowAlone = make(20, 90, 300, 30, narrow + "\n");
    OurProbe* wideAlone = make(20, 130, 300, 30, c.wide + "\n");
    for (OurProbe* d : {together, narrowAlone, wideAlone}) d->textfont(c.font);
    settle();
    ASSERT_GT(wideAlone->longest(), narrowAlone->longest()) << "the short row must be the wider";
    EXPECT_EQ(wideAlone->longest(), together->longest());
  }
}

// The ends of a long line come from what the display keeps of it; a
// modify callback added after the display's hears of an edit first, and
// until the display has heard of it too, asks of the text as it now is.
TEST_F(OurDisplays, LineEndsAskedBeforeTheDisplayHearsOfAnEditAreTheTextsOwn) {
  std::string longLine;
  while (longLine.size() < 20000) longLine += "word after word ";
  OurProbe* d = make(20, 20, 400, 70, longLine + "\nnext\n");
  settle();  // drawn: the long line is measured and kept
  struct Asked {
    OurProbe* display;
    int end = -1, start = -1, nextStart = -1;
  } asked{d};
  const auto ask = [](int pos, int, int, int, const char*, void* arg) {
    Asked* a = static_cast<Asked*>(arg);
    a->end = a->display->line_end(pos, false);
    a->start = a->display->line_start(pos);
    a->nextStart = a->display->line_start(a->end + 1);
  };
  d->buffer()->add_modify_callback(ask, &asked);
  const int middle = static_cast<int>(longLine.size() / 2);
  for (const char* inserted : {"more words", "split\nin two", ""}) {
    SCOPED_TRACE(inserted);
    if (*inserted)
      d->buffer()->insert(middle, inserted);
    else
      d->buffer()->remove(middle, middle + 8);  // "split\nin": the lines are joined again
    Fl_Text_Buffer* b = d->buffer();
    EXPECT_EQ(b->line_end(middle), asked.end);
    EXPECT_EQ(b->line_start(middle), asked.start);
    EXPECT_EQ(b->line_start(b->line_end(middle) + 1), asked.nextStart);
    settle();
  }
  d->buffer()->remove_modify_callback(ask, &asked);
}

// --- scrollbars off -----------------------------------------------------------

TEST_F(OurDisplays, ScrollbarsOffDrawsNoBarsAndIgnoresTheWheelAndKeys) {
  OurProbe* d = make(20, 20, 300, 150, numberedLines(60) + std::string(200, 'w'));
  d->turnOffScrollbars();
  d->resize(d->x(), d->y(), d->w(), d->h());
  d->redraw();
  settle();
  EXPECT_FALSE(d->vbar()->visible());
  EXPECT_FALSE(d->hbar()->visible());
  EXPECT_EQ(300 - 4 - 6, d->textW());
  EXPECT_EQ(150 - 4 - 2, d->textH());
  EXPECT_EQ(0, d->scrollbar_width());
  // Nothing but background right of the text area and under it.
  const Rgb white{255, 255, 255};
  for (int y = d->y() + 3; y < d->y() + d->h() - 3; y += 7)
    EXPECT_EQ(white, pixelAt(d->x() + d->w() - 4, y)) << y;
  for (int x = d->x() + 3; x < d->x() + d->w() - 3; x += 11)
    EXPECT_EQ(white, pixelAt(x, d->y() + d->h() - 3)) << x;

  EXPECT_EQ(0, wheel(sharedWindow(), d->textX() + 10, d->textY() + 10, 1));
  EXPECT_EQ(1, d->getTopLineNumber());
  Fl::focus(d);
  EXPECT_EQ(0, sendKey(d, {FL_Down, 0, ""}));
  EXPECT_EQ(0, sendKey(d, {FL_Up, 0, ""}));
  EXPECT_EQ(1, d->getTopLineNumber());

  d->scroll(10, 0);
  EXPECT_EQ(10, d->getTopLineNumber());
}

// --- linked scrolling -----------------------------------------------------------

class LinkedDisplays : public OurDisplays {
 protected:
  void SetUp() override {
    leader = make(20, 20, 300, 200, numberedLines(100));
    follower = make(330, 20, 300, 200, numberedLines(100));
    shorter = make(640, 20, 300, 200, numberedLines(100));
    third = make(950, 20, 250, 200, numberedLines(100));
    // The shorter text has six lines more than the display has rows (its
    // rows, both bars shown, come from its font), so it can be scrolled to
    // top line 6 + 3 = 9 at most, whatever the font measures.
    shorter->buffer()->text(numberedLines(shorter->visibleLines() + 6).c_str());
    settle();
  }
  static constexpr int kShorterLastTop = 9;
  // One notch of the wheel over the leader's text, as the window gets it.
  void wheelLeader(int dy) { wheel(sharedWindow(), leader->textX() + 20, leader->textY() + 20, dy); }
  OurProbe *leader, *follower, *shorter, *third;
};

TEST_F(LinkedDisplays, WheelMovesLeaderThreeLinesAndEveryLinkedDisplayToTheSameLine) {
  leader->scrollMeToo(follower);
  leader->scrollMeToo(shorter);
  wheelLeader(1);
  EXPECT_EQ(4, leader->getTopLineNumber());
  EXPECT_EQ(4, static_cast<int>(leader->vbar()->value()));
  EXPECT_EQ(4, follower->getTopLineNumber());
  EXPECT_EQ(4, shorter->getTopLineNumber());
  EXPECT_EQ(1, third->getTopLineNumber());
  wheelLeader(1);
  wheelLeader(1);
  EXPECT_EQ(10, leader->getTopLineNumber());
  EXPECT_EQ(10, follower->getTopLineNumber());
  // A text can be scrolled until its last line stands on the second-to-last
  // row: the shorter one stops there.
  ASSERT_EQ(kShorterLastTop, shorter->bufferLines() + 3 - shorter->visibleLines());
  EXPECT_EQ(kShorterLastTop, shorter->getTopLineNumber());
  wheelLeader(-1);
  EXPECT_EQ(7, leader->getTopLineNumber());
  EXPECT_EQ(7, follower->getTopLineNumber());
  EXPECT_EQ(7, shorter->getTopLineNumber());
}

TEST_F(LinkedDisplays, LinksAreNotFollowedFurther) {
  leader->scrollMeToo(follower);
  follower->scrollMeToo(third);
  follower->scrollMeToo(leader);  // linked back: must not move the leader again
  wheelLeader(1);
  EXPECT_EQ(4, leader->getTopLineNumber());
  EXPECT_EQ(4, follower->getTopLineNumber());
  EXPECT_EQ(1, third->getTopLineNumber());
}

TEST_F(LinkedDisplays, UnchangedScrollbarValueMovesNothing) {
  leader->scrollMeToo(follower);
  follower->scroll(30, 0);
  leader->vbar()->value(1);
  leader->vbar()->do_callback();
  EXPECT_EQ(1, leader->getTopLineNumber());
  EXPECT_EQ(30, follower->getTopLineNumber());
}

TEST_F(LinkedDisplays, ScrollAndInsertPositionScrollingAreNotPassedOn) {
  leader->scrollMeToo(follower);
  leader->scroll(20, 0);
  EXPECT_EQ(20, leader->getTopLineNumber());
  EXPECT_EQ(1, follower->getTopLineNumber());
  leader->insert_position(leader->buffer()->length());
  leader->show_insert_position();
  EXPECT_GT(leader->getTopLineNumber(), 80);
  EXPECT_EQ(1, follower->getTopLineNumber());
  // The leader's own scrollbar shows where it is.
  EXPECT_EQ(leader->getTopLineNumber(), static_cast<int>(leader->vbar()->value()));
}

TEST_F(LinkedDisplays, DraggingTheThumbMovesTheLinkedDisplays) {
  leader->scrollMeToo(shorter);
  leader->vbar()->value(50);
  leader->vbar()->do_callback();
  EXPECT_EQ(50, leader->getTopLineNumber());
  EXPECT_EQ(kShorterLastTop, shorter->getTopLineNumber());
}

TEST_F(LinkedDisplays, UnScrollMeTooKeepsTheOrderOfTheRest) {
  leader->scrollMeToo(follower);
  leader->scrollMeToo(shorter);
  leader->scrollMeToo(third);
  leader->unScrollMeToo(follower);
  ASSERT_EQ(2, leader->linkedCount());
  EXPECT_EQ(shorter, leader->linked(0));
  EXPECT_EQ(third, leader->linked(1));
  leader->unScrollMeToo(follower);  // not in the list: no change
  ASSERT_EQ(2, leader->linkedCount());
  leader->unScrollMeToo(third);
  ASSERT_EQ(1, leader->linkedCount());
  EXPECT_EQ(shorter, leader->linked(0));
}

TEST_F(LinkedDisplays, ASixthLinkIsDropped) {
  for (int i = 0; i < 6; ++i) leader->scrollMeToo(i % 2 ? follower : third);
  EXPECT_EQ(5, leader->linkedCount());
  wheelLeader(1);
  EXPECT_EQ(4, follower->getTopLineNumber());
}

TEST_F(LinkedDisplays, TopLineNumberUnderWrapping) {
  leader->scroll(12, 0);
  EXPECT_EQ(12, leader->getTopLineNumber());
  EXPECT_EQ(12, static_cast<int>(leader->vbar()->value()));
  leader->wrap_mode(Fl_Text_Display_2::WRAP_AT_BOUNDS, 0);
  EXPECT_EQ(0, leader->getTopLineNumber());
  leader->linenumber_width(30);
  EXPECT_EQ(12, leader->getTopLineNumber());
}

// --- top-line listeners and followers ----------------------------------------

// Each way of moving the leader, from its last top line: whether the top line
// changes. A listener hears of a change once, after the scrollbar shows it,
// and of nothing else.
TEST_F(LinkedDisplays, TopLineListenersHearOfEveryChangeOnce) {
  struct MoveCase {
    const char* name;
    std::function<void()> move;
    bool changesTopLine;
  };
  const MoveCase cases[] = {
      {"a wheel notch up", [&] { wheelLeader(-1); }, true},
      {"scroll() elsewhere", [&] { leader->scroll(40, 0); }, true},
      {"scroll() to the line shown", [&] { leader->scroll(leader->topLine(), 0); }, false},
      {"sideways only", [&] { leader->scroll(leader->topLine(), 30); }, false},
      {"the thumb dragged",
       [&] {
         leader->vbar()->value(30);
         leader->vbar()->do_callback();
       },
       true},
      {"the thumb pressed without moving", [&] { leader->vbar()->do_callback(); }, false},
      {"the cursor brought into view",
       [&] {
         leader->insert_position(0);
         leader->show_insert_position();
       },
       true},
      // The display keeps its top line number; the text moves under it.
      {"lines inserted above the shown text", [&] { leader->buffer()->insert(0, "a\nb\n"); },
       false},
      {"lines deleted at the end",
       [&] {
         Fl_Text_Buffer* b = leader->buffer();
         b->remove(b->length() - 30, b->length());
       },
       true},
      {"a line added at the end", [&] { leader->buffer()->append("last\n"); }, false},
      {"taller, at the end", [&] { leader->size(leader->w(), leader->h() + 40); }, true},
      {"shorter, at the end", [&] { leader->size(leader->w(), leader->h() - 40); }, false},
  };
  int calls = 0, topWhenTold = 0, barWhenTold = 0;
  leader->addTopLineListener([&] {
    calls++;
    topWhenTold = leader->getTopLineNumber();
    barWhenTold = static_cast<int>(leader->vbar()->value());
  });
  const int w = leader->w(), h = leader->h();
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    leader->size(w, h);
    leader->buffer()->text(numberedLines(100).c_str());
    leader->scroll(1000, 0);
    const int before = leader->getTopLineNumber();
    calls = 0;
    c.move();
    EXPECT_EQ(c.changesTopLine, leader->getTopLineNumber() != before);
    EXPECT_EQ(c.changesTopLine ? 1 : 0, calls);
    if (calls == 1) {
      EXPECT_EQ(leader->getTopLineNumber(), topWhenTold);
      EXPECT_EQ(leader->getTopLineNumber(), barWhenTold);
    }
  }
  leader->size(w, h);
}

// A follower taller than its leader by a row shows more rows, so its own
// text would stop it a row short of the leader's last top line; it goes on
// to the leader's line all the same, and nothing else moves it.
TEST_F(LinkedDisplays, AFollowerShowsItsLeadersTopLineAndNoOther) {
  OurProbe* column = make(20, 230, 60, leader->h() + leader->lineHeight(), numberedLines(100));
  column->turnOffScrollbars();
  column->resize(column->x(), column->y(), column->w(), column->h());
  column->followTopLineOf(leader);
  shorter->followTopLineOf(leader);
  ASSERT_GT(column->visibleLines(), leader->visibleLines());

  wheelLeader(100);
  const int last = leader->getTopLineNumber();
  ASSERT_EQ(100 + 3 - leader->visibleLines(), last);
  EXPECT_GT(last, 100 + 3 - column->visibleLines()) << "the case shows nothing";
  EXPECT_EQ(last, column->getTopLineNumber());
  EXPECT_EQ(leader->lineStarts()[1], column->lineStarts()[1]) << "rows level with lines";
  // A shorter follower stops with its own last line on the top row.
  EXPECT_EQ(shorter->bufferLines() + 1, shorter->getTopLineNumber());

  column->scroll(5, 0);
  EXPECT_EQ(last, column->getTopLineNumber());
  third->scrollMeToo(column);
  wheel(sharedWindow(), third->textX() + 20, third->textY() + 20, 1);
  EXPECT_EQ(4, third->getTopLineNumber());
  EXPECT_EQ(last, column->getTopLineNumber());
  column->size(column->w(), column->h() + 3 * leader->lineHeight());
  EXPECT_EQ(last, column->getTopLineNumber());

  leader->show_insert_position();  // the cursor at 0: back to the top
  EXPECT_EQ(1, leader->getTopLineNumber());
  EXPECT_EQ(1, column->getTopLineNumber());
  EXPECT_EQ(1, shorter->getTopLineNumber());
}

// --- the consistency message ------------------------------------------------------

std::string lastError;
void recordError(const char* format, ...) { lastError = format; }

TEST_F(OurDisplays, InconsistentLineStartsAreReportedThroughFlError) {
  OurProbe* d = make(20, 20, 300, 200, numberedLines(3));
  void (*saved)(const char*, ...) = Fl::error;
  Fl::error = recordError;
  lastError.clear();
  d->breakConsistency(10, 5);
  int line = -1;
  EXPECT_EQ(0, d->positionToLine(12, &line));
  Fl::error = saved;
  EXPECT_EQ("Fl_Text_Display_2::position_to_line(): Consistency check ptvl failed", lastError);
  d->resize(d->x(), d->y(), d->w(), d->h());  // repairs the table
}

// --- wavy underline -----------------------------------------------------------

// How many columns of a rectangle hold a pixel of exactly this colour.
int columnsWith(const std::vector<unsigned char>& p, int W, Rgb colour) {
  int columns = 0;
  const int H = static_cast<int>(p.size() / 3) / W;
  for (int x = 0; x < W; ++x) {
    bool found = false;
    for (int y = 0; y < H && !found; ++y) {
      const unsigned char* q = &p[3 * static_cast<size_t>(y * W + x)];
      found = q[0] == colour.r && q[1] == colour.g && q[2] == colour.b;
    }
    columns += found;
  }
  return columns;
}

// A style with the wavy underline draws it in its own colour under each of
// its characters, below the baseline, with or without a background colour,
// and nowhere else; the glyphs keep their colour.
TEST_F(OurDisplays, TheWavyUnderlineIsDrawnBelowTheBaselineOfItsCharactersOnly) {
  static const Fl_Text_Display_2::Style_Table_Entry styles[] = {
      {FL_BLACK, FL_COURIER, 14, 0},
      {FL_BLACK, FL_COURIER, 14, Fl_Text_Display_2::ATTR_WAVY_UNDERLINE, 0, FL_RED},
      {FL_BLACK, FL_COURIER, 14, Fl_Text_Display_2::ATTR_WAVY_UNDERLINE | Fl_Text_Display_2::ATTR_BGCOLOR,
       FL_YELLOW, FL_RED},
  };
  OurProbe* d = make(20, 20, 400, 100, "plain wavy plain both\n");
  Fl_Text_Buffer styleBuf;
  styleBuf.text("AAAAAABBBBAAAAAAACCCCA");
  d->highlight_data(&styleBuf, styles, 3, 'A', nullptr, nullptr);
  sharedWindow()->redraw();
  settle();
  fl_font(FL_COURIER, 14);
  const int baseline = fl_height() - fl_descent();
  const Rgb red{255, 0, 0};
  // Characters from..to-1 of the line: the rows below the baseline or above.
  auto area = [&](int from, int to, bool below, int* W) {
    int x0 = 0, x1 = 0, y = 0;
    d->position_to_xy(from, &x0, &y);
    d->position_to_xy(to, &x1, &y);
    *W = x1 - x0;
    return below ? readPixels(x0, y + baseline + 1, *W, fl_descent() - 1) : readPixels(x0, y, *W, baseline);
  };
  int W = 0;
  std::vector<unsigned char> p = area(6, 10, true, &W);
  EXPECT_EQ(columnsWith(p, W, red), W) << "under \"wavy\"";
  p = area(17, 21, true, &W);
  EXPECT_EQ(columnsWith(p, W, red), W) << "under \"both\", on its background";
  p = area(0, 5, true, &W);
  EXPECT_EQ(columnsWith(p, W, red), 0) << "under \"plain\"";
  p = area(6, 10, false, &W);
  EXPECT_EQ(columnsWith(p, W, red), 0) << "in the glyphs' rows";
  p = area(11, 16, true, &W);
  EXPECT_EQ(columnsWith(p, W, red), 0) << "under the second \"plain\"";
  d->highlight_data(nullptr, nullptr, 0, 'A', nullptr, nullptr);
}

}  // namespace
}  // namespace display_test
