// Lyrics documents: the file format (writer and reader rules), the File tab's
// commands, the unsaved-changes prompt and the file chooser.
//
// A document is the original lyrics between "<ORIGINAL>" and "</ORIGINAL>"
// lines, then the parody between "<PARODY>" and "</PARODY>" lines. Saving
// puts the new content in a temporary file beside the old one, which it
// replaces only once it is safely on disk; only a file with several hard
// links, or one in a folder the user cannot write, is rewritten in place.
#include "app/gui.h"
#include "app/gui_recovery.h"
#include "app/gui_undo.h"

#include <FL/Fl_Native_File_Chooser.H>
#include <FL/fl_ask.H>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/LyricsDocument.h"
#include "formats/LyricsFile.h"
#include "formats/TextFile.h"

// ---- Hooks for questions, messages and the chooser --------------------------

// The toolkit draws a message as a label, which reads '@' as the start of a
// symbol and drops the rest of the text; paths and other outside text may
// hold one, so each is doubled ("@@" shows one '@').
static std::string AsLabel(const char* text) {
  std::string label;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '@') label += '@';
    label += *p;
  }
  return label;
}

static int AskWithToolkit(const char* question, const char* b0, const char* b1, const char* b2) {
  return fl_choice("%s", b0, b1, b2, AsLabel(question).c_str());
}

static void MessageWithToolkit(const char* text) {
  fl_message("%s", AsLabel(text).c_str());
}

static void AlertWithToolkit(const char* text) {
  fl_alert("%s", AsLabel(text).c_str());
}

int (*askChoice)(const char*, const char*, const char*, const char*) = AskWithToolkit;
void (*showMessage)(const char*) = MessageWithToolkit;
void (*showAlert)(const char*) = AlertWithToolkit;
const char* (*chooseFile)(const char*, const char*, const char*, bool) = NativeFileChooser;

// Saving uses the chooser's save mode: in open mode the toolkit's own chooser
// (used where GTK is missing) accepts only files that exist, so a new
// document could never be named. The program still asks about overwriting
// itself; the chooser is not told to.
const char* NativeFileChooser(const char* title, const char* filter, const char* preset,
                              bool forSaving) {
  static Fl_Native_File_Chooser fileChooser(Fl_Native_File_Chooser::BROWSE_FILE);
  fileChooser.title(title);
  fileChooser.type(forSaving ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                             : Fl_Native_File_Chooser::BROWSE_FILE);
  fileChooser.options(Fl_Native_File_Chooser::NO_OPTIONS);
  fileChooser.filter(filter);
  fileChooser.preset_file(preset);
  switch (fileChooser.show()) {
    case -1:
      fprintf(stderr, "ERROR: %s\n", fileChooser.errmsg());
      return nullptr;
    case 1:
      return nullptr;
    default: {
      const char* name = fileChooser.filename();
      return (name != nullptr && name[0] != '\0') ? name : nullptr;
    }
  }
}

// ---- The document format ----------------------------------------------------

// The buffer's text as a string.
static std::string BufferText(Fl_Text_Buffer* buffer) {
  char* text = buffer->text();
  std::string copy(text);
  free(text);
  return copy;
}

// The lines of the document's file outside its two sections (notes, or the
// whole of a file without sections), written back with the texts.
static DocumentNotes documentNotes;

int WriteFile(const char* path, Fl_Text_Buffer* original, Fl_Text_Buffer* parody) {
  const std::string content = LyricsDocument::Format(BufferText(original), BufferText(parody), documentNotes);
  const FileResult written = TextFile::Write(path != nullptr ? path : "", content);
  if (written) return 0;
  // The user must know the document is not on disk, and why.
  const bool opened = written.outcome != FileResult::kNotOpened;
  std::string message = opened ? "Error -- could not save file.\n" : "Error -- could not open file.\n";
  message += std::string(path != nullptr ? path : "") + ": " + written.reason;
  showMessage(message.c_str());
  return opened ? 2 : 1;
}

// ---- Document state ---------------------------------------------------------
// The changed mark and the texts change only through SetDocumentChanged and
// ReplaceDocumentTextsQuietly, so that the recovery file, the undo histories
// and the column follow them.

void SetMainWindowTitle(const char* title) {
  if (theMainWindow == nullptr) return;
  theMainWindow->copy_label(title != nullptr ? title : "unnamed");
}

static void SetCurrentFileName(const char* name) {
  char* copy = name != nullptr ? strdup(name) : nullptr;
  free(currentFileName);
  currentFileName = copy;
}

// Not through a selection: selecting in one lyrics text clears the other's
// selection, whose callback clears this one's in turn, so a selection in the
// other text would leave this one unemptied.
static void EmptyBuffer(Fl_Text_Buffer* buffer) { buffer->remove(0, buffer->length()); }

void SetDocumentChanged(bool changed) {
  currentFileChanged = changed;
  // Nothing unsaved any more: no recovery file is needed.
  if (!changed) RemoveRecoveryFile();
}

void KeepNotesOfDocumentFile() {
  if (currentFileName == nullptr) return;
  LyricsFile document;
  std::string why;
  const LyricsFile::Outcome read = document.Read(currentFileName, &why);
  if (read == LyricsFile::kRead || read == LyricsFile::kUntagged) documentNotes = document.notes;
}

void ReplaceDocumentTextsQuietly(const std::string& original, const std::string& parody) {
  documentNotes = DocumentNotes();
  const bool wasLoading = LoadingFile;
  LoadingFile = true;
  EmptyBuffer(originalTextBuf);
  EmptyBuffer(parodyTextBuf);
  EmptyBuffer(syllableTextBuf);
  // Each text in one insert: every insert lays out the display again, and
  // a long line arriving piece by piece would be measured after each piece.
  if (!original.empty()) originalTextBuf->insert(0, original.c_str());
  if (!parody.empty()) parodyTextBuf->insert(0, parody.c_str());
  LoadingFile = wasLoading;
  // Undo must not bring back the previous document's text.
  ClearLyricsUndo();
  ForgetIgnoredWords();
  UpdateSyllableDisplay();
}

bool ReadLyricsDocument(const char* path, std::string* failure) {
  LyricsFile document;
  std::string why;
  switch (document.Read(path, &why)) {
    case LyricsFile::kRead:
    case LyricsFile::kUntagged:   // opens, both texts empty, as it always has
      break;
    case LyricsFile::kEmpty:      // refused without a word, as it always has
      if (failure != nullptr) failure->clear();
      return false;
    case LyricsFile::kHoldsNul:
      fprintf(stderr, "ERROR: %s holds a NUL byte\n", path);
      [[fallthrough]];
    case LyricsFile::kNotOpened:
      if (failure != nullptr) *failure = "Could not open " + std::string(path) + ":\n" + why;
      return false;
  }
  SetCurrentFileName(path);
  ReplaceDocumentTextsQuietly(document.original, document.parody);
  documentNotes = document.notes;
  return true;
}

// The chooser's answer is copied at once: the next use of the chooser
// overwrites it.
static bool ChooseFile(const char* title, bool forSaving, std::string& chosen) {
  const char* name = chooseFile(title, "*", nullptr, forSaving);
  if (name == nullptr) return false;
  chosen = name;
  return true;
}

static bool FileExists(const char* path) {
  return access(path, 0) == 0;
}

bool MayOverwrite(const char* path) {
  return !FileExists(path) ||
         askChoice("That filename already exists. Overwrite?", "No", "Yes", nullptr) == 1;
}

// Asks for a new name until the user gives one that is free or may be
// overwritten; false when the chooser ends without a file, which leaves the
// document unnamed. Save shows each chosen name in the title at once, Save As
// only after writing.
static bool NameDocument(bool titleEachName) {
  for (;;) {
    std::string chosen;
    if (!ChooseFile("Save file as?", true, chosen)) {
      SetCurrentFileName(nullptr);
      return false;
    }
    SetCurrentFileName(chosen.c_str());
    AddRecentFile(currentFileName);
    if (titleEachName) SetMainWindowTitle(currentFileName);
    if (MayOverwrite(currentFileName)) return true;
  }
}

// The unsaved-changes prompt: true when the command may go on.
static bool SettleUnsavedChanges(Fl_Text_Buffer* original, Fl_Text_Buffer* parody) {
  if (!currentFileChanged) return true;
  int answer = askChoice("The current file has not been saved.\nWould you like to save it now?",
                         "Cancel", "Save", "Don't Save");
  if (answer == 0) return false;
  if (answer == 1) {
    if (SaveFile(original, parody) != 0) return false;
    SetDocumentChanged(false);
  } else {
    RemoveRecoveryFile();  // the user dropped these changes
  }
  return true;
}

// ---- Commands ---------------------------------------------------------------

int SaveFile(Fl_Text_Buffer* original, Fl_Text_Buffer* parody) {
  if (currentFileName != nullptr) {
    if (!currentFileChanged) return 1;
    SetMainWindowTitle(currentFileName);
  } else if (!NameDocument(true)) {
    return 1;
  }
  if (WriteFile(currentFileName, original, parody) != 0) return 1;
  SetDocumentChanged(false);
  return 0;
}

static void SaveAs(Fl_Text_Buffer* original, Fl_Text_Buffer* parody) {
  if (!NameDocument(false)) return;
  if (WriteFile(currentFileName, original, parody) == 0) SetDocumentChanged(false);
  SetMainWindowTitle(currentFileName);
}

int OpenFile(Fl_Text_Buffer* original, Fl_Text_Buffer* parody, const char* path) {
  if (!SettleUnsavedChanges(original, parody)) return 1;
  std::string chosen;
  if (path == nullptr) {
    if (!ChooseFile("Open file?", false, chosen)) return 1;
  } else {
    chosen = path;
  }
  std::string failure;
  if (!ReadLyricsDocument(chosen.c_str(), &failure)) {
    if (!failure.empty()) showMessage(failure.c_str());
    return 1;
  }
  SetDocumentChanged(false);
  SetMainWindowTitle(currentFileName);
  AddRecentFile(chosen.c_str());
  return 0;
}

void NewFile(Fl_Text_Buffer* original, Fl_Text_Buffer* parody) {
  if (!SettleUnsavedChanges(original, parody)) return;
  ReplaceDocumentTextsQuietly("", "");
  SetDocumentChanged(false);
  SetCurrentFileName(nullptr);
  SetMainWindowTitle(nullptr);
}

static void ExitProgram() {
  if (!SettleUnsavedChanges(originalTextBuf, parodyTextBuf)) return;
  RemoveRecoveryFile();
  SaveConfig();
  exit(0);
}

void cb_FileNewButton(Fl_Widget*, void*) { NewFile(originalTextBuf, parodyTextBuf); }
void cb_FileCloseButton(Fl_Widget*, void*) { NewFile(originalTextBuf, parodyTextBuf); }
void cb_FileOpenButton(Fl_Widget*, void*) { OpenFile(originalTextBuf, parodyTextBuf, nullptr); }
void cb_FileSaveButton(Fl_Widget*, void*) { SaveFile(originalTextBuf, parodyTextBuf); }
void cb_FileSaveAsButton(Fl_Widget*, void*) { SaveAs(originalTextBuf, parodyTextBuf); }
void cb_FileExitButton(Fl_Widget*, void*) { ExitProgram(); }
void CallbackCloseMainWindow(Fl_Widget*, void*) { ExitProgram(); }
