#include "formats/ConfigFile.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

// A saved geometry may come from another screen, or from a hand that typed
// anything: the window keeps its minimum size, fits the work area where it
// can and lies on screen.
static int FitSpan(long long& start, long long length, long long areaStart, long long areaLength) {
  if (start + length > areaStart + areaLength) start = areaStart + areaLength - length;
  if (start < areaStart) start = areaStart;
  return static_cast<int>(start);
}

void FitGeometry(int& x, int& y, int& w, int& h, int areaX, int areaY, int areaW, int areaH) {
  w = std::max(kMainWindowMinWidth, std::min(w, areaW));
  h = std::max(kMainWindowMinHeight, std::min(h, areaH));
  long long left = x, top = y;
  x = FitSpan(left, w, areaX, areaW);
  y = FitSpan(top, h, areaY, areaH);
}

// One line of any length without its line end (LF or CR LF), from at on;
// false at the end of the text.
static bool NextLine(const std::string& text, size_t& at, std::string& line) {
  if (at >= text.size()) return false;
  size_t end = text.find('\n', at);
  if (end == std::string::npos) end = text.size();
  line.assign(text, at, end - at);
  at = end + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Four integers as "%d %d %d %d" reads them (white space before each), with
// values beyond an int held at its limits; used receives the bytes read.
static bool ParseGeometry(const std::string& line, int values[4], size_t& used) {
  const char* start = line.c_str();
  const char* p = start;
  for (int i = 0; i < 4; i++) {
    char* end;
    long long n = strtoll(p, &end, 10);
    if (end == p) return false;
    values[i] = static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
    p = end;
  }
  used = static_cast<size_t>(p - start);
  return true;
}

// A path holds no NUL byte: a line with one is no entry (cut at the NUL, it
// could even become an empty one).
static void KeepEntry(ConfigFile& config, const std::string& line) {
  if (line.empty() || line.find('\0') != std::string::npos) return;
  config.recent.push_back(line);
}

ConfigFile ParseConfig(const std::string& text) {
  ConfigFile config;
  size_t at = 0;
  std::string line;
  if (NextLine(text, at, line)) {
    int values[4];
    size_t used = 0;
    if (ParseGeometry(line, values, used)) {
      // A window without area would be lost on screen; the built-in one stays.
      config.hasGeometry = values[2] > 0 && values[3] > 0;
      config.x = values[0];
      config.y = values[1];
      config.w = values[2];
      config.h = values[3];
      // Whatever follows the fourth number is a recent entry of its own.
      KeepEntry(config, line.substr(used));
    }
  }
  while (NextLine(text, at, line)) KeepEntry(config, line);
  return config;
}


static void RemoveRecentEntry(List<char*>& recent, int index) {
  free(recent.items[index]);
  for (int i = index; i + 1 < recent.count; i++) recent.items[i] = recent.items[i + 1];
  recent.count--;
}

static void InsertRecentEntryAtFront(List<char*>& recent, char* path) {
  int last = recent.count;
  recent[last] = nullptr;  // grows the list by one slot
  for (int i = last; i > 0; i--) recent.items[i] = recent.items[i - 1];
  recent.items[0] = path;
}

void PushRecentPath(List<char*>& recent, char* path) {
  for (int i = 0; i < recent.count; i++) {
    if (strcmp(recent.items[i], path) == 0) {
      RemoveRecentEntry(recent, i);
      break;
    }
  }
  InsertRecentEntryAtFront(recent, path);
  while (recent.count > kMaxRecentFiles) RemoveRecentEntry(recent, recent.count - 1);
}
