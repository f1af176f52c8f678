// The rhyme panes against the real dictionary: what Get Rhymes looks up and
// shows, and what Replace puts into the parody.
#include <gtest/gtest.h>

#include <string>

#include "shell_test_support.h"

using namespace shelltest;

namespace {

// Whether a listing names word as one of its entries.
bool Listed(const std::string& listing, const std::string& word) {
  size_t start = 0;
  while (start <= listing.size()) {
    size_t end = listing.find_first_of(",\n", start);
    if (end == std::string::npos) end = listing.size();
    std::string entry = listing.substr(start, end - start);
    if (!entry.empty() && entry[0] == ' ') entry.erase(0, 1);
    if (entry == word) return true;
    start = end + 1;
  }
  return false;
}

class RhymePanes : public ::testing::Test {
protected:
  void SetUp() override {
    BuildShellOnce();
    ResetDocument();
  }

  // Selects the first occurrence of word in a pane, as a double-click would.
  static void SelectInPane(Fl_Text_Buffer* pane, const char* word) {
    int pos = 0;
    ASSERT_TRUE(pane->search_forward(0, word, &pos, 1)) << word;
    pane->select(pos, pos + static_cast<int>(strlen(word)));
  }
};

TEST_F(RhymePanes, WithoutASelectionNothingChanges) {
  originalTextBuf->text("the cat sat\n");
  parodyTextBuf->text("a dog\n");
  rhymesTopTextBuf->text("earlier listing\n");
  EXPECT_EQ(GetRhymes(rhymesTopTextBuf), 1);
  EXPECT_EQ(Text(rhymesTopTextBuf), "earlier listing\n");
}

struct LookupCase {
  const char* selection;
  int result;
};

// The selection is looked up as it stands: letter case is ignored, but a
// space, a comma or a second word makes it no dictionary word.
TEST_F(RhymePanes, LooksUpTheSelectionAsItStands) {
  const LookupCase cases[] = {
      {"cat", 0},   {"CAT", 0},     {"CaT", 0},      {"cat ", 2},
      {"cat,", 2},  {"cat\n", 2},   {"cat sat", 2},  {"zzqxv", 2},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(std::string("selection '") + c.selection + "'");
    std::string text = std::string("the ") + c.selection + " here\n";
    parodyTextBuf->text(text.c_str());
    parodyTextBuf->select(4, 4 + static_cast<int>(strlen(c.selection)));
    rhymesTopTextBuf->text("");
    EXPECT_EQ(GetRhymes(rhymesTopTextBuf), c.result);
    std::string pane = Text(rhymesTopTextBuf);
    if (c.result == 2) {
      EXPECT_EQ(pane, "no rhymes found\n");
    } else {
      EXPECT_EQ(pane.rfind("1 syllable:\n", 0), 0u) << pane.substr(0, 80);
      EXPECT_TRUE(Listed(pane, "hat"));
      EXPECT_TRUE(Listed(pane, "cat")) << "the word itself is listed";
      EXPECT_EQ(pane.find("CAT"), std::string::npos) << "the listing is lower case";
    }
  }
}

TEST_F(RhymePanes, TheButtonsFillTheirOwnPanes) {
  originalTextBuf->text("the cat\n");
  parodyTextBuf->text("a dog\n");

  DoubleClickAt(OriginalLyricsEditor, 5);
  ASSERT_EQ(Selection(originalTextBuf), "cat");
  ClickWidget(GetRhymesTopButton);

  // The first double-click only clears the original's selection.
  DoubleClickAt(ParodyLyricsEditor, 3);
  DoubleClickAt(ParodyLyricsEditor, 3);
  ASSERT_EQ(Selection(parodyTextBuf), "dog");
  ASSERT_FALSE(originalTextBuf->selected());
  ClickWidget(GetRhymesBottomButton);

  std::string top = Text(rhymesTopTextBuf), bottom = Text(rhymesBottomTextBuf);
  EXPECT_TRUE(Listed(top, "hat"));
  EXPECT_FALSE(Listed(top, "log"));
  EXPECT_TRUE(Listed(bottom, "log"));
  EXPECT_FALSE(Listed(bottom, "hat"));
}

TEST_F(RhymePanes, ReplaceWithoutAPaneSelectionDoesNothing) {
  parodyTextBuf->text("a dog\n");
  rhymesTopTextBuf->text("1 syllable:\nfog, log\n\n");
  parodyTextBuf->select(2, 5);
  currentFileChanged = false;
  cb_ReplaceTopButton(ReplaceTopButton, nullptr);
  EXPECT_EQ(Text(parodyTextBuf), "a dog\n");
  EXPECT_FALSE(currentFileChanged);
}

TEST_F(RhymePanes, ReplaceOverwritesTheParodySelection) {
  parodyTextBuf->text("a dog barks\n");
  rhymesBottomTextBuf->text("1 syllable:\nfog, log\n\n");
  SelectInPane(rhymesBottomTextBuf, "log");
  DoubleClickAt(ParodyLyricsEditor, 3);
  ASSERT_EQ(Selection(parodyTextBuf), "dog");
  currentFileChanged = false;

  ClickWidget(ReplaceBottomButton);
  EXPECT_EQ(Text(parodyTextBuf), "a log barks\n");
  EXPECT_TRUE(currentFileChanged);
  EXPECT_EQ(Text(syllableTextBuf), " 0  3\n");
}

TEST_F(RhymePanes, ReplaceWithoutAParodySelectionInsertsAtTheCursor) {
  parodyTextBuf->text("a  barks\n");
  ParodyLyricsEditor->insert_position(2);
  rhymesTopTextBuf->text("1 syllable:\nfog, log\n\n");
  SelectInPane(rhymesTopTextBuf, "fog");
  cb_ReplaceTopButton(ReplaceTopButton, nullptr);
  EXPECT_EQ(Text(parodyTextBuf), "a fog barks\n");
  EXPECT_EQ(ParodyLyricsEditor->insert_position(), 5);
}

// A rhyme looked up from capitals comes back in the listing's lower case,
// and whatever the pane selection covers goes in, punctuation included.
TEST_F(RhymePanes, ARhymeFromTheListingArrivesInLowerCase) {
  originalTextBuf->text("THE CAT\n");
  originalTextBuf->select(4, 7);
  ASSERT_EQ(GetRhymes(rhymesTopTextBuf), 0);
  SelectInPane(rhymesTopTextBuf, "hat,");
  parodyTextBuf->text("my \n");
  ParodyLyricsEditor->insert_position(3);
  cb_ReplaceTopButton(ReplaceTopButton, nullptr);
  EXPECT_EQ(Text(parodyTextBuf), "my hat,\n");
}

}  // namespace
