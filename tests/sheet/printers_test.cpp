// Printing through a real CUPS scheduler: the private cupsd of the fixture
// "cups" (tests/cups.sh) with its PDF printer TavlenPDF, whose output is
// read back with pdftotext.
#include <sys/stat.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "pdf_reader.h"
#include "sheet/LyricSheet.h"
#include "sheet/Printers.h"
#include "tests/rhyme/engine_fixture.h"

namespace {

// Sends PDFs to the scheduler described by the files in TAVLEN_CUPS_DIR and reads back what its
// printer wrote. SetUp runs before each test and sets CUPS_SERVER ahead of the test's first
// Printers call, so that the calls go to that scheduler. Output is found by the job title alone,
// in a folder that outlives a single test, so a printed job needs a title of its own.
class PrintersTest : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string skip = CupsFixtureValue(TAVLEN_CUPS_DIR, "skip");
    // Leaves SetUp at once, and gtest then skips the test body. It comes before the server check,
    // so a fixture that could not start is a skip and not a failure.
    if (!skip.empty()) GTEST_SKIP() << skip;
    const std::string server = CupsFixtureValue(TAVLEN_CUPS_DIR, "server");
    ASSERT_FALSE(server.empty()) << "no CUPS server: run the test through ctest (fixture cups)";
    setenv("CUPS_SERVER", server.c_str(), 1);
    outFolder = CupsFixtureValue(TAVLEN_CUPS_DIR, "pdf-out");
  }

  std::string WaitForOutput(const std::string& title) { return WaitForPrintedPdf(outFolder, title); }

  std::string outFolder;
};

TEST_F(PrintersTest, ListsTheServersPrinterAsTheDefault) {
  const std::vector<Printers::Destination> printers = Printers::List();
  // Fatal, because printers[0] is read next.
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(printers[0].name, "TavlenPDF");
  EXPECT_TRUE(printers[0].isDefault);
  EXPECT_EQ(Printers::DefaultName(), "TavlenPDF");
}

TEST_F(PrintersTest, APrintedSheetArrivesWithEveryLine) {
  std::unique_ptr<FixtureDict> dict = DictWith({"CAT  K AE1 T", "HAT  HH AE1 T"});
  TempFolder folder;
  const std::string pdf = folder.Path("sheet.pdf");
  const std::vector<std::string> parody = {"Sparkle, sparkle, café bar", "How I wonder — “what” you’re for",
                                           "Größe, señor, naïve"};
  SheetOptions options;
  options.layout = SheetOptions::kSideBySide;
  options.title = "Printed song";
  std::string reason;
  ASSERT_TRUE(LyricSheet(dict->dict, options).WritePdf("cat\nhat\ncat\n", JoinLines(parody), pdf, &reason)) << reason;

  // The process id keeps a file left by an earlier run from being taken for this job's.
  const std::string title = "tavlen-print-test-" + std::to_string(getpid());
  const int job = Printers::PrintPdf("TavlenPDF", pdf, title, &reason);
  ASSERT_GT(job, 0) << reason;
  const std::string arrived = WaitForOutput(title);
  ASSERT_FALSE(arrived.empty()) << "no PDF named after " << title << " arrived in " << outFolder;
  const std::string text = PdfText(arrived);
  // The text is in memory by now, so the file goes before any check can fail.
  unlink(arrived.c_str());
  size_t at = text.find("Printed song");
  EXPECT_NE(at, std::string::npos) << text;
  for (const std::string& line : parody) {
    SCOPED_TRACE(line);
    // Searching from the previous match proves the order as well. If one line is missing, at
    // becomes npos and the later lines fail too.
    const size_t found = text.find(line, at);
    EXPECT_NE(found, std::string::npos) << text;
    at = found;
  }
}

TEST_F(PrintersTest, AJobThatCannotBeSentSaysWhy) {
  TempFolder folder;
  const std::string pdf = folder.Path("sheet.pdf");
  // The file exists, so the first two rows can fail only for their printer.
  WriteFile(pdf, "%PDF-1.4\n");
  const struct {
    std::string printer, file;
    const char* why;
  } cases[] = {
      {"NoSuchPrinter", pdf, "There is no printer named NoSuchPrinter."},
      {"TavlenPDF/nosuchinstance", pdf, "There is no printer named TavlenPDF/nosuchinstance."},
      {"TavlenPDF", folder.Path("missing.pdf"), "No such file or directory"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.printer + " " + row.file);
    std::string reason;
    EXPECT_EQ(Printers::PrintPdf(row.printer, row.file, "title", &reason), 0);
    EXPECT_NE(reason.find(row.why), std::string::npos) << reason;
  }
}

}  // namespace
