/*
 * Pins down how the List array grows and what the FileManip helpers do with files, folders and C
 * strings. LoadFile is checked against fixed rows and then, on large random text, against
 * ReferencePieces, a simple model that works byte by byte. LoadFile and GetDir fill a list with
 * strings that the caller must free, so the tests copy what they need and free each one. Failures
 * are checked by return value and by the exact text on stderr.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/FileManip.h"
#include "rhyme/List.h"

namespace {

// Each line is copied into a std::string before it is freed, so the result outlives the list. The
// return value of LoadFile goes out through result only when the caller asks for it.
std::vector<std::string> Load(const std::string& content, bool strip, int* result = nullptr) {
  TempFile file(content);
  List<char*> lines;
  int n = FileManip::LoadFile(file.path(), lines, strip);
  if (result != nullptr) *result = n;
  std::vector<std::string> out;
  for (int i = 0; i < lines.count; ++i) {
    out.push_back(lines[i]);
    free(lines[i]);
  }
  return out;
}

// What a 256-byte line buffer reads after CR LF became LF: pieces of at most
// 255 bytes, each ending after its line feed.
std::vector<std::string> ReferencePieces(const std::string& raw, bool strip) {
  // CR LF is converted over the whole text before any cutting, so a dropped CR takes no room in a
  // piece. Only a CR directly before LF goes: "\r\r\n" becomes "\r\n".
  std::string text;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += raw[i];
  }
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    piece += c;
    // The line feed counts towards the 255 bytes. 254 characters and LF fill one piece, while 255
    // characters end a piece by length and leave the LF to form the next one, which is empty once
    // stripped.
    if (c == '\n' || piece.size() == 255) {
      if (strip && piece.back() == '\n') piece.pop_back();
      pieces.push_back(piece.c_str());   // a stored string ends at a NUL byte
      piece.clear();
    }
  }
  // What is left here never ends in a line feed, as the loop closes a piece at each one, so there
  // is nothing to strip.
  if (!piece.empty()) pieces.push_back(piece.c_str());
  return pieces;
}

}  // namespace

TEST(List, GrowsToTheIndexPlusIncrement) {
  List<char*> list;
  EXPECT_EQ(list.items, nullptr);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.capacity, 0);
  EXPECT_EQ(list.increment, 20);
  // Using an index at or past the capacity grows the array to index + 1 + increment, here 0 + 1 +
  // 20 = 21, and makes count index + 1.
  list[0] = nullptr;
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(list.capacity, 21);
  for (int i = 1; i < 21; ++i) list[list.count] = nullptr;
  EXPECT_EQ(list.capacity, 21);
  list[list.count] = nullptr;   // appending to a full list of 21
  EXPECT_EQ(list.capacity, 42);
  EXPECT_EQ(list.count, 22);

  List<int*> far;
  (void)far[50];   // reading grows the list as writing does
  EXPECT_EQ(far.count, 51);
  EXPECT_EQ(far.capacity, 71);

  // Reserve sets exactly the capacity asked for, without the increment, and leaves count alone, so
  // appending still starts at index 0.
  List<int*> reserved;
  reserved.Reserve(1000);
  EXPECT_EQ(reserved.count, 0);
  EXPECT_EQ(reserved.capacity, 1000);
}

// The index is the largest int, so even index + 1 does not fit. EXPECT_EXIT runs the block in a
// child process, which lets the test outlive the exit.
TEST(ListDeathTest, AFailedGrowthEndsTheProgram) {
  EXPECT_EXIT(
      {
        List<char*> list;
        list[2147483647] = nullptr;
      },
      testing::ExitedWithCode(255), Exactly("ERROR: could not realloc\n"));
}

TEST(LoadFile, PiecesAsALineBufferReadsThem) {
  struct Case {
    const char* name;
    std::string content;
    bool strip;
    std::vector<std::string> expected;
  };
  const std::string l255(255, 'x');
  const std::string l300(300, 'y');
  // The rows follow from the 255-byte limit: 300 characters and LF give pieces of 255 and 45
  // characters. The NUL row passes its length, 9, because a plain literal would end at the NUL
  // byte.
  const Case cases[] = {
      {"last line without line feed, stripped", "a\nb", true, {"a", "b"}},
      {"last line without line feed, kept", "a\nb", false, {"a\n", "b"}},
      {"CR LF reads as LF", "one\r\ntwo\r\n", false, {"one\n", "two\n"}},
      {"CR LF stripped", "one\r\ntwo\r\n", true, {"one", "two"}},
      {"a lone CR is an ordinary byte", "a\rb\n", true, {"a\rb"}},
      {"300 characters make two pieces", l300 + "\n", true, {l300.substr(0, 255), l300.substr(255)}},
      {"255 characters and LF: the LF is a piece", l255 + "\n", true, {l255, ""}},
      {"254 characters and LF fit", l255.substr(1) + "\n", false, {l255.substr(1) + "\n"}},
      {"empty lines are kept", "\n\nz\n", true, {"", "", "z"}},
      {"a NUL byte ends the stored string", std::string("ab\0cd\nef\n", 9), true, {"ab", "ef"}},
      {"empty file", "", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // -2 is neither a count nor the -1 of a failed open, so a result that was never written shows
    // up.
    int result = -2;
    EXPECT_EQ(Load(c.content, c.strip, &result), c.expected);
    EXPECT_EQ(result, static_cast<int>(c.expected.size()));
  }
}

TEST(LoadFile, AppendsAfterExistingElementsAndReturnsTheNewCount) {
  TempFile file("x\ny\n");
  List<char*> lines;
  // The first element comes from strdup so that the loop at the end can free it like the loaded
  // lines.
  lines[0] = strdup("kept");
  EXPECT_EQ(FileManip::LoadFile(file.path(), lines, true), 3);
  EXPECT_STREQ(lines[0], "kept");
  EXPECT_STREQ(lines[2], "y");
  for (int i = 0; i < lines.count; ++i) free(lines[i]);
}

TEST(LoadFile, MissingFileLeavesTheListAndNamesThePath) {
  List<char*> lines;
  testing::internal::CaptureStderr();
  EXPECT_EQ(FileManip::LoadFile("/nonexistent/lyrics.txt", lines, true), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: could not open /nonexistent/lyrics.txt for reading\n");
  EXPECT_EQ(lines.count, 0);
  EXPECT_EQ(lines.items, nullptr);
}

// The file is read in blocks: CR LF pairs, long lines and NUL bytes that
// straddle a block boundary must come out as from one continuous read.
TEST(LoadFile, MatchesTheLineBufferModelAcrossBlockBoundaries) {
  // The fixed seed makes the same contents on each run, so a failing round can be repeated.
  std::mt19937 random(7);
  // The line feed stands twice to be drawn twice as often, and '\0' is an ordinary element here,
  // so sizeof gives the 8 choices.
  const char alphabet[] = {'a', 'b', '\r', '\n', '\n', ' ', '\0', 'Z'};
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    std::string content;
    // At least 150000 bytes, more than twice 65536. The runs of 200 to 599 'q' added below fall on
    // both sides of the 255-byte limit.
    size_t size = 150000 + random() % 100000;
    while (content.size() < size) {
      if (random() % 50 == 0) {
        content += std::string(200 + random() % 400, 'q');   // long lines
      } else if (random() % 7 == 0) {
        content += "\r\n";
      } else {
        content += alphabet[random() % sizeof alphabet];
      }
    }
    for (bool strip : {true, false}) {
      EXPECT_EQ(Load(content, strip), ReferencePieces(content, strip));
    }
  }
  // A CR as the very last byte of a block, and of the file.
  for (size_t at : {65535u, 65536u, 65537u}) {
    // The CR is put just before, on and just after byte 65536, with its LF next, so the pair is
    // split when at is 65536. The CR after "end" has no LF behind it and must stay.
    std::string content(at, 'k');
    content[at - 1] = '\r';
    std::string withLf = content + "\nend\r";
    EXPECT_EQ(Load(withLf, true), ReferencePieces(withLf, true));
  }
}

TEST(FileManip, SubStr) {
  struct Case {
    const char* src;
    int start;
    int end;
    const char* expected;
  };
  // Both positions are inclusive: 3 to 4 of " 7 12\n" is "12". An end before the start, or past
  // the text, means up to the terminator, and a start at the terminator gives "".
  const Case cases[] = {
      {" 7 12\n", 0, 1, " 7"}, {" 7 12\n", 3, 4, "12"}, {"abc", 2, 0, "abc"},
      {"abc", 1, 99, "bc"},    {"abc", 3, 5, ""},       {"abc", 0, 0, "a"},
      {"", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.src) + " " + std::to_string(c.start) + ".." + std::to_string(c.end));
    char dst[16];
    // The filler makes a missing terminator visible, since the comparison would then read on into
    // '#'.
    memset(dst, '#', sizeof dst);
    FileManip::SubStr(c.src, c.start, c.end, dst);
    EXPECT_STREQ(dst, c.expected);
  }
}

TEST(FileManip, PositionFunctions) {
  EXPECT_EQ(FileManip::LastPos("a/b/c", '/'), 3);
  EXPECT_EQ(FileManip::LastPos("", '/'), -1);
  EXPECT_EQ(FileManip::LastPos("abc", '/'), -1);

  // StrAllChr gets no array size, so the caller must provide room for every match.
  int positions[8];
  EXPECT_EQ(FileManip::StrAllChr("a,b,,c", ',', positions), 3);
  EXPECT_EQ(positions[0], 1);
  EXPECT_EQ(positions[1], 3);
  EXPECT_EQ(positions[2], 4);
  EXPECT_EQ(FileManip::StrAllChr("", ',', positions), 0);

  EXPECT_EQ(FileManip::StrPos("hello world", "o w"), 4);
  EXPECT_EQ(FileManip::StrPos("hello", "lo!"), -1);
  EXPECT_EQ(FileManip::StrPos("lo", "hello"), -1);

  // Occurrences are counted from 1, so the third dot of "a.b.c.d" is at index 5. Asking for number
  // 0, or for more than there are, gives -1.
  EXPECT_EQ(FileManip::StrNchr("a.b.c.d", '.', 1), 1);
  EXPECT_EQ(FileManip::StrNchr("a.b.c.d", '.', 3), 5);
  EXPECT_EQ(FileManip::StrNchr("a.b.c.d", '.', 4), -1);
  EXPECT_EQ(FileManip::StrNchr("a.b", '.', 0), -1);
}

TEST(FileManip, InPlaceEdits) {
  // The array is larger than the text because InsertChr lengthens it in place: ">abc!" needs 6
  // bytes with its terminator.
  char s[16] = "abc";
  FileManip::InsertChr(s, '!', 3);   // at the terminator: appends
  EXPECT_STREQ(s, "abc!");
  FileManip::InsertChr(s, '>', 0);
  EXPECT_STREQ(s, ">abc!");

  char r[] = "a-b-c";
  EXPECT_EQ(FileManip::StrRepChr(r, '-', '+'), 2);
  EXPECT_STREQ(r, "a+b+c");

  struct Case {
    const char* in;
    const char* trimmed;
    const char* squeezed;
  };
  // Trim takes blanks off the front only and leaves a string of nothing but blanks as it is.
  // Squeeze also drops them at the end and turns each inner run into one space. It treats \x01 and
  // the two bytes \xc3\xa9 as blanks too, but keeps \x7f.
  const Case cases[] = {
      {"  \t hello  world ", "hello  world ", "hello world"},
      {"word", "word", "word"},
      {" \t\n ", " \t\n ", ""},
      {"\x01x\x7f\xc3\xa9y\t\tz", "\x01x\x7f\xc3\xa9y\t\tz", "x\x7f y z"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    char t[32];
    strcpy(t, c.in);
    FileManip::Trim(t);
    EXPECT_STREQ(t, c.trimmed);
    char q[32];
    strcpy(q, c.in);
    FileManip::Squeeze(q);
    EXPECT_STREQ(q, c.squeezed);
  }
}

TEST(FileManip, Directories) {
  // A writable array, as mkdtemp puts the final name over the X characters.
  char dir[] = "/tmp/tavlen-dir-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string file = std::string(dir) + "/song.txt";
  FILE* f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);

  EXPECT_TRUE(FileManip::IsDir(dir));
  EXPECT_TRUE(FileManip::IsDir((std::string(dir) + "/").c_str()));
  EXPECT_TRUE(FileManip::IsDir("/"));
  EXPECT_FALSE(FileManip::IsDir(file.c_str()));
  EXPECT_FALSE(FileManip::IsDir("/nonexistent/folder"));

  List<char*> names;
  // The count includes "." and "..". Entries come in no fixed order, hence the sort before
  // comparing.
  EXPECT_EQ(FileManip::GetDir(dir, names), 3);
  std::vector<std::string> got;
  for (int i = 0; i < names.count; ++i) {
    got.push_back(names[i]);
    free(names[i]);
  }
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{".", "..", "song.txt"}));

  List<char*> none;
  testing::internal::CaptureStderr();
  EXPECT_EQ(FileManip::GetDir("/nonexistent/folder", none), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR 2\n");
  // The file goes first because rmdir removes only an empty folder.
  remove(file.c_str());
  rmdir(dir);
}
