// Configuration file and recent files.
//
// config.dat in the settings folder (config/ beside the program in a
// portable copy, else ~/.config/tavlen; see FileLocations) holds the main
// window's geometry on its first line ("x y w h") and then the recent
// documents, least recent first, one path per line. The recent list keeps at most ten paths, most
// recent first, and the Open Recent menu mirrors it.
#include "app/gui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rhyme/FileLocations.h"

static const int kMaxRecentFiles = 10;

// The toolkit copies a menu label that does not start with '/' through a
// 1024-byte buffer without checking its length; labels stay below that.
static const size_t kMaxLabelBytes = 1000;

std::string ConfigPath() {
  return FileLocations::SettingsFolder(appPath) + "/config.dat";
}

// Before writing there: an installed copy's ~/.config/tavlen does not exist
// until its first write.
static void MakeSettingsFolder() {
  FileLocations::MakeFolder(FileLocations::SettingsFolder(appPath));
}

// ---- Preferences ------------------------------------------------------------

Settings appSettings;

std::string SettingsPath() {
  std::string config = ConfigPath();
  return config.substr(0, config.rfind('/') + 1) + "settings.conf";
}

void LoadSettings() {
  std::string text;
  if (FILE* file = fopen(SettingsPath().c_str(), "rb")) {
    // A few lines at most; more is a damaged file, read only so far.
    const size_t kEnough = 64 * 1024;
    char chunk[4096];
    size_t n;
    while (text.size() < kEnough && (n = fread(chunk, 1, sizeof chunk, file)) > 0) {
      text.append(chunk, n);
    }
    fclose(file);
  }
  appSettings.Parse(text);
  showStress = appSettings.GetFlag(kStressSetting, false);
}

void SaveViewFlag(const char* name, bool on) {
  appSettings.SetFlag(name, on);
  MakeSettingsFolder();
  if (WriteFileAtomically(SettingsPath(), appSettings.Format()) != 0) {
    fputs("ERROR: could not write settings.conf\n", stderr);
    fflush(stderr);
  }
}

// ---- The recent list --------------------------------------------------------

static void RemoveRecentEntry(int index) {
  free(RecentFilesList.items[index]);
  for (int i = index; i + 1 < RecentFilesList.count; i++) {
    RecentFilesList.items[i] = RecentFilesList.items[i + 1];
  }
  RecentFilesList.count--;
}

static void InsertRecentEntryAtFront(char* path) {
  int last = RecentFilesList.count;
  RecentFilesList[last] = nullptr;  // grows the list by one slot
  for (int i = last; i > 0; i--) {
    RecentFilesList.items[i] = RecentFilesList.items[i - 1];
  }
  RecentFilesList.items[0] = path;
}

// ---- Menu labels ------------------------------------------------------------
//
// What the toolkit's menu does with a label (FLTK 1.3.8, checked at run
// time): a label starting with '/' is taken whole as one item; any other is
// split at '/' into submenus, a backslash escapes the next character, and a
// leading '_' becomes a divider. When drawn, '&' marks the next character as
// a shortcut ("&&" shows one '&') and '@' starts a symbol ("@@" shows one
// '@'). So an absolute path only needs '&' and '@' doubled, while a relative
// one also gets a backslash before every '\', '/' and '_'.

static void AppendEscaped(std::string& label, const char* begin, const char* end, bool absolute) {
  for (const char* p = begin; p < end; p++) {
    char c = *p;
    if (c == '&' || c == '@') {
      label += c;
    } else if (!absolute && (c == '\\' || c == '/' || c == '_')) {
      label += '\\';
    }
    label += c;
  }
}

// Length of the character starting at p: a UTF-8 sequence stays whole.
static size_t CharLength(const char* p, const char* end) {
  size_t n = 1;
  while (p + n < end && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) n++;
  return n;
}

static size_t EscapedLength(const char* begin, const char* end, bool absolute) {
  std::string escaped;
  AppendEscaped(escaped, begin, end, absolute);
  return escaped.size();
}

std::string RecentMenuLabel(const char* path) {
  const char* begin = path;
  const char* end = path + strlen(path);
  bool absolute = path[0] == '/';
  std::string label;
  AppendEscaped(label, begin, end, absolute);
  if (label.size() <= kMaxLabelBytes) return label;

  // Too long: keep the start and the end (the file name) around "...".
  const size_t budget = (kMaxLabelBytes - 3) / 2;
  const char* headEnd = begin;
  size_t headBytes = 0;
  while (headEnd < end) {
    size_t n = CharLength(headEnd, end);
    size_t bytes = EscapedLength(headEnd, headEnd + n, absolute);
    if (headBytes + bytes > budget) break;
    headBytes += bytes;
    headEnd += n;
  }
  const char* tailBegin = end;
  size_t tailBytes = 0;
  while (tailBegin > headEnd) {
    const char* p = tailBegin - 1;
    while (p > headEnd && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) p--;
    size_t bytes = EscapedLength(p, tailBegin, absolute);
    if (tailBytes + bytes > budget) break;
    tailBytes += bytes;
    tailBegin = p;
  }
  label.clear();
  AppendEscaped(label, begin, headEnd, absolute);
  label += "...";
  AppendEscaped(label, tailBegin, end, absolute);
  return label;
}

static void RebuildRecentMenu() {
  if (FileOpenRecentMenuButton == nullptr) return;
  FileOpenRecentMenuButton->clear();
  for (int i = 0; i < RecentFilesList.count; i++) {
    std::string label = RecentMenuLabel(RecentFilesList.items[i]);
    FileOpenRecentMenuButton->add(label.c_str(), 0, OpenRecentCallback, RecentFilesList.items[i], 0);
  }
}

void AddRecentFile(const char* path) {
  if (path == nullptr) return;
  char* copy = strdup(path);  // before anything is freed: path may be an entry
  if (copy == nullptr) return;
  for (int i = 0; i < RecentFilesList.count; i++) {
    if (strcmp(RecentFilesList.items[i], copy) == 0) {
      RemoveRecentEntry(i);
      break;
    }
  }
  InsertRecentEntryAtFront(copy);
  while (RecentFilesList.count > kMaxRecentFiles) {
    RemoveRecentEntry(RecentFilesList.count - 1);
  }
  RebuildRecentMenu();
}

void OpenRecentCallback(Fl_Widget*, void* path) {
  if (path == nullptr) return;
  // Opening re-orders the list, which frees or moves the item's own string.
  std::string copy = static_cast<const char*>(path);
  OpenFile(originalTextBuf, parodyTextBuf, copy.c_str());
}

// ---- Reading and writing ----------------------------------------------------

// One line of any length without its line end (LF or CR LF); false at the end.
static bool ReadLine(FILE* file, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

void LoadConfig() {
  std::string path = ConfigPath();
  FILE* file = fopen(path.c_str(), "r");
  if (file == nullptr) {
    fputs("ERROR - could not open config.dat.\n", stderr);
    fflush(stderr);
    return;
  }
  std::string line;
  if (ReadLine(file, line)) {
    int x = 0, y = 0, w = 0, h = 0, used = 0;
    if (sscanf(line.c_str(), "%d %d %d %d%n", &x, &y, &w, &h, &used) == 4) {
      // A window without area would be lost on screen; keep the built-in one.
      if (w > 0 && h > 0 && MainAppWindow != nullptr) MainAppWindow->resize(x, y, w, h);
      // Whatever follows the fourth number is a recent entry of its own.
      std::string rest = line.substr(static_cast<size_t>(used));
      if (!rest.empty()) AddRecentFile(rest.c_str());
    }
  }
  while (ReadLine(file, line)) {
    if (!line.empty()) AddRecentFile(line.c_str());
  }
  fclose(file);
}

void SaveConfig() {
  char geometry[64];
  if (MainAppWindow != nullptr) {
    snprintf(geometry, sizeof geometry, "%d %d %d %d\n", MainAppWindow->x_root(),
             MainAppWindow->y_root(), MainAppWindow->w(), MainAppWindow->h());
  } else {
    snprintf(geometry, sizeof geometry, "0 0 0 0\n");  // read back as "no geometry"
  }
  std::string content = geometry;
  for (int i = RecentFilesList.count - 1; i >= 0; i--) {
    content += RecentFilesList.items[i];
    content += '\n';
  }
  MakeSettingsFolder();
  if (WriteFileAtomically(ConfigPath(), content) != 0) {
    fputs("Could not open config.dat file\n", stderr);
    fflush(stderr);
    exit(-1);
  }
}
