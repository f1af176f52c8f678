// config.dat's reading, and the geometry check, without the toolkit: the
// first line holds the main window's geometry ("x y w h"), the others the
// recent documents, least recent first, one path per line. Also the recent
// list's rules.
#ifndef TAVLEN_FORMATS_CONFIGFILE_H
#define TAVLEN_FORMATS_CONFIGFILE_H

#include <string>
#include <vector>

#include "rhyme/List.h"

// The main window's smallest size.
const int kMainWindowMinWidth = 800;
const int kMainWindowMinHeight = 600;
// Moves and sizes a window geometry into a work area: at least the minimum
// size, no larger than the area unless the minimum is, and inside it.
void FitGeometry(int& x, int& y, int& w, int& h, int areaX, int areaY, int areaW, int areaH);
// What a configuration file holds: the geometry (when its first line has
// four numbers and an area) and the recent paths, least recent first.
struct ConfigFile {
  bool hasGeometry = false;
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<std::string> recent;
};
ConfigFile ParseConfig(const std::string& text);

// The recent list keeps at most this many paths, most recent first.
const int kMaxRecentFiles = 10;
// Puts path (malloc'd; the list takes it) at the front of the recent list,
// dropping an equal entry and any beyond kMaxRecentFiles (freed).
void PushRecentPath(List<char*>& recent, char* path);

#endif
