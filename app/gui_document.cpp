// Lyrics documents: the file format (writer and reader rules), the File tab's
// commands, the unsaved-changes prompt and the file chooser.
//
// A document is the original lyrics between "<ORIGINAL>" and "</ORIGINAL>"
// lines, then the parody between "<PARODY>" and "</PARODY>" lines. Saving
// never overwrites a file in place: the new content goes to a temporary file
// beside it, which replaces the old one only once it is safely on disk.
#include "app/gui.h"
#include "app/gui_recovery.h"
#include "app/gui_undo.h"

#include <FL/Fl_Native_File_Chooser.H>
#include <FL/fl_ask.H>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rhyme/FileManip.h"

// ---- Hooks for questions, messages and the chooser --------------------------

static int AskWithToolkit(const char* question, const char* b0, const char* b1, const char* b2) {
  return fl_choice("%s", b0, b1, b2, question);
}

static void MessageWithToolkit(const char* text) {
  fl_message("%s", text);
}

int (*askChoice)(const char*, const char*, const char*, const char*) = AskWithToolkit;
void (*showMessage)(const char*) = MessageWithToolkit;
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

// ---- Safe replacement of a file ---------------------------------------------

static bool WriteAll(int fd, const std::string& content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Devices and pipes cannot be replaced by a rename; they are written in place.
static int WriteInPlace(const std::string& path, const std::string& content) {
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) return 1;
  bool ok = WriteAll(fd, content);
  if (close(fd) != 0) ok = false;
  return ok ? 0 : 2;
}

static std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

static void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

int WriteFileAtomically(const std::string& path, const std::string& content) {
  if (path.empty()) return 1;
  // A link is followed, so the file it names gets the new content and the
  // link stays a link.
  std::string target = path;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved != nullptr) {
      target = resolved;
      free(resolved);
    }
  }
  bool exists = stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return 1;
  if (exists && !S_ISREG(st.st_mode)) return WriteInPlace(target, content);
  // A file the user may not write stays as it is, as an in-place write would.
  if (exists && access(target.c_str(), W_OK) != 0) return 1;

  size_t slash = target.rfind('/');
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) return 1;  // names a folder
  // The temporary name must stay a legal name even beside a 255-byte one.
  std::string folder = FolderOf(target);
  std::string tempName = folder + "/." + base.substr(0, 200) + ".XXXXXX";
  int fd = mkstemp(&tempName[0]);
  if (fd < 0) return 1;

  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Keeping another user's ownership needs privileges; without them the
      // file becomes the writer's own, as a newly created one would.
    }
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = fchmod(fd, mode) == 0;
  ok = ok && WriteAll(fd, content);
  ok = ok && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  ok = ok && rename(tempName.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(tempName.c_str());
    return 2;
  }
  SyncFolder(folder);
  return 0;
}

// ---- The document format ----------------------------------------------------

static void AppendSection(std::string& out, const char* open, Fl_Text_Buffer* buffer,
                          const char* close) {
  out += open;
  char* text = buffer->text();
  size_t length = strlen(text);
  out.append(text, length);
  if (length > 0 && text[length - 1] != '\n') out += '\n';
  free(text);
  out += close;
}

int WriteFile(const char* path, Fl_Text_Buffer* original, Fl_Text_Buffer* parody) {
  std::string content;
  AppendSection(content, "<ORIGINAL>\n", original, "</ORIGINAL>\n");
  AppendSection(content, "<PARODY>\n", parody, "</PARODY>\n");
  int status = WriteFileAtomically(path != nullptr ? path : "", content);
  if (status == 1) showMessage("Error -- could not open file.\n");
  return status;
}

void DistributeLyricsLines(List<char*>& lines, Fl_Text_Buffer* original, Fl_Text_Buffer* parody) {
  bool inOriginal = false;
  bool inParody = false;
  // A long line arrives in pieces: only a whole line can be a tag line, so
  // only a piece that starts a line is tested, and the rest of a tag line's
  // pieces go with it.
  bool atLineStart = true;
  bool inTagLine = false;
  // Each buffer gets its text in one insert: every insert lays out the
  // display again, and a long line arriving piece by piece would be
  // measured again after each piece.
  std::string originalText, parodyText;
  for (int i = 0; i < lines.count; i++) {
    const char* piece = lines.items[i];
    size_t length = strlen(piece);
    bool startsLine = atLineStart;
    atLineStart = length > 0 && piece[length - 1] == '\n';
    if (startsLine) {
      inTagLine = piece[0] == '<';
      if (strncmp(piece, "<ORIGINAL>", 10) == 0) {
        inOriginal = true;
      } else if (strncmp(piece, "</ORIGINAL>", 11) == 0) {
        inOriginal = false;
      } else if (strncmp(piece, "<PARODY>", 8) == 0) {
        inParody = true;
      } else if (strncmp(piece, "</PARODY>", 9) == 0) {
        inParody = false;
      }
    }
    if (inTagLine) continue;
    if (inOriginal) originalText += piece;
    if (inParody) parodyText += piece;
  }
  if (!originalText.empty()) original->insert(original->length(), originalText.c_str());
  if (!parodyText.empty()) parody->insert(parody->length(), parodyText.c_str());
}

// ---- Document state ---------------------------------------------------------

void SetMainWindowTitle(const char* title) {
  if (theMainWindow == nullptr) return;
  theMainWindow->copy_label(title != nullptr ? title : "unnamed");
}

static void SetCurrentFileName(const char* name) {
  char* copy = name != nullptr ? strdup(name) : nullptr;
  free(currentFileName);
  currentFileName = copy;
}

static void EmptyBuffer(Fl_Text_Buffer* buffer) {
  buffer->select(0, buffer->length());
  buffer->remove_selection();
}

bool ReadLyricsDocument(const char* path, Fl_Text_Buffer* original, Fl_Text_Buffer* parody) {
  List<char*> lines;
  lines.increment = 20;
  if (FileManip::LoadFile(path, lines, false) <= 0) return false;
  SetCurrentFileName(path);
  // Quiet while the texts are replaced: the caller rebuilds the column once.
  const bool wasLoading = LoadingFile;
  LoadingFile = true;
  EmptyBuffer(original);
  EmptyBuffer(parody);
  EmptyBuffer(syllableTextBuf);
  DistributeLyricsLines(lines, original, parody);
  LoadingFile = wasLoading;
  for (int i = 0; i < lines.count; i++) free(lines.items[i]);
  // Undo must not bring back the previous document's text.
  ClearLyricsUndo();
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

static bool MayOverwrite(const char* path) {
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
    currentFileChanged = false;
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
  currentFileChanged = false;
  RemoveRecoveryFile();
  return 0;
}

static void SaveAs(Fl_Text_Buffer* original, Fl_Text_Buffer* parody) {
  if (!NameDocument(false)) return;
  if (WriteFile(currentFileName, original, parody) == 0) {
    currentFileChanged = false;
    RemoveRecoveryFile();
  }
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
  if (!ReadLyricsDocument(chosen.c_str(), original, parody)) return 1;
  UpdateSyllableDisplay();
  currentFileChanged = false;
  SetMainWindowTitle(currentFileName);
  AddRecentFile(chosen.c_str());
  return 0;
}

void NewFile(Fl_Text_Buffer* original, Fl_Text_Buffer* parody) {
  if (!SettleUnsavedChanges(original, parody)) return;
  original->text("");
  parody->text("");
  ClearLyricsUndo();
  currentFileChanged = false;
  SetCurrentFileName(nullptr);
  original->call_modify_callbacks();
  parody->call_modify_callbacks();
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
