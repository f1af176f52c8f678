// The rhyme panes' three modes against the real dictionary and thesaurus:
// choosing a mode from a pane's menu relabels its Get button and lists its
// last lookup again in that mode, exactly as the engine lists it; the two
// panes keep their own modes; synonyms that keep the rhyme of the original's
// line are marked; Replace is one undo step in every mode; the modes outlive
// a restart through settings.conf.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rhyme/Inflector.h"
#include "rhyme/RhythmListing.h"
#include "rhyme/SoundAlikes.h"
#include "rhyme/SynonymFinder.h"
#include "shell_test_support.h"

using namespace shelltest;

namespace {

// The fixture's first original line ends in "bad": of the synonyms of
// "happy" only "glad" rhymes with it (tavlen-dict synonyms --rhymes-with bad
// happy); none of those of "long" rhymes with "cold".
const char kOriginal[] = "my heart was feeling bad\nand the night was cold\n";
const char kParody[] = "my heart was feeling happy\nand the night was long\n";

// Chooses a mode as the menu does when the user picks its item.
void ChooseMode(Fl_Menu_Button* menu, PaneMode mode) {
  const Fl_Menu_Item* item = menu->find_item(PaneModeRowOf(mode).menuLabel);
  ASSERT_NE(item, nullptr) << PaneModeRowOf(mode).menuLabel;
  menu->picked(item);
}

// What the engine lists for word in a mode, made as tavlen-dict makes it,
// with the frequencies the program has read.
std::string EngineListing(PaneMode mode, const std::string& word) {
  if (mode == PaneMode::kRhymes) {
    RhymePaneOptions options;
    options.frequencies = &wordFrequencies;
    options.commonWordsFirst = commonWordsFirstOn;
    options.nearRhymes = nearRhymesOn;
    char* text = rhymeDictionary.GetRhymesPaneText(word.c_str(), nullptr, options);
    std::string listing = text;
    free(text);
    return listing;
  }
  if (mode == PaneMode::kSynonyms) {
    static Thesaurus thesaurus;
    static Inflector inflector;
    SynonymFinder finder(rhymeDictionary, thesaurus, inflector, wordFrequencies);
    return finder.GetListingText(word);
  }
  static SoundAlikes soundAlikes(rhymeDictionary, wordFrequencies);
  return soundAlikes.GetListingText(word);
}

// The style letter of the first occurrence of text (as a whole listed word)
// in a pane.
char StyleOfWord(Fl_Text_Buffer* pane, Fl_Text_Buffer* style, const std::string& word) {
  const std::string text = Text(pane);
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool startsWord = at == 0 || text[at - 1] == ' ' || text[at - 1] == '\n';
    const size_t end = at + word.size();
    const bool endsWord = end == text.size() || text[end] == ',' || text[end] == '\n';
    if (startsWord && endsWord) return Text(style).at(at);
  }
  ADD_FAILURE() << word << " is not listed";
  return '?';
}

// The first word listed in a pane: the first of the line after the first
// section title ("...:" after the heading).
std::string FirstListedWord(Fl_Text_Buffer* pane) {
  const std::string text = Text(pane);
  size_t title = text.find(":\n", text.find('\n') + 1);
  if (title == std::string::npos) return std::string();
  size_t begin = title + 2;
  return text.substr(begin, text.find_first_of(",\n", begin) - begin);
}

void SelectInPane(Fl_Text_Buffer* pane, const std::string& word) {
  const std::string text = Text(pane);
  const size_t at = text.find(word + ",") != std::string::npos ? text.find(word + ",") : text.find(word + "\n");
  ASSERT_NE(at, std::string::npos) << word;
  pane->select(static_cast<int>(at), static_cast<int>(at + word.size()));
}

class PaneModes : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<ScratchProgramFolder>("pane_modes");
    BuildShellOnce();
  }
  static void TearDownTestSuite() { folder_.reset(); }

  void SetUp() override {
    ChooseMode(ModeTopMenuButton, PaneMode::kRhymes);
    ChooseMode(ModeBottomMenuButton, PaneMode::kRhymes);
    ResetDocument();
    ReplaceDocumentTextsQuietly(kOriginal, kParody);
  }

  // Double-clicks word in a lyrics editor, as the user selects it; the
  // first double-click may only clear the other text's selection.
  static void SelectWord(Fl_Text_Editor_2* editor, const std::string& word) {
    Fl_Text_Buffer* text = editor->buffer();
    const int at = static_cast<int>(Text(text).find(word));
    ASSERT_GE(at, 0) << word;
    for (int attempt = 0; attempt < 2 && Selection(text) != word; ++attempt) DoubleClickAt(editor, at + 1);
    ASSERT_EQ(Selection(text), word);
  }

  static std::unique_ptr<ScratchProgramFolder> folder_;
};

std::unique_ptr<ScratchProgramFolder> PaneModes::folder_;

struct PaneWidgets {
  const char* name;
  Fl_Text_Buffer* const& text;
  Fl_Button* const& get;
  Fl_Menu_Button* const& menu;
  Fl_Button* const& replace;
};

const PaneWidgets kPanes[] = {
    {"top", rhymesTopTextBuf, GetRhymesTopButton, ModeTopMenuButton, ReplaceTopButton},
    {"bottom", rhymesBottomTextBuf, GetRhymesBottomButton, ModeBottomMenuButton, ReplaceBottomButton},
};

const PaneMode kModes[] = {PaneMode::kRhymes, PaneMode::kSynonyms, PaneMode::kSoundsLike};

// A first start shows Rhymes with the button as it always was.
TEST_F(PaneModes, TheFirstStartListsRhymesUnderGetRhymes) {
  Settings none;
  LoadPaneModes(none);
  SeedPaneModeControls();
  for (const PaneWidgets& pane : kPanes) {
    SCOPED_TRACE(pane.name);
    EXPECT_EQ(PaneModeOf(pane.text), PaneMode::kRhymes);
    EXPECT_STREQ(pane.get->label(), "Get Rhymes");
    EXPECT_EQ(pane.get->color(), 29u);
    ASSERT_NE(pane.menu->mvalue(), nullptr);
    EXPECT_STREQ(pane.menu->mvalue()->label(), "Rhymes");
  }
}

// Each mode's listing of a word selected in the original is the engine's
// text for it, whether the mode was chosen before Get or after it; the
// other pane keeps its mode and its listing.
TEST_F(PaneModes, EachModeListsWhatTheEngineListsAndThePanesStayApart) {
  for (const PaneWidgets& pane : kPanes) {
    const PaneWidgets& other = &pane == &kPanes[0] ? kPanes[1] : kPanes[0];
    SCOPED_TRACE(pane.name);
    SelectWord(OriginalLyricsEditor, "heart");
    ClickWidget(other.get);
    const std::string otherListing = Text(other.text);
    ASSERT_EQ(otherListing, EngineListing(PaneMode::kRhymes, "heart"));

    SelectWord(OriginalLyricsEditor, "night");
    ClickWidget(pane.get);
    for (PaneMode mode : kModes) {
      SCOPED_TRACE(PaneModeRowOf(mode).menuLabel);
      ChooseMode(pane.menu, mode);   // lists "night" again in the new mode
      EXPECT_STREQ(pane.get->label(), PaneModeRowOf(mode).buttonLabel);
      EXPECT_EQ(pane.get->color(), PaneModeRowOf(mode).buttonColor);
      EXPECT_EQ(Text(pane.text), EngineListing(mode, "night"));
      ClickWidget(pane.get);
      EXPECT_EQ(Text(pane.text), EngineListing(mode, "night"));
      EXPECT_EQ(Text(other.text), otherListing);
      EXPECT_EQ(PaneModeOf(other.text), PaneMode::kRhymes);
    }
    ChooseMode(pane.menu, PaneMode::kRhymes);
  }
  // Every mode looks different at a glance.
  EXPECT_NE(PaneModeRowOf(PaneMode::kSynonyms).buttonColor, PaneModeRowOf(PaneMode::kRhymes).buttonColor);
  EXPECT_NE(PaneModeRowOf(PaneMode::kSoundsLike).buttonColor, PaneModeRowOf(PaneMode::kSynonyms).buttonColor);
}

// Synonyms of a parody word that rhyme with the original line's last word
// are bold green, under a green note naming that word; the others are not.
// The same word selected in the original has nothing to keep the rhyme of.
TEST_F(PaneModes, SynonymsThatKeepTheOriginalsRhymeAreMarked) {
  ChooseMode(ModeTopMenuButton, PaneMode::kSynonyms);
  SelectWord(ParodyLyricsEditor, "happy");
  ASSERT_EQ(GetRhymes(rhymesTopTextBuf), 0);
  const std::string note = "Green: rhymes with bad\n";
  EXPECT_EQ(Text(rhymesTopTextBuf), note + EngineListing(PaneMode::kSynonyms, "happy"));
  const std::string styles = Text(rhymesTopStyleBuf);
  EXPECT_EQ(styles.size(), Text(rhymesTopTextBuf).size());
  EXPECT_EQ(styles.substr(0, note.size()), std::string(note.size(), 'C'));
  EXPECT_EQ(StyleOfWord(rhymesTopTextBuf, rhymesTopStyleBuf, "glad"), 'C');
  for (const char* keepsNoRhyme : {"cheerful", "bright", "content"}) {
    SCOPED_TRACE(keepsNoRhyme);
    EXPECT_EQ(StyleOfWord(rhymesTopTextBuf, rhymesTopStyleBuf, keepsNoRhyme), 'A');
  }

  // A line of the original whose end word none of the synonyms rhymes with.
  SelectWord(ParodyLyricsEditor, "long");
  ASSERT_EQ(GetRhymes(rhymesTopTextBuf), 0);
  EXPECT_EQ(Text(rhymesTopTextBuf).rfind("None rhymes with cold\n", 0), 0u) << Text(rhymesTopTextBuf);
  EXPECT_EQ(Text(rhymesTopStyleBuf).find('C'), std::string::npos);

  SelectWord(OriginalLyricsEditor, "heart");
  ASSERT_EQ(GetRhymes(rhymesTopTextBuf), 0);
  EXPECT_EQ(Text(rhymesTopTextBuf), EngineListing(PaneMode::kSynonyms, "heart"));
  EXPECT_EQ(Text(rhymesTopStyleBuf).find('C'), std::string::npos);
}

// A parody line beyond the original's end has no word to rhyme with.
TEST_F(PaneModes, AParodyLineWithoutAnOriginalBesideItHasNoMark) {
  ReplaceDocumentTextsQuietly("bad\n", "well\nso happy\n");
  ChooseMode(ModeBottomMenuButton, PaneMode::kSynonyms);
  SelectWord(ParodyLyricsEditor, "happy");
  ASSERT_EQ(GetRhymes(rhymesBottomTextBuf), 0);
  EXPECT_EQ(Text(rhymesBottomTextBuf), EngineListing(PaneMode::kSynonyms, "happy"));
  EXPECT_EQ(Text(rhymesBottomStyleBuf).find('C'), std::string::npos);
}

// Replace puts the chosen word over the parody's selection as one edit,
// which one Undo takes back whole, in every mode.
TEST_F(PaneModes, ReplaceIsOneUndoStepInEveryMode) {
  for (const PaneWidgets& pane : kPanes) {
    for (PaneMode mode : kModes) {
      SCOPED_TRACE(std::string(pane.name) + " " + PaneModeRowOf(mode).menuLabel);
      ReplaceDocumentTextsQuietly(kOriginal, kParody);
      ChooseMode(pane.menu, mode);
      SelectWord(ParodyLyricsEditor, "happy");
      ClickWidget(pane.get);
      const std::string chosen = FirstListedWord(pane.text);
      ASSERT_FALSE(chosen.empty()) << Text(pane.text);
      SelectInPane(pane.text, chosen);
      ClickWidget(pane.replace);
      EXPECT_EQ(Text(parodyTextBuf), "my heart was feeling " + chosen + "\nand the night was long\n");
      ClickWidget(ParodyLyricsUndoButton);
      EXPECT_EQ(Text(parodyTextBuf), kParody);
    }
    ChooseMode(pane.menu, PaneMode::kRhymes);
  }
}

// Common Words First greys the unfamiliar words of a synonym or sound-alike
// listing as it does a rhyme listing's, and its press lists the panes again
// in their own modes. ("heart" has rare synonyms and sound-alikes.)
TEST_F(PaneModes, TheTogglesListAgainInEachPanesMode) {
  ASSERT_FALSE(commonWordsFirstOn);
  ChooseMode(ModeTopMenuButton, PaneMode::kSynonyms);
  ChooseMode(ModeBottomMenuButton, PaneMode::kSoundsLike);
  SelectWord(OriginalLyricsEditor, "heart");
  ClickWidget(GetRhymesTopButton);
  ClickWidget(GetRhymesBottomButton);
  for (Fl_Text_Buffer* style : {rhymesTopStyleBuf, rhymesBottomStyleBuf}) {
    EXPECT_EQ(Text(style).find('B'), std::string::npos);
  }
  rhymesTopTextBuf->text("stale");
  rhymesBottomTextBuf->text("stale");
  MainMenuTab->value(ViewTabGroup);
  ClickWidget(ViewCommonWordsFirstButton);
  EXPECT_EQ(Text(rhymesTopTextBuf), EngineListing(PaneMode::kSynonyms, "heart"));
  EXPECT_EQ(Text(rhymesBottomTextBuf), EngineListing(PaneMode::kSoundsLike, "heart"));
  if (wordFrequencies.WasFileRead()) {
    for (Fl_Text_Buffer* pane : {rhymesTopTextBuf, rhymesBottomTextBuf}) {
      SCOPED_TRACE(pane == rhymesTopTextBuf ? "top" : "bottom");
      const std::string text = Text(pane);
      const std::string styles = Text(pane == rhymesTopTextBuf ? rhymesTopStyleBuf : rhymesBottomStyleBuf);
      EXPECT_EQ(styles.substr(0, text.find('\n')), std::string(text.find('\n'), 'A')) << "the heading stays plain";
      int rare = 0;
      RhythmListing::ForEachListedWord(text, [&](size_t begin, size_t end) {
        const std::string word = text.substr(begin, end - begin);
        const bool familiar = wordFrequencies.IsFamiliar(word.c_str());
        rare += !familiar;
        EXPECT_EQ(styles.substr(begin, end - begin), std::string(end - begin, familiar ? 'A' : 'B')) << word;
      });
      EXPECT_GT(rare, 0);
    }
  }
  ClickWidget(ViewCommonWordsFirstButton);
  MainMenuTab->value(FileTabGroup);
  EXPECT_EQ(Text(rhymesTopStyleBuf).find('B'), std::string::npos);
  EXPECT_EQ(Text(rhymesBottomStyleBuf).find('B'), std::string::npos);
}

// Each pane's choice is one line of settings.conf, read back at the next
// start; a missing or unknown word means Rhymes.
TEST_F(PaneModes, TheModesOutliveARestartAndDamageMeansRhymes) {
  ChooseMode(ModeTopMenuButton, PaneMode::kSynonyms);
  ChooseMode(ModeBottomMenuButton, PaneMode::kSoundsLike);
  const std::string saved = ReadFile(SettingsPath());
  EXPECT_NE(saved.find("top-pane=synonyms\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("bottom-pane=sounds-like\n"), std::string::npos) << saved;
  ChooseMode(ModeTopMenuButton, PaneMode::kRhymes);
  ChooseMode(ModeBottomMenuButton, PaneMode::kRhymes);

  struct Case {
    std::string file;
    PaneMode top, bottom;
  };
  const Case cases[] = {
      {saved, PaneMode::kSynonyms, PaneMode::kSoundsLike},
      {"", PaneMode::kRhymes, PaneMode::kRhymes},
      {"top-pane=thesaurus\nbottom-pane=SYNONYMS\n", PaneMode::kRhymes, PaneMode::kRhymes},
      {"top-pane=\nbottom-pane=sounds like\n", PaneMode::kRhymes, PaneMode::kRhymes},
      {"top-pane=sounds-like\n", PaneMode::kSoundsLike, PaneMode::kRhymes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Settings settings;
    settings.Parse(c.file);
    LoadPaneModes(settings);
    SeedPaneModeControls();
    EXPECT_EQ(PaneModeOf(rhymesTopTextBuf), c.top);
    EXPECT_EQ(PaneModeOf(rhymesBottomTextBuf), c.bottom);
    EXPECT_STREQ(GetRhymesTopButton->label(), PaneModeRowOf(c.top).buttonLabel);
    EXPECT_STREQ(ModeBottomMenuButton->mvalue()->label(), PaneModeRowOf(c.bottom).menuLabel);
  }
}

}  // namespace
