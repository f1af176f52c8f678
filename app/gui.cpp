// Start-up and the shell's shared state. Everything the program owns lives
// here as a file-level object or pointer; GuiMain is what main runs, split
// into steps that tests call one by one to build the same program state.

#include "app/gui.h"
#include "app/gui_recovery.h"
#include "app/gui_undo.h"

#include <FL/x.H>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rhyme/FileLocations.h"
#include "rhyme/FileManip.h"

// ---- Shared state -----------------------------------------------------------
// The dictionary and the word frequencies start empty: the dictionary is
// read once the window is up (gui_dictionary.cpp), the frequencies when a
// listing first needs them (gui_rhymes.cpp).
Fl_Color buttonHighlightColor = fl_rgb_color(210, 240, 240);
// The face of a View toggle that is on: a blue well, far from both the
// ribbon's grey and the hover highlight, with black still legible on it.
Fl_Color toggleOnColor = fl_rgb_color(130, 170, 225);
List<char*> RecentFilesList;
RhymeDictionary rhymeDictionary(nullptr);
WordFrequencies wordFrequencies;

char appPath[256] = "";

Fl_Text_Buffer* originalTextBuf = nullptr;
Fl_Text_Buffer* parodyTextBuf = nullptr;
Fl_Text_Buffer* syllableTextBuf = nullptr;
Fl_Text_Buffer* originalStyleBuf = nullptr;
Fl_Text_Buffer* parodyStyleBuf = nullptr;
Fl_Text_Buffer* syllableStyleBuf = nullptr;
Fl_Text_Buffer* rhymesTopTextBuf = nullptr;
Fl_Text_Buffer* rhymesBottomTextBuf = nullptr;
Fl_Text_Buffer* rhymesTopStyleBuf = nullptr;
Fl_Text_Buffer* rhymesBottomStyleBuf = nullptr;

Fl_Help_Dialog* theHelpWindow = nullptr;
char* currentFileName = nullptr;
bool currentFileChanged = false;
bool LoadingFile = false;
bool showSyllables = true;
bool syncScrollingOn = false;
bool showRhymeScheme = false;
bool commonWordsFirstOn = false;
bool nearRhymesOn = false;
PaneMode topPaneMode = PaneMode::kRhymes;
PaneMode bottomPaneMode = PaneMode::kRhymes;

// ---- Widgets ------------------------------------------------------------------
Fl_Double_Window* AboutWindow = nullptr;
Fl_Double_Window* theAboutWindow = nullptr;
Fl_Group* AboutWindowGroup = nullptr;
Fl_Box* VersionLabel = nullptr;
Fl_Box* CopyrightLabel = nullptr;
Fl_EntryButton* WebsiteButton = nullptr;
Fl_Box* Credit1Label = nullptr;
Fl_Box* Credit2Label = nullptr;
Fl_Return_Button* CloseAboutButton = nullptr;

Fl_Double_Window* MainAppWindow = nullptr;
Fl_Double_Window* theMainWindow = nullptr;
Fl_Tabs* MainMenuTab = nullptr;
Fl_Group* FileTabGroup = nullptr;
Fl_EntryButton* FileNewButton = nullptr;
Fl_EntryButton* FileOpenButton = nullptr;
Fl_Entry_Menu_Button* FileOpenRecentMenuButton = nullptr;
Fl_EntryButton* FileCloseButton = nullptr;
Fl_Box* FileSeparator1 = nullptr;
Fl_EntryButton* FileSaveButton = nullptr;
Fl_EntryButton* FileSaveAsButton = nullptr;
Fl_Box* FileSeparator2 = nullptr;
Fl_EntryButton* FilePrintButton = nullptr;
Fl_Box* FileSeparator3 = nullptr;
Fl_EntryButton* FileExitButton = nullptr;
Fl_Box* FileInvisibleBox = nullptr;
Fl_Group* EditTabGroup = nullptr;
Fl_EntryButton* EditCutButton = nullptr;
Fl_EntryButton* EditCopyButton = nullptr;
Fl_EntryButton* EditPasteButton = nullptr;
Fl_EntryButton* EditRedoButton = nullptr;
Fl_Box* EditInvisibleBox = nullptr;
Fl_Group* ViewTabGroup = nullptr;
Fl_EntryButton* ViewShowSyllablesButton = nullptr;
Fl_EntryButton* ViewStressButton = nullptr;
Fl_EntryButton* ViewSyncScrollingButton = nullptr;
Fl_EntryButton* ViewRhymeSchemeButton = nullptr;
Fl_EntryButton* ViewCommonWordsFirstButton = nullptr;
Fl_EntryButton* ViewNearRhymesButton = nullptr;
Fl_EntryButton* ViewSpellingButton = nullptr;
Fl_Box* ViewInvisibleBox = nullptr;
Fl_Group* HelpTabGroup = nullptr;
Fl_EntryButton* HelpHelpButton = nullptr;
Fl_EntryButton* HelpAboutButton = nullptr;

Fl_Tile* EditorTile = nullptr;
Fl_Group* OriginalLyricsGroup = nullptr;
Fl_Text_Editor_2* OriginalLyricsEditor = nullptr;
Fl_Text_Editor_2* originalTextEditor = nullptr;
Fl_Group* OriginalLyricsHeaderGroup = nullptr;
Fl_Button* OriginalLyricsButton = nullptr;
Fl_Button* OriginalLyricsUndoButton = nullptr;
Fl_Group* ParodyLyricsGroup = nullptr;
Fl_Text_Editor_2* ParodyLyricsEditor = nullptr;
Fl_Text_Editor_2* parodyTextEditor = nullptr;
Fl_Text_Display_2* SyllableCountDisplay = nullptr;
Fl_Group* ParodyLyricsHeaderGroup = nullptr;
Fl_Button* ParodyLyricsButton = nullptr;
Fl_Button* ParodyLyricsUndoButton = nullptr;
Fl_Group* RhymesTopGroup = nullptr;
Fl_Text_Display* RhymesTopTextDisplay = nullptr;
Fl_Group* RhymesTopHeaderGroup = nullptr;
Fl_Button* GetRhymesTopButton = nullptr;
Fl_Menu_Button* ModeTopMenuButton = nullptr;
Fl_Button* ReplaceTopButton = nullptr;
Fl_Group* RhymesBottomGroup = nullptr;
Fl_Text_Display* RhymesBottomTextDisplay = nullptr;
Fl_Group* RhymesBottomHeaderGroup = nullptr;
Fl_Button* GetRhymesBottomButton = nullptr;
Fl_Menu_Button* ModeBottomMenuButton = nullptr;
Fl_Button* ReplaceBottomButton = nullptr;
Fl_Box* InvisibleBoxForTileResizing = nullptr;

// ---- Start-up steps -----------------------------------------------------------

// The folder of the executable, without a trailing '/'. A path that does not
// fit appPath is refused like an unknown one rather than cut short, since a
// truncated folder would point at somebody else's files.
void FindAppPath(const char* exePath) {
  std::string found = exePath != nullptr ? exePath : FileLocations::ExecutablePath();
  if (found.empty() || found.size() >= sizeof(appPath)) {
    fprintf(stderr, "Could not find path to this application.\n");
    fflush(stderr);
    appPath[0] = '\0';
    return;
  }
  strcpy(appPath, found.c_str());
  int slash = FileManip::LastPos(appPath, '/');
  if (slash > 0) appPath[slash] = '\0';
}

void CreateTextBuffers() {
  originalTextBuf = new Fl_Text_Buffer();
  parodyTextBuf = new Fl_Text_Buffer();
  syllableTextBuf = new Fl_Text_Buffer();
  originalStyleBuf = new Fl_Text_Buffer();
  parodyStyleBuf = new Fl_Text_Buffer();
  syllableStyleBuf = new Fl_Text_Buffer();
  rhymesTopTextBuf = new Fl_Text_Buffer();
  rhymesBottomTextBuf = new Fl_Text_Buffer();
  rhymesTopStyleBuf = new Fl_Text_Buffer();
  rhymesBottomStyleBuf = new Fl_Text_Buffer();
  // Nothing asks the toolkit's undo record of these buffers (the lyrics keep
  // records of their own below), so they need not copy every rebuild into it.
  syllableTextBuf->canUndo(0);
  syllableStyleBuf->canUndo(0);
  rhymesTopTextBuf->canUndo(0);
  rhymesBottomTextBuf->canUndo(0);
  rhymesTopStyleBuf->canUndo(0);
  rhymesBottomStyleBuf->canUndo(0);
  rhymesTopTextBuf->add_modify_callback(CallbackRhymePaneChanged, rhymesTopStyleBuf);
  rhymesBottomTextBuf->add_modify_callback(CallbackRhymePaneChanged, rhymesBottomStyleBuf);
  // The toolkit's one record is shared by all buffers; each lyrics text
  // keeps its own so that each pane's Undo reverts that pane's edit.
  CreateLyricsUndoHistories();
}

// The help dialog and its page are made once the main window has been drawn:
// the page's fonts and pictures cost more than the rest of start-up, and no
// one asks for Help before the window is there (Help makes them itself if it
// comes first). The first expose is drawn at the end of its turn of the event
// loop, so the dialog is made in the next turn.
static int CreateHelpDialogOnceDrawn(void* event, void*);

static void CreateHelpDialogNow(void*) {
  Fl::remove_system_handler(CreateHelpDialogOnceDrawn);
  if (theHelpWindow == nullptr) CreateHelpDialog();
}

static int CreateHelpDialogOnceDrawn(void* event, void*) {
  const XEvent* xevent = static_cast<const XEvent*>(event);
  if (xevent->type == Expose && MainAppWindow->shown() &&
      xevent->xexpose.window == fl_xid(MainAppWindow) && !Fl::has_timeout(CreateHelpDialogNow)) {
    Fl::add_timeout(0.0, CreateHelpDialogNow);
  }
  return 0;
}

void CreateHelpDialog() {
  theHelpWindow = new Fl_Help_Dialog();
  // Not found: the search has named the places tried; the dialog stays empty.
  std::string page = FileLocations::FindHelpPage(appPath);
  if (!page.empty()) theHelpWindow->load(page.c_str());
  theHelpWindow->resize(theHelpWindow->x(), theHelpWindow->y(), 1100, 800);
}

static void ShowStartupFailure(void* message) {
  std::string* text = static_cast<std::string*>(message);
  showMessage(text->c_str());
  delete text;
}

// The document named on the command line. Unlike Open it never asks anything;
// like Open it fills the texts quietly and rebuilds the column once. A failure is told once the event loop runs, over the shown
// window.
void LoadStartupDocument(const char* path) {
  std::string failure;
  const bool read = ReadLyricsDocument(path, &failure);
  if (!failure.empty()) Fl::add_timeout(0.0, ShowStartupFailure, new std::string(failure));
  if (!read) return;
  SetDocumentChanged(false);
  SetMainWindowTitle(currentFileName);
  AddRecentFile(path);
}

int GuiMain(int argc, char** argv) {
  FindAppPath(nullptr);
  LoadSettings();
  CreateTextBuffers();
  make_about_window();
  make_main_window();
  if (argc >= 2) LoadStartupDocument(argv[1]);
  LoadConfig();
  StartRecovery();
  // An argument count of 1: system colours and the program name, no options.
  MainAppWindow->show(1, argv);
  // The window is on its way to the X server before the loader competes
  // with the main thread for the processor.
  Fl::flush();
  StartLoadingDictionary();
  Fl::add_system_handler(CreateHelpDialogOnceDrawn, nullptr);
  OfferRecovery();
  return Fl::run();
}
