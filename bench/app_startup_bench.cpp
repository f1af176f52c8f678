// Time from starting the program to its main window being on screen, the
// dictionary load included. Starts build/tavlen (found beside this program's
// folder) from the working directory, which must hold data/cmudict.0.7a, and
// waits for a viewable top-level window titled "unnamed". Run under an X
// server without a window manager (xvfb-run) from the repository root.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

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
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
      freopen("/dev/null", "w", stderr);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    bool shown = false;
    while (!shown) {
      shown = TitledWindowIsViewable(display, "unnamed");
      if (!shown) {
        if (waitpid(child, nullptr, WNOHANG) == child) break;
        usleep(1000);
      }
    }
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (!shown) {
      state.SkipWithError("the program ended before showing its window");
      break;
    }
  }
  XCloseDisplay(display);
}

BENCHMARK(BM_StartToWindowShown)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
