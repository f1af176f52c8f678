// The print dialog against a real CUPS scheduler: the private cupsd of the
// fixture "cups" (tests/cups.sh) with its PDF printer TavlenPDF as the
// default. The dialog lists it first and chosen, a print from the program
// arrives in cups-pdf's output folder with the editors' lines, and a job the
// printer refuses is reported with the scheduler's reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "print_dialog_support.h"
#include "shell_test_support.h"
#include "tests/sheet/pdf_reader.h"

namespace {

std::vector<std::string> messages;
void RecordMessage(const char* text) { messages.push_back(text); }

const char kOriginal[] = "Twinkle, twinkle, little star\nHow I wonder what you are\n";
const char kParody[] = "Sparkle, sparkle, shining car\nHow I wonder where you are\n";

class PrintToCups : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    skip_ = CupsFixtureValue(TAVLEN_CUPS_DIR, "skip");
    if (!skip_.empty()) return;
    setenv("CUPS_SERVER", CupsFixtureValue(TAVLEN_CUPS_DIR, "server").c_str(), 1);
    printModulePath = TAVLEN_PRINT_MODULE;
    shelltest::BuildShellOnce();
    showMessage = RecordMessage;
  }

  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    ASSERT_FALSE(CupsFixtureValue(TAVLEN_CUPS_DIR, "server").empty())
        << "no CUPS server: run the test through ctest (fixture cups)";
    shelltest::ResetDocument();
    messages.clear();
  }

  void TearDown() override {
    if (PrintDialog != nullptr) PrintDialog->hide();
  }

  void OpenWithCtrlP() { printtest::OpenWithCtrlP(60); }

  // Prints with the title typed into the dialog; the job's name in
  // cups-pdf's folder comes from it.
  void PrintTitled(const std::string& title) {
    OpenWithCtrlP();
    shelltest::Type(PrintTitleInput, title.c_str());
    synth::pressKey(PrintDialog, synth::Key{FL_Enter, 0, "\r"});
  }

  static std::string skip_;
};

std::string PrintToCups::skip_;

using printtest::InkIn;

// The choice's menu is opened with the space bar, as a user would; its keys
// arrive while the menu runs its own event loop.
void ChooseNextDestinationWithKeys() {
  Fl::add_timeout(0.3, [](void*) {
    synth::pressKey(PrintDialog, synth::Key{FL_Down, 0, ""});
    synth::pressKey(PrintDialog, synth::Key{FL_Enter, 0, "\r"});
  });
  Fl::focus(PrintDestinationChoice);
  synth::pressKey(PrintDialog, synth::Key{' ', 0, " "});
}

TEST_F(PrintToCups, TheDefaultPrinterIsListedFirstAndChosenWithSaveAsPdfAfterIt) {
  OpenWithCtrlP();
  ASSERT_EQ(PrintDestinationChoice->size() - 1, 2) << "two items (and the menu's end)";
  EXPECT_STREQ(PrintDestinationChoice->text(0), "TavlenPDF");
  EXPECT_STREQ(PrintDestinationChoice->text(1), "Save as PDF");
  EXPECT_EQ(PrintDestinationChoice->value(), 0);
  EXPECT_STREQ(PrintConfirmButton->label(), "Print");
  EXPECT_EQ(InkIn(PrintPrintersNote), 0) << "no note when there is a printer";

  ChooseNextDestinationWithKeys();
  EXPECT_EQ(PrintDestinationChoice->value(), 1);
  EXPECT_STREQ(PrintConfirmButton->label(), "Save");
}

TEST_F(PrintToCups, APrintFromTheProgramArrivesWithTheEditorsLines) {
  ReplaceDocumentTextsQuietly(kOriginal, kParody);
  parodyTextBuf->append("Up above the road so far\n");   // typed, never saved
  const std::string title = "tavlen-dialog-" + std::to_string(getpid());
  PrintTitled(title);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_FALSE(PrintDialog->shown());
  const std::string arrived = WaitForPrintedPdf(CupsFixtureValue(TAVLEN_CUPS_DIR, "pdf-out"), title);
  ASSERT_FALSE(arrived.empty()) << "no PDF named after " << title << " arrived";
  const std::string text = PdfText(arrived);
  unlink(arrived.c_str());
  size_t at = text.find(title);
  ASSERT_NE(at, std::string::npos) << text;
  for (const char* line : {"Sparkle, sparkle, shining car", "How I wonder where you are", "Up above the road so far"}) {
    SCOPED_TRACE(line);
    const size_t found = text.find(line, at);
    EXPECT_NE(found, std::string::npos) << text;
    at = found;
  }
}

// A printer that does not accept jobs: the scheduler's own words, and the
// dialog stays open for another choice.
TEST_F(PrintToCups, AJobThePrinterRefusesNamesTheReason) {
  ReplaceDocumentTextsQuietly(kOriginal, kParody);
  ASSERT_EQ(system("cupsreject TavlenPDF"), 0);
  PrintTitled("refused");
  EXPECT_EQ(system("cupsaccept TavlenPDF"), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("TavlenPDF"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("not accepting jobs"), std::string::npos) << messages[0];
  EXPECT_TRUE(PrintDialog->shown());
  EXPECT_EQ(shelltest::Text(parodyTextBuf), kParody);
}

}  // namespace
