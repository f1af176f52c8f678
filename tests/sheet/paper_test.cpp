// Which paper the system asks for: the locale's LC_PAPER, then PAPERSIZE,
// then /etc/papersize, else A4.
#include <gtest/gtest.h>

#include "sheet/Paper.h"

namespace {

// Passes every source to Paper::Choose as an argument, so the outcome does not hang on the locale
// or files of the machine that runs the tests. Paper::FromName is then checked alone, for its
// names in either case and its sizes.
TEST(Paper, ChosenFromTheFirstSourceThatSays) {
  const struct {
    const char* why;
    std::string locale;
    // Millimetres. The Canadian row's 215 x 280 is 1 mm off letter's 216 x 279 each way and still
    // counts as letter.
    int width, height;
    std::string variable, file;
    const char* paper;
  } cases[] = {
      {"a US locale", "en_US.UTF-8", 216, 279, "a4", "a4\n", "letter"},
      {"a German locale", "de_DE.UTF-8", 210, 297, "letter", "letter\n", "a4"},
      {"a Canadian locale, within 2 mm", "en_CA.UTF-8", 215, 280, "", "", "letter"},
      {"the C locale passes to PAPERSIZE", "C", 210, 297, "Letter", "a4\n", "letter"},
      {"no locale: the file", "", 0, 0, "", "# paper\n\n  letter  \n", "letter"},
      {"POSIX: the file", "POSIX", 210, 297, "", "a4\n", "a4"},
      {"an unknown PAPERSIZE: the file", "C", 210, 297, "a3", "letter\n", "letter"},
      {"nothing says", "C", 210, 297, "", "", "a4"},
      {"an unknown paper in the file", "C", 210, 297, "", "legal\n", "a4"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.why);
    EXPECT_STREQ(Paper::Choose(row.locale, row.width, row.height, row.variable, row.file).name, row.paper);
  }
}

TEST(Paper, NamesAndSizesInPoints) {
  // Starts as letter, so the a4 checks below pass only if FromName filled it in.
  Paper paper = Paper::kLetter;
  ASSERT_TRUE(Paper::FromName("A4", &paper));
  EXPECT_STREQ(paper.name, "a4");
  // 210 mm / 25.4 * 72 is 595.276 points.
  EXPECT_NEAR(paper.width, 595.28, 0.01);
  EXPECT_NEAR(paper.height, 841.89, 0.01);
  ASSERT_TRUE(Paper::FromName("LETTER", &paper));
  EXPECT_EQ(paper.width, 612);
  EXPECT_EQ(paper.height, 792);
  EXPECT_FALSE(Paper::FromName("a5", &paper));
  EXPECT_FALSE(Paper::FromName("", &paper));
}

}  // namespace
