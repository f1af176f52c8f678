// Differential tests: our display against the toolkit's Fl_Text_Display,
// same buffer, fonts, styles and geometry, side by side in one window. Every
// answer and every drawn pixel must agree unless noted.

#include "display_harness.h"

#include <algorithm>
#include <string>

namespace display_test {
namespace {

std::string lyricsText() {
  return "Is this the kettle's song?\n"
         "Is this just steam and tea?\n"
         "Caught in a biscuit tin,\n"
         "No crumbs left here for me.\n"
         "\n"
         "Open the jar,\n"
         "Look up to the shelf and see,\n";
}

std::string manyLines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += "line " + std::to_string(i) + " of the song";
    if (i % 7 == 3) s += " that goes on and on well past the right edge of the display, and further still";
    s += "\n";
  }
  return s;
}

std::string paragraphs() {
  std::string s;
  for (int i = 0; i < 6; ++i)
    s += "When the words run longer than the line they wrap onto the next one, breaking at "
         "spaces where they can and inside a word where they must: "
         "Supercalifragilisticexpialidociousandthensomemoreletters.\n";
  s += "short\n\nlast line without an end";
  return s;
}

std::string tabbedText() {
  return "a\tb\tc\n\tindented once\n\t\tindented twice\nword\tword2\tword3\tword4\n"
         "x\ty\n\t\n";
}

std::string utf8Text() {
  return "Gr\xC3\xBC\xC3\x9F" "e, na\xC3\xAFve caf\xC3\xA9 \xE2\x80\x94 se\xC3\xB1or\n"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xE2\x82\xAC 100\n"
         "Stra\xC3\x9F" "e \xC3\xA0 la \xC3\xA7" "a\n";
}

std::string repeatCodes(const std::string& text, const char* pattern) {
  std::string codes;
  size_t k = 0;
  const size_t n = std::char_traits<char>::length(pattern);
  for (size_t i = 0; i < text.size(); ++i) codes += pattern[(k++ / 3) % n];
  return codes;
}

struct TextCase {
  const char* name;
  std::string text;
  int wrapMode;
  int wrapMargin;
  const char* stylePattern;  // null: no style buffer
  Fl_Font font;
  int size;
  int selStart, selEnd;  // primary selection; -1: none
  int secStart, secEnd;  // secondary selection
  int hiStart, hiEnd;    // highlight
};

const TextCase kCases[] = {
    {"short", "Hello, world.", 0, 0, nullptr, FL_HELVETICA, 14, -1, -1, -1, -1, -1, -1},
    {"empty", "", 0, 0, nullptr, FL_HELVETICA, 14, -1, -1, -1, -1, -1, -1},
    {"lyrics", lyricsText(), 0, 0, nullptr, FL_COURIER, 14, -1, -1, -1, -1, -1, -1},
    {"long", manyLines(200), 0, 0, nullptr, FL_HELVETICA, 14, -1, -1, -1, -1, -1, -1},
    {"wrap_bounds", paragraphs(), Fl_Text_Display::WRAP_AT_BOUNDS, 0, nullptr, FL_HELVETICA, 14,
     -1, -1, -1, -1, -1, -1},
    {"wrap_column", paragraphs(), Fl_Text_Display::WRAP_AT_COLUMN, 30, nullptr, FL_COURIER, 14,
     -1, -1, -1, -1, -1, -1},
    {"wrap_pixel", paragraphs() + manyLines(30), Fl_Text_Display::WRAP_AT_PIXEL, 200, nullptr,
     FL_TIMES, 16, -1, -1, -1, -1, -1, -1},
    {"tabs", tabbedText(), 0, 0, nullptr, FL_HELVETICA, 14, -1, -1, -1, -1, -1, -1},
    {"tabs_wrapped", tabbedText() + paragraphs(), Fl_Text_Display::WRAP_AT_BOUNDS, 0, nullptr,
     FL_COURIER, 12, -1, -1, -1, -1, -1, -1},
    {"utf8", utf8Text(), 0, 0, nullptr, FL_HELVETICA, 14, -1, -1, -1, -1, -1, -1},
    {"utf8_styles", utf8Text(), 0, 0, "ABC\x01" "D", FL_HELVETICA, 14, 3, 20, -1, -1, -1, -1},
    {"styles", lyricsText(), 0, 0, "ABC", FL_COURIER, 14, -1, -1, -1, -1, -1, -1},
    {"styles_codes", lyricsText(), 0, 0, "A\x01" "BC" "D" "Z" "\x7f", FL_HELVETICA, 12, -1, -1,
     -1, -1, -1, -1},
    {"styles_wrapped", paragraphs(), Fl_Text_Display::WRAP_AT_BOUNDS, 0, "ABCB", FL_HELVETICA, 14,
     -1, -1, -1, -1, -1, -1},
    {"selection", lyricsText(), 0, 0, nullptr, FL_HELVETICA, 14, 5, 60, -1, -1, -1, -1},
    {"selection_line_end", lyricsText(), 0, 0, nullptr, FL_HELVETICA, 14, 0, 23, -1, -1, -1, -1},
    {"secondary", lyricsText(), 0, 0, nullptr, FL_HELVETICA, 14, -1, -1, 10, 50, -1, -1},
    {"highlight", lyricsText(), 0, 0, "ABC", FL_COURIER, 14, -1, -1, -1, -1, 30, 90},
    {"all_selections", manyLines(40), 0, 0, "AB", FL_HELVETICA, 14, 0, 40, 60, 120, 100, 200},
    {"ends_with_newline", "one\ntwo\n", 0, 0, nullptr, FL_HELVETICA, 14, -1, -1, -1, -1, -1, -1},
    {"ends_with_newline_wrapped", "one\ntwo\n", Fl_Text_Display::WRAP_AT_BOUNDS, 0, nullptr,
     FL_HELVETICA, 14, -1, -1, -1, -1, -1, -1},
};

class DisplayDifferential : public DisplayPair {
 protected:
  void apply(const TextCase& c) {
    bothTextFont(c.font, c.size);
    buf->text(c.text.c_str());
    if (c.stylePattern) useStyles(repeatCodes(c.text, c.stylePattern));
    if (c.wrapMode) bothWrap(c.wrapMode, c.wrapMargin);
    if (c.selStart >= 0) buf->select(c.selStart, c.selEnd);
    if (c.secStart >= 0) buf->secondary_select(c.secStart, c.secEnd);
    if (c.hiStart >= 0) buf->highlight(c.hiStart, c.hiEnd);
    bothResize();
    settle();
  }

  static void expectSameScrollbar(const Fl_Scrollbar* a, const Fl_Scrollbar* b,
                                  const char* which) {
    SCOPED_TRACE(which);
    EXPECT_EQ(a->value(), b->value());
    EXPECT_EQ(a->minimum(), b->minimum());
    EXPECT_EQ(a->maximum(), b->maximum());
    EXPECT_FLOAT_EQ(a->slider_size(), b->slider_size());
  }

  void expectSameState(const char* where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(tk->lineStarts(), ours->lineStarts());
    EXPECT_EQ(tk->topLine(), ours->topLine());
    EXPECT_EQ(tk->horizOffset(), ours->horizOffset());
    EXPECT_EQ(tk->firstChar(), ours->firstChar());
    EXPECT_EQ(tk->lastChar(), ours->lastChar());
    EXPECT_EQ(tk->bufferLines(), ours->bufferLines());
    EXPECT_EQ(tk->visibleLines(), ours->visibleLines());
    EXPECT_EQ(tk->lineHeight(), ours->lineHeight());
    EXPECT_EQ(tk->textX() - tk->x(), ours->textX() - ours->x());
    EXPECT_EQ(tk->textY(), ours->textY());
    EXPECT_EQ(tk->textW(), ours->textW());
    EXPECT_EQ(tk->textH(), ours->textH());
    EXPECT_EQ(tk->vbar()->visible(), ours->vbar()->visible());
    EXPECT_EQ(tk->hbar()->visible(), ours->hbar()->visible());
    expectSameScrollbar(tk->vbar(), ours->vbar(), "vertical");
    expectSameScrollbar(tk->hbar(), ours->hbar(), "horizontal");
    EXPECT_EQ(tk->longest(), ours->longest());
    EXPECT_EQ(tk->insert_position(), ours->insert_position());
  }

  // The toolkit counts a wrapped last line without a line end by stepping
  // one character forward from the line count taken as a buffer position,
  // so a multi-byte character there adds two or three lines instead of one.
  // We add one; that is the only difference allowed.
  bool sameLineCount(int toolkitCount, int ourCount) const {
    return toolkitCount == ourCount ||
           (ourCount > 0 && toolkitCount == buf->next_char(ourCount - 1));
  }

  void expectSameMapping() {
    const int len = buf->length();
    const int dx = ours->x() - tk->x();
    int mismatches = 0;
    for (int pos = 0; pos <= len && mismatches < 5; pos = pos < len ? buf->next_char(pos) : len + 1) {
      int tx = 0, ty = 0, ox = 0, oy = 0;
      const int tr = tk->position_to_xy(pos, &tx, &ty);
      const int orr = ours->position_to_xy(pos, &ox, &oy);
      const bool same = tr == orr && (!tr || (tx + dx == ox && ty == oy)) &&
                        tk->line_start(pos) == ours->line_start(pos) &&
                        tk->line_end(pos, false) == ours->line_end(pos, false) &&
                        tk->count_lines(0, pos, true) == ours->count_lines(0, pos, true) &&
                        sameLineCount(tk->count_lines(pos, len, false),
                                      ours->count_lines(pos, len, false));
      if (!same) {
        ++mismatches;
        ADD_FAILURE() << "position " << pos << ": xy " << tr << " (" << tx + dx << "," << ty
                      << ") vs " << orr << " (" << ox << "," << oy << "), line_start "
                      << tk->line_start(pos) << " vs " << ours->line_start(pos) << ", line_end "
                      << tk->line_end(pos, false) << " vs " << ours->line_end(pos, false)
                      << ", count_lines " << tk->count_lines(0, pos, true) << " vs "
                      << ours->count_lines(0, pos, true) << ", to the end "
                      << tk->count_lines(pos, len, false) << " vs "
                      << ours->count_lines(pos, len, false);
      }
    }
    for (int n = 0; n < 12; ++n) {
      EXPECT_EQ(tk->skip_lines(0, n, true), ours->skip_lines(0, n, true)) << "skip " << n;
      EXPECT_EQ(tk->rewind_lines(len, n), ours->rewind_lines(len, n)) << "rewind " << n;
      EXPECT_EQ(tk->skip_lines(len / 3, n, false), ours->skip_lines(len / 3, n, false))
          << "skip from middle " << n;
      EXPECT_EQ(tk->rewind_lines(len / 2, n), ours->rewind_lines(len / 2, n))
          << "rewind from middle " << n;
    }
    // Pixel to position, over a grid that also covers the margins.
    mismatches = 0;
    for (int y = -4; y < kH + 4 && mismatches < 5; y += 5) {
      for (int x = -4; x < kW + 4 && mismatches < 5; x += 3) {
        const int t = tk->xy_to_position(tk->x() + x, tk->y() + y, Toolkit::CHARACTER_POS);
        const int o = ours->xy_to_position(ours->x() + x, ours->y() + y, Ours::CHARACTER_POS);
        if (t != o) {
          ++mismatches;
          ADD_FAILURE() << "xy_to_position(" << x << "," << y << "): " << t << " vs " << o;
        }
      }
    }
  }

  // Set-up, scrolling to both ends and sideways: every state, mapping and
  // pixel must agree.
  void expectAgreement(const TextCase& c) {
    apply(c);
    expectSameState("after set-up");
    expectSameMapping();
    EXPECT_EQ(0, pixelDifference(c.name));

    // Scrolling: clamping at both ends and sideways.
    const struct {
      int top, offset;
    } scrolls[] = {{1000000, 0}, {-5, 100000}, {3, 40}, {2, -10}, {40, 0}, {1, 0}};
    for (const auto& s : scrolls) {
      SCOPED_TRACE("scroll " + std::to_string(s.top) + "," + std::to_string(s.offset));
      tk->scroll(s.top, s.offset);
      ours->scroll(s.top, s.offset);
      expectSameState("after scroll");
      EXPECT_EQ(0, comparePixels(std::string(c.name) + "_scrolled"));
    }
    expectSameMapping();
  }
};

class DisplayCase : public DisplayDifferential,
                    public ::testing::WithParamInterface<TextCase> {};

TEST_P(DisplayCase, AgreesWithTheToolkit) { expectAgreement(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Texts, DisplayCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TextCase>& param) {
                           return std::string(param.param.name);
                         });

// Width of a text as wrapping measures it: character by character.
double wrapWidth(const std::string& text, Fl_Font font, Fl_Fontsize size) {
  fl_font(font, size);
  double width = 0;
  for (char c : text) width += fl_width(&c, 1);
  return width;
}

// A line of words wider than `narrow` pixels by less than one character.
std::string lineJustWiderThan(int narrow, Fl_Font font, Fl_Fontsize size) {
  std::string line = "some words and then";
  line += ' ';
  while (wrapWidth(line, font, size) <= narrow) line += 'w';
  return line;
}

// The wrap modes where the scrollbars depend on the wrapping, each set up
// from the widget's own measurements: the text area's width without the
// vertical scrollbar, the scrollbar's width and the font's character widths.
TEST_F(DisplayDifferential, LaysOutTheScrollbarsLikeTheToolkitInEveryWrapMode) {
  const Fl_Font font = FL_HELVETICA;
  const Fl_Fontsize size = 14;
  bothTextFont(font, size);
  buf->text("x");
  bothResize();
  ASSERT_FALSE(tk->vbar()->visible());
  const int fullWidth = tk->textW();
  const int narrowWidth = fullWidth - tk->scrollbar_width();
  const int rows = tk->visibleLines();
  fl_font(font, size);
  ASSERT_LT(fl_width('w'), tk->scrollbar_width()) << "a line must fit beside the bar by one 'w'";

  // Lines of two halves that each fit the text area until the vertical
  // scrollbar appears: unwrapped they leave it hidden, wrapped they fill
  // the rows and bring it, and beside it each half wraps once more.
  const std::string half = lineJustWiderThan(narrowWidth, font, size);
  std::string justFitting;
  for (int i = 0; i < rows / 2 + 1; ++i) justFitting += half + " " + half + "\n";
  std::string shortLines;
  for (int i = 0; i < 2 * rows; ++i) shortLines += "a few words\n";

  struct Layout {
    std::string name;
    int mode;
    int margin;
  };
  const int columnWidth = static_cast<int>(tk->col_to_x(1));
  const Layout layouts[] = {
      {"bounds_bar_appears", Fl_Text_Display::WRAP_AT_BOUNDS, 0},
      {"pixel_beside_the_bar", Fl_Text_Display::WRAP_AT_PIXEL, narrowWidth - 1},
      {"pixel_at_the_bar", Fl_Text_Display::WRAP_AT_PIXEL, narrowWidth},
      {"column_past_the_edge", Fl_Text_Display::WRAP_AT_COLUMN, fullWidth / columnWidth + 2},
  };
  for (const Layout& l : layouts) {
    for (const std::string* text : {&justFitting, &shortLines}) {
      SCOPED_TRACE(l.name + (text == &justFitting ? " just fitting" : " short lines"));
      const TextCase c{l.name.c_str(), *text, l.mode, l.margin, nullptr, font, size,
                       -1, -1, -1, -1, -1, -1};
      expectAgreement(c);
      bothWrap(Fl_Text_Display::WRAP_NONE, 0);
    }
  }
  // The case the lines were made for: the bar came, and the lines were
  // counted again beside it.
  buf->text(justFitting.c_str());
  ASSERT_FALSE(ours->vbar()->visible());
  bothWrap(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
  EXPECT_TRUE(ours->vbar()->visible());
  EXPECT_EQ(ours->count_lines(0, buf->length(), true), ours->bufferLines());
}

// Edits go through both displays' modify callbacks; the line-start tables,
// counts and partial redraws must stay in step, wrapped or not.
TEST_F(DisplayDifferential, FollowsEditsTheSameWay) {
  struct Edit {
    const char* what;
    int pos;         // where (negative: from the end)
    int nDelete;     // characters removed first
    const char* ins; // then inserted
  };
  const Edit edits[] = {
      {"type a letter", 10, 0, "x"},
      {"new line", 30, 0, "\n"},
      {"paste lines", 5, 0, "first\nsecond\nthird\n"},
      {"delete a word", 12, 6, ""},
      {"join lines", 40, 1, ""},
      {"replace", 50, 20, "replaced text that is long enough to wrap somewhere further along"},
      {"at end", -1, 0, "\ntail"},
      {"delete at start", 0, 15, ""},
      {"big delete", 20, 400, ""},
      {"tab", 8, 0, "\t"},
      {"utf8", 9, 0, "\xC3\xA9\xE2\x82\xAC"},
  };
  const int modes[] = {Fl_Text_Display::WRAP_NONE, Fl_Text_Display::WRAP_AT_BOUNDS,
                       Fl_Text_Display::WRAP_AT_COLUMN};
  for (int mode : modes) {
    SCOPED_TRACE("wrap mode " + std::to_string(mode));
    buf->text((paragraphs() + manyLines(60)).c_str());
    bothWrap(mode, 25);
    tk->scroll(4, 0);
    ours->scroll(4, 0);
    EXPECT_EQ(0, pixelDifference("edits_start"));
    for (const Edit& e : edits) {
      SCOPED_TRACE(e.what);
      int pos = e.pos < 0 ? buf->length() : std::min(e.pos + ours->firstChar(), buf->length());
      pos = buf->utf8_align(pos);
      if (e.nDelete) buf->remove(pos, std::min(buf->length(), buf->utf8_align(pos + e.nDelete)));
      if (*e.ins) buf->insert(pos, e.ins);
      expectSameState("after edit");
      EXPECT_EQ(0, comparePixels(std::string("edit_") + e.what));
    }
    expectSameMapping();
    bothWrap(Fl_Text_Display::WRAP_NONE, 0);
  }
}

// Scrollbars placed on other sides, narrower or wider, or not at all.
TEST_F(DisplayDifferential, PlacesTheScrollbarsLikeTheToolkit) {
  const struct {
    Fl_Align align;
    int width;
  } layouts[] = {
      {FL_ALIGN_LEFT | FL_ALIGN_TOP, 16}, {FL_ALIGN_LEFT | FL_ALIGN_BOTTOM, 10},
      {FL_ALIGN_RIGHT | FL_ALIGN_TOP, 20}, {FL_ALIGN_RIGHT, 14}, {FL_ALIGN_BOTTOM, 14},
      {FL_ALIGN_BOTTOM_RIGHT, 0},
  };
  buf->text(manyLines(50).c_str());
  for (const auto& l : layouts) {
    SCOPED_TRACE("align " + std::to_string(l.align) + " width " + std::to_string(l.width));
    tk->scrollbar_align(l.align);
    ours->scrollbar_align(l.align);
    tk->scrollbar_width(l.width);
    ours->scrollbar_width(l.width);
    bothResize();
    tk->scroll(12, 30);
    ours->scroll(12, 30);
    expectSameState("laid out");
    EXPECT_EQ(0, pixelDifference("align_" + std::to_string(l.align)));
  }
}

// The cursor moved and text typed with partial redraws only, while each
// display in turn has the focus: what is left on screen must agree.
TEST_F(DisplayDifferential, PartialRedrawsLeaveTheSameScreen) {
  buf->text(lyricsText().c_str());
  std::vector<unsigned char> images[2];
  for (int side = 0; side < 2; ++side) {
    buf->text(lyricsText().c_str());
    Fl_Widget* d = side == 0 ? static_cast<Fl_Widget*>(tk) : static_cast<Fl_Widget*>(ours);
    tk->show_cursor();
    ours->show_cursor();
    Fl::focus(d);
    d->redraw();
    settle();
    const int positions[] = {3, 30, 31, 0, 60, 23, 45};
    for (int pos : positions) {
      tk->insert_position(pos);
      ours->insert_position(pos);
      settle();
    }
    if (side == 0) {
      tk->insert("typed ");
    } else {
      ours->insert("typed ");
    }
    settle();
    buf->select(5, 12);
    settle();
    buf->unselect();
    settle();
    images[side] = readWidget(d);
    Fl::focus(nullptr);
  }
  EXPECT_EQ(0, countDifferentPixels(images[0], images[1]));
}

// Inactive, with selections, styles and other colours.
TEST_F(DisplayDifferential, DrawsInactiveAndRecolouredLikeTheToolkit) {
  buf->text(lyricsText().c_str());
  useStyles(repeatCodes(lyricsText(), "AB\x01" "C"));
  buf->select(10, 50);
  buf->highlight(60, 90);
  tk->deactivate();
  ours->deactivate();
  EXPECT_EQ(0, pixelDifference("inactive"));
  buf->text(manyLines(60).c_str());  // both scrollbars and their corner
  EXPECT_EQ(0, pixelDifference("inactive_long"));
  buf->text(lyricsText().c_str());
  tk->activate();
  ours->activate();
  tk->color(FL_YELLOW, FL_DARK_GREEN);
  ours->color(FL_YELLOW, FL_DARK_GREEN);
  tk->textcolor(FL_MAGENTA);
  ours->textcolor(FL_MAGENTA);
  tk->box(FL_BORDER_BOX);
  ours->box(FL_BORDER_BOX);
  bothResize();
  EXPECT_EQ(0, pixelDifference("recoloured"));
}

// Cursor shapes, drawn while each display in turn has the focus.
TEST_F(DisplayDifferential, DrawsTheCursorShapes) {
  buf->text(lyricsText().c_str());
  const int styles[] = {Fl_Text_Display::NORMAL_CURSOR, Fl_Text_Display::CARET_CURSOR,
                        Fl_Text_Display::DIM_CURSOR,    Fl_Text_Display::BLOCK_CURSOR,
                        Fl_Text_Display::HEAVY_CURSOR,  Fl_Text_Display::SIMPLE_CURSOR};
  const int positions[] = {0, 7, 23, 50};
  // The pixels of a display drawn while it holds the focus.
  auto focusedPixels = [](Fl_Widget* display) {
    Fl::focus(display);
    display->redraw();
    settle();
    return readWidget(display);
  };
  for (int style : styles) {
    for (int pos : positions) {
      SCOPED_TRACE("style " + std::to_string(style) + " at " + std::to_string(pos));
      tk->show_cursor();
      ours->show_cursor();
      tk->cursor_style(style);
      ours->cursor_style(style);
      tk->insert_position(pos);
      ours->insert_position(pos);
      std::vector<unsigned char> a = focusedPixels(tk);
      EXPECT_EQ(0, countDifferentPixels(a, focusedPixels(ours)));
    }
  }
  // With a selection elsewhere in the text.
  buf->select(60, 90);  // the cursor at 50 lies outside it
  std::vector<unsigned char> a = focusedPixels(tk);
  EXPECT_EQ(0, countDifferentPixels(a, focusedPixels(ours)));
}

// Moving the insert position keeps it in view the same way, including the
// horizontal offset for a long line, and the up/down moves keep the column.
TEST_F(DisplayDifferential, MovesTheInsertPositionTheSameWay) {
  const int modes[] = {Fl_Text_Display::WRAP_NONE, Fl_Text_Display::WRAP_AT_BOUNDS};
  for (int mode : modes) {
    SCOPED_TRACE("wrap mode " + std::to_string(mode));
    buf->text((tabbedText() + manyLines(80) + utf8Text()).c_str());
    bothWrap(mode, 0);
    const int targets[] = {0, 300, 2000, 900, buf->length(), 150, 40};
    for (int target : targets) {
      SCOPED_TRACE("target " + std::to_string(target));
      tk->insert_position(buf->utf8_align(target));
      ours->insert_position(buf->utf8_align(target));
      tk->show_insert_position();
      ours->show_insert_position();
      expectSameState("after show_insert_position");
      EXPECT_EQ(0, comparePixels("insert_" + std::to_string(target)));
    }
    tk->insert_position(3);
    ours->insert_position(3);
    for (int i = 0; i < 25; ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const bool up = i % 5 == 4;
      const int tkMoved = up ? tk->move_up() : tk->move_down();
      const int ourMoved = up ? ours->move_up() : ours->move_down();
      EXPECT_EQ(tkMoved, ourMoved);
      EXPECT_EQ(tk->insert_position(), ours->insert_position());
    }
    for (int i = 0; i < 30; ++i) {
      tk->next_word();
      ours->next_word();
      ASSERT_EQ(tk->insert_position(), ours->insert_position()) << "next_word " << i;
    }
    for (int i = 0; i < 35; ++i) {
      tk->previous_word();
      ours->previous_word();
      ASSERT_EQ(tk->insert_position(), ours->insert_position()) << "previous_word " << i;
    }
    bothWrap(Fl_Text_Display::WRAP_NONE, 0);
  }
}

// A style code equal to the unfinished-style code asks the callback to
// style the text first; the display then draws what the callback wrote.
struct Restyler {
  Fl_Text_Buffer* styles;
  std::vector<int> positions;
};
void restyleAsB(int pos, void* arg) {
  Restyler* r = static_cast<Restyler*>(arg);
  r->positions.push_back(pos);
  r->styles->replace(pos, pos + 1, "B");
}

TEST_F(DisplayDifferential, DrawsWhatTheUnfinishedStyleCallbackWrote) {
  const std::string text = lyricsText();
  buf->text(text.c_str());
  Fl_Text_Buffer finished, unfinished;
  finished.text(std::string(text.size(), 'B').c_str());
  std::string codes(text.size(), 'A');
  for (size_t i = 10; i < 40; ++i) codes[i] = 'C';
  unfinished.text(codes.c_str());
  Restyler r{&unfinished, {}};
  for (size_t i = 0; i < text.size(); ++i)
    if (i < 10 || i >= 40) finished.replace(static_cast<int>(i), static_cast<int>(i) + 1, "A");
  tk->highlight_data(&finished, toolkitStyles(), 3, 'C', nullptr, nullptr);
  ours->highlight_data(&unfinished, ourStyles(), 3, 'C', restyleAsB, &r);
  bothResize();
  EXPECT_EQ(0, pixelDifference("unfinished_style"));
  ASSERT_FALSE(r.positions.empty());
  EXPECT_EQ(10, r.positions.front());
  for (int pos : r.positions) {
    EXPECT_GE(pos, 10);
    EXPECT_LT(pos, 40);
  }
  tk->highlight_data(styleBuf, toolkitStyles(), 3, 'C', nullptr, nullptr);
  ours->highlight_data(styleBuf, ourStyles(), 3, 'C', nullptr, nullptr);
}

// A line long enough that our display lays it out from checkpoints, yet
// narrow enough that the toolkit still draws it within X's 16-bit
// coordinates: styles, UTF-8 and (in one case) tabs along it, seen at
// places all along it, then edited and restyled in the middle, where the
// checkpoints after the edit move by what it added, up to a tab that takes
// up some of it.
class LongLineCase : public DisplayDifferential, public ::testing::WithParamInterface<bool> {};

TEST_P(LongLineCase, LaysOutALongLineLikeTheToolkit) {
  const bool withTabs = GetParam();
  std::string line;
  for (int i = 0; line.size() < 2600; ++i) {
    line += "word " + std::to_string(i) + " ";
    if (i % 23 == 7) line += "caf\xC3\xA9 ";
  }
  // Tabs near the ends: an edit in the middle moves the checkpoints across
  // kilobytes without one before the tab takes up what it added.
  if (withTabs)
    for (size_t near : {size_t{20}, line.size() - 150}) line.insert(line.find(' ', near) + 1, "\t");
  const std::string text = "first line\n" + line + "\nlast line\n";
  const int lineStart = 11;
  // The edits below leave the style buffer as it is: styles out of step
  // with the text, measured again after each edit. Further down the styles
  // follow each edit, and the checkpoints after it are moved instead.
  bothTextFont(FL_COURIER, 14);
  buf->text(text.c_str());
  useStyles(repeatCodes(text, "AAAB"));
  bothResize();

  // The long line's row, its positions sampled along it and pixels along it.
  auto expectSameAlongTheLine = [&](const std::string& where) {
    SCOPED_TRACE(where);
    expectSameState("state");
    EXPECT_EQ(0, pixelDifference("long_line_" + where));
    const int end = buf->line_end(lineStart);
    const int dx = ours->x() - tk->x();
    for (int pos = lineStart; pos <= end; pos = pos < end ? buf->utf8_align(pos + 41) + 1 : end + 1) {
      pos = std::min(buf->utf8_align(pos), end);
      int tx = 0, ty = 0, ox = 0, oy = 0;
      const int tr = tk->position_to_xy(pos, &tx, &ty);
      ASSERT_EQ(tr, ours->position_to_xy(pos, &ox, &oy)) << "position " << pos;
      if (tr) {
        ASSERT_EQ(tx + dx, ox) << "position " << pos;
      }
    }
    int ty = 0, tx = 0;
    ASSERT_TRUE(tk->position_to_xy(lineStart, &tx, &ty));
    for (int x = -4; x < kW + 4; x += 3)
      ASSERT_EQ(tk->xy_to_position(tk->x() + x, ty + 2, Toolkit::CHARACTER_POS),
                ours->xy_to_position(ours->x() + x, ty + 2, Ours::CHARACTER_POS))
          << "x " << x;
  };
  auto scrollBoth = [&](int offset) {
    tk->scroll(1, offset);
    ours->scroll(1, offset);
  };

  expectSameMapping();
  const int longest = ours->longest();
  ASSERT_GT(longest, 4 * ours->textW());
  for (int offset : {0, longest / 3, 2 * longest / 3 + 7, longest}) {
    scrollBoth(offset);
    expectSameAlongTheLine("scrolled to " + std::to_string(offset));
  }

  const int middle = buf->utf8_align(lineStart + static_cast<int>(line.size()) / 2);
  std::string pasted;
  while (pasted.size() < 600) pasted += "pasted words ";
  const struct {
    const char* what;
    int pos, nDelete;
    std::string insert;
  } edits[] = {
      {"type a letter", middle, 0, "x"},
      {"delete a word", middle - 300, 8, ""},
      {"type a tab", middle + 200, 0, "\t"},
      {"paste without a line end", middle - 100, 0, pasted},
      {"delete the paste", middle - 100, static_cast<int>(pasted.size()), ""},
      {"split the line", middle, 0, "\n"},
      {"join it again", middle, 1, ""},
  };
  for (const auto& e : edits) {
    scrollBoth(longest / 2);
    if (e.nDelete) buf->remove(e.pos, e.pos + e.nDelete);
    if (!e.insert.empty()) buf->insert(e.pos, e.insert.c_str());
    expectSameAlongTheLine(e.what);
  }
  // Wider letters from the middle on: the style buffer alone changes.
  styleBuf->replace(middle, middle + 200, std::string(200, 'C').c_str());
  expectSameAlongTheLine("restyled");

  // A fourth style, 'D', in the first one's font and size but another
  // colour: styles replaced by it change no width, and only where the
  // font changed too is the line measured again.
  static const Fl_Text_Display::Style_Table_Entry toolkitColours[] = {
      {FL_BLACK, FL_COURIER, 14, 0}, {FL_BLUE, FL_COURIER_BOLD, 14, 0},
      {FL_RED, FL_HELVETICA_BOLD, 18, 0}, {FL_DARK_GREEN, FL_COURIER, 14, 0}};
  static const Fl_Text_Display_2::Style_Table_Entry ourColours[] = {
      {FL_BLACK, FL_COURIER, 14, 0}, {FL_BLUE, FL_COURIER_BOLD, 14, 0},
      {FL_RED, FL_HELVETICA_BOLD, 18, 0}, {FL_DARK_GREEN, FL_COURIER, 14, 0}};
  tk->highlight_data(styleBuf, toolkitColours, 4, 'C', nullptr, nullptr);
  ours->highlight_data(styleBuf, ourColours, 4, 'C', nullptr, nullptr);
  const int recoloured = middle - 1200;
  styleBuf->replace(recoloured, recoloured + 801, std::string(801, 'A').c_str());
  expectSameAlongTheLine("plain before recolouring");
  styleBuf->replace(recoloured, recoloured + 801, (std::string(400, 'D') + "C" + std::string(400, 'D')).c_str());
  expectSameAlongTheLine("recoloured around one wider letter");
  styleBuf->replace(recoloured, recoloured + 801, std::string(801, 'A').c_str());
  expectSameAlongTheLine("colour taken back");

  // Styles of other widths kept in step by the text's own modify callback,
  // which runs before the displays hear of the edit (the newest callback
  // runs first): the restyled spans are in the edited text's positions,
  // the edit's own and one further along the line.
  const auto followEdit = [](int pos, int nInserted, int nDeleted, int, const char*, void* arg) {
    Fl_Text_Buffer* styles = static_cast<Fl_Text_Buffer*>(arg);
    if (nDeleted) styles->remove(pos, pos + nDeleted);
    if (nInserted) styles->insert(pos, std::string(static_cast<size_t>(nInserted), 'C').c_str());
    const int further = styles->line_end(pos) - 60;
    if (further > pos + nInserted)
      styles->replace(further, further + 50, std::string(50, styles->byte_at(further) == 'C' ? 'A' : 'C').c_str());
  };
  buf->add_modify_callback(followEdit, styleBuf);
  for (const auto& e : edits) {
    if (e.insert.find('\n') != std::string::npos || e.nDelete == 1) continue;
    scrollBoth(longest / 2);
    if (e.nDelete) buf->remove(e.pos + 40, e.pos + 40 + e.nDelete);
    if (!e.insert.empty()) buf->insert(e.pos + 40, e.insert.c_str());
    expectSameAlongTheLine(std::string("styles following: ") + e.what);
  }
  buf->remove_modify_callback(followEdit, styleBuf);

  // Styles that reach an edit only later, and elsewhere in the line: what
  // was measured in between, with the styles out of place, is not kept.
  buf->insert(middle - 500, "abc");
  expectSameAlongTheLine("styles behind the text");
  styleBuf->insert(middle + 300, "CCC");
  expectSameAlongTheLine("styles caught up");
  expectSameMapping();

  // A style buffer left empty (styles not used) or ending before an edit:
  // past its end every character has the default style, before the edit
  // and after it.
  styleBuf->text(repeatCodes(std::string(static_cast<size_t>(middle - 700), ' '), "AC").c_str());
  expectSameAlongTheLine("styles up to the middle");
  buf->insert(middle - 600, "xyz");
  expectSameAlongTheLine("an edit past the styles");
  buf->insert(middle - 800, "xyz");
  expectSameAlongTheLine("an edit before the styles end");
  styleBuf->text("");
  buf->insert(middle, "xyz");
  expectSameAlongTheLine("an edit with no styles");
}

// Lines long enough that each piece of a split one is long as well: Return,
// a paste of several lines and Backspace across a line end make new lines
// from the checkpoints of the old ones, which must lay out as if measured
// afresh. Two-byte letters keep the bytes many and the pixels within X's
// coordinates.
TEST_P(LongLineCase, SplitsAndJoinsLongLinesLikeTheToolkit) {
  const bool withTabs = GetParam();
  auto longLine = [&](const char* word, size_t bytes) {
    std::string line;
    for (int i = 0; line.size() < bytes; ++i) line += word + std::to_string(i) + " ";
    if (withTabs)
      for (size_t near : {size_t{30}, bytes / 2 + 40, line.size() - 90}) line.insert(line.find(' ', near) + 1, "\t");
    return line;
  };
  const std::string first = longLine("\xC3\xA9t\xC3\xA9", 5000);
  const std::string second = longLine("caf\xC3\xA9", 2600);
  const std::string text = "first line\n" + first + "\n" + second + "\nlast line\n";
  bothTextFont(FL_COURIER, 10);
  buf->text(text.c_str());
  useStyles(repeatCodes(text, "AAAB"));
  bothResize();
  ASSERT_LT(ours->longest(), 32000) << "wider than X draws";

  // The row of every line, scrolled to places along the longest.
  auto expectSameLines = [&](const std::string& where) {
    SCOPED_TRACE(where);
    const int longest = ours->longest();
    for (int offset : {0, longest / 4, longest / 2 + 5, longest}) {
      tk->scroll(1, offset);
      ours->scroll(1, offset);
      expectSameState("state");
      EXPECT_EQ(0, pixelDifference("split_" + std::to_string(offset)));
      const int dx = ours->x() - tk->x();
      for (int pos = 0; pos <= buf->length(); pos = buf->utf8_align(pos + 37) + 1) {
        pos = buf->utf8_align(pos);
        int tx = 0, ty = 0, ox = 0, oy = 0;
        const int tr = tk->position_to_xy(pos, &tx, &ty);
        ASSERT_EQ(tr, ours->position_to_xy(pos, &ox, &oy)) << "position " << pos;
        if (tr) {
          ASSERT_EQ(tx + dx, ox) << "position " << pos;
          ASSERT_EQ(tk->xy_to_position(tx, ty + 2, Toolkit::CHARACTER_POS),
                    ours->xy_to_position(ox, oy + 2, Ours::CHARACTER_POS))
              << "position " << pos;
        }
      }
    }
  };
  expectSameLines("as read");

  const int middle = buf->utf8_align(11 + 2500);
  const int join = 11 + static_cast<int>(first.size());  // the line end between the two
  const std::string lines = "one\ttwo\nthree\nfour\tfive ";
  const std::string joined = " joined here ";
  const struct {
    const char* what;
    int pos, nDelete;
    std::string insert;
  } edits[] = {
      {"Return in the middle", middle, 0, "\n"},
      {"Backspace joins it again", middle, 1, ""},
      {"a paste of lines", middle, 0, lines},
      {"the paste taken back", middle, static_cast<int>(lines.size()), ""},
      {"the two long lines joined", join, 1, ""},
      {"split again where they joined", join, 0, "\n"},
      {"a line end replaced by words", join, 1, joined},
      {"the words replaced by the line end", join, static_cast<int>(joined.size()), "\n"},
      {"a blank line after the first", join, 0, "\n"},
      {"and taken away", join, 1, ""},
      {"Return at the line's start", 11, 0, "\n"},
      {"Backspace there", 11, 1, ""},
  };
  // First with styles left where they were, then with styles that follow
  // each edit from the text's own callback, as an editor with marks keeps
  // them.
  const auto followEdit = [](int pos, int nInserted, int nDeleted, int, const char*, void* arg) {
    Fl_Text_Buffer* styles = static_cast<Fl_Text_Buffer*>(arg);
    if (nDeleted) styles->remove(pos, pos + nDeleted);
    if (nInserted) styles->insert(pos, std::string(static_cast<size_t>(nInserted), 'C').c_str());
  };
  for (bool following : {false, true}) {
    if (following) {
      buf->text(text.c_str());
      useStyles(repeatCodes(text, "AAAB"));
      buf->add_modify_callback(followEdit, styleBuf);
    }
    for (const auto& e : edits) {
      if (e.nDelete) buf->remove(e.pos, e.pos + e.nDelete);
      if (!e.insert.empty()) buf->insert(e.pos, e.insert.c_str());
      expectSameLines(std::string(following ? "styles following: " : "") + e.what);
    }
  }
  buf->remove_modify_callback(followEdit, styleBuf);
  char* after = buf->text();
  EXPECT_TRUE(text == after) << "the edits did not take themselves back";
  free(after);
}

INSTANTIATE_TEST_SUITE_P(Tabs, LongLineCase, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "tabs_near_the_ends" : "one_tab_typed");
                         });

// The toolkit's quirk above, shown on its own: four two-byte characters,
// a space and a long word, wrapped at a column, make 7 display lines.
TEST_F(DisplayDifferential, CountsAWrappedLastLineOnce) {
  bothTextFont(FL_COURIER, 14);
  buf->text("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 abcdefghijklmnopqrstuvw xy");
  bothWrap(Fl_Text_Display::WRAP_AT_COLUMN, 5);
  std::vector<int> starts = ours->lineStarts();
  const int shown = static_cast<int>(std::count_if(starts.begin(), starts.end(),
                                                   [](int s) { return s != -1; }));
  EXPECT_EQ(shown, ours->count_lines(0, buf->length(), true));
  EXPECT_EQ(shown, ours->bufferLines());
  EXPECT_EQ(tk->lineStarts(), ours->lineStarts());
  // The toolkit reports next_char(6) = 8 here.
  EXPECT_EQ(buf->next_char(shown - 1), tk->count_lines(0, buf->length(), true));
}

}  // namespace
}  // namespace display_test
