// The configuration file and the recent-file list with its Open Recent menu,
// in the program's real windows.
#include <gtest/gtest.h>

#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/gui.h"
#include "shell_test_support.h"

namespace {

using shelltest::Text;
using shelltest::ReadFile;
using shelltest::WriteText;

std::vector<std::string> RecentList() {
  std::vector<std::string> list;
  for (int i = 0; i < RecentFilesList.count; i++) list.push_back(RecentFilesList.items[i]);
  return list;
}

void ClearRecentFiles() {
  for (int i = 0; i < RecentFilesList.count; i++) free(RecentFilesList.items[i]);
  RecentFilesList.count = 0;
  FileOpenRecentMenuButton->clear();
}

// The menu's items, top to bottom, as (label, user data).
struct Item {
  const Fl_Menu_Item* item;
  std::string path;
};
std::vector<Item> MenuItems() {
  std::vector<Item> items;
  const Fl_Menu_Item* menu = FileOpenRecentMenuButton->menu();
  for (int i = 0; menu && i < FileOpenRecentMenuButton->size() - 1; i++) {
    items.push_back({&menu[i], menu[i].user_data() ? static_cast<const char*>(menu[i].user_data()) : ""});
  }
  return items;
}

class Config : public ::testing::Test {
protected:
  void SetUp() override {
    shelltest::BuildShellOnce();
    shelltest::ResetDocument();
    ClearRecentFiles();
    folder_ = std::make_unique<shelltest::ScratchProgramFolder>("config");
    dir_ = folder_->Dir();
    ASSERT_NE(getcwd(cwd_, sizeof cwd_), nullptr);
    x_ = MainAppWindow->x();
    y_ = MainAppWindow->y();
    w_ = MainAppWindow->w();
    h_ = MainAppWindow->h();
    askChoice = [](const char* q, const char*, const char*, const char*) {
      ADD_FAILURE() << "unexpected question " << q;
      return 0;
    };
    messages().clear();
    showMessage = [](const char* text) { messages().push_back(text); };
  }
  static std::vector<std::string>& messages() {
    static std::vector<std::string> shown;
    return shown;
  }
  void TearDown() override {
    EXPECT_EQ(chdir(cwd_), 0);
    MainAppWindow->resize(x_, y_, w_, h_);
    folder_.reset();
    ClearRecentFiles();
  }

  std::string Song(int n) {
    std::string path = dir_ + "/song" + std::to_string(n) + ".lyr";
    WriteText(path, "<ORIGINAL>\nsong " + std::to_string(n) + "\n</ORIGINAL>\n<PARODY>\n</PARODY>\n");
    return path;
  }

  std::unique_ptr<shelltest::ScratchProgramFolder> folder_;
  std::string dir_;
  char cwd_[4096];
  int x_, y_, w_, h_;
};

TEST_F(Config, ElevenOpensKeepTheTenMostRecentAndReopeningMovesToTop) {
  std::vector<std::string> songs;
  for (int i = 0; i < 11; i++) {
    songs.push_back(Song(i));
    ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, songs.back().c_str()), 0);
  }
  std::vector<std::string> expected(songs.rbegin(), songs.rbegin() + 10);
  EXPECT_EQ(RecentList(), expected);  // song0 is gone

  ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, songs[4].c_str()), 0);
  expected.erase(expected.begin() + 6);
  expected.insert(expected.begin(), songs[4]);
  EXPECT_EQ(RecentList(), expected);

  // The menu mirrors the list, item for item.
  std::vector<Item> items = MenuItems();
  ASSERT_EQ(items.size(), expected.size());
  for (size_t i = 0; i < items.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].path, expected[i]);
    EXPECT_STREQ(items[i].item->label(), expected[i].c_str());
    EXPECT_EQ(items[i].item->callback(), OpenRecentCallback);
    EXPECT_EQ(items[i].item->flags, 0);
  }

  // Choosing an item opens its document.
  FileOpenRecentMenuButton->picked(items[3].item);
  EXPECT_EQ(std::string(currentFileName), expected[3]);
  EXPECT_EQ(Text(originalTextBuf), "song 8\n");
  EXPECT_EQ(RecentList()[0], expected[3]);
}

TEST_F(Config, TheListAndGeometrySurviveARestart) {
  for (int i = 0; i < 4; i++) AddRecentFile(Song(i).c_str());
  AddRecentFile("relative/path with spaces.lyr");
  const std::vector<std::string> before = RecentList();
  MainAppWindow->resize(40, 30, 900, 700);
  SaveConfig();

  std::string expected = std::to_string(MainAppWindow->x_root()) + " " +
                         std::to_string(MainAppWindow->y_root()) + " 900 700\n";
  for (auto it = before.rbegin(); it != before.rend(); ++it) expected += *it + "\n";
  EXPECT_EQ(ReadFile(ConfigPath()), expected);

  ClearRecentFiles();
  MainAppWindow->resize(0, 0, 1098, 855);
  LoadConfig();
  EXPECT_EQ(RecentList(), before);
  EXPECT_EQ(MainAppWindow->w(), 900);
  EXPECT_EQ(MainAppWindow->h(), 700);
  EXPECT_EQ(MenuItems().size(), before.size());
}

// The list's file has no escape for a line break: a file named with one is
// opened and saved like any other, and kept out of the list, which would
// otherwise come back from the next start as two bogus entries.
TEST_F(Config, AFileNamedWithALineBreakOpensAndSavesButIsNotListed) {
  const std::string kept = Song(1);
  AddRecentFile(kept.c_str());
  const std::string names[] = {dir_ + "/two\nlines.lyr", dir_ + "/ends in CR\r"};
  for (const std::string& path : names) {
    SCOPED_TRACE(path);
    WriteText(path, "<ORIGINAL>\nline\n</ORIGINAL>\n<PARODY>\nword\n</PARODY>\n");
    ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, path.c_str()), 0);
    EXPECT_EQ(Text(parodyTextBuf), "word\n");
    parodyTextBuf->append("more\n");
    ASSERT_EQ(SaveFile(originalTextBuf, parodyTextBuf), 0);
    EXPECT_NE(ReadFile(path).find("word\nmore\n"), std::string::npos);
    EXPECT_EQ(RecentList(), std::vector<std::string>{kept});
  }
  SaveConfig();
  ClearRecentFiles();
  LoadConfig();
  EXPECT_EQ(RecentList(), std::vector<std::string>{kept});
}

TEST_F(Config, ReadingHandMadeConfigurations) {
  const std::string longPath = "/" + std::string(600, 'p') + ".lyr";
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> list;
    int w, h;  // 0: the window keeps its size
  };
  const std::vector<Case> cases = {
      {"empty lines between entries", "1 2 900 700\n/a.lyr\n\n\n/b.lyr\n\n", {"/b.lyr", "/a.lyr"}, 900, 700},
      {"text after the fourth number", "1 2 910 710 extra\n/a.lyr\n", {"/a.lyr", " extra"}, 910, 710},
      {"CR LF line ends", "1 2 920 720\r\n/a.lyr\r\n/b.lyr\r\n", {"/b.lyr", "/a.lyr"}, 920, 720},
      {"last line without line feed", "1 2 930 730\n/a.lyr\n/b.lyr", {"/b.lyr", "/a.lyr"}, 930, 730},
      {"no geometry", "not numbers\n/a.lyr\n", {"/a.lyr"}, 0, 0},
      {"a window without area", "1 2 0 0\n/a.lyr\n", {"/a.lyr"}, 0, 0},
      {"a path longer than any line buffer", "1 2 940 740\n" + longPath + "\n", {longPath}, 940, 740},
      {"duplicates and more than ten",
       "1 2 950 750\n/1\n/2\n/3\n/1\n/4\n/5\n/6\n/7\n/8\n/9\n/10\n/11\n",
       {"/11", "/10", "/9", "/8", "/7", "/6", "/5", "/4", "/1", "/3"}, 950, 750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearRecentFiles();
    MainAppWindow->resize(0, 0, 1098, 855);
    WriteText(ConfigPath(), c.file);
    LoadConfig();
    EXPECT_EQ(RecentList(), c.list);
    EXPECT_EQ(MainAppWindow->w(), c.w ? c.w : 1098);
    EXPECT_EQ(MainAppWindow->h(), c.h ? c.h : 855);
  }
}

// A saved geometry from a hand, another screen or a broken run: the window
// keeps its minimum size, fits the screen's work area and lies on it, and
// what Exit saves back is as sound.
TEST_F(Config, TheSavedGeometryIsFittedToTheScreen) {
  const std::vector<std::string> lines = {
      "-5000 -5000 99999 99999", "0 0 800 1088408845", "2147483647 2147483647 2147483647 2147483647",
      "-2147483648 -2147483648 2147483647 2147483647", "10 10 1 1", "99999999999 5 900 700",
      "100000 100000 900 700",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    MainAppWindow->resize(0, 0, 1098, 855);
    WriteText(ConfigPath(), line + "\n");
    LoadConfig();
    const int x = MainAppWindow->x(), y = MainAppWindow->y();
    const int w = MainAppWindow->w(), h = MainAppWindow->h();
    int ax, ay, aw, ah;
    Fl::screen_work_area(ax, ay, aw, ah, Fl::screen_num(x + w / 2, y + h / 2));
    EXPECT_GE(w, kMainWindowMinWidth);
    EXPECT_GE(h, kMainWindowMinHeight);
    EXPECT_LE(w, std::max(aw, kMainWindowMinWidth));
    EXPECT_LE(h, std::max(ah, kMainWindowMinHeight));
    EXPECT_GE(x, ax);
    EXPECT_GE(y, ay);
    if (w <= aw) {
      EXPECT_LE(x + w, ax + aw);
    }
    if (h <= ah) {
      EXPECT_LE(y + h, ay + ah);
    }
    // Saved and read again, it stays where it is.
    SaveConfig();
    LoadConfig();
    EXPECT_EQ(MainAppWindow->x(), x);
    EXPECT_EQ(MainAppWindow->y(), y);
    EXPECT_EQ(MainAppWindow->w(), w);
    EXPECT_EQ(MainAppWindow->h(), h);
  }

  // A geometry that fits is kept exactly.
  int ax, ay, aw, ah;
  Fl::screen_work_area(ax, ay, aw, ah, 0);
  const int fitW = std::max(kMainWindowMinWidth, aw - 20), fitH = std::max(kMainWindowMinHeight, ah - 20);
  WriteText(ConfigPath(), std::to_string(ax + 5) + " " + std::to_string(ay + 5) + " " +
                              std::to_string(fitW) + " " + std::to_string(fitH) + "\n");
  LoadConfig();
  if (fitW + 5 <= aw && fitH + 5 <= ah) {
    EXPECT_EQ(MainAppWindow->x(), ax + 5);
    EXPECT_EQ(MainAppWindow->y(), ay + 5);
  }
  EXPECT_EQ(MainAppWindow->w(), fitW);
  EXPECT_EQ(MainAppWindow->h(), fitH);
}

// A window manager places the frame where the window was asked to be, so
// the frame's corner is what is saved: else the window creeps by the frame
// at every restart.
TEST_F(Config, TheFramesCornerIsSaved) {
  MainAppWindow->resize(200, 150, 900, 700);
  Fl::wait(0.05);
  Atom extents = XInternAtom(fl_display, "_NET_FRAME_EXTENTS", False);
  const long frame[4] = {3, 4, 21, 5};  // left, right, top, bottom, as a window manager sets them
  XChangeProperty(fl_display, fl_xid(MainAppWindow), extents, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(frame), 4);
  XSync(fl_display, False);
  SaveConfig();
  XDeleteProperty(fl_display, fl_xid(MainAppWindow), extents);
  XSync(fl_display, False);
  const std::string saved = ReadFile(ConfigPath());
  EXPECT_EQ(saved.substr(0, saved.find('\n')),
            std::to_string(MainAppWindow->x_root() - 3) + " " + std::to_string(MainAppWindow->y_root() - 21) +
                " 900 700");
}

// A line holding a NUL byte is no path: it must not become an entry cut short
// (an empty one, when the NUL comes first).
TEST_F(Config, LinesWithANulByteAreNoEntries) {
  const char bytes[] = "1 2 900 700\n/a.lyr\n\0/b.lyr\n/c\0d.lyr\n/e.lyr\n";
  WriteText(ConfigPath(), std::string(bytes, sizeof bytes - 1));
  LoadConfig();
  EXPECT_EQ(RecentList(), std::vector<std::string>({"/e.lyr", "/a.lyr"}));
  EXPECT_EQ(MenuItems().size(), 2u);
}

// A pipe in place of the configuration would block start-up.
TEST_F(Config, APipeInPlaceOfTheConfigurationIsNotRead) {
  ASSERT_EQ(mkfifo(ConfigPath().c_str(), 0644), 0);
  // A writer keeps the pipe open, so a reader would wait for its end.
  int writer = open(ConfigPath().c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "1 2 900 700\n/a.lyr\n", 19), 19);
  testing::internal::CaptureStderr();
  {
    shelltest::BlockingGuard guard(60);
    LoadConfig();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR - could not open config.dat.\n");
  close(writer);
  EXPECT_TRUE(RecentList().empty());
}

TEST_F(Config, AMissingConfigurationIsReportedAndChangesNothing) {
  AddRecentFile("/start-up.lyr");
  testing::internal::CaptureStderr();
  LoadConfig();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR - could not open config.dat.\n");
  EXPECT_EQ(RecentList(), std::vector<std::string>({"/start-up.lyr"}));
  EXPECT_EQ(MainAppWindow->w(), w_);
}

TEST_F(Config, AMissingRecentFileOpensNothingSaysSoAndStaysInTheList) {
  const std::string song = Song(1);
  ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, song.c_str()), 0);
  const std::string missing = dir_ + "/gone.lyr";
  AddRecentFile(missing.c_str());
  testing::internal::CaptureStderr();
  FileOpenRecentMenuButton->picked(MenuItems()[0].item);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: could not open " + missing + " for reading\n");
  // The user is told in a message box too.
  EXPECT_EQ(messages(), std::vector<std::string>({"Could not open " + missing + ":\n" + strerror(ENOENT)}));
  EXPECT_EQ(std::string(currentFileName), song);
  EXPECT_EQ(Text(originalTextBuf), "song 1\n");
  EXPECT_FALSE(currentFileChanged);
  EXPECT_EQ(RecentList(), std::vector<std::string>({missing, song}));
}

// ---- What the menu shows ------------------------------------------------------

// Draws text into an offscreen image and reads the pixels back: once as the
// toolkit draws an item label (with its '&' and '@' rules), once raw.
std::vector<unsigned char> Render(const char* text, bool asLabel) {
  const int W = 900, H = 24;
  MainAppWindow->make_current();
  Fl_Offscreen offscreen = fl_create_offscreen(W, H);
  fl_begin_offscreen(offscreen);
  fl_color(FL_WHITE);
  fl_rectf(0, 0, W, H);
  fl_color(FL_BLACK);
  fl_font(FL_HELVETICA, 14);
  if (asLabel) {
    fl_draw_shortcut = 1;  // as a menu sets it while drawing its items
    fl_draw(text, 0, 0, W, H, FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE, nullptr, 1);
    fl_draw_shortcut = 0;
  } else {
    fl_draw(text, static_cast<int>(strlen(text)), 0, fl_height() - fl_descent());
  }
  unsigned char* pixels = fl_read_image(nullptr, 0, 0, W, H);
  fl_end_offscreen();
  fl_delete_offscreen(offscreen);
  std::vector<unsigned char> image(pixels, pixels + W * H * 3);
  delete[] pixels;
  return image;
}

TEST_F(Config, EveryRecentPathShowsExactlyAsOneItem) {
  const std::vector<std::string> paths = {
      "/home/me/songs/plain.lyr",
      "/home/me/R&B/love & hate.lyr",
      "/home/me/mail@home/x@y.lyr",
      "/home/me/_drafts/a_b\\c\\\\d.lyr",
      "songs/a.lyr",
      "_draft.lyr",
      "rel\\dir/x&y@z_w.lyr",
      "@start&end.lyr",
      "/home/me/chansons/\xC3\xA9t\xC3\xA9.lyr",
      "../up/&&/__/@@.lyr",
  };
  for (const std::string& path : paths) AddRecentFile(path.c_str());
  std::vector<Item> items = MenuItems();
  ASSERT_EQ(items.size(), paths.size());
  for (const Item& item : items) {
    SCOPED_TRACE(item.path);
    EXPECT_EQ(item.item->flags & (FL_SUBMENU | FL_MENU_DIVIDER), 0);
    EXPECT_EQ(item.item->callback(), OpenRecentCallback);
    EXPECT_TRUE(Render(item.item->label(), true) == Render(item.path.c_str(), false));
  }
  // The comparison does see the difference a '&' makes.
  EXPECT_FALSE(Render("/R&B", true) == Render("/R&B", false));
}

// The toolkit's add() takes an item whose label matches, ignoring '&', for
// the one being added; two long paths can also shorten to one label.
TEST_F(Config, PathsWithTheSameLabelKeepAnItemEachThatOpensItself) {
  const std::string middle(1200, 'm');
  struct Case {
    const char* name;
    std::string first, second;
  };
  const std::vector<Case> cases = {
      {"'&' ignored by the toolkit", dir_ + "/RB.lyr", dir_ + "/R&B.lyr"},
      {"doubled '&'", dir_ + "/a&&b.lyr", dir_ + "/ab.lyr"},
      {"the same ellipsis", dir_ + "/" + middle + "1" + middle + ".lyr",
       dir_ + "/" + middle + "2" + middle + ".lyr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearRecentFiles();
    // The long names are too long for a file system; those items are only
    // checked for their data.
    const bool openable = c.first.size() < 255;
    if (openable) {
      WriteText(c.first, "<ORIGINAL>\nfirst\n</ORIGINAL>\n");
      WriteText(c.second, "<ORIGINAL>\nsecond\n</ORIGINAL>\n");
    }
    AddRecentFile(c.first.c_str());
    AddRecentFile(c.second.c_str());
    std::vector<Item> items = MenuItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].path, c.second);
    EXPECT_EQ(items[1].path, c.first);
    if (!openable) continue;
    FileOpenRecentMenuButton->picked(items[1].item);
    EXPECT_EQ(Text(originalTextBuf), "first\n");
    items = MenuItems();
    ASSERT_EQ(items.size(), 2u);
    FileOpenRecentMenuButton->picked(items[1].item);
    EXPECT_EQ(Text(originalTextBuf), "second\n");
  }

  // The same from a configuration file.
  ClearRecentFiles();
  WriteText(ConfigPath(), "0 0 800 600\n&a\na\n");
  LoadConfig();
  std::vector<Item> items = MenuItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].path, "a");
  EXPECT_EQ(items[1].path, "&a");
}

TEST_F(Config, AnOverlongPathIsShortenedForDisplayButOpensWhole) {
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  std::string relative;
  for (int i = 0; i < 12; i++) {
    relative += (i ? "/" : "") + std::string(100, static_cast<char>('a' + i));
    ASSERT_EQ(mkdir(relative.c_str(), 0755), 0);
  }
  relative += "/song.lyr";
  WriteText(relative, "<ORIGINAL>\nfar away\n</ORIGINAL>\n");
  const std::string absolute = dir_ + "/" + relative;
  for (const std::string& path : {relative, absolute}) {
    SCOPED_TRACE(path.substr(0, 20));
    ASSERT_GT(path.size(), 1024u);
    shelltest::ResetDocument();
    AddRecentFile(path.c_str());
    const Item top = MenuItems()[0];
    EXPECT_EQ(top.path, path);
    const std::string label = top.item->label();
    EXPECT_LT(label.size(), 1024u);
    EXPECT_EQ(label.substr(0, 50), path.substr(0, 50));
    EXPECT_EQ(label.substr(label.size() - 60), path.substr(path.size() - 60));
    EXPECT_NE(label.find("..."), std::string::npos);
    EXPECT_EQ(top.item->flags & FL_SUBMENU, 0);
    FileOpenRecentMenuButton->picked(top.item);
    ASSERT_NE(currentFileName, nullptr);
    EXPECT_EQ(std::string(currentFileName), path);
    EXPECT_EQ(Text(originalTextBuf), "far away\n");
  }
}

}  // namespace
