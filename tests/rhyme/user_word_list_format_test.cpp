// The user's word list: what a file holds becomes the list, whatever shape
// it is in, and adding a word never loses what was there.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rhyme/UserWordList.h"
#include "spelling_fixture.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(UserWordListFormat, FileContentBecomesTheList) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> words;
    bool damaged;
  };
  const Case kCases[] = {
      {"one a line", "Tavlen\nshoobidoo\n", {"Tavlen", "shoobidoo"}, false},
      {"no last line end, CR LF", "Tavlen\r\nshoobidoo", {"Tavlen", "shoobidoo"}, false},
      {"blank lines and repeats passed over", "\n\nzorp\nZORP\n\n", {"zorp"}, false},
      {"over-long line passed over", std::string(300, 'a') + "\nzorp\n", {"zorp"}, false},
      {"UTF-8 words", "caf\xC3\xA9\n", {"caf\xC3\xA9"}, false},
      {"NUL byte: damaged", std::string("zorp\n\0\n", 7), {}, true},
      {"not UTF-8: damaged", "zorp\n\xFF\xFE\n", {}, true},
      {"cut UTF-8 sequence: damaged", "caf\xC3", {}, true},
      {"empty", "", {}, false},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    UserWordList list(folder.Write("words.txt", row.content));
    EXPECT_EQ(list.Words(), row.words);
    EXPECT_EQ(list.WasDamaged(), row.damaged);
  }
}

TEST(UserWordListFormat, MissingFileIsEmptyAndAddCreatesFolderAndFile) {
  TempFolder folder;
  std::string path = folder.path() + "/config/tavlen/words.txt";
  UserWordList list(path);
  EXPECT_TRUE(list.Words().empty());
  EXPECT_FALSE(list.Contains("zorp"));
  std::string reason;
  EXPECT_TRUE(list.Add("zorp", &reason)) << reason;
  EXPECT_TRUE(list.Add("Zorp"));   // already there, in another case
  EXPECT_TRUE(list.Contains("ZORP"));
  EXPECT_EQ(ReadAll(path), "zorp\n");
  // The temporary file was renamed, not left behind.
  EXPECT_EQ(FilesIn(folder.path() + "/config/tavlen"), std::vector<std::string>{"words.txt"});
}

// A FIFO where the list should be is no list: reading it would wait for a
// writer, and the program would never start.
TEST(UserWordListFormat, AFifoInPlaceOfTheListIsReadAsEmptyAtOnce) {
  TempFolder folder;
  const std::string path = folder.path() + "/words.txt";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  UserWordList list(path);
  EXPECT_TRUE(list.Words().empty());
}

TEST(UserWordListFormat, AddKeepsADamagedFileAside) {
  TempFolder folder;
  const std::string damaged("zorp\n\0\n", 7);
  std::string path = folder.Write("words.txt", damaged);
  UserWordList list(path);
  ASSERT_TRUE(list.WasDamaged());
  EXPECT_TRUE(list.Add("shoobidoo"));
  EXPECT_EQ(ReadAll(path), "shoobidoo\n");
  EXPECT_EQ(ReadAll(path + ".damaged"), damaged);
}

TEST(UserWordListFormat, RefusedWordsAndUnwritableFolder) {
  TempFolder folder;
  UserWordList list(folder.path() + "/words.txt");
  for (const char* word : {"", "two\nlines", "tab\there", "\xFF"}) {
    SCOPED_TRACE(word);
    std::string reason;
    EXPECT_FALSE(list.Add(word, &reason));
    EXPECT_FALSE(reason.empty());
  }
  EXPECT_TRUE(list.Words().empty());

  // A folder that cannot be written: the word is known for now, and the
  // reason names the file.
  std::string locked = folder.path() + "/locked";
  ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
  if (access(locked.c_str(), W_OK) == 0) GTEST_SKIP() << "running as a user who may write anywhere";
  UserWordList unwritable(locked + "/words.txt");
  std::string reason;
  EXPECT_FALSE(unwritable.Add("zorp", &reason));
  EXPECT_NE(reason.find(locked + "/words.txt"), std::string::npos) << reason;
  EXPECT_TRUE(unwritable.Contains("zorp"));
  chmod(locked.c_str(), 0700);
}

}  // namespace
