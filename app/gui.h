// The shell module: shared state, widget pointers and the functions that
// wire the engine and the widgets into the program. Everything here lives
// until the process ends; callbacks reach it directly, without accessors.
#ifndef TAVLEN_APP_GUI_H
#define TAVLEN_APP_GUI_H

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Help_Dialog.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Tile.H>

#include <memory>
#include <string>
#include <vector>

#include "app/PaneModes.h"
#include "app/ViewToggles.h"
#include "formats/ConfigFile.h"
#include "formats/Settings.h"
#include "rhyme/List.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/Thesaurus.h"
#include "rhyme/WordFrequencies.h"
#include "widgets/BufferBytes.h"
#include "widgets/Fl_EntryButton.h"
#include "widgets/Fl_Entry_Menu_Button.h"
#include "widgets/Fl_Text_Display_2.h"
#include "widgets/Fl_Text_Editor_2.h"

// ---- Shared state ---------------------------------------------------------
extern char appPath[256];
extern RhymeDictionary rhymeDictionary;
extern WordFrequencies wordFrequencies;
extern List<char*> RecentFilesList;
extern Fl_Color buttonHighlightColor;
extern Fl_Color toggleOnColor;

extern Fl_Text_Buffer* originalTextBuf;
extern Fl_Text_Buffer* parodyTextBuf;
extern Fl_Text_Buffer* syllableTextBuf;
extern Fl_Text_Buffer* originalStyleBuf;
extern Fl_Text_Buffer* parodyStyleBuf;
extern Fl_Text_Buffer* syllableStyleBuf;
extern Fl_Text_Buffer* rhymesTopTextBuf;
extern Fl_Text_Buffer* rhymesBottomTextBuf;
extern Fl_Text_Buffer* rhymesTopStyleBuf;
extern Fl_Text_Buffer* rhymesBottomStyleBuf;

extern Fl_Help_Dialog* theHelpWindow;
extern char* currentFileName;
extern bool currentFileChanged;
extern bool LoadingFile;
extern bool showSyllables;
extern bool syncScrollingOn;
extern bool showRhymeScheme;
extern bool commonWordsFirstOn;
extern bool nearRhymesOn;
extern PaneMode topPaneMode;      // what each rhyme pane lists (PaneModes.h)
extern PaneMode bottomPaneMode;

extern const Fl_Text_Display_2::Style_Table_Entry styleTable[3];

// ---- Widgets (second names hold the same objects) -------------------------
extern Fl_Double_Window* AboutWindow;
extern Fl_Double_Window* theAboutWindow;
extern Fl_Group* AboutWindowGroup;
extern Fl_Box* VersionLabel;
extern Fl_Box* CopyrightLabel;
extern Fl_EntryButton* WebsiteButton;
extern Fl_Box* Credit1Label;
extern Fl_Box* Credit2Label;
extern Fl_Return_Button* CloseAboutButton;

extern Fl_Double_Window* MainAppWindow;
extern Fl_Double_Window* theMainWindow;
extern Fl_Tabs* MainMenuTab;
extern Fl_Group* FileTabGroup;
extern Fl_EntryButton* FileNewButton;
extern Fl_EntryButton* FileOpenButton;
extern Fl_Entry_Menu_Button* FileOpenRecentMenuButton;
extern Fl_EntryButton* FileCloseButton;
extern Fl_Box* FileSeparator1;
extern Fl_EntryButton* FileSaveButton;
extern Fl_EntryButton* FileSaveAsButton;
extern Fl_Box* FileSeparator2;
extern Fl_EntryButton* FilePrintButton;
extern Fl_Box* FileSeparator3;
extern Fl_EntryButton* FileExitButton;
extern Fl_Box* FileInvisibleBox;
extern Fl_Group* EditTabGroup;
extern Fl_EntryButton* EditCutButton;
extern Fl_EntryButton* EditCopyButton;
extern Fl_EntryButton* EditPasteButton;
extern Fl_EntryButton* EditRedoButton;
extern Fl_Box* EditInvisibleBox;
extern Fl_Group* ViewTabGroup;
extern Fl_EntryButton* ViewShowSyllablesButton;
extern Fl_EntryButton* ViewStressButton;
extern Fl_EntryButton* ViewSyncScrollingButton;
extern Fl_EntryButton* ViewRhymeSchemeButton;
extern Fl_EntryButton* ViewCommonWordsFirstButton;
extern Fl_EntryButton* ViewNearRhymesButton;
extern Fl_EntryButton* ViewSpellingButton;
extern Fl_Box* ViewInvisibleBox;
extern Fl_Group* HelpTabGroup;
extern Fl_EntryButton* HelpHelpButton;
extern Fl_EntryButton* HelpAboutButton;

extern Fl_Tile* EditorTile;
extern Fl_Group* OriginalLyricsGroup;
extern Fl_Text_Editor_2* OriginalLyricsEditor;
extern Fl_Text_Editor_2* originalTextEditor;
extern Fl_Group* OriginalLyricsHeaderGroup;
extern Fl_Button* OriginalLyricsButton;
extern Fl_Button* OriginalLyricsUndoButton;
extern Fl_Group* ParodyLyricsGroup;
extern Fl_Text_Editor_2* ParodyLyricsEditor;
extern Fl_Text_Editor_2* parodyTextEditor;
extern Fl_Text_Display_2* SyllableCountDisplay;
extern Fl_Group* ParodyLyricsHeaderGroup;
extern Fl_Button* ParodyLyricsButton;
extern Fl_Button* ParodyLyricsUndoButton;
extern Fl_Group* RhymesTopGroup;
extern Fl_Text_Display* RhymesTopTextDisplay;
extern Fl_Group* RhymesTopHeaderGroup;
extern Fl_Button* GetRhymesTopButton;
extern Fl_Menu_Button* ModeTopMenuButton;
extern Fl_Button* ReplaceTopButton;
extern Fl_Group* RhymesBottomGroup;
extern Fl_Text_Display* RhymesBottomTextDisplay;
extern Fl_Group* RhymesBottomHeaderGroup;
extern Fl_Button* GetRhymesBottomButton;
extern Fl_Menu_Button* ModeBottomMenuButton;
extern Fl_Button* ReplaceBottomButton;
extern Fl_Box* InvisibleBoxForTileResizing;

// ---- Start-up (gui.cpp) -----------------------------------------------------
// Everything main does, so tests can build the same program state.
void FindAppPath(const char* exePath);   // null: ask /proc/self/exe
void CreateTextBuffers();
void CreateHelpDialog();
void LoadStartupDocument(const char* path);
int GuiMain(int argc, char** argv);

// ---- Windows (gui_windows.cpp) ----------------------------------------------
Fl_Double_Window* make_about_window();
Fl_Double_Window* make_main_window();

// ---- Syllable column (gui_syllables.cpp) ------------------------------------
class LineFinder;
struct RowEdit;
// Every row of the column, and the stress marks, from both texts: for a
// document read, a View toggle, the dictionary becoming available. Edits
// update only the rows they touch, through the modify callbacks below.
void UpdateSyllableDisplay();
void MakeSyllableString(char* row, char* originalLine, char* parodyLine);
void CallbackOriginalLyricsChanged(int pos, int nInserted, int nDeleted, int nRestyled,
                                   const char* deletedText, void* arg);
void CallbackParodyLyricsChanged(int pos, int nInserted, int nDeleted, int nRestyled,
                                 const char* deletedText, void* arg);
// The apply functions of Syllable Counts and Rhyme Scheme (ViewToggles.h):
// the column shown or hidden, widened or narrowed for the labels.
void ShowOrHideSyllableColumn();
void ShowOrHideRhymeScheme();
// Line numbers and starts of the original (false) or the parody (true),
// cheap near the text's last edit.
LineFinder& LinesOf(bool parody);
// The column's width: 50 pixels for the counts, and with the rhyme scheme
// shown the room its font needs for the two labels.
int SyllableColumnWidth();
// Gives the shown column SyllableColumnWidth(), the parody editor the rest.
void FitSyllableColumnWidth();
// Some rows wait for idle time (those below an edit that moved lines).
bool SyllableRowsWaiting();
// From the parody editor's top-line listener: the rows it now shows are
// written before they are drawn.
void WriteShownSyllableRows();

// ---- Stress marks (gui_stress.cpp) ------------------------------------------
// The lyrics editors' style table: 'A' plain, 'B' stressed (bold), 'C'/'D'
// the same on a clash's red, 'E'/'F' on a soft clash's pale amber; 'G'..'L'
// the same six with the spelling's red wavy underline.
const int kStressStyles = 6;
const int kLyricsStyles = 2 * kStressStyles;
extern const Fl_Text_Display_2::Style_Table_Entry lyricsStyleTable[kLyricsStyles];
// A lyrics text with its style buffer and editor: the parody's or the
// original's.
struct StyledText {
  Fl_Text_Buffer* text;
  Fl_Text_Buffer* styles;
  Fl_Text_Editor_2* editor;
};
StyledText LyricsText(bool parody);
// Puts styles in place of the old ones, as many, from from on, changing
// only the part that differs, and asks the editor to redraw that part (the
// edited editor redraws its edit anyway; the other one would not know its
// marks moved). In a long line a key changes the marks of a few words: the
// rest of the line is neither written nor measured again.
void WriteStyles(const StyledText& t, int from, const std::string& old, const std::string& styles);
inline bool IsUnderlined(char style) { return style - 'A' >= kStressStyles; }
inline char StressPart(char style) { return static_cast<char>('A' + (style - 'A') % kStressStyles); }
inline char WithUnderline(char style, bool underlined) {
  return static_cast<char>(StressPart(style) + (underlined ? kStressStyles : 0));
}
extern bool showStress;               // View > Stress; off at the first start
// Restyles both lyrics texts from their stress (both style buffers emptied
// when Stress is off). Runs with every rebuild of the syllable column. The
// lines the editors show are restyled at once, the others in idle time or
// when scrolled into view.
void UpdateStressMarks();
// From a lyrics text's modify callback, once the shell has brought the
// style buffer in step with the edit (plain styles for the inserted text):
// restyles the lines the edit touched at once, and when it moved lines, the
// parody's lines below it (which now stand beside other lines of the
// original) as above.
void UpdateStressMarksAfterEdit(bool inParody, const RowEdit& edit, int pos, int nInserted, int nDeleted,
                                const char* deletedText);
// A text was filled quietly: the marks wait for the rebuild that follows.
void StressMarksOutdated();
// Some lines' marks, or a long line's, wait for idle time.
bool StressMarksWaiting();
// From an editor's top-line listener and before it draws: what it now
// shows gets its marks before it is drawn.
void MakeShownStressMarks(bool parody);

// ---- Spelling (gui_spelling.cpp) ---------------------------------------------
// View > Spelling, off at the first start: the words the spelling checker
// flags get a red wavy underline in both lyrics editors, and a right-click
// (or the Menu key) on one offers its corrections, Add to Word List and
// Ignore in This Document. The underline is a bit of the editors' style
// bytes (above), beside the stress marks.
class SpellChecker;
extern bool showSpelling;
// The checker the program uses, made on first use with the word list
// beside the settings; made again when the dictionary or the folder of the
// settings changed.
SpellChecker& Speller();
// The apply function of Spelling (ViewToggles.h): UpdateSpellingMarks, and
// when it was turned on without a spelling dictionary, a message that says
// why nothing can be flagged.
void ApplySpellingToggle();
// Rechecks both texts (underlines removed when Spelling is off): the lines
// the editors show at once, the others in idle time or when scrolled into
// view. Runs with every rebuild of the syllable column.
void UpdateSpellingMarks();
// From a lyrics text's modify callback, after the stress marks restyled
// the edit: the lines the edit touched are checked at once.
void UpdateSpellingMarksAfterEdit(bool inParody, const RowEdit& edit, int pos, int nInserted,
                                  int nDeleted);
// A text was filled quietly: the marks wait for the rebuild that follows.
void SpellingMarksOutdated();
bool SpellingMarksWaiting();
// From an editor's top-line listener: the lines it now shows are checked.
void MakeShownSpellingMarks(bool parody);
// A new document: the words ignored in the last one count again.
void ForgetIgnoredWords();
// The lyrics editors' context menu handler (Fl_Text_Editor_2): on a
// flagged word, its menu; 0 anywhere else.
int ShowSpellingMenu(Fl_Text_Editor_2* editor, int pos, int x, int y);
// Shows a popup menu at window point x, y and returns the chosen item
// (null for none); tests replace it to read and answer the menu.
extern const Fl_Menu_Item* (*popUpMenu)(const Fl_Menu_Item* items, int x, int y);

// ---- The dictionary (gui_dictionary.cpp) --------------------------------------
// rhymeDictionary starts empty. StartLoadingDictionary reads it on a thread
// of its own (start-up, once the window is shown) and hands it to the main
// thread through the event loop; LoadDictionary reads it before it returns
// (tests, benchmarks). Until it arrives the
// syllable column and the stress marks wait and Get Rhymes says the
// dictionary is loading; on arrival the column is rebuilt and the panes list
// what was asked meanwhile, or both show the notice of a missing dictionary.
// Neither loads again once a dictionary is in place.
void StartLoadingDictionary();
void LoadDictionary();
bool DictionaryLoading();
// Lets other threads hand work to the main thread with Fl::awake: the main
// thread takes the toolkit's lock once, released while the loop waits.
void EnableAwakeFromThreads();

// ---- Rhyme panes (gui_rhymes.cpp) -------------------------------------------
// Without a dictionary (missing or empty) the panes say so in place of a
// listing and the syllable column stays empty.
bool DictionaryAvailable();
void ShowDictionaryNotice();
// Each pane lists its last lookup again, as the toggles now ask, in its
// own mode. While the dictionary loads Get Rhymes only keeps what was asked
// and says so; this lists it once the dictionary is there.
void ListLastLookupsAgain();
// The word frequencies are read when something first needs them.
void LoadWordFrequenciesOnce();
// The same for one pane, after its mode changed.
void ListLastLookupAgain(Fl_Text_Buffer* pane);
// Lists the selection in the pane's mode (PaneModes.h): its rhymes, its
// synonyms or the words that sound like it. 0 listing shown, 1 nothing
// selected (the pane keeps its text), 2 the selection is not a dictionary
// word, or a notice stands in the pane (no dictionary or thesaurus yet).
int GetRhymes(Fl_Text_Buffer* pane);
// How the Synonyms mode opens its thesaurus, on first use; tests give one
// without files to see the pane without it.
extern std::unique_ptr<Thesaurus> (*openThesaurus)();
void cb_GetRhymesTopButton(Fl_Widget*, void*);
void cb_GetRhymesBottomButton(Fl_Widget*, void*);
void cb_ReplaceTopButton(Fl_Widget*, void*);
void cb_ReplaceBottomButton(Fl_Widget*, void*);
// The panes' styles: 'A' plain, 'B' grey for words that are not familiar,
// 'C' bold green for a synonym that keeps the rhyme of the original's line
// (and the note that says so).
const int kRhymePaneStyles = 3;
extern const Fl_Text_Display::Style_Table_Entry rhymePaneStyles[kRhymePaneStyles];
// Keeps a pane's style buffer as long as its text (arg: the style buffer).
void CallbackRhymePaneChanged(int pos, int nInserted, int nDeleted, int nRestyled,
                              const char* deletedText, void* arg);

// ---- Lyrics documents (gui_document.cpp) ------------------------------------
// The document's changed mark, set only here: false removes the recovery
// file, nothing being unsaved.
void SetDocumentChanged(bool changed);
// Both lyrics texts replaced with the modify callbacks quiet, the undo
// histories emptied and the column and marks rebuilt once: how every
// command that puts in a whole document (Open, Open Recent, New, Close, the
// start-up document, a recovery) fills the texts.
// The notes go with the texts they replace (see KeepNotesOfDocumentFile).
void ReplaceDocumentTextsQuietly(const std::string& original, const std::string& parody);
// The lines outside the two sections of the document's file (notes kept
// there in a text editor, or the whole of a file without sections) are read
// from it as it is on disk, to be written back at the next save: for texts
// that came from elsewhere (a recovery). Opening keeps its file's notes.
void KeepNotesOfDocumentFile();
// Reads a document into the two texts and names it after path; false, with
// nothing changed, when the file cannot be read, is not a regular file,
// holds a NUL byte or is empty. failure, when given, receives the message for
// the user (empty for an empty file, which is refused without a word). Shared
// by Open and the start-up load, which differ in what they do around it.
bool ReadLyricsDocument(const char* path, std::string* failure = nullptr);
int WriteFile(const char* path, Fl_Text_Buffer* original, Fl_Text_Buffer* parody);
int SaveFile(Fl_Text_Buffer* original, Fl_Text_Buffer* parody);
int OpenFile(Fl_Text_Buffer* original, Fl_Text_Buffer* parody, const char* path);
void NewFile(Fl_Text_Buffer* original, Fl_Text_Buffer* parody);
void SetMainWindowTitle(const char* title);
void cb_FileNewButton(Fl_Widget*, void*);
void cb_FileOpenButton(Fl_Widget*, void*);
void cb_FileCloseButton(Fl_Widget*, void*);
void cb_FileSaveButton(Fl_Widget*, void*);
void cb_FileSaveAsButton(Fl_Widget*, void*);
void cb_FileExitButton(Fl_Widget*, void*);
void CallbackCloseMainWindow(Fl_Widget*, void*);
// True when path is free, or when the user agrees to overwrite it.
bool MayOverwrite(const char* path);
// Shows the one native file chooser; the chosen name (valid until the next
// use) or null after a cancel or an error. forSaving lets the user name a
// file that does not exist yet.
const char* NativeFileChooser(const char* title, const char* filter, const char* preset,
                              bool forSaving);
// Questions, messages and the chooser go through these, so tests can answer
// them; they default to fl_choice, fl_message, fl_alert and NativeFileChooser.
extern int (*askChoice)(const char* question, const char* b0, const char* b1, const char* b2);
extern void (*showMessage)(const char* text);
extern void (*showAlert)(const char* text);
extern const char* (*chooseFile)(const char* title, const char* filter, const char* preset,
                                 bool forSaving);

// ---- Printing (gui_print.cpp) ------------------------------------------------
// File > Print and Ctrl+P open the print dialog: the lyric sheet of the
// editors' texts as they are now, parody only or side by side, on A4 or
// Letter, under a title, to a CUPS printer or saved as a PDF. The printers
// are asked for on a thread each time it opens; until they answer, and when
// there is none, Save as PDF is the destination. Made when first opened.
extern Fl_Double_Window* PrintDialog;
extern Fl_Group* PrintLayoutGroup;
extern Fl_Round_Button* PrintParodyOnlyButton;
extern Fl_Round_Button* PrintSideBySideButton;
extern Fl_Group* PrintPaperGroup;
extern Fl_Round_Button* PrintA4Button;
extern Fl_Round_Button* PrintLetterButton;
extern Fl_Input* PrintTitleInput;
extern Fl_Choice* PrintDestinationChoice;
extern Fl_Box* PrintPrintersNote;
extern Fl_Return_Button* PrintConfirmButton;
extern Fl_Button* PrintCancelButton;
void OpenPrintDialog();
void cb_FilePrintButton(Fl_Widget*, void*);
// An event handler (Fl::add_handler) for Ctrl+P wherever no widget took it;
// nothing while a modal window is up.
int HandlePrintShortcut(int event);
// The printers asked for when the dialog opened have not answered yet.
bool PrintersBeingListed();
// Where the print module is (app/PrintModule.h); empty, as at start: beside
// the program or in its installation's lib/tavlen. Tests name the built one.
extern std::string printModulePath;

// ---- Configuration and recent files (gui_config.cpp) ------------------------
// (ParseConfig and FitGeometry: formats/ConfigFile.h.)
std::string ConfigPath();
// The file SaveConfig writes for this geometry and the recent list.
std::string ConfigText(int x, int y, int w, int h);
void LoadConfig();          // start-up step: geometry and recent files
void AddRecentFile(const char* path);
void SaveConfig();
void OpenRecentCallback(Fl_Widget*, void* path);
// The Open Recent item label that shows path exactly (shortened with "..."
// when it would not fit the toolkit's label buffer).
std::string RecentMenuLabel(const char* path);

// ---- Preferences (gui_config.cpp) --------------------------------------------
// The View toggles that outlive a run, in a settings file beside config.dat.
extern Settings appSettings;
std::string SettingsPath();
void LoadSettings();   // start-up step, before the windows are built
// Records a toggle's new state and writes the file at once, so a crash
// does not lose it; a file that cannot be written costs one line on stderr.
void SaveViewFlag(const char* name, bool on);
// The same for a setting that is a word (a rhyme pane's mode).
void SaveSetting(const char* name, const std::string& word);

// ---- Editing, view and help commands (gui_commands.cpp) ---------------------
void cb_OriginalLyricsUndoButton(Fl_Widget*, void*);
void cb_ParodyLyricsUndoButton(Fl_Widget*, void*);
void cb_EditCutButton(Fl_Widget*, void*);
void cb_EditCopyButton(Fl_Widget*, void*);
void cb_EditPasteButton(Fl_Widget*, void*);
void cb_EditRedoButton(Fl_Widget*, void*);
// The apply function of Sync Scrolling (ViewToggles.h).
void LinkOrUnlinkScrolling();
void cb_HelpHelpButton(Fl_Widget*, void*);
void cb_HelpAboutButton(Fl_Widget*, void*);
void cb_CloseAboutButton(Fl_Widget*, void*);
void cb_WebsiteButton(Fl_Widget*, void*);

#endif
