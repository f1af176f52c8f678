// tavlen-dict sheet: the lyric sheet from the command line, its exit status
// and messages.
#include <sys/wait.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "pdf_reader.h"

namespace {

// Runs the tavlen-dict program through the shell and judges it by its exit status, its standard
// error and the PDF it leaves. Sheet puts these together in a ToolRun, where a status of -1 means
// that the run did not exit normally. The tests expect 0 for a written sheet, 1 for a document or
// output that fails, and 2 for a mistaken command.
struct ToolRun {
  int status;
  std::string err;
};

class SheetTool : public ::testing::Test {
protected:
  void SetUp() override {
    WriteFile(folder.Path("dict"), "CAT  K AE1 T\nHAT  HH AE1 T\nSTAR  S T AA1 R\n");
    WriteFile(folder.Path("star.lyr"), Document("cat star\n", "hat café — “star”\n"));
  }
  // The arguments reach the shell as they are, so one string can hold several, and callers must
  // quote paths themselves. Each run overwrites the err file, so the messages returned belong to
  // this run alone.
  ToolRun Sheet(const std::string& arguments) {
    const std::string command = std::string(TAVLEN_DICT_TOOL) + " --dict " + Quoted(folder.Path("dict")) +
                                " sheet " + arguments + " 2>" + Quoted(folder.Path("err")) + " >/dev/null";
    const int status = std::system(command.c_str());
    // system returns a wait status, not the exit code, and WEXITSTATUS has a meaning only after a
    // normal exit.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(folder.Path("err"))};
  }

  TempFolder folder;
  std::string pdf = folder.Path("out.pdf");
};

TEST_F(SheetTool, WritesTheSheetWithTheDocumentsNameOrTheGivenTitle) {
  const ToolRun plain = Sheet(Quoted(folder.Path("star.lyr")) + " " + Quoted(pdf));
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.err, "");
  // The default title is the document's file name without its folder and ending.
  EXPECT_EQ(SplitLines(PdfText(pdf)).at(0), "star");
  EXPECT_NE(PdfText(pdf).find("hat café — “star”"), std::string::npos);
  EXPECT_EQ(PdfText(pdf).find("cat star"), std::string::npos) << "the parody alone by default";

  // The single quotes are for the shell, so that the title with its blank arrives as one argument.
  const ToolRun both = Sheet("--layout both --paper letter --title 'Our “song”' --stress --scheme " +
                         Quoted(folder.Path("star.lyr")) + " " + Quoted(pdf));
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(SplitLines(PdfText(pdf)).at(0), "Our “song”");
  EXPECT_NE(PdfText(pdf).find("cat star"), std::string::npos);
  EXPECT_EQ(PdfInfo(pdf, "Page size"), "612 x 792 pts (letter)");
}

TEST_F(SheetTool, ABadDocumentFailsWithItsReasonAndLeavesTheOutputAlone) {
  WriteFile(folder.Path("notes.txt"), "no tags here\n");
  WriteFile(folder.Path("empty.lyr"), "");
  // Written once for all rows, so a run that touched it would fail its own row and those after it.
  WriteFile(pdf, "the old sheet");
  const struct {
    std::string document;
    const char* why;
  } cases[] = {
      {folder.Path("missing.lyr"), "No such file or directory"},
      {folder.Path("empty.lyr"), "It is empty."},
      {folder.Path("notes.txt"), "It has no <ORIGINAL> or <PARODY> section"},
      {folder.Path(""), "It is a folder."},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.document);
    const ToolRun run = Sheet(Quoted(row.document) + " " + Quoted(pdf));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("tavlen-dict: cannot read the document " + row.document + ": " + row.why),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFile(pdf), "the old sheet");
  }
}

TEST_F(SheetTool, AnOutputThatCannotBeWrittenFailsWithItsReason) {
  const struct {
    std::string output;
    const char* why;
  } cases[] = {
      {folder.Path("no/such/folder.pdf"), "No such file or directory"},
      {folder.Path(""), "Is a directory"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.output);
    // The document is a good one, so only the output can make the run fail.
    const ToolRun run = Sheet(Quoted(folder.Path("star.lyr")) + " " + Quoted(row.output));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("tavlen-dict: cannot write the sheet to " + row.output + ": " + row.why),
              std::string::npos)
        << run.err;
  }
}

TEST_F(SheetTool, AMistakeInTheCommandShowsTheUsage) {
  // An unknown layout, an unknown paper, an option without its value, a file too few, a file too
  // many, and an unknown option.
  for (const std::string arguments : {"--layout sideways a.lyr b.pdf", "--paper a5 a.lyr b.pdf", "--title",
                                      "a.lyr", "a.lyr b.pdf c.pdf", "--colour a.lyr b.pdf"}) {
    SCOPED_TRACE(arguments);
    const ToolRun run = Sheet(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: tavlen-dict"), std::string::npos);
  }
}

}  // namespace
