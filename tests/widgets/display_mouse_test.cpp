// Mouse, wheel and key handling of our display, through the toolkit's event
// dispatch (synthesised events), compared with the toolkit's display where
// both should agree; and a few gestures with real X input through xdotool.

#include "display_harness.h"

#include <FL/Fl_Box.H>

#include <cstdlib>
#include <string>

namespace display_test {
namespace {

std::string numberedLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "verse line " + std::to_string(i) + " goes here\n";
  return s;
}

// Catches what Fl::paste delivers.
struct PasteCatcher : Fl_Box {
  PasteCatcher() : Fl_Box(0, 0, 1, 1) {}
  int handle(int e) override {
    if (e != FL_PASTE) return Fl_Box::handle(e);
    text.assign(Fl::event_text(), Fl::event_length());
    return 1;
  }
  std::string text;
};

std::string selectionClipboard() {
  PasteCatcher catcher;
  catcher.text = "<nothing>";
  Fl::paste(catcher, 0);
  return catcher.text;
}

std::string clipboard() {
  PasteCatcher catcher;
  catcher.text = "<nothing>";
  Fl::paste(catcher, 1);
  return catcher.text;
}

class DisplayMouse : public DisplayPair {
 protected:
  void SetUp() override {
    DisplayPair::SetUp();
    bothTextFont(FL_COURIER, 14);
    buf->text(numberedLines(60).c_str());
    settle();
  }

  // Pixel of the left part of character `col` of visible row `row`, in
  // display-relative coordinates (Courier: every character has one width).
  int colX(int col) const { return ours->textX() - ours->x() + col * charWidth() + 1; }
  int rowY(int row) const { return ours->textY() - ours->y() + row * ours->lineHeight() + 5; }
  int charWidth() const {
    fl_font(FL_COURIER, 14);
    return static_cast<int>(fl_width('m'));
  }

  struct Outcome {
    int selected, start, end, insert, top;
    bool operator==(const Outcome& o) const {
      return selected == o.selected && start == o.start && end == o.end && insert == o.insert &&
             top == o.top;
    }
  };
  template <class D>
  Outcome outcome(D* d) {
    int s = 0, e = 0;
    const int sel = buf->selection_position(&s, &e);
    return Outcome{sel, sel ? s : -1, sel ? e : -1, d->insert_position(), d->topLine()};
  }

  // count clicks at display-relative (x, y) of d, after a pause that keeps
  // them from joining an earlier click there.
  template <class D>
  void clickOn(D* d, int x, int y, int count = 1, int state = 0) {
    endClickSeries();
    click(sharedWindow(), d->x() + x, d->y() + y, count, 1, state);
    settle();
  }

  template <class D>
  void dragFromTo(D* d, int x1, int y1, int x2, int y2) {
    dragAlong(sharedWindow(), d->x() + x1, d->y() + y1, d->x() + x2, d->y() + y2);
    settle();
  }
};

TEST_F(DisplayMouse, ClicksAndDragsSelectLikeTheToolkit) {
  const struct Gesture {
    const char* name;
    int kind;  // 0 click, 1 double click, 2 triple click, 3 drag, 4 shift-click after a click
    int col1, row1, col2, row2;
  } gestures[] = {
      {"click in a word", 0, 3, 1, 0, 0},
      {"click past the line end", 0, 40, 2, 0, 0},
      {"click on the last whole row", 0, 2, 12, 0, 0},
      {"double click on a word", 1, 8, 3, 0, 0},
      {"double click on a space", 1, 5, 3, 0, 0},
      {"triple click", 2, 4, 5, 0, 0},
      {"drag forward over lines", 3, 2, 1, 7, 4},
      {"drag backward", 3, 9, 6, 1, 2},
      {"drag within a line", 3, 1, 0, 12, 0},
      {"shift click extends", 4, 3, 1, 10, 3},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    Outcome results[2] = {};
    for (int side = 0; side < 2; ++side) {
      buf->unselect();
      Fl_Widget* d = side == 0 ? static_cast<Fl_Widget*>(tk) : static_cast<Fl_Widget*>(ours);
      const int x1 = colX(g.col1), y1 = rowY(g.row1), x2 = colX(g.col2), y2 = rowY(g.row2);
      auto run = [&](auto* disp) {
        switch (g.kind) {
          case 0: clickOn(disp, x1, y1); break;
          case 1: clickOn(disp, x1, y1, 2); break;
          case 2: clickOn(disp, x1, y1, 3); break;
          case 3: dragFromTo(disp, x1, y1, x2, y2); break;
          case 4:
            clickOn(disp, x1, y1);
            clickOn(disp, x2, y2, 1, FL_SHIFT);
            break;
        }
        return outcome(disp);
      };
      results[side] = side == 0 ? run(tk) : run(ours);
      EXPECT_EQ(d, Fl::focus());
    }
    EXPECT_TRUE(results[0] == results[1])
        << "toolkit sel " << results[0].selected << " " << results[0].start << ".."
        << results[0].end << " insert " << results[0].insert << "; ours sel "
        << results[1].selected << " " << results[1].start << ".." << results[1].end << " insert "
        << results[1].insert;
  }
}

TEST_F(DisplayMouse, DoubleClickSelectsAWordAndTripleClickTheLineWithItsEnd) {
  // Row 2 is "verse line 3 goes here".
  clickOn(ours, colX(7), rowY(2), 2);
  int s = 0, e = 0;
  ASSERT_TRUE(buf->selection_position(&s, &e));
  char* word = buf->selection_text();
  EXPECT_STREQ("line", word);
  free(word);
  EXPECT_EQ(e, ours->insert_position());

  clickOn(ours, colX(3), rowY(2), 3);
  char* line = buf->selection_text();
  EXPECT_STREQ("verse line 3 goes here\n", line);
  free(line);
  EXPECT_EQ("verse line 3 goes here\n", selectionClipboard());
}

// The press puts the cursor in the gap nearest to the pointer.
TEST_F(DisplayMouse, PressRoundsToTheNearestGap) {
  const int w = charWidth();
  const int x0 = ours->textX() - ours->x();
  clickOn(ours, x0 + 3 * w + w / 4, rowY(0));
  EXPECT_EQ(3, ours->insert_position());
  clickOn(ours, x0 + 3 * w + (3 * w) / 4, rowY(0));
  EXPECT_EQ(4, ours->insert_position());
}

TEST_F(DisplayMouse, ClickInsideTheSelectionRemovesIt) {
  buf->select(5, 40);
  endClickSeries();
  press(sharedWindow(), ours->x() + colX(2), ours->y() + rowY(1));
  EXPECT_EQ(Fl_Text_Display_2::DRAG_START_DND, ours->dragKind());
  release(sharedWindow(), ours->x() + colX(2), ours->y() + rowY(1));
  EXPECT_FALSE(buf->selected());
  EXPECT_EQ(ours->anchor(), ours->insert_position());
  EXPECT_GT(ours->insert_position(), 5);
  EXPECT_LT(ours->insert_position(), 40);
}

TEST_F(DisplayMouse, DraggingTheSelectionWithTextDndOffKeepsIt) {
  const bool saved = Fl::option(Fl::OPTION_DND_TEXT);
  Fl::option(Fl::OPTION_DND_TEXT, false);
  buf->select(5, 40);
  press(sharedWindow(), ours->x() + colX(2), ours->y() + rowY(1));
  EXPECT_EQ(1, moveTo(sharedWindow(), ours->x() + colX(20), ours->y() + rowY(6)));
  int s = 0, e = 0;
  EXPECT_TRUE(buf->selection_position(&s, &e));
  EXPECT_EQ(5, s);
  EXPECT_EQ(40, e);
  release(sharedWindow(), ours->x() + colX(20), ours->y() + rowY(6));
  Fl::option(Fl::OPTION_DND_TEXT, saved);
}

// Dragging 12 pixels above the text area scrolls up 3 lines a tick, 12
// below scrolls down 3; coming back inside stops it; so does the release.
TEST_F(DisplayMouse, DragPastTheEdgesScrollsThreeLinesATick) {
  ours->scroll(30, 0);
  tk->scroll(30, 0);
  settle();
  auto waitForTopChange = [](Ours* d, int from) {
    for (int i = 0; i < 40 && d->topLine() == from; ++i) Fl::wait(0.01);
    return d->topLine();
  };
  Fl_Window* win = sharedWindow();
  press(win, ours->x() + colX(3), ours->y() + rowY(3));
  moveTo(win, ours->x() + colX(3), ours->textY() - 12);
  // The first tick comes after 0.01 s; later ones every 0.1 s (a loaded
  // machine may run two late ticks in one go: always whole steps of 3).
  int top = waitForTopChange(ours, 30);
  EXPECT_EQ(27, top);
  top = waitForTopChange(ours, 27);
  EXPECT_LT(top, 27);
  EXPECT_EQ(0, (27 - top) % 3);
  // The cursor follows to the pointer's column on the top row.
  EXPECT_EQ(ours->firstChar() + 3, ours->insert_position());

  moveTo(win, ours->x() + colX(3), ours->textY() + ours->textH() + 12);
  const int before = ours->topLine();
  top = waitForTopChange(ours, before);
  EXPECT_GT(top, before);
  EXPECT_EQ(0, (top - before) % 3);

  moveTo(win, ours->x() + colX(3), ours->y() + rowY(2));  // back inside: stops
  const int stopped = ours->topLine();
  for (int i = 0; i < 20; ++i) Fl::wait(0.01);
  EXPECT_EQ(stopped, ours->topLine());

  moveTo(win, ours->x() + colX(3), ours->textY() - 12);
  waitForTopChange(ours, stopped);
  release(win, ours->x() + colX(3), ours->textY() - 12);
  const int released = ours->topLine();
  for (int i = 0; i < 20; ++i) Fl::wait(0.01);
  EXPECT_EQ(released, ours->topLine());
  // The drag selected from its start to the top of the shown text.
  int s = 0, e = 0;
  ASSERT_TRUE(buf->selection_position(&s, &e));
  EXPECT_EQ(ours->firstChar() + 3, s);
}

TEST_F(DisplayMouse, WheelScrollsThreeLinesAndCtrlKeysCopy) {
  EXPECT_EQ(1, wheel(sharedWindow(), ours->textX() + 10, ours->textY() + 10, 1));
  EXPECT_EQ(4, ours->topLine());

  Fl::focus(ours);
  Fl::copy("before", 6, 1);
  const Key ctrlC{'c', FL_CTRL, "\x03"};
  EXPECT_EQ(1, sendKey(ours, ctrlC));
  EXPECT_EQ("before", clipboard());  // nothing selected: nothing copied

  EXPECT_EQ(1, sendKey(ours, {'a', FL_CTRL, "\x01"}));
  int s = 0, e = 0;
  ASSERT_TRUE(buf->selection_position(&s, &e));
  EXPECT_EQ(0, s);
  EXPECT_EQ(buf->length(), e);
  EXPECT_EQ(numberedLines(60), selectionClipboard());

  EXPECT_EQ(1, sendKey(ours, ctrlC));
  EXPECT_EQ(numberedLines(60), clipboard());
}

TEST_F(DisplayMouse, FocusedDisplayGivesScrollKeysToItsScrollbar) {
  Fl::focus(ours);
  EXPECT_EQ(1, sendKey(ours, {FL_Page_Down, 0, ""}));
  EXPECT_GT(ours->topLine(), 1);
  EXPECT_EQ(0, sendKey(ours, {'q', 0, "q"}));
}

// --- real X input -------------------------------------------------------------

class DisplayXInput : public DisplayMouse {
 protected:
  static bool haveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

  // Runs xdotool with arguments in screen coordinates and lets the events in.
  void xdotool(const std::string& args) {
    const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    ASSERT_EQ(0, std::system(cmd.c_str())) << cmd;
    for (int i = 0; i < 30; ++i) Fl::wait(0.01);
  }
  std::string at(Fl_Widget* d, int x, int y) {
    Fl_Window* w = sharedWindow();
    return std::to_string(w->x() + d->x() + x) + " " + std::to_string(w->y() + d->y() + y);
  }
};

TEST_F(DisplayXInput, RealClicksPlaceTheCursorAndSelectWordsAndLines) {
  if (!haveXdotool()) GTEST_SKIP() << "xdotool not installed";
  xdotool("mousemove --sync " + at(ours, colX(3), rowY(1)) + " click 1");
  EXPECT_EQ(ours, Fl::focus());
  EXPECT_EQ(ours->firstChar() + buf->line_end(0) + 1 + 3, ours->insert_position());
  EXPECT_FALSE(buf->selected());

  xdotool("mousemove --sync " + at(ours, colX(7), rowY(4)) + " click --repeat 2 --delay 80 1");
  char* word = buf->selection_text();
  EXPECT_STREQ("line", word);
  free(word);

  xdotool("mousemove --sync " + at(ours, colX(2), rowY(5)) +
          " click --repeat 3 --delay 80 1");
  char* line = buf->selection_text();
  EXPECT_STREQ("verse line 6 goes here\n", line);
  free(line);
}

TEST_F(DisplayXInput, RealDragSelectsLikeTheToolkit) {
  if (!haveXdotool()) GTEST_SKIP() << "xdotool not installed";
  std::string selected[2];
  Fl_Widget* sides[2] = {tk, ours};
  for (int side = 0; side < 2; ++side) {
    Fl_Widget* d = sides[side];
    xdotool("mousemove --sync " + at(d, colX(2), rowY(1)) + " mousedown 1");
    xdotool("mousemove --sync " + at(d, colX(6), rowY(2)));
    xdotool("mousemove --sync " + at(d, colX(9), rowY(3)));
    xdotool("mouseup 1");
    char* text = buf->selection_text();
    selected[side] = text;
    free(text);
    xdotool("mousemove --sync " + at(d, colX(30), rowY(10)) + " click 1");  // clear
  }
  EXPECT_EQ(selected[0], selected[1]);
  EXPECT_EQ("rse line 2 goes here\nverse line 3 goes here\nverse line", selected[1]);
}

}  // namespace
}  // namespace display_test
