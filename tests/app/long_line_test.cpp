// A document whose texts are each one line of a megabyte, opened the way
// start-up opens one: a click and a key in the middle of the line, then End
// brings the line's last characters into view.
#include <gtest/gtest.h>

#include <FL/Fl.H>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "shell_test_support.h"
#include "tests/support/WindowPixels.h"

namespace {

using shelltest::Text;

// Words numbered on, so every place along the line reads differently.
std::string megabyteLine() {
  std::string line;
  for (int i = 0; line.size() < (1u << 20); ++i) line += "word" + std::to_string(i) + " ";
  return line + "the end";
}

// The window's pixels in a rectangle, as drawn last: RGB bytes.
std::vector<unsigned char> windowPixels(int X, int Y, int W, int H) {
  return screen::readPixels(MainAppWindow, X, Y, W, H);
}

bool allOneColour(const std::vector<unsigned char>& pixels) {
  for (size_t i = 3; i < pixels.size(); i++)
    if (pixels[i] != pixels[i % 3]) return false;
  return true;
}

class LongLine : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::BuildShellOnce();
    shelltest::ResetDocument();
    // Settings and recovery files go to the fixture's folder.
    folder_ = std::make_unique<shelltest::ScratchProgramFolder>("long_line");
  }
  void TearDown() override {
    shelltest::ResetDocument();
    folder_.reset();
  }
  std::unique_ptr<shelltest::ScratchProgramFolder> folder_;
};

TEST_F(LongLine, OpensTakesAKeyInItsMiddleAndShowsItsEnd) {
  const std::string line = megabyteLine();
  const std::string path = folder_->Path("long.lyr");
  shelltest::WriteText(path, "<ORIGINAL>\n" + line + "\n</ORIGINAL>\n<PARODY>\n" + line +
                                 "\n</PARODY>\n");
  LoadStartupDocument(path.c_str());
  Fl::wait(0.1);
  ASSERT_EQ(line + "\n", Text(originalTextBuf));
  ASSERT_EQ(line + "\n", Text(parodyTextBuf));

  // Brought into view by the cursor, then clicked: the key goes where the
  // click put the cursor, in the middle of the megabyte.
  Fl_Text_Editor_2* parody = ParodyLyricsEditor;
  const int middle = static_cast<int>(line.find("word50000 "));
  parody->insert_position(middle + 2);
  parody->show_insert_position();
  Fl::wait(0.01);
  int x = 0, y = 0;
  shelltest::CharPoint(parody, middle, &x, &y);
  ASSERT_TRUE(x > parody->x() && x < parody->x() + parody->w())
      << "the middle of the line is not in view";
  shelltest::Click(x, y);
  ASSERT_EQ(middle, parody->insert_position());
  shelltest::Type(parody, "Q");
  const std::string typed = line.substr(0, middle) + "Q" + line.substr(middle);
  EXPECT_EQ(typed + "\n", Text(parodyTextBuf));
  EXPECT_EQ(middle + 1, parody->insert_position());

  // End: the view goes to the end of the line, and its last characters and
  // those before them are shown and drawn.
  shelltest::Key(parody, FL_End, "");
  Fl::wait(0.01);
  const int end = static_cast<int>(typed.size());
  ASSERT_EQ(end, parody->insert_position());
  int endX = 0, endY = 0, lastWordX = 0, lastWordY = 0;
  ASSERT_TRUE(parody->position_to_xy(end, &endX, &endY));
  ASSERT_TRUE(parody->position_to_xy(end - 7, &lastWordX, &lastWordY));
  EXPECT_EQ(endY, lastWordY);
  EXPECT_LT(parody->x(), lastWordX);
  EXPECT_LT(lastWordX, endX);
  EXPECT_LT(endX, parody->x() + parody->w());
  // The row's height: from this row to the next one down.
  int belowY = 0;
  ASSERT_TRUE(parody->position_to_xy(end + 1, &x, &belowY));
  const int rowHeight = belowY - endY;
  ASSERT_GT(rowHeight, 0);
  EXPECT_FALSE(allOneColour(windowPixels(lastWordX, endY, endX - lastWordX, rowHeight)))
      << "the last word is not drawn";
  const int textLeft = parody->x() + Fl::box_dx(parody->box()) + 3;
  EXPECT_FALSE(allOneColour(windowPixels(textLeft, endY, lastWordX - textLeft, rowHeight)))
      << "the words before the last are not drawn";
}

}  // namespace
