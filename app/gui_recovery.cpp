// Recovery files: autosave while changed, the signal handlers, and the offer
// at start-up (see gui_recovery.h).
#include "app/gui_recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/RecoveryFile.h"
#include "formats/TextFile.h"
#include "app/gui.h"
#include "app/gui_undo.h"
#include "rhyme/FileLocations.h"

namespace {

const char kPrefix[] = "recovery-";

std::string folder;        // the state folder, found at the first use
std::string ownBase;       // folder/recovery-<time>-<pid>, once locked
int ownLockFd = -1;
bool autosavePending = false;
bool autosaveFailing = false;   // the user has been told, and not yet told it works again

std::string Folder() {
  if (folder.empty()) folder = FileLocations::StateFolder(appPath);
  return folder;
}

std::string BufferText(Fl_Text_Buffer* buffer) {
  char* text = buffer->text();
  std::string s(text);
  free(text);
  return s;
}

// The document's path as it will mean the same file in a later run, which
// may start in another folder.
std::string AbsoluteDocumentPath() {
  if (currentFileName == nullptr) return std::string();
  std::string path = currentFileName;
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  return std::string(cwd) + "/" + path;
}

// Takes the lock that tells later runs this one is alive; false, with the
// reason, when the state folder cannot be made or written.
bool LockOwnFiles(std::string* reason) {
  if (ownLockFd >= 0) return true;
  if (!FileLocations::MakeFolder(Folder())) {
    *reason = "the folder could not be made";
    return false;
  }
  std::string base = Folder() + "/" + kPrefix + std::to_string(static_cast<long long>(time(nullptr))) +
                     "-" + std::to_string(static_cast<long>(getpid()));
  int fd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    *reason = strerror(errno);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    *reason = strerror(errno);
    close(fd);
    return false;
  }
  ownLockFd = fd;
  ownBase = base;
  return true;
}

// Once when the autosave starts failing, since from then on a crash loses
// what was typed, and once when it works again; not at every attempt, as
// the user goes on working.
void TellWhetherAutosaveWorks(bool written, const std::string& reason) {
  if (written != autosaveFailing) return;
  autosaveFailing = !written;
  if (written) {
    showMessage("Tavlen can save recovery copies of your changes again.");
    return;
  }
  fprintf(stderr, "ERROR: could not write a recovery file in %s: %s\n", Folder().c_str(), reason.c_str());
  fflush(stderr);
  const std::string text = "Tavlen could not save a recovery copy of your changes in\n" + Folder() +
                           ":\n" + reason +
                           "\nIf Tavlen ends unexpectedly, what you typed since your last save is lost.\n"
                           "Save the document to keep it.";
  showAlert(text.c_str());
}

void AutosaveTimeout(void*) {
  autosavePending = false;
  if (currentFileChanged) {
    std::string reason;
    const bool written = WriteRecoveryFile(&reason);
    TellWhetherAutosaveWorks(written, reason);
  } else {
    RemoveRecoveryFile();
  }
}

// Any change of either text: the recovery file is brought up to date a few
// seconds later, once for all the changes made meanwhile.
void LyricsChanged(int, int nInserted, int nDeleted, int, const char*, void*) {
  if (LoadingFile || (nInserted == 0 && nDeleted == 0) || autosavePending) return;
  autosavePending = true;
  Fl::add_timeout(kAutosaveSeconds, AutosaveTimeout);
}

// ---- Signals ------------------------------------------------------------------
// The handler only writes the signal's number into a pipe, which is safe in
// a signal handler; the event loop reads it and writes the recovery file.

int signalPipe[2] = {-1, -1};

void SignalHandler(int sig) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(sig);
  ssize_t ignored = write(signalPipe[1], &byte, 1);
  (void)ignored;
  errno = savedErrno;
}

void SignalArrived(int fd, void*) {
  unsigned char sig = 0;
  if (read(fd, &sig, 1) != 1) return;
  if (currentFileChanged) {
    WriteRecoveryFile();
  } else {
    RemoveRecoveryFile();
  }
  // Ended by the signal, as the sender expects.
  signal(sig, SIG_DFL);
  raise(sig);
}

void InstallSignalHandlers() {
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  Fl::add_fd(signalPipe[0], FL_READ, SignalArrived);
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = SignalHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

// ---- Start-up offer -------------------------------------------------------------

struct Candidate {
  std::string base;  // folder/recovery-..., without .dat or .lock
  time_t modified;
  int lockFd;        // held while the file is looked at; -1 without a lock file
};

// Files of runs that are no longer running, newest first. The locks are
// held, so that two runs starting together do not both offer a file.
std::vector<Candidate> LeftBehind() {
  std::vector<Candidate> found;
  DIR* dir = opendir(Folder().c_str());
  if (dir == nullptr) return found;
  while (struct dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const size_t dot = name.rfind('.');
    if (name.compare(0, strlen(kPrefix), kPrefix) != 0 || dot == std::string::npos) continue;
    const std::string ending = name.substr(dot);
    if (ending != ".dat" && ending != ".lock") continue;
    const std::string base = Folder() + "/" + name.substr(0, dot);
    if (base == ownBase) continue;
    int fd = open((base + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);  // that run is still going
      continue;
    }
    struct stat st;
    const bool hasData = stat((base + ".dat").c_str(), &st) == 0;
    if (ending == ".lock") {
      // A run that died with nothing unsaved leaves its lock alone.
      if (!hasData) unlink((base + ".lock").c_str());
      if (fd >= 0) close(fd);
      continue;
    }
    if (!hasData) {
      if (fd >= 0) close(fd);
      continue;
    }
    found.push_back({base, st.st_mtime, fd});
  }
  closedir(dir);
  std::sort(found.begin(), found.end(),
            [](const Candidate& a, const Candidate& b) { return a.modified > b.modified; });
  return found;
}

void Forget(const Candidate& c) {
  unlink((c.base + ".dat").c_str());
  unlink((c.base + ".lock").c_str());
}

void Release(const Candidate& c) {
  if (c.lockFd >= 0) close(c.lockFd);
}

// Kept, under a name that is never offered again, for whoever wants to look.
void SetAside(const Candidate& c) {
  const std::string aside = c.base + ".damaged";
  const bool kept = rename((c.base + ".dat").c_str(), aside.c_str()) == 0;
  unlink((c.base + ".lock").c_str());
  std::string message = kept ? "A recovery file could not be read. It was set aside as\n" + aside
                             : "A recovery file could not be read:\n" + c.base + ".dat";
  showAlert(message.c_str());
}

// The document on disk was written after the recovery file. That does not
// mean it holds the unsaved edits (a sync tool or a backup touches files
// too), so the user is still asked, and told.
bool DocumentChangedSince(const RecoveredDocument& doc, time_t recoveryModified) {
  if (doc.documentPath.empty()) return false;
  struct stat st;
  if (stat(doc.documentPath.c_str(), &st) != 0) return false;
  return st.st_mtime > recoveryModified;
}

void Restore(const RecoveredDocument& doc) {
  free(currentFileName);
  currentFileName = doc.documentPath.empty() ? nullptr : strdup(doc.documentPath.c_str());
  ReplaceDocumentTextsQuietly(doc.original, doc.parody);
  KeepNotesOfDocumentFile();
  SetDocumentChanged(true);
  SetMainWindowTitle(currentFileName);
}

std::string Question(const RecoveredDocument& doc, bool documentChangedSince) {
  std::string what = doc.documentPath.empty() ? "an unnamed document" : doc.documentPath;
  const std::string intro =
      "Tavlen did not end normally last time, and there are unsaved\nchanges to " + what + ".\n";
  if (documentChangedSince) {
    return intro + "The file has changed on disk since. Recover your unsaved changes anyway?";
  }
  return intro + "Would you like to recover them?";
}

}  // namespace

void StartRecovery() {
  originalTextBuf->add_modify_callback(LyricsChanged, nullptr);
  parodyTextBuf->add_modify_callback(LyricsChanged, nullptr);
  InstallSignalHandlers();
}

std::string RecoveryFilePath() {
  return ownBase.empty() ? std::string() : ownBase + ".dat";
}

bool WriteRecoveryFile(std::string* reason) {
  RecoveredDocument doc;
  doc.documentPath = AbsoluteDocumentPath();
  doc.original = BufferText(originalTextBuf);
  doc.parody = BufferText(parodyTextBuf);
  std::string why;
  bool written = LockOwnFiles(&why);
  if (written) {
    const FileResult result = TextFile::Write(RecoveryFilePath(), RecoveryFile::Format(doc));
    written = static_cast<bool>(result);
    why = result.reason;
  }
  if (reason != nullptr) *reason = why;
  return written;
}

void RemoveRecoveryFile() {
  if (autosavePending) {
    Fl::remove_timeout(AutosaveTimeout);
    autosavePending = false;
  }
  if (ownBase.empty()) return;
  unlink(RecoveryFilePath().c_str());
  unlink((ownBase + ".lock").c_str());
  close(ownLockFd);
  ownLockFd = -1;
  ownBase.clear();
}

void OfferRecovery() {
  std::vector<Candidate> candidates = LeftBehind();
  bool recovered = false;
  for (const Candidate& c : candidates) {
    if (recovered) {
      Release(c);  // offered again at the next start
      continue;
    }
    std::string text;
    RecoveredDocument doc;
    if (!TextFile::Read(c.base + ".dat", SIZE_MAX, text) || !RecoveryFile::Parse(text, &doc)) {
      SetAside(c);
    } else {
      const std::string question = Question(doc, DocumentChangedSince(doc, c.modified));
      const int answer = askChoice(question.c_str(), "Cancel", "Recover", "Don't Recover");
      if (answer == 1) {
        Restore(doc);
        // This run's own file holds the text before the old one goes.
        if (WriteRecoveryFile()) Forget(c);
        recovered = true;
      } else if (answer == 2) {
        Forget(c);
      }
    }
    Release(c);
  }
}
