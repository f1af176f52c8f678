// The Synonyms mode on a system without a thesaurus: the pane says so in
// lines that fit it, the lookup reports no listing and nothing crashes;
// the other modes list as ever.
#include <gtest/gtest.h>

#include <FL/fl_draw.H>

#include <memory>
#include <string>

#include "shell_test_support.h"

using namespace shelltest;

namespace {

class WithoutAThesaurus : public ::testing::Test {
protected:
  // The modes chosen are saved: into a folder of the test's own.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<ScratchProgramFolder>("no_thesaurus");
    openThesaurus = [] { return std::make_unique<Thesaurus>("/nonexistent/th.idx", "/nonexistent/th.dat"); };
    BuildShellOnce();
  }
  static void TearDownTestSuite() { folder_.reset(); }
  void SetUp() override {
    ResetDocument();
    ReplaceDocumentTextsQuietly("the cat sat\n", "a dog ran\n");
    parodyTextBuf->select(2, 5);
  }
  static std::unique_ptr<ScratchProgramFolder> folder_;
};

std::unique_ptr<ScratchProgramFolder> WithoutAThesaurus::folder_;

void Choose(PaneMode mode) {
  ModeTopMenuButton->picked(ModeTopMenuButton->find_item(PaneModeRowOf(mode).menuLabel));
}

TEST_F(WithoutAThesaurus, SynonymsSaySoInLinesThatFitThePane) {
  Choose(PaneMode::kSynonyms);
  EXPECT_EQ(GetRhymes(rhymesTopTextBuf), 2);
  const std::string notice = Text(rhymesTopTextBuf);
  EXPECT_NE(notice.find("No thesaurus"), std::string::npos) << notice;
  EXPECT_NE(notice.find(Thesaurus::kIndexFileName), std::string::npos) << notice;
  // The pane's text area, left of a scrollbar, measured in the pane's font.
  fl_font(RhymesTopTextDisplay->textfont(), RhymesTopTextDisplay->textsize());
  const int room = RhymesTopTextDisplay->w() - RhymesTopTextDisplay->scrollbar_width() - 8;
  size_t start = 0;
  for (size_t end = notice.find('\n'); end != std::string::npos; end = notice.find('\n', start)) {
    const std::string line = notice.substr(start, end - start);
    EXPECT_LE(fl_width(line.c_str()), room) << line;
    start = end + 1;
  }
  EXPECT_EQ(start, notice.size()) << "every line ends";

  // Asking again, or listing again after a toggle, keeps the notice.
  ListLastLookupsAgain();
  EXPECT_EQ(Text(rhymesTopTextBuf), notice);
  Choose(PaneMode::kRhymes);
  Choose(PaneMode::kSynonyms);
  EXPECT_EQ(Text(rhymesTopTextBuf), notice);
}

TEST_F(WithoutAThesaurus, TheOtherModesStillList) {
  Choose(PaneMode::kSoundsLike);
  EXPECT_EQ(GetRhymes(rhymesTopTextBuf), 0);
  EXPECT_EQ(Text(rhymesTopTextBuf).rfind("Sounds like dog (+):\n", 0), 0u) << Text(rhymesTopTextBuf);
  Choose(PaneMode::kRhymes);
  EXPECT_EQ(GetRhymes(rhymesTopTextBuf), 0);
  EXPECT_NE(Text(rhymesTopTextBuf).find("log"), std::string::npos);
}

}  // namespace
