// Building the About window and the main window. Widgets are created in
// drawing and tab order; each group collects what follows it until end().

#include "app/gui.h"
#include "app/ViewToggles.h"
#include "app/gui_images.h"
#include "app/gui_undo.h"

namespace {

// Every ribbon command looks the same: a flat face that lights up under the
// pointer, its picture centred above the caption.
Fl_EntryButton* RibbonButton(int x, int y, int w, int h, const char* label, Fl_Image* image,
                             Fl_Callback* cb) {
  // The constructor adds the button to the group that is open at the call, so calling this after
  // that group's end() would put the button elsewhere. FLTK keeps the label and image pointers
  // without copying them, so both must outlive the button.
  Fl_EntryButton* o = new Fl_EntryButton(x, y, w, h, label);
  o->setHighlightColor(buttonHighlightColor);
  o->box(FL_FLAT_BOX);
  o->down_box(FL_DOWN_BOX);
  o->color(FL_BACKGROUND_COLOR);
  o->selection_color(FL_BACKGROUND_COLOR);
  o->labeltype(FL_NORMAL_LABEL);
  o->labelfont(FL_HELVETICA);
  o->labelsize(14);
  o->labelcolor(FL_FOREGROUND_COLOR);
  // FL_ALIGN_CENTER is zero: with no flag asking for another arrangement, FLTK sets the picture
  // over the text and centres both inside the button.
  o->align(Fl_Align(FL_ALIGN_CENTER));
  o->when(FL_WHEN_RELEASE);
  o->image(image);
  // A null cb leaves the default callback of FLTK in place.
  if (cb) o->callback(cb);
  return o;
}

// A View toggle reads at a glance, as a toolbar toggle does: off, it stands
// raised on the ribbon's own grey; on, it is sunk with a blue face. Every
// toggle looks the same, whatever it switches.
Fl_EntryButton* RibbonToggle(int x, int y, int w, int h, const char* label, Fl_Image* image,
                             Fl_Callback* cb) {
  // Starts from the plain ribbon button and overrides what differs. Its FL_DOWN_BOX is kept and
  // becomes the sunk look, because FLTK draws a button that is on with down_box() and
  // selection_color().
  Fl_EntryButton* o = RibbonButton(x, y, w, h, label, image, cb);
  o->type(FL_TOGGLE_BUTTON);
  o->box(FL_UP_BOX);
  o->selection_color(toggleOnColor);
  return o;
}

// At the width of 4 that the ribbon passes, the sunk frame is nearly all there is to see, so the
// box reads as a groove between groups of commands.
Fl_Box* Separator(int x, int y, int w, int h) {
  Fl_Box* o = new Fl_Box(x, y, w, h);
  o->box(FL_DOWN_BOX);
  return o;
}

// Makes one lyrics pane's editor on an existing text buffer and its parallel style buffer. The
// undo histories must have been created before this runs, since BindLyricsUndoKeys hands the
// editor whatever pointer it finds, null included.
Fl_Text_Editor_2* LyricsEditor(int x, int y, int w, int h, Fl_Text_Buffer* text,
                               Fl_Text_Buffer* style, Fl_Text_Modify_Cb changed) {
  Fl_Text_Editor_2* o = new Fl_Text_Editor_2(x, y, w, h, nullptr);
  o->box(FL_DOWN_FRAME);
  o->color(FL_BACKGROUND2_COLOR);
  o->selection_color(FL_SELECTION_COLOR);
  o->labeltype(FL_NORMAL_LABEL);
  o->labelfont(FL_HELVETICA);
  o->labelsize(14);
  o->labelcolor(FL_FOREGROUND_COLOR);
  o->align(Fl_Align(FL_ALIGN_TOP | FL_ALIGN_LEFT));
  o->when(FL_WHEN_RELEASE);
  // The buffer has to be set before BindLyricsUndoKeys, which compares editor->buffer() with the
  // two lyrics buffers to pick the history. With no buffer yet, neither comparison would match and
  // the editor would get no history of its own.
  o->buffer(text);
  // The second argument comes back as the callback's last parameter, which both lyrics callbacks
  // ignore: each text has its own function, and that is how the edit is told apart.
  text->add_modify_callback(changed, text);
  BindLyricsUndoKeys(o);
  o->textfont(FL_COURIER);
  // A style byte picks its table entry by distance from 'A': 'A' is entry 0, 'B' entry 1. The
  // count must therefore match the table. The second 'A' role, marking text still to be styled, is
  // idle because no callback is given for it.
  o->highlight_data(style, lyricsStyleTable, kLyricsStyles, 'A', nullptr, nullptr);
  o->contextMenuHandler(ShowSpellingMenu);
  return o;
}

// The coloured title bar of a lyrics pane; pressing it does nothing.
Fl_Button* HeaderBar(int x, int y, int w, int h, const char* label) {
  Fl_Button* o = new Fl_Button(x, y, w, h, label);
  // The pressed box and colour repeat the resting ones below; otherwise FLTK would draw the bar
  // sunk or recoloured while the mouse is down on it.
  o->box(FL_BORDER_BOX);
  o->down_box(FL_BORDER_BOX);
  o->color(Fl_Color(139));
  o->selection_color(Fl_Color(139));
  o->labelcolor(FL_BACKGROUND2_COLOR);
  return o;
}

// The button has no caption, so the tooltip is its only wording. FLTK keeps the tip pointer rather
// than a copy; the callers pass string literals, which last as long as the program.
Fl_Button* ImageButton(int x, int y, int w, int h, const char* tip, Fl_Image* image,
                       Fl_Callback* cb) {
  Fl_Button* o = new Fl_Button(x, y, w, h);
  o->tooltip(tip);
  o->image(image);
  o->callback(cb);
  return o;
}

Fl_Text_Display* RhymesPane(int x, int y, int w, int h, Fl_Text_Buffer* text, Fl_Text_Buffer* style) {
  Fl_Text_Display* o = new Fl_Text_Display(x, y, w, h);
  o->buffer(text);
  o->highlight_data(style, rhymePaneStyles, kRhymePaneStyles, 'A', nullptr, nullptr);
  // WRAP_AT_BOUNDS wraps at the pane's current width and so follows a resize. The margin of 10 has
  // no effect in this mode.
  o->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 10);
  return o;
}

// Unlike the header bars, this button has a selection colour different from its resting one, so a
// press shows.
Fl_Button* GetRhymesButton(int x, int y, int w, int h, Fl_Callback* cb) {
  Fl_Button* o = new Fl_Button(x, y, w, h, "Get Rhymes");
  o->color(Fl_Color(29));
  o->selection_color(Fl_Color(43));
  o->labelfont(FL_HELVETICA_BOLD);
  o->callback(cb);
  return o;
}

// A small arrow beside Get Rhymes that opens the pane's modes; the button's
// label names the mode chosen.
Fl_Menu_Button* ModeMenu(int x, int y, int w, int h, Fl_Callback* cb) {
  // The menu is made without items here; only its place, tooltip and callback are set.
  Fl_Menu_Button* o = new Fl_Menu_Button(x, y, w, h);
  o->tooltip("List rhymes, synonyms or words that sound alike");
  o->callback(cb);
  return o;
}

// A plain Fl_Box draws no background, so the group's colour shows behind the text. The align value
// needs FL_ALIGN_INSIDE, or the label would be placed outside the box.
Fl_Box* AboutText(int x, int y, int w, int h, const char* text, Fl_Align align) {
  Fl_Box* o = new Fl_Box(x, y, w, h, text);
  o->align(align);
  return o;
}

}  // namespace

// Builds the window and returns it without showing it; both globals hold the same pointer. Given
// only a width and height, FLTK makes it a top-level window even if some group is still open.
Fl_Double_Window* make_about_window() {
  AboutWindow = theAboutWindow = new Fl_Double_Window(440, 442, "About");
  AboutWindow->color(FL_BACKGROUND2_COLOR);

  // Children are placed in window coordinates, not relative to this group. The texts and buttons
  // are centred on x = 220, half of 440: the website button, for one, runs from 151 for 138
  // pixels, and 151 + 69 = 220.
  AboutWindowGroup = new Fl_Group(0, 16, 440, 426);
  AboutWindowGroup->color(Fl_Color(55));
  AboutWindowGroup->image(image_tavlen_logo);
  AboutWindowGroup->align(Fl_Align(FL_ALIGN_TOP | FL_ALIGN_INSIDE));

  VersionLabel = AboutText(97, 174, 245, 24, "V1.0.", FL_ALIGN_INSIDE);
  CopyrightLabel = AboutText(40, 202, 360, 24, "Copyright (C) 2026 The Tavlen developers",
                             FL_ALIGN_INSIDE);

  WebsiteButton = new Fl_EntryButton(151, 230, 138, 24, "https://tavlen.org");
  WebsiteButton->box(FL_FLAT_BOX);
  // Flat in both states and with one colour for both, the button looks like a line of blue link
  // text rather than something that sinks.
  WebsiteButton->down_box(FL_FLAT_BOX);
  WebsiteButton->color(Fl_Color(55));
  WebsiteButton->selection_color(Fl_Color(55));
  WebsiteButton->labelcolor(FL_BLUE);
  WebsiteButton->labelfont(FL_HELVETICA);
  WebsiteButton->labelsize(14);
  WebsiteButton->align(Fl_Align(FL_ALIGN_INSIDE));
  WebsiteButton->when(FL_WHEN_RELEASE);
  WebsiteButton->callback(cb_WebsiteButton);

  // FL_ALIGN_WRAP breaks the long credits at the box's width; without it a label breaks only at
  // newlines.
  const Fl_Align credit = Fl_Align(FL_ALIGN_WRAP | FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
  Credit1Label = AboutText(19, 259, 401, 55,
                           "The user interface is built with the Fast Light Toolkit "
                           "(FLTK). Learn more at https://www.fltk.org",
                           credit);
  Credit2Label = AboutText(19, 310, 401, 55,
                           "Rhymes and syllable counts come from the CMU Pronouncing "
                           "Dictionary of Carnegie Mellon University: "
                           "http://www.speech.cs.cmu.edu/cgi-bin/cmudict",
                           credit);
  // The group is closed first so that the Close button becomes its sibling. The group reaches down
  // to 442 and the button lies at 392 to 422, inside that area; as a later child it is drawn on
  // top and is offered clicks first.
  AboutWindowGroup->end();

  // An Fl_Return_Button also answers the Enter key.
  CloseAboutButton = new Fl_Return_Button(175, 392, 90, 30, "Close");
  CloseAboutButton->callback(cb_CloseAboutButton);
  AboutWindow->end();
  return AboutWindow;
}

// Needs the text and style buffers, the undo histories and the view settings such as showSyllables
// to be ready, because the widgets are attached to them or laid out by them as they are made. The
// window is returned without being shown.
Fl_Double_Window* make_main_window() {
  MainAppWindow = theMainWindow = new Fl_Double_Window(1098, 855);

  // ---- Ribbon ----
  MainMenuTab = new Fl_Tabs(0, 0, 1099, 100);

  // Fl_Tabs draws its tabs in the strip its children leave free: the groups start at y = 25, so
  // the top 25 pixels hold the tabs, and 25 + 75 fills the ribbon's height of 100.
  FileTabGroup = new Fl_Group(0, 25, 1098, 75, "   File   ");
  FileNewButton = RibbonButton(8, 33, 70, 60, "New", &image_file_new_icon, cb_FileNewButton);
  FileOpenButton = RibbonButton(78, 33, 70, 60, "Open", &image_file_open_icon, cb_FileOpenButton);
  // A menu button cannot come from RibbonButton, so the same look is set by hand. A change to the
  // ribbon's style in that helper has to be repeated here.
  FileOpenRecentMenuButton = new Fl_Entry_Menu_Button(148, 33, 112, 60, "Open Recent");
  FileOpenRecentMenuButton->setHighlightColor(buttonHighlightColor);
  FileOpenRecentMenuButton->box(FL_FLAT_BOX);
  FileOpenRecentMenuButton->down_box(FL_DOWN_BOX);
  FileOpenRecentMenuButton->color(FL_BACKGROUND_COLOR);
  FileOpenRecentMenuButton->selection_color(FL_SELECTION_COLOR);
  FileOpenRecentMenuButton->image(image_file_open_icon);
  FileOpenRecentMenuButton->labelfont(FL_HELVETICA);
  FileOpenRecentMenuButton->labelsize(14);
  FileOpenRecentMenuButton->labelcolor(FL_FOREGROUND_COLOR);
  FileOpenRecentMenuButton->align(Fl_Align(FL_ALIGN_CENTER));
  // The ALWAYS form also reports an item picked twice in a row; with plain FL_WHEN_RELEASE an FLTK
  // menu stays silent when the choice has not changed.
  FileOpenRecentMenuButton->when(FL_WHEN_RELEASE_ALWAYS);
  FileCloseButton = RibbonButton(260, 33, 70, 60, "Close", &image_file_close_icon,
                                 cb_FileCloseButton);
  FileSeparator1 = Separator(338, 33, 4, 60);
  FileSaveButton = RibbonButton(350, 33, 70, 60, "Save", &image_file_save_icon, cb_FileSaveButton);
  FileSaveAsButton = RibbonButton(420, 33, 70, 60, "Save As...", &image_file_save_as_icon,
                                  cb_FileSaveAsButton);
  FileSeparator2 = Separator(498, 33, 4, 60);
  FilePrintButton = RibbonButton(510, 33, 70, 60, "Print", &image_file_print_icon, cb_FilePrintButton);
  // Ctrl+P whichever tab is shown: a button's own shortcut works only while
  // its tab is.
  Fl::add_handler(HandlePrintShortcut);
  FileSeparator3 = Separator(588, 33, 4, 60);
  FileExitButton = RibbonButton(601, 33, 70, 60, "Exit", &image_file_exit_icon, cb_FileExitButton);
  // Draws nothing. As the group's resizable it takes up the changes in width, so the buttons to
  // its left keep their size and place. It starts where Exit ends, 601 + 70 = 671, and runs to the
  // right edge at 1098.
  FileInvisibleBox = new Fl_Box(671, 33, 427, 62);
  FileTabGroup->resizable(FileInvisibleBox);
  FileTabGroup->end();

  EditTabGroup = new Fl_Group(0, 25, 1098, 75, "   Edit   ");
  // Fl_Tabs shows one child at a time; hiding the later groups leaves File as the tab shown at
  // start.
  EditTabGroup->hide();
  EditCutButton = RibbonButton(8, 33, 70, 60, "Cut", &image_edit_cut_icon, cb_EditCutButton);
  EditCopyButton = RibbonButton(78, 33, 70, 60, "Copy", &image_edit_copy_icon, cb_EditCopyButton);
  EditPasteButton = RibbonButton(148, 33, 70, 60, "Paste", &image_edit_paste_icon,
                                 cb_EditPasteButton);
  EditRedoButton = RibbonButton(218, 33, 70, 60, "Redo", &image_edit_redo_icon, cb_EditRedoButton);
  EditInvisibleBox = new Fl_Box(288, 32, 810, 62);
  EditTabGroup->resizable(EditInvisibleBox);
  EditTabGroup->end();

  ViewTabGroup = new Fl_Group(0, 25, 1099, 75, "   View   ");
  ViewTabGroup->hide();
  ViewShowSyllablesButton = RibbonToggle(8, 33, 120, 60, "Syllable Counts",
                                         &image_view_syllable_count, cb_ViewShowSyllablesButton);
  ViewStressButton = RibbonToggle(135, 33, 80, 60, "Stress", &image_view_stress, cb_ViewStressButton);
  ViewSyncScrollingButton = RibbonToggle(222, 33, 105, 60, "Sync Scrolling",
                                         &image_view_sync_scrolling, cb_ViewSyncScrollingButton);
  ViewRhymeSchemeButton = RibbonToggle(334, 33, 110, 60, "Rhyme Scheme", &image_view_rhyme_scheme,
                                       cb_ViewRhymeSchemeButton);
  ViewCommonWordsFirstButton = RibbonToggle(451, 33, 150, 60, "Common Words First",
                                            &image_view_common_words_first,
                                            cb_ViewCommonWordsFirstButton);
  ViewNearRhymesButton = RibbonToggle(608, 33, 100, 60, "Near Rhymes", &image_view_near_rhymes,
                                      cb_ViewNearRhymesButton);
  ViewSpellingButton = RibbonToggle(715, 33, 80, 60, "Spelling", &image_view_spelling,
                                    cb_ViewSpellingButton);
  // All seven toggles have been created by now; placed higher up, the call would run before some
  // of these pointers were set.
  SeedViewButtons();
  ViewInvisibleBox = new Fl_Box(796, 32, 303, 62);
  ViewTabGroup->resizable(ViewInvisibleBox);
  ViewTabGroup->end();

  // No resizable of its own: the group itself, so its buttons stretch.
  HelpTabGroup = new Fl_Group(0, 25, 1098, 75, "   Help   ");
  HelpTabGroup->hide();
  HelpHelpButton = RibbonButton(8, 33, 70, 60, "Help", &image_help_help_icon, cb_HelpHelpButton);
  HelpAboutButton = RibbonButton(82, 33, 70, 60, "About", &image_help_about_icon,
                                 cb_HelpAboutButton);
  HelpTabGroup->end();
  MainMenuTab->end();

  // ---- Work area ----
  // The tile's resizable box covers the parody column, so the parody takes
  // all extra width and the rhyme panes move right.
  EditorTile = new Fl_Tile(0, 100, 1098, 755);

  // The tile's children must meet edge to edge for their borders to be draggable: columns at 0 to
  // 400, 400 to 800 and 800 to 1098, the last split at y = 470 into heights of 370 and 385,
  // together 755.
  OriginalLyricsGroup = new Fl_Group(0, 100, 400, 755);
  OriginalLyricsEditor = originalTextEditor =
      LyricsEditor(0, 125, 400, 730, originalTextBuf, originalStyleBuf,
                   CallbackOriginalLyricsChanged);
  OriginalLyricsHeaderGroup = new Fl_Group(0, 100, 400, 25);
  OriginalLyricsButton = HeaderBar(0, 100, 375, 25, "Original Lyrics");
  OriginalLyricsUndoButton = ImageButton(375, 100, 25, 25, "Undo", &image_undo,
                                         cb_OriginalLyricsUndoButton);
  // The bar takes the changes in width, so the Undo button stays 25 wide at the right end.
  OriginalLyricsHeaderGroup->resizable(OriginalLyricsButton);
  OriginalLyricsHeaderGroup->end();
  OriginalLyricsGroup->resizable(OriginalLyricsEditor);
  OriginalLyricsGroup->end();

  ParodyLyricsGroup = new Fl_Group(400, 100, 400, 755);
  // Starts at 450 to leave the syllable column its 50 pixels. The editor is made first because the
  // column is told below to follow it.
  ParodyLyricsEditor = parodyTextEditor =
      LyricsEditor(450, 125, 350, 730, parodyTextBuf, parodyStyleBuf, CallbackParodyLyricsChanged);
  SyllableCountDisplay = new Fl_Text_Display_2(400, 125, 50, 730, nullptr);
  SyllableCountDisplay->box(FL_DOWN_FRAME);
  SyllableCountDisplay->color(FL_BACKGROUND2_COLOR);
  SyllableCountDisplay->selection_color(FL_SELECTION_COLOR);
  SyllableCountDisplay->align(Fl_Align(FL_ALIGN_TOP));
  SyllableCountDisplay->resize(400, 125, 50, 730);
  SyllableCountDisplay->buffer(syllableTextBuf);
  SyllableCountDisplay->textfont(FL_COURIER);
  SyllableCountDisplay->highlight_data(syllableStyleBuf, styleTable, 3, 'A', nullptr, nullptr);
  SyllableCountDisplay->turnOffScrollbars();
  // The column's rows stay level with the parody's lines however the parody
  // moves; nothing else scrolls it.
  SyllableCountDisplay->followTopLineOf(ParodyLyricsEditor);
  // The flag means "parody", as in LinesOf: false goes with the original editor, true with the
  // parody editor.
  OriginalLyricsEditor->addBeforeDrawListener([] { MakeShownStressMarks(false); });
  ParodyLyricsEditor->addBeforeDrawListener([] { MakeShownStressMarks(true); });
  OriginalLyricsEditor->addTopLineListener([] {
    MakeShownStressMarks(false);
    MakeShownSpellingMarks(false);
  });
  ParodyLyricsEditor->addTopLineListener([] {
    MakeShownStressMarks(true);
    MakeShownSpellingMarks(true);
    WriteShownSyllableRows();
  });
  if (!showSyllables) SyllableCountDisplay->hide();
  ParodyLyricsHeaderGroup = new Fl_Group(400, 100, 400, 25);
  ParodyLyricsButton = HeaderBar(400, 100, 375, 25, "Parody Lyrics");
  ParodyLyricsUndoButton = ImageButton(775, 100, 25, 25, "Undo", &image_undo,
                                       cb_ParodyLyricsUndoButton);
  ParodyLyricsHeaderGroup->resizable(ParodyLyricsButton);
  ParodyLyricsHeaderGroup->end();
  // With the editor as resizable, the column to its left keeps its width and the header its height
  // when the pane grows.
  ParodyLyricsGroup->resizable(ParodyLyricsEditor);
  ParodyLyricsGroup->end();
  // Must follow the creation of the column, the editor and their group, all of which it uses. If
  // the labels measure 50.4 pixels, that rounds up to 51: the column grows from 50 to 101, and the
  // editor moves from 450 to 501 and shrinks from 350 to 299, its right edge still at 800. With
  // the column hidden it does nothing.
  FitSyllableColumnWidth();   // wider when the rhyme scheme starts shown

  RhymesTopGroup = new Fl_Group(800, 100, 298, 370);
  RhymesTopTextDisplay = RhymesPane(800, 125, 298, 345, rhymesTopTextBuf, rhymesTopStyleBuf);
  RhymesTopHeaderGroup = new Fl_Group(800, 100, 298, 25);
  // The header's widths add up to the pane's: 240 + 25 + 33 = 298. Only the Get Rhymes button
  // stretches, being the header's resizable.
  GetRhymesTopButton = GetRhymesButton(800, 100, 240, 25, cb_GetRhymesTopButton);
  ModeTopMenuButton = ModeMenu(1040, 100, 25, 25, cb_ModeTopMenuButton);
  // The Replace buttons' tooltip reads "Close": the layout has always given
  // them that text, and it stays, although what they do is replace.
  ReplaceTopButton = ImageButton(1065, 100, 33, 25, "Close", &image_use, cb_ReplaceTopButton);
  RhymesTopHeaderGroup->resizable(GetRhymesTopButton);
  RhymesTopHeaderGroup->end();
  RhymesTopGroup->resizable(RhymesTopTextDisplay);
  RhymesTopGroup->end();

  RhymesBottomGroup = new Fl_Group(800, 470, 298, 385);
  RhymesBottomTextDisplay = RhymesPane(800, 495, 298, 360, rhymesBottomTextBuf, rhymesBottomStyleBuf);
  RhymesBottomHeaderGroup = new Fl_Group(800, 470, 298, 26);
  GetRhymesBottomButton = GetRhymesButton(800, 470, 240, 25, cb_GetRhymesBottomButton);
  ModeBottomMenuButton = ModeMenu(1040, 470, 25, 25, cb_ModeBottomMenuButton);
  ReplaceBottomButton = ImageButton(1065, 470, 33, 25, "Close", &image_use,
                                    cb_ReplaceBottomButton);
  RhymesBottomHeaderGroup->resizable(GetRhymesBottomButton);
  RhymesBottomHeaderGroup->end();
  RhymesBottomGroup->resizable(RhymesBottomTextDisplay);
  RhymesBottomGroup->end();
  // Comes after both panes, when both Get Rhymes buttons and both mode menus exist.
  SeedPaneModeControls();

  // Besides steering the extra width, a tile's resizable limits how far its borders can be
  // dragged: at the starting size, a vertical border stays between x = 400 and 800. The box draws
  // nothing over the parody pane.
  InvisibleBoxForTileResizing = new Fl_Box(400, 100, 400, 755);
  EditorTile->resizable(InvisibleBoxForTileResizing);
  EditorTile->end();

  // The tile lies below the ribbon, so extra height goes to the work area and the ribbon stays 100
  // high.
  MainAppWindow->resizable(EditorTile);
  // The zeros after the minimum sizes mean no upper limit and no fixed step.
  MainAppWindow->size_range(kMainWindowMinWidth, kMainWindowMinHeight, 0, 0, 0, 0, 0);
  MainAppWindow->label("unnamed");
  // Replaces FLTK's default of simply hiding the window. An Escape key that no widget takes
  // arrives here as well.
  MainAppWindow->callback(CallbackCloseMainWindow);
  MainAppWindow->end();
  return MainAppWindow;
}
