// Configuration file and recent files.
//
// config.dat in the settings folder (config/ beside the program in a
// portable copy, else ~/.config/tavlen; see FileLocations) holds the main
// window's geometry on its first line ("x y w h") and then the recent
// documents, least recent first, one path per line. The recent list keeps at
// most ten paths, most recent first, and the Open Recent menu mirrors it.
#include "app/gui.h"
#include "app/ViewToggles.h"

#include <FL/x.H>
#include <X11/Xatom.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/TextFile.h"
#include "rhyme/FileLocations.h"

// The toolkit draws a label through a 1024-byte buffer; longer ones are
// shortened in the middle, keeping the file name.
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
  // A few lines at most; more is a damaged file, read only so far.
  std::string text;
  TextFile::Read(SettingsPath(), 64 * 1024, text);
  appSettings.Parse(text);
  LoadViewFlags(appSettings);
  LoadPaneModes(appSettings);
}

// Once a session: the toggle still works, it is only not remembered, and
// the user may toggle often.
static void TellSettingsNotSaved(const std::string& reason) {
  static bool told = false;
  fprintf(stderr, "ERROR: could not write settings.conf: %s\n", reason.c_str());
  fflush(stderr);
  if (told) return;
  told = true;
  const std::string text = "Tavlen could not save your View settings in\n" + SettingsPath() + ":\n" +
                           reason + "\nThey apply until Tavlen ends, but the next start will not have them.";
  showAlert(text.c_str());
}

void SaveViewFlag(const char* name, bool on) { SaveSetting(name, on ? "on" : "off"); }

void SaveSetting(const char* name, const std::string& word) {
  appSettings.SetWord(name, word);
  // Another copy of the program may have saved its own settings since this
  // one read the file: only this setting's line changes.
  std::string text;
  TextFile::Read(SettingsPath(), 64 * 1024, text);
  Settings onDisk;
  onDisk.Parse(text);
  onDisk.SetWord(name, word);
  MakeSettingsFolder();
  const FileResult written = TextFile::Write(SettingsPath(), onDisk.Format());
  if (!written) TellSettingsNotSaved(written.reason);
}

// ---- Menu labels ------------------------------------------------------------
//
// The toolkit's menu add() splits a label at '/' into submenus, reads a
// backslash as an escape and, worse, takes an existing item whose label
// matches (ignoring '&') for the new one, handing it the new callback data.
// So every item is added under a placeholder of its own and then gets its
// label through replace(), which stores the text as it is. Drawn, a label
// still reads '&' as a shortcut mark ("&&" shows one '&') and '@' as the
// start of a symbol ("@@" shows one '@'), so those two are doubled.

static void AppendEscaped(std::string& label, const char* begin, const char* end) {
  for (const char* p = begin; p < end; p++) {
    if (*p == '&' || *p == '@') label += *p;
    label += *p;
  }
}

// Length of the character starting at p: a UTF-8 sequence stays whole.
static size_t CharLength(const char* p, const char* end) {
  size_t n = 1;
  while (p + n < end && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) n++;
  return n;
}

static size_t EscapedLength(const char* begin, const char* end) {
  std::string escaped;
  AppendEscaped(escaped, begin, end);
  return escaped.size();
}

std::string RecentMenuLabel(const char* path) {
  const char* begin = path;
  const char* end = path + strlen(path);
  std::string label;
  AppendEscaped(label, begin, end);
  if (label.size() <= kMaxLabelBytes) return label;

  // Too long: keep the start and the end (the file name) around "...".
  const size_t budget = (kMaxLabelBytes - 3) / 2;
  const char* headEnd = begin;
  size_t headBytes = 0;
  while (headEnd < end) {
    size_t n = CharLength(headEnd, end);
    size_t bytes = EscapedLength(headEnd, headEnd + n);
    if (headBytes + bytes > budget) break;
    headBytes += bytes;
    headEnd += n;
  }
  const char* tailBegin = end;
  size_t tailBytes = 0;
  while (tailBegin > headEnd) {
    const char* p = tailBegin - 1;
    while (p > headEnd && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) p--;
    size_t bytes = EscapedLength(p, tailBegin);
    if (tailBytes + bytes > budget) break;
    tailBytes += bytes;
    tailBegin = p;
  }
  label.clear();
  AppendEscaped(label, begin, headEnd);
  label += "...";
  AppendEscaped(label, tailBegin, end);
  return label;
}

static void RebuildRecentMenu() {
  if (FileOpenRecentMenuButton == nullptr) return;
  FileOpenRecentMenuButton->clear();
  // All placeholders first: no real label is in the menu yet that one of
  // them could match.
  int items[kMaxRecentFiles];
  const int count = RecentFilesList.count;
  for (int i = 0; i < count; i++) {
    const std::string placeholder = std::to_string(i);
    items[i] = FileOpenRecentMenuButton->add(placeholder.c_str(), 0, OpenRecentCallback,
                                             RecentFilesList.items[i], 0);
  }
  for (int i = 0; i < count; i++) {
    FileOpenRecentMenuButton->replace(items[i], RecentMenuLabel(RecentFilesList.items[i]).c_str());
  }
}

// config.dat holds one path a line, with no escape: a path with a line
// break (or a carriage return, which the reader drops at a line's end)
// would come back as other paths, so such a file is opened and saved but
// not listed.
static bool FitsTheRecentList(const char* path) { return strpbrk(path, "\n\r") == nullptr; }

void AddRecentFile(const char* path) {
  if (path == nullptr || !FitsTheRecentList(path)) return;
  char* copy = strdup(path);  // before anything is freed: path may be an entry
  if (copy == nullptr) return;
  PushRecentPath(RecentFilesList, copy);
  RebuildRecentMenu();
}

void OpenRecentCallback(Fl_Widget*, void* path) {
  if (path == nullptr) return;
  // Opening re-orders the list, which frees or moves the item's own string.
  std::string copy = static_cast<const char*>(path);
  OpenFile(originalTextBuf, parodyTextBuf, copy.c_str());
}

// ---- Reading and writing ----------------------------------------------------

static void FitOnScreen(int& x, int& y, int& w, int& h) {
  // The screen under the window's centre, or the first one.
  long long centreX = static_cast<long long>(x) + w / 2;
  long long centreY = static_cast<long long>(y) + h / 2;
  int screen = Fl::screen_num(static_cast<int>(std::clamp<long long>(centreX, INT_MIN, INT_MAX)),
                              static_cast<int>(std::clamp<long long>(centreY, INT_MIN, INT_MAX)));
  int areaX, areaY, areaW, areaH;
  Fl::screen_work_area(areaX, areaY, areaW, areaH, screen);
  FitGeometry(x, y, w, h, areaX, areaY, areaW, areaH);
}

// Where the window manager put the frame around the window: the program
// saves the frame's corner, which is what it places on the next start, so
// the window does not creep by the frame's width at every restart.
static void FrameOffset(int& left, int& top) {
  left = top = 0;
  if (MainAppWindow == nullptr || !MainAppWindow->shown()) return;
  Atom extents = XInternAtom(fl_display, "_NET_FRAME_EXTENTS", True);
  if (extents == None) return;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, fl_xid(MainAppWindow), extents, 0, 4, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 4) {
    const long* values = reinterpret_cast<const long*>(data);  // left, right, top, bottom
    left = static_cast<int>(values[0]);
    top = static_cast<int>(values[2]);
  }
  if (data != nullptr) XFree(data);
}

void LoadConfig() {
  std::string text;
  if (!TextFile::Read(ConfigPath(), SIZE_MAX, text)) {
    fputs("ERROR - could not open config.dat.\n", stderr);
    fflush(stderr);
    return;
  }
  ConfigFile config = ParseConfig(text);
  if (config.hasGeometry && MainAppWindow != nullptr) {
    FitOnScreen(config.x, config.y, config.w, config.h);
    MainAppWindow->resize(config.x, config.y, config.w, config.h);
  }
  // Least recent first: each goes to the front, so the order comes back.
  for (const std::string& path : config.recent) AddRecentFile(path.c_str());
}

std::string ConfigText(int x, int y, int w, int h) {
  std::string content = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) +
                        " " + std::to_string(h) + "\n";
  for (int i = RecentFilesList.count - 1; i >= 0; i--) {
    content += RecentFilesList.items[i];
    content += '\n';
  }
  return content;
}

void SaveConfig() {
  std::string content;
  if (MainAppWindow != nullptr) {
    int left, top;
    FrameOffset(left, top);
    content = ConfigText(MainAppWindow->x_root() - left, MainAppWindow->y_root() - top,
                         MainAppWindow->w(), MainAppWindow->h());
  } else {
    content = ConfigText(0, 0, 0, 0);  // read back as "no geometry"
  }
  MakeSettingsFolder();
  if (!TextFile::Write(ConfigPath(), content)) {
    fputs("Could not open config.dat file\n", stderr);
    fflush(stderr);
    exit(-1);
  }
}
