// Time from starting the program to its main window being on screen, against
// the floor: minimal_fltk_window (built beside this benchmark), a program that
// only shows an 800x600 window with the same toolkit, started the same way
// in the same run, one start of each in turn. A second floor,
// minimal_fltk_text_window, shows the same window with one of the toolkit's
// text displays in it: what any program that shows text pays before its
// window can appear. A window counts as shown when the server maps it (its
// MapNotify). The argument is the length of a document given on the command
// line (0: none). The reported time is the program's median of nine starts;
// counters give each floor's median and the ratios to them, the median time
// until the dictionary is in (the loader thread has ended) and the highest
// peak memory (VmHWM) of the starts, read once the dictionary is in. Starts
// build/tavlen (found beside this program's folder) from the working
// directory, which must hold data/cmudict.0.7a. Run under an X server
// without a window manager (xvfb-run) from the repository root.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app_bench_support.h"

namespace {

std::string BenchFolder() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (n <= 0) return "";
  self[n] = '\0';
  std::string path(self);
  return path.substr(0, path.rfind('/'));  // build/bench
}

std::string ProgramPath() {
  std::string folder = BenchFolder();
  return folder.substr(0, folder.rfind('/')) + "/tavlen";
}

std::string FloorPath() { return BenchFolder() + "/minimal_fltk_window"; }

std::string TextFloorPath() { return BenchFolder() + "/minimal_fltk_text_window"; }

// A window can vanish between being mapped and being asked for its name
// when the previous run's program is being killed; that is no failure.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool HasTitle(Display* display, Window window, const char* title) {
  char* name = nullptr;
  bool same = XFetchName(display, window, &name) && name && strcmp(name, title) == 0;
  if (name) XFree(name);
  return same;
}

// Waits for the server to map a top-level window titled title (told by its
// MapNotify on the root window, so the wait costs the server nothing); false
// when the child ends first.
bool WaitForMappedWindow(Display* display, const char* title, pid_t child, Window* mapped) {
  const int fd = ConnectionNumber(display);
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && HasTitle(display, event.xmap.window, title)) {
        *mapped = event.xmap.window;
        return true;
      }
    }
    if (waitpid(child, nullptr, WNOHANG) == child) return false;
    fd_set read;
    FD_ZERO(&read);
    FD_SET(fd, &read);
    timeval wait = {0, 10000};
    select(fd + 1, &read, nullptr, nullptr, &wait);
  }
}

// A field of /proc/PID/status ("Threads", "VmHWM"), or -1.
long StatusField(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0) return std::stol(line.substr(prefix.size()));
  }
  return -1;
}

struct Start {
  double shown = 0;   // seconds from fork to the window viewable
  double ready = 0;   // to the dictionary in: one thread left
  long peakKiB = 0;
};

// One start of program with its arguments, its window titled title.
bool StartOnce(Display* display, const std::vector<std::string>& command, const char* title,
               bool waitForDictionary, Start* start) {
  XSync(display, True);  // nothing left from the previous start
  auto begin = std::chrono::steady_clock::now();
  auto since = [begin] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(); };
  pid_t child = fork();
  if (child == 0) {
    if (!freopen("/dev/null", "w", stderr)) _exit(126);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Window window = 0;
  if (!WaitForMappedWindow(display, title, child, &window)) return false;
  start->shown = since();
  if (waitForDictionary) {
    while (StatusField(child, "Threads") > 1) usleep(1000);
    start->ready = since();
    usleep(100000);  // the main thread takes the dictionary in
    start->peakKiB = StatusField(child, "VmHWM");
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return true;
}

// A document of that many lines in each text, in a file of this run.
std::string WriteDocument(int lines) {
  const std::string text = "<ORIGINAL>\n" + appbench::Lyrics(lines, false) + "</ORIGINAL>\n<PARODY>\n" +
                           appbench::Lyrics(lines, true) + "</PARODY>\n";
  std::string path = "/tmp/tavlen_startup_bench_" + std::to_string(getpid()) + "_" +
                     std::to_string(lines) + ".lyr";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_StartToWindowShown(benchmark::State& state) {
  const std::string program = ProgramPath(), floor = FloorPath(), textFloor = TextFloorPath();
  if (access(program.c_str(), X_OK) != 0 || access(floor.c_str(), X_OK) != 0 ||
      access(textFloor.c_str(), X_OK) != 0 || access("data/cmudict.0.7a", R_OK) != 0) {
    state.SkipWithError(
        "needs build/tavlen, the floor programs in build/bench and ./data/cmudict.0.7a");
    return;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no X display");
    return;
  }
  XSetErrorHandler(IgnoreXError);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  const int lines = static_cast<int>(state.range(0));
  const std::string document = lines > 0 ? WriteDocument(lines) : "";
  std::vector<std::string> command = {program};
  if (lines > 0) command.push_back(document);
  const std::string title = lines > 0 ? document : "unnamed";
  // Nine starts of each per iteration, in turn; the iteration's time is the
  // program's median, so one slow start on a busy machine does not decide.
  const int kStarts = 9;
  for (auto _ : state) {
    std::vector<double> shown, ready, floorShown, textFloorShown;
    long peakKiB = 0;
    for (int run = 0; run < kStarts; run++) {
      Start ours, bare, withText;
      if (!StartOnce(display, {floor}, "minimal", false, &bare) ||
          !StartOnce(display, {textFloor}, "minimal text", false, &withText) ||
          !StartOnce(display, command, title.c_str(), true, &ours)) {
        state.SkipWithError("a program ended before showing its window");
        break;
      }
      shown.push_back(ours.shown);
      ready.push_back(ours.ready);
      floorShown.push_back(bare.shown);
      textFloorShown.push_back(withText.shown);
      peakKiB = std::max(peakKiB, ours.peakKiB);
    }
    if (shown.size() != kStarts) break;
    state.SetIterationTime(Median(shown));
    state.counters["floor_ms"] = Median(floorShown) * 1000;
    state.counters["ratio"] = Median(shown) / Median(floorShown);
    state.counters["text_floor_ms"] = Median(textFloorShown) * 1000;
    state.counters["text_floor_ratio"] = Median(shown) / Median(textFloorShown);
    state.counters["dictionary_in_ms"] = Median(ready) * 1000;
    state.counters["peak_MiB"] = peakKiB / 1024.0;
  }
  if (!document.empty()) unlink(document.c_str());
  XCloseDisplay(display);
}

BENCHMARK(BM_StartToWindowShown)
    ->Arg(0)->Arg(60)->Arg(2000)->Arg(20000)->Arg(100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
