// The dictionary arrives after the window: reading it takes longer than
// everything else at start-up, so a thread of its own reads it while the
// window comes up, and the main thread swaps it in when the event loop passes
// it over. Only the main thread ever touches rhymeDictionary; the loader
// builds its own copy.

#include "app/gui.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "rhyme/FatalError.h"

namespace {

bool loading = false;

// On the main thread: the loaded copy takes the place of the empty one
// (which goes with the loader's), and everything that waited is brought up
// to date: the column and stress marks, and the panes asked for meanwhile.
void TakeLoadedDictionary(RhymeDictionary* loaded) {
  rhymeDictionary.Swap(*loaded);
  delete loaded;
  loading = false;
  UpdateSyllableDisplay();
  if (DictionaryAvailable()) {
    ListLastLookupsAgain();
  } else {
    ShowDictionaryNotice();
  }
}

void Arrived(void* loaded) { TakeLoadedDictionary(static_cast<RhymeDictionary*>(loaded)); }

// The loader gives way to the main thread, which draws the window and
// answers the user meanwhile (a nice value applies to one thread on Linux).
void LoadOnThread() {
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5) != 0) {
    // Unchanged priority: the load only competes harder.
  }
  Fl::awake(Arrived, new RhymeDictionary);
}

std::thread::id mainThread;

// The window vanishing says nothing to a user who started the program from
// a menu, so the reason is shown before the program ends.
void ShowReasonAndExit(void* message) {
  std::string* text = static_cast<std::string*>(message);
  const std::string shown = "Tavlen cannot go on and will close:\n" + *text;
  showAlert(shown.c_str());
  exit(-1);
}

// A malformed dictionary met by the loader ends the program from the main
// thread, which is then waiting in the event loop; the loader waits for it.
void HandFatalErrorToMainThread(const std::string& message) {
  if (std::this_thread::get_id() == mainThread) return;
  Fl::awake(ShowReasonAndExit, new std::string(message));
  for (;;) pause();
}

}  // namespace

bool DictionaryLoading() { return loading; }

void EnableAwakeFromThreads() {
  static bool locked = false;
  if (!locked) Fl::lock();
  locked = true;
}

void StartLoadingDictionary() {
  if (loading || DictionaryAvailable()) return;
  loading = true;
  mainThread = std::this_thread::get_id();
  SetFatalErrorHandler(HandFatalErrorToMainThread);
  EnableAwakeFromThreads();
  std::thread(LoadOnThread).detach();
}

void LoadDictionary() {
  if (loading || DictionaryAvailable()) return;
  loading = true;
  TakeLoadedDictionary(new RhymeDictionary);
}
