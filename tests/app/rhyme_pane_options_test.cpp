// Common Words First and Near Rhymes on the View tab, against the real
// dictionary and word frequencies: what the panes list and draw grey, what
// Replace takes from a near-rhyme section, and the settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "shell_test_support.h"

using namespace shelltest;

namespace {

// The program's folder for these tests, with its config folder, so that the
// settings file is written where the test can read it.
void UseScratchFolder() { static ScratchProgramFolder folder("options"); }

void Press(Fl_Widget* toggle) {
  MainMenuTab->value(ViewTabGroup);
  MainAppWindow->redraw();
  Fl::wait(0.05);
  ClickWidget(toggle);
}

// The style letters under each byte of word's first occurrence after from.
std::string StylesOf(Fl_Text_Buffer* pane, Fl_Text_Buffer* style, const std::string& word, int from = 0) {
  int pos = 0;
  if (!pane->search_forward(from, word.c_str(), &pos, 1)) return "(not found)";
  char* styles = style->text_range(pos, pos + static_cast<int>(word.size()));
  std::string result = styles;
  free(styles);
  return result;
}

class RhymePaneToggles : public ::testing::Test {
protected:
  void SetUp() override {
    UseScratchFolder();
    BuildShellOnce();
    ResetDocument();
    ASSERT_EQ(access("data/word-frequencies.tsv", R_OK), 0) << "data/word-frequencies.tsv is missing: run tools/setup.sh";
  }
  void TearDown() override {
    if (commonWordsFirstOn) Press(ViewCommonWordsFirstButton);
    if (nearRhymesOn) Press(ViewNearRhymesButton);
  }

  static void LookUp(const char* text, Fl_Button* button) {
    originalTextBuf->text(text);
    originalTextBuf->select(0, static_cast<int>(strlen(text)));
    ClickWidget(button);
  }
};

TEST_F(RhymePaneToggles, OffAtTheFirstStartTheListingAsBefore) {
  EXPECT_FALSE(commonWordsFirstOn);
  EXPECT_FALSE(nearRhymesOn);
  EXPECT_EQ(ViewCommonWordsFirstButton->value(), 0);
  EXPECT_EQ(ViewNearRhymesButton->value(), 0);
  LookUp("hear", GetRhymesTopButton);
  char* plain = rhymeDictionary.GetRhymesPaneText("hear");
  EXPECT_EQ(Text(rhymesTopTextBuf), plain);
  free(plain);
  EXPECT_EQ(Text(rhymesTopStyleBuf), std::string(static_cast<size_t>(rhymesTopTextBuf->length()), 'A'));
}

// Each toggle lists both panes' words again at once; unfamiliar words are
// grey only with Common Words First.
TEST_F(RhymePaneToggles, TogglesListAgainAndGreyTheUnfamiliar) {
  LookUp("hear", GetRhymesTopButton);
  LookUp("love", GetRhymesBottomButton);
  struct Step {
    Fl_Widget* toggle;
    bool near;
    bool grey;
  };
  const Step steps[] = {
      {ViewNearRhymesButton, true, false},
      {ViewCommonWordsFirstButton, true, true},
      {ViewNearRhymesButton, false, true},
      {ViewCommonWordsFirstButton, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.toggle->label());
    Press(step.toggle);
    EXPECT_TRUE(wordFrequencies.WasFileRead());  // read for the first listing that asks
    for (Fl_Text_Buffer* pane : {rhymesTopTextBuf, rhymesBottomTextBuf}) {
      std::string text = Text(pane);
      Fl_Text_Buffer* style = pane == rhymesTopTextBuf ? rhymesTopStyleBuf : rhymesBottomStyleBuf;
      ASSERT_EQ(style->length(), pane->length());
      EXPECT_EQ(text.find("\nNear rhymes, ") != std::string::npos, step.near) << text.substr(0, 200);
    }
    // BAEHR (no count) rhymes with HEAR; HERE is familiar.
    EXPECT_EQ(StylesOf(rhymesTopTextBuf, rhymesTopStyleBuf, "baehr"), step.grey ? "BBBBB" : "AAAAA");
    EXPECT_EQ(StylesOf(rhymesTopTextBuf, rhymesTopStyleBuf, "here"), "AAAA");
    EXPECT_EQ(StylesOf(rhymesTopTextBuf, rhymesTopStyleBuf, "1 syllable:"), "AAAAAAAAAAA");
  }
  EXPECT_EQ(ReadFile(SettingsPath()), "common-words-first=off\nnear-rhymes=off\n");
}

// Frequencies that could not be read leave the listing plain, and the pane
// says so first, where the user looks.
TEST_F(RhymePaneToggles, UnusableFrequenciesAreToldInThePane) {
  Press(ViewCommonWordsFirstButton);   // the real table is read for this listing
  const std::string notice = "No word frequencies: this\nlist has no familiar-first\n";
  char emptyFile[] = "/tmp/tavlen_no_counts_XXXXXX";
  const int fd = mkstemp(emptyFile);
  ASSERT_GE(fd, 0);
  close(fd);
  testing::internal::CaptureStderr();
  WordFrequencies unusable(emptyFile);
  testing::internal::GetCapturedStderr();
  unlink(emptyFile);
  wordFrequencies.Swap(unusable);

  // Common Words First alone, then with Near Rhymes, then Near Rhymes alone.
  Fl_Widget* const toggles[] = {ViewNearRhymesButton, ViewCommonWordsFirstButton, nullptr};
  for (Fl_Widget* toggle : toggles) {
    LookUp("hear", GetRhymesTopButton);
    const std::string text = Text(rhymesTopTextBuf);
    EXPECT_EQ(text.rfind(notice, 0), 0u) << text.substr(0, 200);
    char* plain = rhymeDictionary.GetRhymesPaneText("hear");
    EXPECT_NE(text.find(plain), std::string::npos);
    free(plain);
    EXPECT_EQ(rhymesTopStyleBuf->length(), rhymesTopTextBuf->length());
    if (toggle != nullptr) Press(toggle);
  }
  // With both off the listing is the plain one, with no notice.
  ASSERT_FALSE(commonWordsFirstOn);
  Press(ViewNearRhymesButton);
  LookUp("hear", GetRhymesTopButton);
  EXPECT_EQ(Text(rhymesTopTextBuf).find("No word frequencies"), std::string::npos);
  wordFrequencies.Swap(unusable);
}

TEST_F(RhymePaneToggles, TheTogglesAreRememberedInTheSettingsFile) {
  Press(ViewNearRhymesButton);
  EXPECT_EQ(ReadFile(SettingsPath()).find("near-rhymes=on\n") != std::string::npos, true);
  Press(ViewCommonWordsFirstButton);
  EXPECT_NE(ReadFile(SettingsPath()).find("common-words-first=on\n"), std::string::npos);
  EXPECT_EQ(ViewCommonWordsFirstButton->value(), 1);
  EXPECT_EQ(ViewNearRhymesButton->value(), 1);
}

TEST_F(RhymePaneToggles, ReplacePutsInANearRhyme) {
  Press(ViewNearRhymesButton);
  LookUp("hear", GetRhymesTopButton);
  int heading = 0;
  ASSERT_TRUE(rhymesTopTextBuf->search_forward(0, "Near rhymes, vowels before R merged:\n", &heading, 1));
  int pos = 0;
  ASSERT_TRUE(rhymesTopTextBuf->search_forward(heading, " near,", &pos, 1));
  rhymesTopTextBuf->select(pos + 1, pos + 5);
  parodyTextBuf->text("I can  you\n");
  ParodyLyricsEditor->insert_position(6);
  currentFileChanged = false;
  ClickWidget(ReplaceTopButton);
  EXPECT_EQ(Text(parodyTextBuf), "I can near you\n");
  EXPECT_TRUE(currentFileChanged);
}

}  // namespace
