// A lyrics document read for the sheet: the program's own tag rules, and
// a reason for every file that is no document.
#include <gtest/gtest.h>

#include "formats/LyricsFile.h"
#include "pdf_reader.h"
#include "rhyme/FileManip.h"

namespace {

// Writes files into a temporary folder, reads them with LyricsFile::Read and checks the two texts,
// the outcome and the reason. A read that succeeds fills original and parody from the sections
// between their tags. A read that fails returns an outcome for the kind of failure, gives a reason
// and leaves both texts empty.
TEST(LyricsFile, ReadsBothTextsByTheTagRules) {
  TempFolder folder;
  const struct {
    const char* content;
    const char* original;
    const char* parody;
  } cases[] = {
      {"<ORIGINAL>\nTwinkle\r\nstar\n</ORIGINAL>\n<PARODY>\nSparkle\n</PARODY>\n", "Twinkle\nstar\n", "Sparkle\n"},
      {"<PARODY>\nonly the parody\n</PARODY>\n", "", "only the parody\n"},
      {"<ORIGINAL>\nno end tag\n", "no end tag\n", ""},
      {"<PARODY>\nCafé — “naïve”\n<i>a tag line is dropped\n</PARODY>\n", "", "Café — “naïve”\n"},
  };
  // The rows show that CR LF becomes LF, that a section not in the file gives an empty text, that
  // a section without an end tag runs to the end of the file, and that a line starting with a tag
  // inside a section is dropped.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.content);
    WriteFile(folder.Path("song.lyr"), row.content);
    LyricsFile document;
    std::string reason;
    ASSERT_EQ(document.Read(folder.Path("song.lyr").c_str(), &reason), LyricsFile::kRead) << reason;
    EXPECT_EQ(document.original, row.original);
    EXPECT_EQ(document.parody, row.parody);
  }
}

TEST(LyricsFile, ALineLongerThanAReadersPieceIsKeptWhole) {
  TempFolder folder;
  const std::string longLine(3000, 'a');
  // Wherever the reader's pieces end, a "<PARODY>" inside a long line is no
  // tag, even when a piece starts with it.
  for (int before = FileManip::kMaxPiece - 3; before <= FileManip::kMaxPiece + 1; ++before) {
    // The five lengths, from three below kMaxPiece to one above it, move the point where a piece
    // ends across the start of the tag.
    SCOPED_TRACE(before);
    const std::string tagInside = std::string(static_cast<size_t>(before), 'b') + "<PARODY>";
    WriteFile(folder.Path("song.lyr"), "<ORIGINAL>\n" + longLine + "\n" + tagInside + "\n</ORIGINAL>\n");
    LyricsFile document;
    std::string reason;
    ASSERT_EQ(document.Read(folder.Path("song.lyr").c_str(), &reason), LyricsFile::kRead) << reason;
    // The long lines must come back without added line feeds where the pieces were joined.
    EXPECT_EQ(document.original, longLine + "\n" + tagInside + "\n");
    EXPECT_EQ(document.parody, "");
  }
}

TEST(LyricsFile, AFileThatIsNoDocumentIsToldApartWithItsReason) {
  TempFolder folder;
  const struct {
    const char* name;
    // The NUL row gives its length, 24, because the literal would otherwise end at the NUL; that
    // count leaves out only the last line feed. In the two long rows the tag follows a run of x on
    // the same line, so it opens no section.
    std::string content;   // none: the file is not made
    LyricsFile::Outcome outcome;
    const char* why;
  } cases[] = {
      {"missing.lyr", "", LyricsFile::kNotOpened, "No such file or directory"},
      {"empty.lyr", "", LyricsFile::kEmpty, "It is empty."},
      {"nul.lyr", std::string("<PARODY>\nla\0la\n</PARODY>\n", 24), LyricsFile::kHoldsNul,
       "It holds a NUL byte, so it is no lyrics document."},
      {"plain.txt", "just some text\nwith no tags\n", LyricsFile::kUntagged, "no <ORIGINAL> or <PARODY> section"},
      {"long.txt", std::string(FileManip::kMaxPiece, 'x') + "<PARODY>\n", LyricsFile::kUntagged,
       "no <ORIGINAL> or <PARODY> section"},
      {"long2.txt", std::string(FileManip::kMaxPiece - 1, 'x') + "<PARODY>\n", LyricsFile::kUntagged,
       "no <ORIGINAL> or <PARODY> section"},
      {"", "", LyricsFile::kNotOpened, "It is a folder."},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = folder.Path(row.name);
    // The row with an empty name is not written either, as its path stands for the folder itself.
    if (*row.name != '\0' && std::string(row.name) != "missing.lyr") WriteFile(path, row.content);
    LyricsFile document;
    // Text from before must be cleared even when the read fails, or a caller could take it for the
    // content of the new file.
    document.parody = "left from an earlier read";
    std::string reason;
    EXPECT_EQ(document.Read(path.c_str(), &reason), row.outcome);
    EXPECT_NE(reason.find(row.why), std::string::npos) << reason;
    EXPECT_EQ(document.original, "");
    EXPECT_EQ(document.parody, "");
  }
}

}  // namespace
