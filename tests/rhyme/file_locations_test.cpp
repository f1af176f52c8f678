// Where the program finds its data, help page and settings folder: a build
// tree or portable copy (files beside the program), an installed copy
// (PREFIX/bin/tavlen with PREFIX/share/tavlen) and the XDG folders.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rhyme/FileLocations.h"

namespace {

// An environment variable set (or unset, with null) for the life of the object.
class ScopedEnv {
public:
  // The old value is copied into a string before setenv runs, since the pointer getenv returns may
  // no longer be good once the variable changes. A null from getenv means unset, which hadOld_
  // records apart from the text.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Objects go in reverse order of their making, so nested changes to one variable unwind to the
  // outermost value. A variable that was unset is removed again rather than left empty.
  ~ScopedEnv() {
    if (hadOld_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  // A copy would put the old value back a second time, perhaps after a later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::string old_;
  bool hadOld_ = false;
};

// root/prefix/bin is the program's folder, root/work the working directory.
class Locations : public ::testing::Test {
protected:
  // The old working directory is saved before chdir, because it belongs to the whole process and
  // TearDown must return to it. Paths starting with "./" then resolve under root_/work.
  void SetUp() override {
    char pattern[] = "/tmp/tavlen_locations_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    bin_ = root_ + "/prefix/bin";
    ASSERT_TRUE(FileLocations::MakeFolder(bin_));
    ASSERT_TRUE(FileLocations::MakeFolder(root_ + "/work"));
    ASSERT_NE(getcwd(cwd_, sizeof cwd_), nullptr);
    ASSERT_EQ(chdir((root_ + "/work").c_str()), 0);
  }
  void TearDown() override {
    // Leaving the tree comes before removing it: otherwise the process would stand in a deleted
    // folder and getcwd in the next SetUp would fail.
    EXPECT_EQ(chdir(cwd_), 0);
    std::string command = "rm -rf '" + root_ + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }
  // A file under root (its folders made as needed).
  void Put(const std::string& relative) {
    std::string path = root_ + "/" + relative;
    // A failed ASSERT here returns from Put alone; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(FileLocations::MakeFolder(path.substr(0, path.find_last_of('/'))));
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // lookup.
    std::ofstream(path) << "x\n";
  }

  std::string root_;
  std::string bin_;
  char cwd_[4096];
};

TEST_F(Locations, DataFileComesFromTheFirstPlaceThatHasIt) {
  struct Case {
    const char* name;
    std::vector<std::string> present;   // under root
    std::string expected;               // "" when nothing is found
  };
  const std::string name = "words.txt";
  const std::string installed = "prefix/share/tavlen/" + name;
  const std::string beside = "prefix/bin/data/" + name;
  const std::string working = "work/data/" + name;
  const Case cases[] = {
      {"installed only", {installed}, root_ + "/" + installed},
      {"beside the program wins over installed", {installed, beside}, root_ + "/" + beside},
      {"working directory wins over both", {installed, beside, working}, "./data/" + name},
      {"working directory alone", {working}, "./data/" + name},
      {"a folder of that name is passed over", {installed, working + "/inside"}, root_ + "/" + installed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A path can also make a folder where a file is looked for: "work/data/words.txt/inside" turns
    // words.txt itself into a folder, so the search must go on to the installed file.
    for (const std::string& file : c.present) Put(file);
    testing::internal::CaptureStderr();
    EXPECT_EQ(FileLocations::FindDataFile(name.c_str(), bin_), c.expected);
    // Places that lack the file go unreported as long as a later one has it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Each case starts without the files of the one before. Only these folders go, since bin_
    // itself is still needed, and rm -f accepts those that were never made.
    for (const char* folder : {"prefix/share", "prefix/bin/data", "work/data"}) {
      std::string command = "rm -rf '" + root_ + "/" + folder + "'";
      ASSERT_EQ(system(command.c_str()), 0);
    }
  }
}

TEST_F(Locations, DataFileNotFoundNamesEveryPlaceTried) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(FileLocations::FindDataFile("cmudict.0.7a", bin_), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: could not open ./data/cmudict.0.7a for reading\n"
            "ERROR: could not open " + bin_ + "/data/cmudict.0.7a for reading\n"
            "ERROR: could not open " + root_ + "/prefix/share/tavlen/cmudict.0.7a for reading\n");

  // The program's folder unknown: only the working directory is tried.
  testing::internal::CaptureStderr();
  EXPECT_EQ(FileLocations::FindDataFile("cmudict.0.7a", ""), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: could not open ./data/cmudict.0.7a for reading\n");
  Put("work/data/cmudict.0.7a");
  EXPECT_EQ(FileLocations::FindDataFile("cmudict.0.7a", ""), "./data/cmudict.0.7a");
}

TEST_F(Locations, HelpPageBesideTheProgramThenInstalled) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(FileLocations::FindHelpPage(bin_), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: could not open " + bin_ + "/doc/TAVLEN_help.htm for reading\n"
            "ERROR: could not open " + root_ + "/prefix/share/tavlen/doc/TAVLEN_help.htm for reading\n");
  // The installed page is made first and stays in place, so the later result shows that the page
  // beside the program is preferred, not merely found.
  Put("prefix/share/tavlen/doc/TAVLEN_help.htm");
  EXPECT_EQ(FileLocations::FindHelpPage(bin_), root_ + "/prefix/share/tavlen/doc/TAVLEN_help.htm");
  Put("prefix/bin/doc/TAVLEN_help.htm");
  EXPECT_EQ(FileLocations::FindHelpPage(bin_), bin_ + "/doc/TAVLEN_help.htm");
  // The working directory plays no part: a page there is not the program's.
  EXPECT_EQ(FileLocations::FindHelpPage(""), "");
}

TEST_F(Locations, SettingsAndStateFolders) {
  struct Case {
    const char* name;
    bool portable;         // config/ exists beside the program
    const char* xdgValue;  // null: unset
    std::string settings;  // expected, "HOME" standing for the home folder
    std::string state;
  };
  // Declared before the table because xdgValue keeps a pointer into this string.
  const std::string xdg = root_ + "/xdg";
  const Case cases[] = {
      {"defaults under the home folder", false, nullptr, "HOME/.config/tavlen", "HOME/.local/state/tavlen"},
      {"XDG variables", false, xdg.c_str(), xdg + "/tavlen", xdg + "/tavlen"},
      {"a relative XDG value is ignored", false, "relative/dir", "HOME/.config/tavlen",
       "HOME/.local/state/tavlen"},
      {"an empty XDG value is ignored", false, "", "HOME/.config/tavlen", "HOME/.local/state/tavlen"},
      {"a portable copy keeps both beside itself", true, xdg.c_str(), bin_ + "/config", bin_ + "/config"},
  };
  const std::string home = root_ + "/home";
  ScopedEnv homeEnv("HOME", home.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.portable) {
      ASSERT_TRUE(FileLocations::MakeFolder(bin_ + "/config"));
    }
    // Both variables get the case's value and are restored at the end of each pass, while HOME
    // stays changed for the whole test.
    ScopedEnv config("XDG_CONFIG_HOME", c.xdgValue);
    ScopedEnv state("XDG_STATE_HOME", c.xdgValue);
    // "HOME/.config/tavlen" loses its first four characters and gains the home path; the other
    // expected values start with "/" and pass through unchanged.
    auto expand = [&](const std::string& s) {
      return s.rfind("HOME", 0) == 0 ? home + s.substr(4) : s;
    };
    EXPECT_EQ(FileLocations::SettingsFolder(bin_), expand(c.settings));
    EXPECT_EQ(FileLocations::StateFolder(bin_), expand(c.state));
    // Keeps a portable case from affecting what follows, and frees the name for the plain file
    // made after the loop. Where no such folder exists the call fails harmlessly.
    rmdir((bin_ + "/config").c_str());
  }
  // A file named config beside the program is no portable folder.
  Put("prefix/bin/config");
  // The loop's own settings have been undone by now, so the variable is unset again lest the
  // caller's environment decide the result.
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(FileLocations::SettingsFolder(bin_), home + "/.config/tavlen");
}

TEST_F(Locations, MakeFolderCreatesMissingParentsForTheUserOnly) {
  const std::string deep = root_ + "/home/.config/tavlen";
  ASSERT_TRUE(FileLocations::MakeFolder(deep));
  struct stat info;
  ASSERT_EQ(stat(deep.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The mask drops the file type bits and leaves the permissions. Only the deepest folder's mode
  // is checked.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(FileLocations::MakeFolder(deep));   // already there
  // A plain file in the middle of the path cannot hold a folder, so MakeFolder has to report
  // failure.
  Put("blocker");
  EXPECT_FALSE(FileLocations::MakeFolder(root_ + "/blocker/sub"));
  EXPECT_FALSE(FileLocations::MakeFolder(""));
}

TEST(ExecutableLocation, IsThisTestProgram) {
  std::string path = FileLocations::ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path[0], '/');
  // The test depends on its executable's name: building it under another name fails here and in
  // the next check.
  EXPECT_EQ(path.substr(path.find_last_of('/')), "/file_locations_test");
  EXPECT_EQ(FileLocations::ExecutableFolder() + "/file_locations_test", path);
  EXPECT_EQ(access(path.c_str(), X_OK), 0);
}

}  // namespace
