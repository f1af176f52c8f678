// libFuzzer target: the configuration reader and the geometry check. The
// first 16 bytes choose a work area, the rest is config.dat. Every recent
// entry is a whole, non-empty path that reads back the same when written one
// per line; the recent list made from them, as at start-up, holds each
// distinct path once and at most ten; the fitted geometry is at least the minimum size and lies inside
// the area (at its corner when the area is smaller than the minimum). Built
// and run by tools/fuzz.sh.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "formats/ConfigFile.h"

namespace {

int Number(const uint8_t* data, int index, int low, int span) {
  uint32_t n;
  memcpy(&n, data + 4 * index, 4);
  return low + static_cast<int>(n % static_cast<uint32_t>(span));
}

void CheckSpan(int start, int length, int areaStart, int areaLength, int minimum) {
  if (length < minimum) abort();
  if (areaLength >= minimum) {
    if (start < areaStart || static_cast<long long>(start) + length >
                                 static_cast<long long>(areaStart) + areaLength) {
      abort();
    }
  } else if (start != areaStart) {
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  const int areaX = Number(data, 0, -20000, 40000), areaY = Number(data, 1, -20000, 40000);
  const int areaW = Number(data, 2, 1, 20000), areaH = Number(data, 3, 1, 20000);
  const std::string text(reinterpret_cast<const char*>(data) + 16, size - 16);

  ConfigFile config = ParseConfig(text);
  std::string lines = "0 0 800 600\n";
  for (const std::string& path : config.recent) {
    if (path.empty() || path.find('\0') != std::string::npos || path.find('\n') != std::string::npos) {
      abort();
    }
    lines += path + "\n";
  }
  // A path that ends in CR loses it when read back (CR LF reads as LF).
  bool endsInCr = false;
  for (const std::string& path : config.recent) endsInCr = endsInCr || path.back() == '\r';
  if (!endsInCr && ParseConfig(lines).recent != config.recent) abort();

  List<char*> recent;
  for (const std::string& path : config.recent) PushRecentPath(recent, strdup(path.c_str()));
  std::set<std::string> distinct(config.recent.begin(), config.recent.end());
  std::set<std::string> listed;
  for (int i = 0; i < recent.count; i++) listed.insert(recent.items[i]);
  const size_t expected = std::min<size_t>(distinct.size(), kMaxRecentFiles);
  if (recent.count != static_cast<int>(expected) || listed.size() != expected) abort();
  // The most recent, the last line, comes first.
  if (!config.recent.empty() && config.recent.back() != recent.items[0]) abort();
  for (int i = 0; i < recent.count; i++) free(recent.items[i]);

  if (config.hasGeometry) {
    int x = config.x, y = config.y, w = config.w, h = config.h;
    FitGeometry(x, y, w, h, areaX, areaY, areaW, areaH);
    CheckSpan(x, w, areaX, areaW, kMainWindowMinWidth);
    CheckSpan(y, h, areaY, areaH, kMainWindowMinHeight);
  }
  return 0;
}
