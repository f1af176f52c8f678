// The lyric sheet as a reader meets it: the PDF read back with poppler's
// pdftotext, pdffonts, pdfinfo and pdftoppm.
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "pdf_reader.h"
#include "sheet/LyricSheet.h"
#include "tests/rhyme/engine_fixture.h"

namespace {

// Writes sheets with LyricSheet and checks them through what other programs read from the PDF, not
// through the writer's own state. Most tests follow one path: Write makes the file, BodyLines or
// PdfText brings its text back, and Words evens out the blanks before the comparison. The words
// here are the ones the rhyme letters, stress and syllable counts of the tests rest on. Within a
// test, each Write goes to the same path, so a check must read the file before the next Write.
const std::vector<std::string> kDictionary = {
    "CAT  K AE1 T", "HAT  HH AE1 T", "BAT  B AE1 T", "MAT  M AE1 T",
    "DOG  D AO1 G", "FOG  F AA1 G", "LOG  L AO1 G", "BOG  B AA1 G",
    "TWINKLE  T W IH1 NG K AH0 L", "LITTLE  L IH1 T AH0 L", "STAR  S T AA1 R",
};

std::string Lines(const std::vector<std::string>& lines) { return JoinLines(lines); }

// The words of a text joined by single spaces.
std::string Words(const std::string& text) {
  // Extraction skips line ends and form feeds as well as blanks, so a text that runs over several
  // lines or pages comes out as one line.
  std::istringstream in(text);
  std::string word, words;
  while (in >> word) words += (words.empty() ? "" : " ") + word;
  return words;
}

// Whether a line is a page number ("2 of 5", blanks around it allowed).
bool IsPageNumber(const std::string& line) {
  std::istringstream in(line);
  int page = 0, pages = 0;
  std::string of, rest;
  // The last read must fail: "2 of 5" is a page number, "2 of 5 cats" is not.
  return static_cast<bool>(in >> page >> of >> pages) && of == "of" && !(in >> rest);
}

// The number of the last "Parody line N " on a page, or -1.
int LastParodyLineNumber(const std::string& page) {
  const std::string mark = "Parody line ";
  const size_t at = page.rfind(mark);
  if (at == std::string::npos) return -1;
  size_t digits = at + mark.size();
  size_t end = digits;
  while (end < page.size() && isdigit(static_cast<unsigned char>(page[end]))) ++end;
  if (end == digits || end >= page.size() || page[end] != ' ') return -1;
  return std::stoi(page.substr(digits, end - digits));
}

// The text lines of the sheet's pages without the title (the first line)
// and the page numbers ("2 of 5"), blank lines left out.
std::vector<std::string> BodyLines(const std::string& pdf, bool layout = false, bool hasTitle = true) {
  std::vector<std::string> body;
  // Just one line is dropped as the title, so a title that wraps would leave its second line in
  // the body. Sheets without a title must pass hasTitle as false, or their first song line is
  // lost.
  bool titleSeen = !hasTitle;
  for (const std::string& line : SplitLines(PdfText(pdf, layout))) {
    std::string text = line;
    // pdftotext ends a page with a form feed and no line end, so it sticks to the front of the
    // next page's first line. After the last page it stands alone and is dropped as blank below.
    if (!text.empty() && text[0] == '\f') text.erase(0, 1);
    if (Words(text).empty() || IsPageNumber(text)) continue;
    if (!titleSeen) {
      titleSeen = true;
      continue;
    }
    body.push_back(text);
  }
  return body;
}

class SheetPdf : public ::testing::Test {
protected:
  // Writes the sheet to pdf; the page count to pages.
  void Write(const std::string& original, const std::string& parody, const SheetOptions& options) {
    LyricSheet sheet(dict->dict, options);
    std::string reason;
    // A failure here leaves Write but not the test that called it, which goes on with the file and
    // page count it had before.
    ASSERT_TRUE(sheet.WritePdf(original, parody, pdf, &reason)) << reason;
    pages = sheet.PageCount();
  }
  // Asks the dictionary for a line's syllables, so that expected counts need not be written out by
  // hand.
  int Count(const std::string& line) {
    int total = 0;
    dict->dict.GetSyllableDivisionsInLine(line.c_str(), nullptr, total, 0);
    return total;
  }
  static SheetOptions Options(SheetOptions::Layout layout, const std::string& title = "Song") {
    SheetOptions options;
    options.layout = layout;
    options.title = title;
    return options;
  }

  std::unique_ptr<FixtureDict> dict = DictWith(kDictionary);
  // Must stay above pdf: members are initialised in the order they are declared, and pdf is built
  // from this folder's path.
  TempFolder folder;
  std::string pdf = folder.Path("sheet.pdf");
  int pages = 0;
};

// Lines whose every character must come through: accents, curly quotes,
// dashes, ellipsis, letters of other scripts.
const std::vector<std::string> kUnicodeLines = {
    "Twinkle, twinkle, little star",
    "Café naïve — “quoted” and ‘single’",
    "En–dash, ellipsis… and don’t",
    "Größe, señor, œuvre, ça",
    "Жизнь и слово, λόγος",
};

TEST_F(SheetPdf, ParodyAloneHasEveryLineInOrderWithEveryCharacter) {
  Write(Lines({"Original one", "Original two", "", "Original three"}), Lines(kUnicodeLines),
        Options(SheetOptions::kParodyOnly, "Ümlaut — title"));
  EXPECT_EQ(BodyLines(pdf), kUnicodeLines);
  EXPECT_EQ(SplitLines(PdfText(pdf))[0], "Ümlaut — title");
  EXPECT_EQ(PdfInfo(pdf, "Title"), "Ümlaut — title");
  // The original has words of its own, so any of its lines showing up on a parody-only sheet would
  // be caught here.
  EXPECT_EQ(PdfText(pdf).find("Original"), std::string::npos);
  EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
}

TEST_F(SheetPdf, FontsAreEmbeddedAndNoneIsABitmap) {
  for (SheetOptions::Layout layout : {SheetOptions::kParodyOnly, SheetOptions::kSideBySide}) {
    SCOPED_TRACE(layout);
    SheetOptions options = Options(layout);
    // Stress and rhyme letters are on so that the fonts they bring in are checked too.
    options.stress = true;
    options.rhymeScheme = true;
    Write(Lines(kUnicodeLines), Lines(kUnicodeLines), options);
    const std::vector<PdfFont> fonts = PdfFonts(pdf);
    ASSERT_FALSE(fonts.empty());
    for (const PdfFont& font : fonts) {
      SCOPED_TRACE(font.name);
      EXPECT_TRUE(font.embedded);
      // Type 3 is the PDF font type that can hold glyphs as bitmaps.
      EXPECT_NE(font.type, "Type 3");
    }
  }
}

TEST_F(SheetPdf, PageSizeIsThePapers) {
  const struct {
    Paper paper;
    const char* size;
  } cases[] = {{Paper::kA4, "595.276 x 841.89 pts (A4)"}, {Paper::kLetter, "612 x 792 pts (letter)"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.paper.name);
    SheetOptions options = Options(SheetOptions::kSideBySide);
    options.paper = row.paper;
    Write("cat\n", "hat\n", options);
    EXPECT_EQ(PdfInfo(pdf, "Page size"), row.size);
  }
}

TEST_F(SheetPdf, SideBySideEachParodyLineIsBesideItsOriginalWithTheCounts) {
  const std::vector<std::string> original = {"Twinkle, twinkle, little star", "cat dog", "", "dog"};
  const std::vector<std::string> parody = {"Café naïve — “quoted”", "hat", "", "fog bog log"};
  Write(Lines(original), Lines(parody), Options(SheetOptions::kSideBySide));
  // Layout mode keeps a row's columns on one text line, which the comparison of whole rows needs.
  const std::vector<std::string> body = BodyLines(pdf, true);
  ASSERT_EQ(body.size(), 3u);
  // Counts the lines of body, which has no blank rows, while row counts those of the song: "dog"
  // is original[3] but body[2].
  size_t line = 0;
  for (size_t row = 0; row < original.size(); ++row) {
    if (original[row].empty()) continue;
    SCOPED_TRACE(original[row]);
    const std::string counts = std::to_string(Count(original[row])) + " " + std::to_string(Count(parody[row]));
    EXPECT_EQ(Words(body[line]), original[row] + " " + counts + " " + parody[row]);
    ++line;
  }
}

TEST_F(SheetPdf, RhymeLettersAndStressAppearOnlyWhenAsked) {
  const std::string original = Lines({"the cat", "the dog", "the bat", "the log"});
  const std::string parody = Lines({"a hat", "a fog", "a bog", "a mat"});
  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked);
    SheetOptions options = Options(SheetOptions::kSideBySide, "");
    options.rhymeScheme = asked;
    options.stress = asked;
    Write(original, parody, options);
    const std::vector<std::string> body = BodyLines(pdf, true, false);
    ASSERT_EQ(body.size(), 4u);
    // After the two counts come the original's letter and then the parody's. The originals cat,
    // dog, bat, log go A B A B; the parodies hat, fog, bog, mat go A B B A.
    const std::vector<std::string> labelled = {"the cat 2 2 A A a hat", "the dog 2 2 B B a fog",
                                               "the bat 2 2 A B a bog", "the log 2 2 B A a mat"};
    const std::vector<std::string> plain = {"the cat 2 2 a hat", "the dog 2 2 a fog", "the bat 2 2 a bog",
                                            "the log 2 2 a mat"};
    for (size_t i = 0; i < body.size(); ++i) EXPECT_EQ(Words(body[i]), asked ? labelled[i] : plain[i]);
    bool anyBold = false;
    // One bold face is enough. Both options are switched together, so this does not tell which of
    // them brings it in.
    for (const PdfFont& font : PdfFonts(pdf)) anyBold |= font.name.find("Bold") != std::string::npos;
    EXPECT_EQ(anyBold, asked);
  }
}

TEST_F(SheetPdf, TheParodyAloneHasItsOwnStanzasLettersBesideIt) {
  SheetOptions options = Options(SheetOptions::kParodyOnly, "");
  options.rhymeScheme = true;
  Write(Lines({"the cat", "", "the dog"}), Lines({"a hat", "a fog", "a mat", "", "a bog", "a log"}), options);
  // The parody breaks after its third line, the original after its first. The letters start again
  // at A after the parody's own break, so bog and log do not carry on with fog's B. They share a
  // letter although the dictionary gives them AA1 and AO1.
  const std::vector<std::string> expected = {"A a hat", "B a fog", "A a mat", "A a bog", "A a log"};
  std::vector<std::string> words;
  for (const std::string& line : BodyLines(pdf, true, false)) words.push_back(Words(line));
  EXPECT_EQ(words, expected);
}

TEST_F(SheetPdf, AnEndlessTitleLeavesTheFirstPageRoomForTheSong) {
  std::string title;
  // 1500 times six characters, a title of 9000.
  for (int i = 0; i < 1500; ++i) title += "title ";
  Write("", Lines({"cat", "hat"}), Options(SheetOptions::kParodyOnly, title));
  EXPECT_EQ(pages, 1);
  const std::vector<std::string> lines = SplitLines(PdfText(pdf));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "cat"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "hat"), lines.end());
}

// The pixels of the first page at 50 dots per inch, as RGB triples.
std::string PagePixels(const std::string& pdf) {
  const std::string ppm = RunCommand("pdftoppm -r 50 -f 1 -l 1 " + Quoted(pdf));
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  // Takes the single whitespace byte that ends a PPM header, so tellg is then the offset of the
  // first pixel. Skipping whitespace in general could swallow pixels, since a colour value may be
  // 10 or 32.
  in.get();
  // Also the way out when pdftoppm gave nothing: magic is then empty. Callers must check for an
  // empty result, which would otherwise look like a page without colour.
  if (magic != "P6" || depth != 255) return "";
  return ppm.substr(static_cast<size_t>(in.tellg()));
}

int CountPixels(const std::string& rgb, bool (*matches)(int r, int g, int b)) {
  int count = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // Where char is signed, a full 255 would read as -1 and never pass a test such as b > 150.
    count += matches(static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
                     static_cast<unsigned char>(rgb[i + 2]));
  }
  return count;
}

TEST_F(SheetPdf, ParodyCountIsBlueWhenShorterAndRedWhenLonger) {
  // The syllables are 3 against 2, 1 against 3, and 2 against 2. In the last row neither colour
  // may appear anywhere on the page.
  const struct {
    const char* original;
    const char* parody;
    bool blue, red;
  } cases[] = {
      {"cat cat cat\n", "hat hat\n", true, false},
      {"cat\n", "hat hat hat\n", false, true},
      {"cat dog\n", "hat fog\n", false, false},
  };
  // White fails on its red and green, black on its blue, so paper and plain text do not count. The
  // wide limits still take in pixels that smoothing has blended a little with the paper.
  auto isBlue = [](int r, int g, int b) { return b > 150 && r < 100 && g < 100; };
  auto isRed = [](int r, int g, int b) { return r > 150 && g < 100 && b < 100; };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.original) + row.parody);
    Write(row.original, row.parody, Options(SheetOptions::kSideBySide));
    const std::string pixels = PagePixels(pdf);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(CountPixels(pixels, isBlue) > 0, row.blue);
    EXPECT_EQ(CountPixels(pixels, isRed) > 0, row.red);
  }
}

// A song of stanzas of seven lines, every line different.
std::vector<std::string> LongSong(int lines, const char* side) {
  std::vector<std::string> song;
  for (int i = 0; i < lines; ++i) {
    if (i > 0 && i % 7 == 0) song.emplace_back();
    song.push_back(std::string(side) + " line " + std::to_string(i + 1) + " of the long song");
  }
  return song;
}

TEST_F(SheetPdf, FourHundredLinesFillSeveralPagesWithNoLineLostCutOrRepeated) {
  const std::vector<std::string> original = LongSong(400, "Original");
  const std::vector<std::string> parody = LongSong(400, "Parody");
  std::vector<std::string> expected;
  for (const std::string& line : parody) {
    if (!line.empty()) expected.push_back(line);
  }
  for (SheetOptions::Layout layout : {SheetOptions::kParodyOnly, SheetOptions::kSideBySide}) {
    SCOPED_TRACE(layout);
    const bool sideBySide = layout == SheetOptions::kSideBySide;
    Write(Lines(original), Lines(parody), Options(layout));
    EXPECT_GT(pages, 3);
    EXPECT_EQ(PdfInfo(pdf, "Pages"), std::to_string(pages));
    std::vector<std::string> body = BodyLines(pdf, sideBySide);
    if (sideBySide) {
      // Each text line holds the original, the counts and the parody.
      ASSERT_EQ(body.size(), expected.size());
      for (size_t i = 0; i < body.size(); ++i) {
        std::string words = Words(body[i]);
        const std::string originalLine = "Original" + expected[i].substr(6);
        ASSERT_EQ(words.compare(0, originalLine.size(), originalLine), 0) << words;
        // Cuts off the original and the counts, so both layouts can be held against the same
        // expected list.
        body[i] = words.substr(words.rfind("Parody"));
      }
    }
    EXPECT_EQ(body, expected);
    // No stanza is split: each page ends where a stanza does.
    const std::vector<std::string> pageTexts = PdfPages(pdf);
    ASSERT_EQ(static_cast<int>(pageTexts.size()), pages);
    for (const std::string& page : pageTexts) {
      const int number = LastParodyLineNumber(page);
      ASSERT_GT(number, 0);
      // Full stanzas end at multiples of 7. 400 leaves a remainder of 1 and is allowed as the end
      // of the song.
      EXPECT_TRUE(number % 7 == 0 || number == 400) << "page ends with line " << number;
    }
  }
}

TEST_F(SheetPdf, AnOverLongLineWrapsWithAHangingIndentAndLosesNothing) {
  std::string longLine;
  for (int i = 1; i <= 60; ++i) longLine += (i > 1 ? " " : "") + std::string("word") + std::to_string(i);
  // No blank to break at, so this line has to be broken inside the word.
  const std::string unbroken(300, 'x');
  Write("", Lines({"Before it", longLine, unbroken, "After it"}), Options(SheetOptions::kParodyOnly));
  const std::vector<std::string> body = BodyLines(pdf, true);
  const std::string text = Words(PdfText(pdf));
  // 21 is the 15 characters of "Song Before it " plus the 6 of " xxxxx". Only the first five x's
  // are compared, as a line break further on reads as a blank.
  EXPECT_EQ(text.compare(0, 21 + longLine.size(), "Song Before it " + longLine + " xxxxx"), 0)
      << "the long line's words in order, none lost: " << text;
  EXPECT_EQ(text.substr(text.size() - 17), "x After it 1 of 1");
  std::string xs;
  for (const std::string& line : body) {
    // The pieces are joined with nothing between them, so a hyphen added at a break, or an x lost
    // there, makes the result differ.
    if (line.find("xx") != std::string::npos) xs += Words(line);
  }
  EXPECT_EQ(xs, unbroken);
  // The first line starts at the margin, its continuations further in.
  const size_t first = body[1].find_first_not_of(' ');
  ASSERT_GT(body.size(), 5u);
  EXPECT_EQ(body[1].substr(first, 6), "word1 ");
  // Leading blanks survive only because body was read in layout mode.
  EXPECT_GT(body[2].find_first_not_of(' '), first);
  EXPECT_GT(body[3].find_first_not_of(' '), first);
}

TEST_F(SheetPdf, ALineLongerThanAPageGoesOnOverThePagesWhole) {
  std::string huge;
  for (int i = 1; i <= 3000; ++i) huge += (i > 1 ? " " : "") + std::to_string(i);
  Write("", Lines({"first", huge, "last"}), Options(SheetOptions::kParodyOnly, ""));
  EXPECT_GT(pages, 1);
  const std::string expected = "first " + huge + " last";
  // Without the page numbers, the words are the song's.
  std::string text = Words(PdfText(pdf));
  for (int page = 1; page <= pages; ++page) {
    const std::string number = " " + std::to_string(page) + " of " + std::to_string(pages);
    // The song holds no "of", so the match is a page number. The blank in front keeps " 1 of" from
    // matching inside "11 of".
    const size_t at = text.find(number);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, number.size());
  }
  EXPECT_EQ(text, expected);
}

TEST_F(SheetPdf, BytesThatAreNotUtf8ReadAsWindows1252AsTheEditorsShowThem) {
  SheetOptions options = Options(SheetOptions::kSideBySide);
  options.stress = true;
  // In Windows-1252 e9 is é, 93 and 94 are the curly quotes, ef is ï and 96 is the en dash. None
  // of them is valid UTF-8 where it stands here.
  Write("caf\xe9 \x93quoted\x94 star\ncat\n", "na\xefve \x96 star\nhat\n", options);
  const std::vector<std::string> body = BodyLines(pdf, true);
  ASSERT_EQ(body.size(), 2u);
  // Count gets the same raw bytes as the sheet, not the converted text.
  EXPECT_EQ(Words(body[0]), "café “quoted” star " + std::to_string(Count("caf\xe9 \x93quoted\x94 star")) + " " +
                                std::to_string(Count("na\xefve \x96 star")) + " naïve – star");
  EXPECT_EQ(Words(body[1]), "cat 1 1 hat");
}

TEST_F(SheetPdf, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  WriteFile(pdf, "the old sheet");
  // A file size limit makes the writes fail part way through.
  pid_t child = fork();
  if (child == 0) {
    // By default this signal ends the process. Ignored, it lets the write fail with EFBIG, whose
    // message, "File too large", is what the search for "large" finds.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{2000, 2000};
    setrlimit(RLIMIT_FSIZE, &limit);
    LyricSheet sheet(dict->dict, Options(SheetOptions::kSideBySide));
    std::string reason;
    const bool written = sheet.WritePdf(Lines(LongSong(100, "o")), Lines(LongSong(100, "p")), pdf, &reason);
    const bool named = reason.find(pdf) != std::string::npos && reason.find("large") != std::string::npos;
    // Leaves without unwinding. Returning would carry on the test run in the child, and its copy
    // of folder would delete the directory the parent still checks.
    _exit(!written && named ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write must fail and say why";
  EXPECT_EQ(ReadFile(pdf), "the old sheet");
  // The whole list is compared, so a leftover under any name fails the test.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"sheet.pdf"});
}

TEST_F(SheetPdf, AnOutputThatCannotBeMadeIsRefusedWithItsReason) {
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {folder.Path("missing/sheet.pdf"), "No such file or directory"},
      {folder.Path(""), "Is a directory"},
      {"/dev/null", "It is not a regular file"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.path);
    LyricSheet sheet(dict->dict, Options(SheetOptions::kParodyOnly));
    std::string reason;
    EXPECT_FALSE(sheet.WritePdf("cat\n", "hat\n", row.path, &reason));
    EXPECT_NE(reason.find(row.why), std::string::npos) << reason;
  }
  // None of the refused paths may leave a file behind, not even the one that names this folder
  // itself.
  EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
