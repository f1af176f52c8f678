// Time from starting the program to its main window being on screen, the
// dictionary load included. Starts build/tavlen (found beside this program's
// folder) from the working directory, which must hold data/cmudict.0.7a, and
// waits for a viewable top-level window titled "unnamed"; the reported time
// is the median of nine starts. Run under an X server without a window
// manager (xvfb-run) from the repository root.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string ProgramPath() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (n <= 0) return "";
  self[n] = '\0';
  std::string path(self);
  path = path.substr(0, path.rfind('/'));  // build/bench
  path = path.substr(0, path.rfind('/'));  // build
  return path + "/tavlen";
}

// A window can vanish between listing it and asking for its name when the
// previous run's program is being killed; that is no failure.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool TitledWindowIsViewable(Display* display, const char* title) {
  Window root = DefaultRootWindow(display), parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned int i = 0; i < count && !found; i++) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (strcmp(name, title) == 0) {
        XWindowAttributes attributes;
        found = XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable;
      }
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

// One start: the seconds from fork to the window being viewable.
bool StartOnce(Display* display, const std::string& program, double* elapsed) {
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    if (!freopen("/dev/null", "w", stderr)) _exit(126);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  bool shown = false;
  while (!shown) {
    shown = TitledWindowIsViewable(display, "unnamed");
    if (!shown) {
      if (waitpid(child, nullptr, WNOHANG) == child) return false;
      usleep(1000);
    }
  }
  *elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  // The next start must not find this run's window still on screen.
  while (TitledWindowIsViewable(display, "unnamed")) usleep(1000);
  return true;
}

void BM_StartToWindowShown(benchmark::State& state) {
  const std::string program = ProgramPath();
  if (access(program.c_str(), X_OK) != 0 || access("data/cmudict.0.7a", R_OK) != 0) {
    state.SkipWithError("needs build/tavlen and ./data/cmudict.0.7a");
    return;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no X display");
    return;
  }
  XSetErrorHandler(IgnoreXError);
  // Nine starts per iteration; the iteration's time is their median, so one
  // slow start on a busy machine does not decide the figure.
  const int kStarts = 9;
  for (auto _ : state) {
    std::vector<double> seconds;
    for (int run = 0; run < kStarts; run++) {
      double elapsed = 0;
      if (!StartOnce(display, program, &elapsed)) {
        state.SkipWithError("the program ended before showing its window");
        break;
      }
      seconds.push_back(elapsed);
    }
    if (seconds.size() != kStarts) break;
    std::sort(seconds.begin(), seconds.end());
    state.SetIterationTime(seconds[kStarts / 2]);
    state.counters["fastest_ms"] = seconds.front() * 1000;
    state.counters["slowest_ms"] = seconds.back() * 1000;
  }
  XCloseDisplay(display);
}

BENCHMARK(BM_StartToWindowShown)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
