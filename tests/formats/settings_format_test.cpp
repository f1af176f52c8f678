// The settings file of the View toggles: what is read from hand-made and
// damaged files, and what is written reads back.
#include <gtest/gtest.h>

#include <string>

#include "formats/Settings.h"

namespace {

// A literal with its NUL bytes, all of it but the terminator.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

struct FlagCase {
  const char* name;
  std::string file;
  bool stress;     // GetFlag("stress", false)
  bool scheme;     // GetFlag("rhyme-scheme", true)
};

TEST(SettingsFile, ReadsFlagsAndFallsBackOnAnythingItDoesNotUnderstand) {
  const std::vector<FlagCase> cases = {
      {"empty file gives the defaults", "", false, true},
      {"plain lines", "stress=on\nrhyme-scheme=off\n", true, false},
      {"blanks and CR LF around the parts", "  stress = on \r\nrhyme-scheme\t=off\r\n", true, false},
      {"no final line feed", "stress=on", true, true},
      {"the last line of a name wins", "stress=on\nstress=off\n", false, true},
      {"a value that is neither on nor off", "stress=yes\nrhyme-scheme=0\n", false, true},
      {"lines without '='", "stress\non\n[view]\n", false, true},
      {"an upper-case or spaced name", "Stress=on\nrhyme scheme=off\n", false, true},
      {"NUL bytes inside a line", Bytes("stress=o\0n\nrhyme-scheme=off\n"), false, false},
      {"binary garbage", Bytes("\xff\xfe\x00\x01=\x02\n\x80" "stress=on"), false, true},
      {"a name longer than any of ours", std::string(100, 'a') + "=on\nstress=on\n", true, true},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.Parse(c.file);
    EXPECT_EQ(settings.GetFlag("stress", false), c.stress);
    EXPECT_EQ(settings.GetFlag("rhyme-scheme", true), c.scheme);
  }
}

TEST(SettingsFile, WritesOnlyWhatItCanReadBackAndKeepsNamesItDoesNotKnow) {
  Settings settings;
  settings.Parse("zz-from-a-newer-program=7\ngarbage line\nstress=off\n");
  settings.SetFlag("near-rhymes", true);
  settings.SetFlag("Not A Name", true);  // refused: it could not be read back
  EXPECT_EQ(settings.Format(), "near-rhymes=on\nstress=off\nzz-from-a-newer-program=7\n");

  Settings again;
  again.Parse(settings.Format());
  EXPECT_EQ(again.Format(), settings.Format());
  EXPECT_TRUE(again.GetFlag("near-rhymes", false));
}

// A word-valued setting comes back as written; what cannot be read back as
// one word is refused and the earlier word kept.
TEST(SettingsFile, WordsReadBackAndAreRefusedWhenTheyCouldNotBe) {
  Settings settings;
  settings.Parse("top-pane = synonyms\r\nbottom-pane=\n");
  EXPECT_EQ(settings.GetWord("top-pane", "rhymes"), "synonyms");
  EXPECT_EQ(settings.GetWord("bottom-pane", "rhymes"), "rhymes") << "an empty value is no value";
  for (const std::string& refused : {std::string(""), std::string("two words"), std::string("a\nb"),
                                     std::string(65, 'x')}) {
    SCOPED_TRACE(refused);
    settings.SetWord("top-pane", refused);
    EXPECT_EQ(settings.GetWord("top-pane", "rhymes"), "synonyms");
  }
  settings.SetWord("bottom-pane", "sounds-like");
  Settings again;
  again.Parse(settings.Format());
  EXPECT_EQ(again.GetWord("bottom-pane", "rhymes"), "sounds-like");
  EXPECT_EQ(again.Format(), "bottom-pane=sounds-like\ntop-pane=synonyms\n");
}

}  // namespace
