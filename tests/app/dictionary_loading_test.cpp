// The dictionary read on its own thread after the window is shown: what the
// user types meanwhile is kept and counted once it arrives, Get Rhymes says
// it is loading (in every pane mode) and lists the word on arrival, and a
// dictionary that is missing or empty leaves the notice in both panes and an
// empty column.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "rhyme/Inflector.h"
#include "rhyme/LineStress.h"
#include "rhyme/SynonymFinder.h"
#include "shell_test_support.h"

namespace {

using namespace shelltest;

// Runs the event loop until the loader's dictionary has been taken in.
bool WaitForDictionary() {
  auto start = std::chrono::steady_clock::now();
  while (DictionaryLoading()) {
    Fl::wait(0.05);
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) return false;
  }
  return true;
}

std::thread::id testMainThread;

// Says at exit which thread ended the program.
void SayWhichThreadExits() {
  fputs(std::this_thread::get_id() == testMainThread ? "exit on the main thread\n"
                                                      : "exit on another thread\n",
        stderr);
}

// A folder of its own as the working folder, with data/cmudict.0.7a holding
// dictionary (none when null); the repository root again afterwards.
class WorkingFolder {
public:
  explicit WorkingFolder(const char* dictionary) {
    char pattern[] = "/tmp/tavlen-dictload-XXXXXX";
    path_ = mkdtemp(pattern);
    if (getcwd(previous_, sizeof previous_) == nullptr) previous_[0] = '\0';
    if (dictionary != nullptr) {
      mkdir((path_ + "/data").c_str(), 0755);
      WriteText(path_ + "/data/cmudict.0.7a", dictionary);
    }
    EXPECT_EQ(chdir(path_.c_str()), 0);
  }
  ~WorkingFolder() {
    EXPECT_EQ(chdir(previous_), 0);
    unlink((path_ + "/data/cmudict.0.7a").c_str());
    rmdir((path_ + "/data").c_str());
    rmdir(path_.c_str());
  }

private:
  std::string path_;
  char previous_[4096];
};

class LoadingTheDictionary : public ::testing::Test {
protected:
  void SetUp() override {
    BuildShellOnce();
    ASSERT_TRUE(WaitForDictionary());
    // Each case starts as the program does: no dictionary yet.
    RhymeDictionary none(nullptr);
    rhymeDictionary.Swap(none);
    ResetDocument();
  }

  static std::string Notice() {
    return "The dictionary cmudict.0.7a\nwas not found or is empty:\nno rhymes and no syllable\n"
           "counts without it.\n";
  }
};

TEST_F(LoadingTheDictionary, WhatIsTypedMeanwhileIsCountedWhenItArrives) {
  ASSERT_EQ(access("data/cmudict.0.7a", R_OK), 0) << "no dictionary: run tools/setup.sh";
  originalTextBuf->text("hello world\nthe cat sat\n");
  StartLoadingDictionary();
  // The loader's dictionary is taken in only by the event loop, which does
  // not run while these keys are handled: all of them come before it.
  ASSERT_TRUE(DictionaryLoading());
  ParodyLyricsEditor->insert_position(0);
  Type(ParodyLyricsEditor, "yesterday\nthe dog");
  EXPECT_EQ(Text(syllableTextBuf), "");
  originalTextBuf->select(6, 11);  // "world"
  ClickWidget(GetRhymesTopButton);
  EXPECT_EQ(Text(rhymesTopTextBuf),
            "The dictionary is still\nloading: the rhymes\nfollow in a moment.\n");
  ASSERT_TRUE(DictionaryLoading());

  ASSERT_TRUE(WaitForDictionary());
  EXPECT_TRUE(DictionaryAvailable());
  EXPECT_EQ(Text(parodyTextBuf), "yesterday\nthe dog");
  EXPECT_TRUE(currentFileChanged);
  EXPECT_EQ(Text(syllableTextBuf), " 3  3\n 3  2\n");
  EXPECT_EQ(Text(syllableStyleBuf), "AAAAAA" "AAABBA");
  char* listing = rhymeDictionary.GetRhymesPaneText("world");
  EXPECT_EQ(Text(rhymesTopTextBuf), listing);
  free(listing);
  EXPECT_EQ(Text(rhymesBottomTextBuf), "");

  // And the column follows each edit again.
  Type(ParodyLyricsEditor, " and cat");
  EXPECT_EQ(Text(syllableTextBuf), " 3  3\n 3  4\n");
}

// A pane in Synonyms mode (as an earlier session left it) says the same
// while the dictionary loads, and lists the synonyms when it arrives.
TEST_F(LoadingTheDictionary, ASynonymsPaneWaitsForTheDictionaryToo) {
  ASSERT_EQ(access("data/cmudict.0.7a", R_OK), 0) << "no dictionary: run tools/setup.sh";
  Settings earlier;
  earlier.Parse("bottom-pane=synonyms\n");
  LoadPaneModes(earlier);
  SeedPaneModeControls();
  originalTextBuf->text("hello world\n");
  StartLoadingDictionary();
  ASSERT_TRUE(DictionaryLoading());
  originalTextBuf->select(6, 11);  // "world"
  ClickWidget(GetRhymesBottomButton);
  EXPECT_EQ(Text(rhymesBottomTextBuf),
            "The dictionary is still\nloading: the rhymes\nfollow in a moment.\n");

  ASSERT_TRUE(WaitForDictionary());
  Thesaurus thesaurus;
  Inflector inflector;
  SynonymFinder finder(rhymeDictionary, thesaurus, inflector, wordFrequencies);
  EXPECT_EQ(Text(rhymesBottomTextBuf), finder.GetListingText("world"));
  EXPECT_EQ(Text(rhymesBottomTextBuf).rfind("Synonyms of world", 0), 0u);
  LoadPaneModes(Settings());
  SeedPaneModeControls();
}

// Whether each character of a lyrics text is drawn bold, by its style code.
std::vector<bool> BoldShown(Fl_Text_Buffer* styles, size_t length) {
  const std::string codes = Text(styles);
  std::vector<bool> bold(length, false);
  for (size_t i = 0; i < length && i < codes.size(); ++i) bold[i] = ((codes[i] - 'A') & 1) != 0;
  return bold;
}

// Whether each character is bold by the loaded dictionary's stress marks: a
// character shared by two syllables is bold when either is stressed.
std::vector<bool> BoldExpected(const std::string& text) {
  std::vector<bool> bold(text.size(), false);
  std::vector<LineStress::Syllable> syllables;
  size_t lineStart = 0;
  while (lineStart < text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    LineStress::GetLineStress(rhymeDictionary, text.substr(lineStart, lineEnd - lineStart).c_str(),
                              syllables);
    for (const LineStress::Syllable& s : syllables) {
      for (int i = s.start; i < s.end; ++i) {
        if (s.mark == LineStress::kStressed) bold[lineStart + static_cast<size_t>(i)] = true;
      }
    }
    lineStart = lineEnd + 1;
  }
  return bold;
}

// With Stress on from an earlier session, the document named on the command
// line is read before the loader starts: its marks must be the arriving
// dictionary's, not those of the empty one it was first read with, and they
// must stay so when Stress is turned off and on.
TEST_F(LoadingTheDictionary, TheStartupDocumentGetsTheArrivingDictionarysStressMarks) {
  ASSERT_EQ(access("data/cmudict.0.7a", R_OK), 0) << "no dictionary: run tools/setup.sh";
  const std::string path = "/tmp/tavlen-startup-stress-" + std::to_string(getpid()) + ".lyr";
  Fl_Text_Buffer original, parody;
  original.text("Twinkle, twinkle, little star\nHow I wonder what you are\n");
  parody.text("Tonight, tonight, in my car\nHow I wander far and near\n");
  ASSERT_EQ(WriteFile(path.c_str(), &original, &parody), 0);
  showStress = true;

  LoadStartupDocument(path.c_str());
  StartLoadingDictionary();
  ASSERT_TRUE(WaitForDictionary());
  for (int toggle = 0; toggle < 2; ++toggle) {
    SCOPED_TRACE(toggle ? "after Stress off and on" : "on arrival");
    const std::string originalText = Text(originalTextBuf);
    const std::string parodyText = Text(parodyTextBuf);
    ASSERT_EQ(originalText, Text(&original));
    EXPECT_EQ(BoldShown(originalStyleBuf, originalText.size()), BoldExpected(originalText));
    EXPECT_EQ(BoldShown(parodyStyleBuf, parodyText.size()), BoldExpected(parodyText));
    // "Tonight" against "Twinkle": both fixed, opposite marks.
    EXPECT_NE(Text(parodyStyleBuf).find_first_of("CD"), std::string::npos) << Text(parodyStyleBuf);
    cb_ViewStressButton(nullptr, nullptr);
    cb_ViewStressButton(nullptr, nullptr);
  }
  showStress = false;
  UpdateStressMarks();
  unlink(path.c_str());
}

TEST_F(LoadingTheDictionary, AMissingOrEmptyDictionaryLeavesTheNoticeAndNoCounts) {
  struct Case {
    const char* name;
    const char* dictionary;   // null: no file at all
  };
  const Case cases[] = {{"missing", nullptr}, {"empty", ""}, {"only comments", ";;; nothing\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkingFolder folder(c.dictionary);
    ResetDocument();
    originalTextBuf->text("hello world\n");
    testing::internal::CaptureStderr();
    StartLoadingDictionary();
    Type(ParodyLyricsEditor, "the cat");
    ASSERT_TRUE(WaitForDictionary());
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(DictionaryAvailable());
    EXPECT_EQ(Text(parodyTextBuf), "the cat");
    EXPECT_EQ(Text(rhymesTopTextBuf), Notice());
    EXPECT_EQ(Text(rhymesBottomTextBuf), Notice());
    EXPECT_EQ(Text(syllableTextBuf), "");
    Type(ParodyLyricsEditor, " sat");
    EXPECT_EQ(Text(syllableTextBuf), "");
    // Get Rhymes says the same, and nothing is looked up.
    rhymesTopTextBuf->text("");
    originalTextBuf->select(0, 5);
    ClickWidget(GetRhymesTopButton);
    EXPECT_EQ(Text(rhymesTopTextBuf), Notice());
  }
}

// Says on stderr what the window showed, in place of a box that waits for
// an answer.
void AlertOnStderr(const char* text) { fprintf(stderr, "alert: %s\n", text); }

// Loads a dictionary with a phone it does not know while the event loop
// runs, as at start-up; the program ends in there.
[[noreturn]] void LoadMalformedDictionaryInTheEventLoop() {
  testMainThread = std::this_thread::get_id();
  atexit(SayWhichThreadExits);
  showAlert = AlertOnStderr;
  WorkingFolder folder("LOVE  L AH1 QQ\n");
  StartLoadingDictionary();
  for (;;) Fl::wait(1.0);
}

// A malformed dictionary still ends the program with status -1 and its
// message, but from the main thread, once the window has shown the reason:
// an exit on the loader's thread would run the static destructors under the
// main thread's feet.
TEST(LoadingAMalformedDictionary, ShowsTheReasonAndEndsTheProgramFromTheMainThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LoadMalformedDictionaryInTheEventLoop(), ::testing::ExitedWithCode(255),
              "could not find phone Id for -->QQ<--\n"
              "alert: Tavlen cannot go on and will close:\n"
              "ERROR: could not find phone Id for -->QQ<--\n"
              "exit on the main thread");
}

}  // namespace
