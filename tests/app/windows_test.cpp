// The two windows as built: every widget's class, parent, order, geometry,
// label and settings, how the main window resizes, and its smallest size;
// and the message boxes' texts as drawn.
#include <gtest/gtest.h>

#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/gui_images.h"
#include "shell_test_support.h"
#include "tests/support/WindowPixels.h"

using namespace shelltest;

namespace {

// One expected row of the layout table. The two pointer fields hold the address of a file-level
// variable, not the widget, so a row can be made before the windows exist; the test dereferences
// it once they do.
struct WidgetRow {
  const char* name;
  Fl_Widget* const* widget;  // the file-level pointer, read after building
  Fl_Widget* const* parent;
  const std::type_info& type;
  int x, y, w, h;
  const char* label;  // null: no label
};

// Gives the address of a widget pointer variable as seen through the base class. The parameter has
// to be a reference: taken by value, its address would be that of a local that is gone on return.
// Deducing T keeps the binding on the variable itself, where a plain Fl_Widget* parameter would
// bind to a converted temporary.
template <class T>
Fl_Widget* const* P(T* const& p) {
  return reinterpret_cast<Fl_Widget* const*>(&p);
}

// Writes the variable once and uses it both as the printed name and as the pointer to follow, so a
// failure message cannot name a different widget from the one tested.
#define ROW(name, parent, type, x, y, w, h, label) \
  {#name, P(name), P(parent), typeid(type), x, y, w, h, label}

// In building order, which is also each parent's child order.
const std::vector<WidgetRow>& Layout() {
  // Built at the first call and then shared, so addresses of rows stay valid for the whole run.
  // Positions are relative to the window, not to the parent, as FLTK stores them: the columns of
  // the tile are 400 + 400 + 298 = 1098 wide, and the rhyme panes are 370 + 385 = 755 high. A
  // widget added to one of the listed parents needs a row at its place in the building order, or
  // the child count no longer fits.
  static const std::vector<WidgetRow> rows = {
      ROW(AboutWindowGroup, AboutWindow, Fl_Group, 0, 16, 440, 426, nullptr),
      ROW(VersionLabel, AboutWindowGroup, Fl_Box, 97, 174, 245, 24, "V1.0."),
      ROW(CopyrightLabel, AboutWindowGroup, Fl_Box, 40, 202, 360, 24, ""),
      ROW(WebsiteButton, AboutWindowGroup, Fl_EntryButton, 151, 230, 138, 24, ""),
      ROW(Credit1Label, AboutWindowGroup, Fl_Box, 19, 259, 401, 55, ""),
      ROW(Credit2Label, AboutWindowGroup, Fl_Box, 19, 310, 401, 55, ""),
      ROW(CloseAboutButton, AboutWindow, Fl_Return_Button, 175, 392, 90, 30, "Close"),

      ROW(MainMenuTab, MainAppWindow, Fl_Tabs, 0, 0, 1099, 100, nullptr),
      ROW(FileTabGroup, MainMenuTab, Fl_Group, 0, 25, 1098, 75, "   File   "),
      ROW(FileNewButton, FileTabGroup, Fl_EntryButton, 8, 33, 70, 60, "New"),
      ROW(FileOpenButton, FileTabGroup, Fl_EntryButton, 78, 33, 70, 60, "Open"),
      ROW(FileOpenRecentMenuButton, FileTabGroup, Fl_Entry_Menu_Button, 148, 33, 112, 60,
          "Open Recent"),
      ROW(FileCloseButton, FileTabGroup, Fl_EntryButton, 260, 33, 70, 60, "Close"),
      ROW(FileSeparator1, FileTabGroup, Fl_Box, 338, 33, 4, 60, nullptr),
      ROW(FileSaveButton, FileTabGroup, Fl_EntryButton, 350, 33, 70, 60, "Save"),
      ROW(FileSaveAsButton, FileTabGroup, Fl_EntryButton, 420, 33, 70, 60, "Save As..."),
      ROW(FileSeparator2, FileTabGroup, Fl_Box, 498, 33, 4, 60, nullptr),
      ROW(FilePrintButton, FileTabGroup, Fl_EntryButton, 510, 33, 70, 60, "Print"),
      ROW(FileSeparator3, FileTabGroup, Fl_Box, 588, 33, 4, 60, nullptr),
      ROW(FileExitButton, FileTabGroup, Fl_EntryButton, 601, 33, 70, 60, "Exit"),
      ROW(FileInvisibleBox, FileTabGroup, Fl_Box, 671, 33, 427, 62, nullptr),
      ROW(EditTabGroup, MainMenuTab, Fl_Group, 0, 25, 1098, 75, "   Edit   "),
      ROW(EditCutButton, EditTabGroup, Fl_EntryButton, 8, 33, 70, 60, "Cut"),
      ROW(EditCopyButton, EditTabGroup, Fl_EntryButton, 78, 33, 70, 60, "Copy"),
      ROW(EditPasteButton, EditTabGroup, Fl_EntryButton, 148, 33, 70, 60, "Paste"),
      ROW(EditRedoButton, EditTabGroup, Fl_EntryButton, 218, 33, 70, 60, "Redo"),
      ROW(EditInvisibleBox, EditTabGroup, Fl_Box, 288, 32, 810, 62, nullptr),
      ROW(ViewTabGroup, MainMenuTab, Fl_Group, 0, 25, 1099, 75, "   View   "),
      ROW(ViewShowSyllablesButton, ViewTabGroup, Fl_EntryButton, 8, 33, 120, 60,
          "Syllable Counts"),
      ROW(ViewStressButton, ViewTabGroup, Fl_EntryButton, 135, 33, 80, 60, "Stress"),
      ROW(ViewSyncScrollingButton, ViewTabGroup, Fl_EntryButton, 222, 33, 105, 60,
          "Sync Scrolling"),
      ROW(ViewRhymeSchemeButton, ViewTabGroup, Fl_EntryButton, 334, 33, 110, 60,
          "Rhyme Scheme"),
      ROW(ViewCommonWordsFirstButton, ViewTabGroup, Fl_EntryButton, 451, 33, 150, 60,
          "Common Words First"),
      ROW(ViewNearRhymesButton, ViewTabGroup, Fl_EntryButton, 608, 33, 100, 60, "Near Rhymes"),
      ROW(ViewSpellingButton, ViewTabGroup, Fl_EntryButton, 715, 33, 80, 60, "Spelling"),
      ROW(ViewInvisibleBox, ViewTabGroup, Fl_Box, 796, 32, 303, 62, nullptr),
      ROW(HelpTabGroup, MainMenuTab, Fl_Group, 0, 25, 1098, 75, "   Help   "),
      ROW(HelpHelpButton, HelpTabGroup, Fl_EntryButton, 8, 33, 70, 60, "Help"),
      ROW(HelpAboutButton, HelpTabGroup, Fl_EntryButton, 82, 33, 70, 60, "About"),

      ROW(EditorTile, MainAppWindow, Fl_Tile, 0, 100, 1098, 755, nullptr),
      ROW(OriginalLyricsGroup, EditorTile, Fl_Group, 0, 100, 400, 755, nullptr),
      ROW(OriginalLyricsEditor, OriginalLyricsGroup, Fl_Text_Editor_2, 0, 125, 400, 730,
          nullptr),
      ROW(OriginalLyricsHeaderGroup, OriginalLyricsGroup, Fl_Group, 0, 100, 400, 25, nullptr),
      ROW(OriginalLyricsButton, OriginalLyricsHeaderGroup, Fl_Button, 0, 100, 375, 25,
          "Original Lyrics"),
      ROW(OriginalLyricsUndoButton, OriginalLyricsHeaderGroup, Fl_Button, 375, 100, 25, 25,
          nullptr),
      ROW(ParodyLyricsGroup, EditorTile, Fl_Group, 400, 100, 400, 755, nullptr),
      ROW(ParodyLyricsEditor, ParodyLyricsGroup, Fl_Text_Editor_2, 450, 125, 350, 730, nullptr),
      ROW(SyllableCountDisplay, ParodyLyricsGroup, Fl_Text_Display_2, 400, 125, 50, 730,
          nullptr),
      ROW(ParodyLyricsHeaderGroup, ParodyLyricsGroup, Fl_Group, 400, 100, 400, 25, nullptr),
      ROW(ParodyLyricsButton, ParodyLyricsHeaderGroup, Fl_Button, 400, 100, 375, 25,
          "Parody Lyrics"),
      ROW(ParodyLyricsUndoButton, ParodyLyricsHeaderGroup, Fl_Button, 775, 100, 25, 25,
          nullptr),
      ROW(RhymesTopGroup, EditorTile, Fl_Group, 800, 100, 298, 370, nullptr),
      ROW(RhymesTopTextDisplay, RhymesTopGroup, Fl_Text_Display, 800, 125, 298, 345, nullptr),
      ROW(RhymesTopHeaderGroup, RhymesTopGroup, Fl_Group, 800, 100, 298, 25, nullptr),
      ROW(GetRhymesTopButton, RhymesTopHeaderGroup, Fl_Button, 800, 100, 240, 25,
          "Get Rhymes"),
      ROW(ModeTopMenuButton, RhymesTopHeaderGroup, Fl_Menu_Button, 1040, 100, 25, 25, nullptr),
      ROW(ReplaceTopButton, RhymesTopHeaderGroup, Fl_Button, 1065, 100, 33, 25, nullptr),
      ROW(RhymesBottomGroup, EditorTile, Fl_Group, 800, 470, 298, 385, nullptr),
      ROW(RhymesBottomTextDisplay, RhymesBottomGroup, Fl_Text_Display, 800, 495, 298, 360,
          nullptr),
      ROW(RhymesBottomHeaderGroup, RhymesBottomGroup, Fl_Group, 800, 470, 298, 26, nullptr),
      ROW(GetRhymesBottomButton, RhymesBottomHeaderGroup, Fl_Button, 800, 470, 240, 25,
          "Get Rhymes"),
      ROW(ModeBottomMenuButton, RhymesBottomHeaderGroup, Fl_Menu_Button, 1040, 470, 25, 25, nullptr),
      ROW(ReplaceBottomButton, RhymesBottomHeaderGroup, Fl_Button, 1065, 470, 33, 25, nullptr),
      ROW(InvisibleBoxForTileResizing, EditorTile, Fl_Box, 400, 100, 400, 755, nullptr),
  };
  return rows;
}

// The real pointer may rest where an earlier test left it, over a ribbon
// button of this window, which then lights up; so it goes to the screen's
// far corner, outside the window, and only synthesised moves count.
void MovePointerOffTheWindow() {
  // fl_display is FLTK's own X connection, so the warp below is ordered with the requests FLTK
  // sends.
  const int screen = DefaultScreen(fl_display);
  // With None as the source window the move is unconditional, and with the root window as
  // destination the coordinates are absolute. They count from zero, hence the -1: on a screen 1920
  // wide the last column is 1919.
  XWarpPointer(fl_display, None, RootWindow(fl_display, screen), 0, 0, 0, 0,
               DisplayWidth(fl_display, screen) - 1, DisplayHeight(fl_display, screen) - 1);
  // Waits until the server has carried out the warp. False keeps the queued events, so a leave
  // event for a lit button is still there for the pump that follows; True would throw it away.
  XSync(fl_display, False);
  synth::pump(0.05);
}

// Nothing here puts the windows back between tests, so a test that changes a tab, a toggle or the
// size has to restore it itself, or later tests that expect the first state fail.
class Windows : public ::testing::Test {
protected:
  void SetUp() override {
    BuildShellOnce();
    MovePointerOffTheWindow();
  }
};

// Compares the live widgets with the table. The ASSERTs leave the whole test, not just the row, so
// after a null widget or a missing label the remaining rows go unchecked.
TEST_F(Windows, EveryWidgetHasItsClassParentGeometryAndLabel) {
  for (const WidgetRow& r : Layout()) {
    SCOPED_TRACE(r.name);
    Fl_Widget* w = *r.widget;
    ASSERT_NE(w, nullptr);
    // typeid on the dereferenced pointer gives the object's dynamic class, so a derived class in
    // place of the expected one fails too. Comparing the names as strings makes the failure print
    // both.
    EXPECT_EQ(std::string(typeid(*w).name()), std::string(r.type.name()));
    EXPECT_EQ(w->parent(), *r.parent);
    EXPECT_EQ(w->x(), r.x);
    EXPECT_EQ(w->y(), r.y);
    EXPECT_EQ(w->w(), r.w);
    EXPECT_EQ(w->h(), r.h);
    // Three cases: a null expectation demands a null label, a text demands that text, and an empty
    // text demands any label that is not empty.
    if (!r.label) {
      EXPECT_EQ(w->label(), nullptr);
    } else if (*r.label) {
      ASSERT_NE(w->label(), nullptr);
      EXPECT_STREQ(w->label(), r.label);
    } else {
      ASSERT_NE(w->label(), nullptr);
      EXPECT_GT(strlen(w->label()), 0u);
    }
  }
}

// Sorts the rows under their parents and compares each list with the parent's real children. Rows
// keep their table order within a parent: MainMenuTab gets File, Edit, View and Help, in that
// order.
TEST_F(Windows, ChildrenComeInBuildingOrder) {
  std::map<Fl_Widget*, std::vector<const WidgetRow*>> byParent;
  for (const WidgetRow& r : Layout()) byParent[*r.parent].push_back(&r);
  // The map is ordered by address, so the parents may come in a different order from run to run;
  // the checks of one parent do not depend on another.
  for (auto& entry : byParent) {
    // as_group() gives null for a widget that cannot hold children, which would mean the table
    // names a wrong parent.
    Fl_Group* parent = entry.first->as_group();
    ASSERT_NE(parent, nullptr);
    // The parent has no name at hand, so its first child's name marks it in a failure message.
    SCOPED_TRACE(entry.second.front()->name);
    // Catches a child that has no row, and stops before the loop below could index past the end of
    // the rows.
    ASSERT_EQ(parent->children(), static_cast<int>(entry.second.size()));
    for (int i = 0; i < parent->children(); i++) {
      EXPECT_EQ(parent->child(i), *entry.second[i]->widget) << "child " << i;
    }
  }
}

TEST_F(Windows, TheWindowsThemselves) {
  // The program reaches these windows and editors under two sets of names; both must lead to the
  // same objects, or code using one would act on a widget the user does not see.
  EXPECT_EQ(theMainWindow, MainAppWindow);
  EXPECT_EQ(theAboutWindow, AboutWindow);
  EXPECT_EQ(originalTextEditor, OriginalLyricsEditor);
  EXPECT_EQ(parodyTextEditor, ParodyLyricsEditor);

  EXPECT_EQ(MainAppWindow->w(), 1098);
  EXPECT_EQ(MainAppWindow->h(), 855);
  EXPECT_STREQ(MainAppWindow->label(), "unnamed");
  EXPECT_EQ(MainAppWindow->resizable(), EditorTile);
  // The cast gives both sides the same function pointer type, which the comparison macro needs to
  // compare them.
  EXPECT_EQ(MainAppWindow->callback(), static_cast<Fl_Callback_p>(CallbackCloseMainWindow));

  EXPECT_EQ(AboutWindow->w(), 440);
  EXPECT_EQ(AboutWindow->h(), 442);
  EXPECT_STREQ(AboutWindow->label(), "About");
  EXPECT_EQ(AboutWindow->color(), FL_BACKGROUND2_COLOR);
  // Without a resizable, FLTK leaves the children of a window at their sizes and places.
  EXPECT_EQ(AboutWindow->resizable(), nullptr);
  EXPECT_FALSE(AboutWindow->shown());
}

// The window manager learns the smallest size from the window's size hints.
TEST_F(Windows, TheMainWindowCannotBeMadeSmallerThan800By600) {
  // fl_xid() has an X window to give only once the window is shown, so this has to come before the
  // hints are asked for.
  ASSERT_TRUE(MainAppWindow->shown());
  XSizeHints hints;
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(fl_display, fl_xid(MainAppWindow), &hints, &supplied));
  // The flags tell which fields of the hints were supplied; without PMinSize the two minimum
  // fields mean nothing.
  ASSERT_TRUE(hints.flags & PMinSize);
  EXPECT_EQ(hints.min_width, 800);
  EXPECT_EQ(hints.min_height, 600);
  // A maximum is optional. If one is given, it must be too large to get in the way of an ordinary
  // screen.
  if (hints.flags & PMaxSize) {
    EXPECT_GT(hints.max_width, 4000);
    EXPECT_GT(hints.max_height, 4000);
  }
}

// What one ribbon button must have. The toggle flag selects which of two looks is expected: raised
// and coloured when on, or flat like the ribbon.
struct RibbonRow {
  const char* name;
  Fl_EntryButton* const* button;
  Fl_Image* image;
  Fl_Callback_p callback;
  bool toggle;
};

TEST_F(Windows, RibbonButtonsShareOneLookAndHaveTheirPicturesAndCommands) {
  // Image and callback are compared by address, so a button with an equal-looking copy of a
  // picture or with its neighbour's command fails.
  const RibbonRow rows[] = {
      {"New", &FileNewButton, &image_file_new_icon, cb_FileNewButton, false},
      {"Open", &FileOpenButton, &image_file_open_icon, cb_FileOpenButton, false},
      {"Close", &FileCloseButton, &image_file_close_icon, cb_FileCloseButton, false},
      {"Save", &FileSaveButton, &image_file_save_icon, cb_FileSaveButton, false},
      {"Save As", &FileSaveAsButton, &image_file_save_as_icon, cb_FileSaveAsButton, false},
      {"Print", &FilePrintButton, &image_file_print_icon, cb_FilePrintButton, false},
      {"Exit", &FileExitButton, &image_file_exit_icon, cb_FileExitButton, false},
      {"Cut", &EditCutButton, &image_edit_cut_icon, cb_EditCutButton, false},
      {"Copy", &EditCopyButton, &image_edit_copy_icon, cb_EditCopyButton, false},
      {"Paste", &EditPasteButton, &image_edit_paste_icon, cb_EditPasteButton, false},
      {"Redo", &EditRedoButton, &image_edit_redo_icon, cb_EditRedoButton, false},
      {"Syllable Counts", &ViewShowSyllablesButton, &image_view_syllable_count,
       cb_ViewShowSyllablesButton, true},
      {"Stress", &ViewStressButton, &image_view_stress, cb_ViewStressButton, true},
      {"Sync Scrolling", &ViewSyncScrollingButton, &image_view_sync_scrolling,
       cb_ViewSyncScrollingButton, true},
      {"Rhyme Scheme", &ViewRhymeSchemeButton, &image_view_rhyme_scheme,
       cb_ViewRhymeSchemeButton, true},
      {"Common Words First", &ViewCommonWordsFirstButton, &image_view_common_words_first,
       cb_ViewCommonWordsFirstButton, true},
      {"Near Rhymes", &ViewNearRhymesButton, &image_view_near_rhymes, cb_ViewNearRhymesButton,
       true},
      {"Spelling", &ViewSpellingButton, &image_view_spelling, cb_ViewSpellingButton, true},
      {"Help", &HelpHelpButton, &image_help_help_icon, cb_HelpHelpButton, false},
      {"About", &HelpAboutButton, &image_help_about_icon, cb_HelpAboutButton, false},
  };
  for (const RibbonRow& r : rows) {
    SCOPED_TRACE(r.name);
    Fl_EntryButton* b = *r.button;
    EXPECT_EQ(b->image(), r.image);
    EXPECT_EQ(b->callback(), r.callback);
    EXPECT_EQ(b->getHighlightColor(), fl_rgb_color(210, 240, 240));
    EXPECT_EQ(b->down_box(), FL_DOWN_BOX);
    EXPECT_EQ(b->labeltype(), FL_NORMAL_LABEL);
    EXPECT_EQ(b->labelfont(), FL_HELVETICA);
    EXPECT_EQ(b->labelsize(), 14);
    EXPECT_EQ(b->labelcolor(), FL_FOREGROUND_COLOR);
    EXPECT_EQ(b->align(), FL_ALIGN_CENTER);
    EXPECT_EQ(b->when(), FL_WHEN_RELEASE);
    // FLTK uses selection_color() for the face of a button that is down. A toggle therefore needs
    // a colour of its own there, while a command keeps the background colour and differs when
    // pressed by its down box.
    if (r.toggle) {
      EXPECT_EQ(b->type(), FL_TOGGLE_BUTTON);
      EXPECT_EQ(b->box(), FL_UP_BOX);
      EXPECT_EQ(b->color(), FL_BACKGROUND_COLOR);
      EXPECT_EQ(b->selection_color(), toggleOnColor);
    } else {
      EXPECT_EQ(b->type(), FL_NORMAL_BUTTON);
      EXPECT_EQ(b->box(), FL_FLAT_BOX);
      EXPECT_EQ(b->color(), FL_BACKGROUND_COLOR);
      EXPECT_EQ(b->selection_color(), FL_BACKGROUND_COLOR);
    }
  }
  // These are the values at start-up, so they hold only while no earlier test in the same process
  // has left a toggle pressed.
  EXPECT_EQ(ViewShowSyllablesButton->value(), 1);
  EXPECT_EQ(ViewSyncScrollingButton->value(), 0);
  EXPECT_EQ(ViewRhymeSchemeButton->value(), 0);
  EXPECT_EQ(ViewStressButton->value(), 0);   // off at the first start
  EXPECT_EQ(ViewCommonWordsFirstButton->value(), 0);
  EXPECT_EQ(ViewNearRhymesButton->value(), 0);
  EXPECT_EQ(ViewSpellingButton->value(), 0);
  EXPECT_TRUE(FilePrintButton->active());

  // This one is of another class than the rest of the ribbon and so cannot stand in the table
  // above. It shares their highlight and flat box but differs in its selection colour and in when
  // its callback runs.
  Fl_Entry_Menu_Button* recent = FileOpenRecentMenuButton;
  EXPECT_EQ(recent->image(), &image_file_open_icon);
  EXPECT_EQ(recent->getHighlightColor(), fl_rgb_color(210, 240, 240));
  EXPECT_EQ(recent->box(), FL_FLAT_BOX);
  EXPECT_EQ(recent->down_box(), FL_DOWN_BOX);
  EXPECT_EQ(recent->color(), FL_BACKGROUND_COLOR);
  EXPECT_EQ(recent->selection_color(), FL_SELECTION_COLOR);
  EXPECT_EQ(recent->labelsize(), 14);
  EXPECT_EQ(recent->when(), FL_WHEN_RELEASE_ALWAYS);
  EXPECT_EQ(recent->size(), 0) << "the recent list fills the menu, not the layout";

  for (Fl_Box* sep : {FileSeparator1, FileSeparator2, FileSeparator3})
    EXPECT_EQ(sep->box(), FL_DOWN_BOX);
  for (Fl_Box* box : {FileInvisibleBox, EditInvisibleBox, ViewInvisibleBox, InvisibleBoxForTileResizing})
    EXPECT_EQ(box->box(), FL_NO_BOX);
}

// What a toggle shows, read back from the screen: the colour most of its
// pixels have (its face: the label and picture take less), and how light its
// top and bottom edges are (a raised box is lit from above, a sunk one shaded).
struct ToggleLook {
  unsigned char face[3];
  double topEdge, bottomEdge;
};

// The weights add up to 1, so the result stays between 0 and 255 and a grey of 192 gives 192.
double Luminance(const unsigned char* rgb) {
  return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
}

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white.
// For example (210, 240, 240) against (192, 192, 192) gives 18 + 48 + 48 = 114. The bytes are
// widened to int before subtracting, so a negative difference is no trouble.
int ColourDistance(const unsigned char* a, const unsigned char* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Reads the button as the main window shows it, three bytes per pixel, row after row. The widget
// must therefore be visible: on a hidden tab the same place shows other buttons.
ToggleLook LookOf(Fl_Widget* b) {
  const std::vector<unsigned char> p = screen::readPixels(MainAppWindow, b->x(), b->y(), b->w(), b->h());
  std::map<std::vector<unsigned char>, int> counts;
  // Counts pixels by exact colour. Label, picture and edges spread over smaller counts, so the
  // largest one is the face.
  for (size_t i = 0; i + 2 < p.size(); i += 3) counts[{p[i], p[i + 1], p[i + 2]}]++;
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& c) { return a.second < c.second; });
  ToggleLook look;
  std::copy(most->first.begin(), most->first.end(), look.face);
  // The two outermost rows, without the corners where the edges meet.
  auto rowsLuminance = [&](int firstRow) {
    // Averages two rows, leaving out four pixels at each end. For a button 80 wide that is 72
    // pixels a row, so n ends at 144; taking the mean lets buttons of different widths be
    // compared.
    double sum = 0;
    int n = 0;
    for (int y = firstRow; y < firstRow + 2; ++y)
      for (int x = 4; x < b->w() - 4; ++x, ++n) sum += Luminance(&p[3 * (y * b->w() + x)]);
    return sum / n;
  };
  look.topEdge = rowsLuminance(0);
  // For a height of 60 this takes rows 58 and 59, the last two.
  look.bottomEdge = rowsLuminance(b->h() - 2);
  return look;
}

// Every View toggle shows on and off the same way, and the two apart at a
// glance: off it stands raised on the ribbon's own grey, like the commands
// beside it, never darker; on it is sunk, and its face is far from that grey,
// from the hover highlight, and no lighter than off.
TEST_F(Windows, EveryViewToggleShowsOnAndOffTheSameUnmistakableWay) {
  Fl_EntryButton* const toggles[] = {ViewShowSyllablesButton, ViewStressButton,
                                     ViewSyncScrollingButton, ViewRhymeSchemeButton,
                                     ViewCommonWordsFirstButton, ViewNearRhymesButton,
                                     ViewSpellingButton};
  // The toggles are drawn only while their tab is the chosen one, so this has to come before any
  // pixel is read.
  MainMenuTab->value(ViewTabGroup);
  // The pointer over the empty end of the ribbon: no toggle highlighted.
  const int restX = ViewInvisibleBox->x() + ViewInvisibleBox->w() / 2, restY = 63;
  synth::moveTo(MainAppWindow, restX, restY);
  // A fresh X server maps the window a moment after show(); until then the
  // window reads back black.
  std::vector<unsigned char> ribbon;
  // Redraws and reads one pixel until it is not black, for at most five seconds. The last reading
  // stays in ribbon and serves below as the grey that an unpressed toggle must match.
  ASSERT_TRUE(synth::pumpUntil(
      [&] {
        MainAppWindow->redraw();
        ribbon = screen::readPixels(MainAppWindow, restX, restY, 1, 1);
        return ribbon[0] != 0 || ribbon[1] != 0 || ribbon[2] != 0;
      },
      5.0));
  // Splits the highlight colour into channels so that it can be compared with pixels read from the
  // screen.
  unsigned char highlight[3];
  Fl::get_color(buttonHighlightColor, highlight[0], highlight[1], highlight[2]);

  // Both lists are filled in the order of the toggles array, so index i means the same button in
  // all three.
  std::vector<ToggleLook> ons, offs;
  for (Fl_EntryButton* b : toggles) {
    // Setting value() redraws the button but does not run its callback, so the program's flag
    // stays as it was; restoring the value keeps button and flag in agreement for later tests.
    const int value = b->value();
    b->value(0);
    offs.push_back(LookOf(b));
    b->value(1);
    ons.push_back(LookOf(b));
    b->value(value);
  }
  // The distances of 90 are summed over the channels, about 30 in each if evenly spread. Comparing
  // with the first toggle makes all of them look alike without fixing the colour itself here.
  for (size_t i = 0; i < ons.size(); ++i) {
    SCOPED_TRACE(toggles[i]->label());
    const ToggleLook& on = ons[i];
    const ToggleLook& off = offs[i];
    EXPECT_EQ(ColourDistance(off.face, ribbon.data()), 0) << "off, the face is the ribbon's grey";
    EXPECT_GT(off.topEdge, off.bottomEdge) << "off, the box stands raised";
    EXPECT_LT(on.topEdge, off.topEdge - 30) << "on, the top edge is shaded";
    EXPECT_LT(on.topEdge, on.bottomEdge) << "on, the box is sunk";
    EXPECT_GE(ColourDistance(on.face, off.face), 90) << "on and off faces barely differ";
    EXPECT_GE(ColourDistance(on.face, highlight), 90) << "on looks like a hovered toggle";
    EXPECT_LE(Luminance(on.face), Luminance(off.face)) << "on is lighter than off";
    EXPECT_EQ(ColourDistance(on.face, ons[0].face), 0) << "on differs from the first toggle's on";
    EXPECT_EQ(on.topEdge, ons[0].topEdge);
    EXPECT_EQ(off.topEdge, offs[0].topEdge);
  }
  // Other tests expect the File tab in front, so the tab goes back before this one ends.
  MainMenuTab->value(FileTabGroup);
  Fl::flush();
}

TEST_F(Windows, TabsGroupsAndResizables) {
  EXPECT_EQ(MainMenuTab->value(), FileTabGroup);
  EXPECT_TRUE(FileTabGroup->visible());
  EXPECT_FALSE(EditTabGroup->visible());
  EXPECT_FALSE(ViewTabGroup->visible());
  EXPECT_FALSE(HelpTabGroup->visible());

  // FLTK hands a group's change in size to its resizable child. The invisible boxes at the
  // ribbon's end take the extra width so that the buttons keep theirs; HelpTabGroup is its own
  // resizable, so its buttons are scaled instead.
  const std::pair<Fl_Group*, Fl_Widget*> resizables[] = {
      {FileTabGroup, FileInvisibleBox},
      {EditTabGroup, EditInvisibleBox},
      {ViewTabGroup, ViewInvisibleBox},
      {HelpTabGroup, HelpTabGroup},
      {EditorTile, InvisibleBoxForTileResizing},
      {OriginalLyricsGroup, OriginalLyricsEditor},
      {OriginalLyricsHeaderGroup, OriginalLyricsButton},
      {ParodyLyricsGroup, ParodyLyricsEditor},
      {ParodyLyricsHeaderGroup, ParodyLyricsButton},
      {RhymesTopGroup, RhymesTopTextDisplay},
      {RhymesTopHeaderGroup, GetRhymesTopButton},
      {RhymesBottomGroup, RhymesBottomTextDisplay},
      {RhymesBottomHeaderGroup, GetRhymesBottomButton},
  };
  for (const auto& r : resizables) {
    // The groups carry no name here, so the position stands in for one: 8000470 is the group at
    // 800, 470. A pane and its header starting at the same corner share a number, as both parody
    // groups do with 4000100.
    SCOPED_TRACE(r.first->x() * 10000 + r.first->y());
    EXPECT_EQ(r.first->resizable(), r.second);
  }
}

TEST_F(Windows, LyricsPanesAndRhymePanes) {
  for (Fl_Text_Editor_2* e : {OriginalLyricsEditor, ParodyLyricsEditor}) {
    EXPECT_EQ(e->box(), FL_DOWN_FRAME);
    EXPECT_EQ(e->color(), FL_BACKGROUND2_COLOR);
    EXPECT_EQ(e->selection_color(), FL_SELECTION_COLOR);
    EXPECT_EQ(e->align(), FL_ALIGN_TOP | FL_ALIGN_LEFT);
    EXPECT_EQ(e->when(), FL_WHEN_RELEASE);
    EXPECT_EQ(e->textfont(), FL_COURIER);
  }
  // Other code reads and sets the texts through these buffers, so an editor attached to a
  // different one would show none of it.
  EXPECT_EQ(OriginalLyricsEditor->buffer(), originalTextBuf);
  EXPECT_EQ(ParodyLyricsEditor->buffer(), parodyTextBuf);
  EXPECT_EQ(SyllableCountDisplay->buffer(), syllableTextBuf);
  EXPECT_EQ(SyllableCountDisplay->textfont(), FL_COURIER);
  EXPECT_TRUE(SyllableCountDisplay->visible());
  EXPECT_EQ(RhymesTopTextDisplay->buffer(), rhymesTopTextBuf);
  EXPECT_EQ(RhymesBottomTextDisplay->buffer(), rhymesBottomTextBuf);

  // These two serve as headings: the same box and colour pressed or not, so a click shows nothing,
  // and FLTK's default callback in place of a command. The numbers carry a u because Fl_Color is
  // unsigned.
  for (Fl_Button* b : {OriginalLyricsButton, ParodyLyricsButton}) {
    EXPECT_EQ(b->box(), FL_BORDER_BOX);
    EXPECT_EQ(b->down_box(), FL_BORDER_BOX);
    EXPECT_EQ(b->color(), 139u);
    EXPECT_EQ(b->selection_color(), 139u);
    EXPECT_EQ(b->labelcolor(), FL_BACKGROUND2_COLOR);
    EXPECT_EQ(b->callback(), static_cast<Fl_Callback_p>(Fl_Widget::default_callback));
  }
  struct ImageButtonRow {
    Fl_Button* button;
    const char* tip;
    Fl_Image* image;
    Fl_Callback_p callback;
  };
  const ImageButtonRow imageButtons[] = {
      {OriginalLyricsUndoButton, "Undo", &image_undo, cb_OriginalLyricsUndoButton},
      {ParodyLyricsUndoButton, "Undo", &image_undo, cb_ParodyLyricsUndoButton},
      {ReplaceTopButton, "Close", &image_use, cb_ReplaceTopButton},
      {ReplaceBottomButton, "Close", &image_use, cb_ReplaceBottomButton},
  };
  for (const ImageButtonRow& r : imageButtons) {
    // Two rows share each tooltip, so a failure marked with one may belong to either button of
    // that pair.
    SCOPED_TRACE(r.tip);
    EXPECT_STREQ(r.button->tooltip(), r.tip);
    EXPECT_EQ(r.button->image(), r.image);
    EXPECT_EQ(r.button->callback(), r.callback);
  }
  for (Fl_Button* b : {GetRhymesTopButton, GetRhymesBottomButton}) {
    EXPECT_EQ(b->color(), 29u);
    EXPECT_EQ(b->selection_color(), 43u);
    EXPECT_EQ(b->labelfont(), FL_HELVETICA_BOLD);
  }
  EXPECT_EQ(GetRhymesTopButton->callback(), static_cast<Fl_Callback_p>(cb_GetRhymesTopButton));
  EXPECT_EQ(GetRhymesBottomButton->callback(),
            static_cast<Fl_Callback_p>(cb_GetRhymesBottomButton));
}

TEST_F(Windows, AboutWindowTexts) {
  EXPECT_EQ(AboutWindowGroup->image(), &image_tavlen_logo);
  EXPECT_EQ(AboutWindowGroup->align(), FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  EXPECT_EQ(AboutWindowGroup->color(), 55u);
  // rfind() with position 0 looks at the very start and nowhere else, so this is a test for a
  // prefix; the rest of the text may change freely.
  EXPECT_EQ(std::string(CopyrightLabel->label()).rfind("Copyright", 0), 0u);

  std::string site = WebsiteButton->label();
  EXPECT_EQ(site.rfind("https://", 0), 0u);
  // The label must be the program's own site, so it may not contain any of the hosts belonging to
  // the projects it credits or builds on.
  for (const char* foreign : {"fltk.org", "cmu.edu", "github", "sourceforge"})
    EXPECT_EQ(site.find(foreign), std::string::npos) << site;
  EXPECT_EQ(WebsiteButton->labelcolor(), FL_BLUE);
  EXPECT_EQ(WebsiteButton->box(), FL_FLAT_BOX);
  EXPECT_EQ(WebsiteButton->color(), 55u);
  EXPECT_EQ(WebsiteButton->getHighlightColor(), FL_WHITE) << "keeps the default hover colour";
  EXPECT_EQ(WebsiteButton->callback(), static_cast<Fl_Callback_p>(cb_WebsiteButton));
  EXPECT_EQ(CloseAboutButton->callback(), static_cast<Fl_Callback_p>(cb_CloseAboutButton));

  std::string fltk = Credit1Label->label(), cmu = Credit2Label->label();
  EXPECT_NE(fltk.find("FLTK"), std::string::npos);
  EXPECT_NE(fltk.find("https://www.fltk.org"), std::string::npos);
  EXPECT_NE(cmu.find("CMU Pronouncing Dictionary"), std::string::npos);
  EXPECT_NE(cmu.find("cmu.edu"), std::string::npos);
  for (Fl_Box* credit : {Credit1Label, Credit2Label})
    EXPECT_EQ(credit->align(), FL_ALIGN_WRAP | FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
}

struct Box {
  int x, y, w, h;
};

Box GeometryOf(Fl_Widget* w) { return {w->x(), w->y(), w->w(), w->h()}; }

// Checks the four numbers one by one, so a failure tells whether a widget moved or changed size,
// and names it.
void ExpectGeometry(const char* name, Fl_Widget* w, Box expected) {
  SCOPED_TRACE(name);
  EXPECT_EQ(w->x(), expected.x);
  EXPECT_EQ(w->y(), expected.y);
  EXPECT_EQ(w->w(), expected.w);
  EXPECT_EQ(w->h(), expected.h);
}

// TearDown runs even after a failed assertion, so one broken test does not hand its window size on
// to the next. It restores the window's size and nothing else.
class Resizing : public Windows {
protected:
  void TearDown() override {
    MainAppWindow->resize(MainAppWindow->x(), MainAppWindow->y(), 1098, 855);
    Fl::wait(0.05);
  }
};

// The window grows by 1198 - 1098 = 100. The parody group goes from 400 to 500 and its editor from
// 350 to 450, while the syllable column stays 50 wide. Whatever lies to the right keeps its width
// and moves by 100, as the rhyme panes do from 800 to 900.
TEST_F(Resizing, WideningGivesAllExtraWidthToTheParodyColumn) {
  MainAppWindow->resize(MainAppWindow->x(), MainAppWindow->y(), 1198, 855);
  ExpectGeometry("original", OriginalLyricsGroup, {0, 100, 400, 755});
  ExpectGeometry("parody", ParodyLyricsGroup, {400, 100, 500, 755});
  ExpectGeometry("parody editor", ParodyLyricsEditor, {450, 125, 450, 730});
  ExpectGeometry("column", SyllableCountDisplay, {400, 125, 50, 730});
  ExpectGeometry("parody undo", ParodyLyricsUndoButton, {875, 100, 25, 25});
  ExpectGeometry("top rhymes", RhymesTopGroup, {900, 100, 298, 370});
  ExpectGeometry("bottom rhymes", RhymesBottomGroup, {900, 470, 298, 385});
  ExpectGeometry("replace", ReplaceTopButton, {1165, 100, 33, 25});
  ExpectGeometry("ribbon", MainMenuTab, {0, 0, 1199, 100});
  ExpectGeometry("new", FileNewButton, {8, 33, 70, 60});
  ExpectGeometry("open recent", FileOpenRecentMenuButton, {148, 33, 112, 60});
  ExpectGeometry("exit", FileExitButton, {601, 33, 70, 60});
  ExpectGeometry("cut", EditCutButton, {8, 33, 70, 60});
  ExpectGeometry("sync", ViewSyncScrollingButton, {222, 33, 105, 60});
  EXPECT_GT(HelpHelpButton->w(), 70) << "the Help tab's buttons stretch";
}

// Here the extra 100 goes into height: 755 becomes 855 for the lyrics and 385 becomes 485 for the
// bottom rhyme pane. The top rhyme pane keeps 370, because the line between the two lies above the
// tile's stretching part's end and stays at 470.
TEST_F(Resizing, GrowingTallerLengthensTheLyricsAndTheBottomRhymePane) {
  MainAppWindow->resize(MainAppWindow->x(), MainAppWindow->y(), 1098, 955);
  ExpectGeometry("ribbon", MainMenuTab, {0, 0, 1099, 100});
  ExpectGeometry("new", FileNewButton, {8, 33, 70, 60});
  ExpectGeometry("original", OriginalLyricsGroup, {0, 100, 400, 855});
  ExpectGeometry("original editor", OriginalLyricsEditor, {0, 125, 400, 830});
  ExpectGeometry("original header", OriginalLyricsHeaderGroup, {0, 100, 400, 25});
  ExpectGeometry("parody", ParodyLyricsGroup, {400, 100, 400, 855});
  ExpectGeometry("column", SyllableCountDisplay, {400, 125, 50, 830});
  ExpectGeometry("top rhymes", RhymesTopGroup, {800, 100, 298, 370});
  ExpectGeometry("bottom rhymes", RhymesBottomGroup, {800, 470, 298, 485});
  ExpectGeometry("bottom header", RhymesBottomHeaderGroup, {800, 470, 298, 26});
}

// Drags level at one height. The tests pass 600, which is beside the bottom rhyme pane (470 to
// 855) and well away from the divider between the two rhyme panes.
void DragDivider(int fromX, int toX, int y) {
  synth::dragAlong(MainAppWindow, fromX, y, toX, y);
}

// The dividers cannot leave the parody column: the one at its left edge only
// moves right, the one at its right edge only left.
TEST_F(Resizing, TheParodyColumnKeepsItsDividersInside) {
  // Both outward drags must leave the column at 400 to 800, which is exactly the area of the
  // tile's resizable box; Fl_Tile does not let a border leave that area.
  DragDivider(400, 300, 600);
  ExpectGeometry("original after a drag left", OriginalLyricsGroup, {0, 100, 400, 755});
  DragDivider(800, 900, 600);
  ExpectGeometry("bottom rhymes after a drag right", RhymesBottomGroup, {800, 470, 298, 385});

  // Inward is allowed: the border at 400 moves to 450, so the original pane grows to 450 and the
  // parody pane shrinks to 800 - 450 = 350.
  DragDivider(400, 450, 600);
  ExpectGeometry("original after a drag right", OriginalLyricsGroup, {0, 100, 450, 755});
  ExpectGeometry("parody after a drag right", ParodyLyricsGroup, {450, 100, 350, 755});
  // Also puts the layout back for later tests, since TearDown sets just the window's size and
  // knows nothing of dividers.
  DragDivider(450, 400, 600);
  ExpectGeometry("original back", OriginalLyricsGroup, {0, 100, 400, 755});
  ExpectGeometry("parody back", ParodyLyricsGroup, {400, 100, 400, 755});
}

// Takes the starting positions from the live widgets, not from the table, so it tests the round
// trip alone. Scaled widgets such as the Help tab's buttons must return exactly, with no rounding
// left over.
TEST_F(Resizing, GeometryComesBackWhenTheWindowDoes) {
  std::vector<Box> before;
  for (const WidgetRow& r : Layout()) before.push_back(GeometryOf(*r.widget));
  MainAppWindow->resize(MainAppWindow->x(), MainAppWindow->y(), 1400, 1000);
  MainAppWindow->resize(MainAppWindow->x(), MainAppWindow->y(), 1098, 855);
  for (size_t i = 0; i < before.size(); i++)
    ExpectGeometry(Layout()[i].name, *Layout()[i].widget, before[i]);
}

}  // namespace

namespace {

// What a message box showed: its text's label as drawn, found while the box
// waits for an answer, and the box closed.
struct ShownMessage {
  bool found = false;
  std::string label;
  Fl_Font font = FL_HELVETICA;
  Fl_Fontsize size = FL_NORMAL_SIZE;
};

// Searches depth first and stops at the first label that begins with the given text. It matches a
// beginning, not the whole, because the label may hold the text in an escaped form. The font and
// size are kept since the drawn width depends on them.
bool FindLabelIn(Fl_Group* group, const std::string& start, ShownMessage* seen) {
  for (int i = 0; i < group->children(); ++i) {
    Fl_Widget* child = group->child(i);
    // The null test has to come first: many widgets have no label, and a std::string cannot be
    // made from null.
    if (child->label() != nullptr && std::string(child->label()).rfind(start, 0) == 0) {
      seen->found = true;
      seen->label = child->label();
      seen->font = child->labelfont();
      seen->size = child->labelsize();
      return true;
    }
    if (child->as_group() != nullptr && FindLabelIn(child->as_group(), start, seen)) return true;
  }
  return false;
}

// Must be how the test's text begins, and must contain no '@', so that it is found however the
// rest is escaped.
const char kMessageStart[] = "Could not open";
// Carries the finding from the timeout callback to the test, which clears it before each box.
ShownMessage seenMessage;

void ReadMessageBoxAndClose(void*) {
  for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w)) {
    if (w != MainAppWindow && FindLabelIn(w, kMessageStart, &seenMessage)) {
      w->hide();
      return;
    }
  }
  Fl::repeat_timeout(0.05, ReadMessageBoxAndClose);
}

// The font has to be set before measuring. The width goes in as 0 because fl_measure() takes
// another value as the width to wrap at. With symbols on, '@' starts a symbol and "@@" stands for
// one '@'; with symbols off, the characters count as they are.
int DrawnWidth(const std::string& text, Fl_Font font, Fl_Fontsize size, bool symbols) {
  fl_font(font, size);
  int w = 0, h = 0;
  fl_measure(text.c_str(), w, h, symbols ? 1 : 0);
  return w;
}

// Outside text in a message box ('@' in a path) reads as written: the
// toolkit draws '@' in a label as the start of a symbol.
TEST(MessageBoxes, ShowOutsideTextAsWritten) {
  BuildShellOnce();
  const std::string text = "Could not open /home/me@home/a@b.lyr:\nNo such file or directory";
  // Covers the three ways the program puts up a box; the answer from the choice is of no interest
  // here.
  const std::function<void()> boxes[] = {
      [&] { showMessage(text.c_str()); },
      [&] { showAlert(text.c_str()); },
      [&] { askChoice(text.c_str(), "Cancel", "Recover", nullptr); },
  };
  for (const auto& show : boxes) {
    seenMessage = ShownMessage();
    // Has to be set before show(), which does not return until the box is closed.
    Fl::add_timeout(0.1, ReadMessageBoxAndClose);
    show();
    // Takes away a callback still waiting if the box closed some other way, so it cannot go on
    // into the next round and close that box.
    Fl::remove_timeout(ReadMessageBoxAndClose);
    ASSERT_TRUE(seenMessage.found);
    // Equal widths mean the label, drawn with symbols, comes out like the plain text. An '@'
    // passed through unescaped would be taken as the start of a symbol, and the width would
    // differ.
    EXPECT_EQ(DrawnWidth(seenMessage.label, seenMessage.font, seenMessage.size, true),
              DrawnWidth(text, seenMessage.font, seenMessage.size, false))
        << seenMessage.label;
  }
}

}  // namespace
