// End to end with real X input: xdotool types, clicks and drags in a window
// holding two editors, the X server delivers the events, and the toolkit's
// event loop dispatches them as it does in the program.

#include <gtest/gtest.h>  // before the toolkit: Xlib's macros break it

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>

#include <cstdlib>
#include <string>

#include "tests/support/XSelections.h"
#include "tests/support/EventSynth.h"
#include "editor_marked_text.h"
#include "widgets/Fl_Text_Editor_2.h"

using namespace editor_test;
using namespace synth;

namespace {

class TwoEditorsUnderX : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (std::system("command -v xdotool >/dev/null") != 0) haveXdotool = false;
  }
  void SetUp() override {
    if (!haveXdotool) GTEST_SKIP() << "xdotool is not installed";
    window = new Fl_Double_Window(60, 60, 700, 260, "two editors");
    original = new Fl_Text_Editor_2(10, 10, 335, 240);
    parody = new Fl_Text_Editor_2(355, 10, 335, 240);
    window->end();
    for (Fl_Text_Editor_2* e : {original, parody}) {
      e->textfont(FL_COURIER);
      e->when(FL_WHEN_RELEASE);
    }
    original->buffer(&originalText);
    parody->buffer(&parodyText);
    originalText.text("Twinkle twinkle little star\nHow I wonder what you are\n");
    parodyText.text("Scrolling scrolling little bar\n");
    window->show();
    pump(0.2);
    giveInputFocus(window);
    takeBack();
  }
  void TearDown() override {
    if (!window) return;
    takeBack();
    window->hide();
    pump(0.05);
    delete window;
  }

  // Screen coordinates of the gap before a buffer position, mid-line.
  std::string screenPoint(Fl_Text_Editor_2* e, int pos) {
    int x = 0, y = 0;
    EXPECT_TRUE(e->position_to_xy(pos, &x, &y));
    return std::to_string(window->x() + x + 1) + " " + std::to_string(window->y() + y + 6);
  }
  void xdo(const std::string& args) {
    runWhilePumping("xdotool " + args);
    pump(0.15);
  }
  void clickAt(Fl_Text_Editor_2* e, int pos) { xdo("mousemove " + screenPoint(e, pos) + " click 1"); }
  static std::string contents(Fl_Text_Buffer& b) {
    char* raw = b.text();
    std::string s(raw);
    free(raw);
    return s;
  }
  // The X server delivers input asynchronously: wait for the text to arrive.
  static ::testing::AssertionResult becomes(Fl_Text_Buffer& b, const std::string& expected) {
    if (pumpUntil([&] { return contents(b) == expected; }, 3.0)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "text is \"" << contents(b) << "\"";
  }

  static bool haveXdotool;
  Fl_Text_Buffer originalText, parodyText;
  Fl_Double_Window* window = nullptr;
  Fl_Text_Editor_2* original = nullptr;
  Fl_Text_Editor_2* parody = nullptr;
};
bool TwoEditorsUnderX::haveXdotool = true;

TEST_F(TwoEditorsUnderX, TypingGoesToTheClickedEditor) {
  clickAt(parody, 10);  // before "scrolling"
  EXPECT_EQ(Fl::focus(), parody);
  xdo("type --delay 20 'lolling '");
  xdo("key Tab");
  EXPECT_TRUE(becomes(parodyText, "Scrolling lolling \tscrolling little bar\n"));
  EXPECT_TRUE(becomes(originalText, "Twinkle twinkle little star\nHow I wonder what you are\n"));
  EXPECT_TRUE(parody->changed());
  xdo("key Insert");  // overstrike from here on
  xdo("type --delay 20 'SC'");
  EXPECT_TRUE(becomes(parodyText, "Scrolling lolling \tSCrolling little bar\n"));
}

TEST_F(TwoEditorsUnderX, ShiftInsertPastesWhatCtrlInsertCopied) {
  clickAt(original, 8);  // before the second "twinkle"
  xdo("key shift+ctrl+Right ctrl+Insert");
  clickAt(parody, 0);
  xdo("key shift+Insert");
  EXPECT_TRUE(becomes(parodyText, "twinkle Scrolling scrolling little bar\n"));
  EXPECT_EQ(readXSelection("clipboard"), "twinkle ");
}

TEST_F(TwoEditorsUnderX, CtrlZUndoesTheLastEdit) {
  clickAt(parody, 20);  // before "little"
  xdo("type --delay 20 'tiny '");
  EXPECT_TRUE(becomes(parodyText, "Scrolling scrolling tiny little bar\n"));
  xdo("key ctrl+z");
  EXPECT_TRUE(becomes(parodyText, "Scrolling scrolling little bar\n"));
  EXPECT_EQ(parody->insert_position(), 20);
}

// Double-click a word, press on it and drag it into the other editor: the
// word is inserted where the button comes up and stays in the first one.
TEST_F(TwoEditorsUnderX, DragAndDropBetweenEditorsCopiesTheText) {
  ASSERT_TRUE(Fl::option(Fl::OPTION_DND_TEXT));
  xdo("mousemove " + screenPoint(original, 17) + " click --repeat 2 --delay 80 1");  // "little"
  int start = 0, end = 0;
  ASSERT_TRUE(originalText.selection_position(&start, &end));
  EXPECT_EQ(start, 16);
  EXPECT_EQ(end, 22);
  pump(0.5);  // let the double click expire, so the press below is a single one
  // One xdotool run for the whole drag: once the drag has started, the
  // toolkit's drag-and-drop loop holds the event loop until the release.
  xdo("mousemove " + screenPoint(original, 18) + " mousedown 1 sleep 0.2 mousemove_relative 20 10 sleep 0.2" +
      " mousemove_relative 100 10 sleep 0.2 mousemove " + screenPoint(parody, 0) + " sleep 0.2 mousemove " +
      screenPoint(parody, 10) + " sleep 0.2 mouseup 1");
  EXPECT_TRUE(becomes(parodyText, "Scrolling littlescrolling little bar\n"));
  EXPECT_TRUE(becomes(originalText, "Twinkle twinkle little star\nHow I wonder what you are\n"));
}

TEST_F(TwoEditorsUnderX, DropOntoTheSameEditorInsertsACopy) {
  xdo("mousemove " + screenPoint(original, 1) + " click --repeat 2 --delay 80 1");  // "Twinkle"
  pump(0.5);
  xdo("mousemove " + screenPoint(original, 2) + " mousedown 1 sleep 0.2 mousemove_relative 10 20 sleep 0.2" +
      " mousemove " + screenPoint(original, 41) + " sleep 0.2 mouseup 1");  // drop before "what"
  EXPECT_TRUE(becomes(originalText, "Twinkle twinkle little star\nHow I wonder Twinklewhat you are\n"));
}

}  // namespace
