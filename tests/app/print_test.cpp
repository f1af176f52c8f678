// The print dialog with no print server at all (CUPS_SERVER names a socket
// nobody listens on): File > Print and Ctrl+P open it, it says there is no
// printer and offers Save as PDF, which writes the sheet of the editors'
// texts as they are now, in the layout, on the paper and under the title
// chosen. The PDF is read back with poppler's tools.
#include <gtest/gtest.h>

#include <FL/fl_draw.H>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "print_dialog_support.h"
#include "shell_test_support.h"
#include "tests/sheet/pdf_reader.h"

namespace {

std::vector<std::string> messages;
std::vector<std::string> chooserAnswers;   // taken from the front; empty: a cancel
int chooserCalls = 0;
int overwriteAnswer = 0;                   // askChoice: 0 No, 1 Yes

const char* AnswerChooser(const char*, const char*, const char*, bool forSaving) {
  static std::string answer;
  ++chooserCalls;
  EXPECT_TRUE(forSaving);
  if (chooserAnswers.empty()) return nullptr;
  answer = chooserAnswers.front();
  chooserAnswers.erase(chooserAnswers.begin());
  return answer.c_str();
}

void RecordMessage(const char* text) { messages.push_back(text); }
int AnswerOverwrite(const char*, const char*, const char*, const char*) { return overwriteAnswer; }

const char kOriginal[] = "Twinkle, twinkle, little star\nHow I wonder what you are\n";
const char kParody[] = "Sparkle, sparkle, shining car\nHow I wonder where you are\n";

class PrintDialogTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The View toggles pressed below save their settings here.
    folder_ = std::make_unique<shelltest::ScratchProgramFolder>("print");
    setenv("CUPS_SERVER", folder_->Path("no-cupsd-here.sock").c_str(), 1);
    printModulePath = TAVLEN_PRINT_MODULE;
    shelltest::BuildShellOnce();
    chooseFile = AnswerChooser;
    showMessage = RecordMessage;
    askChoice = AnswerOverwrite;
  }
  static void TearDownTestSuite() { folder_.reset(); }

  void SetUp() override {
    shelltest::ResetDocument();
    messages.clear();
    chooserAnswers.clear();
    chooserCalls = 0;
    overwriteAnswer = 0;
    MainMenuTab->value(FileTabGroup);
    if (PrintDialog != nullptr) PrintDialog->hide();
  }

  void TearDown() override {
    if (PrintDialog != nullptr) PrintDialog->hide();
  }

  // A document read from a file, then edited and not saved.
  void OpenEditedDocument() {
    const std::string path = folder_->Path("song.lyr");
    WriteFile(path, Document(kOriginal, kParody));
    ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, path.c_str()), 0);
    parodyTextBuf->append("Up above the road so far\n");
    ASSERT_TRUE(currentFileChanged);
  }

  void OpenWithCtrlP() { printtest::OpenWithCtrlP(20); }

  void PressInDialog(int key, const char* text) { synth::pressKey(PrintDialog, synth::Key{key, 0, text}); }

  static std::unique_ptr<shelltest::ScratchProgramFolder> folder_;
};

std::unique_ptr<shelltest::ScratchProgramFolder> PrintDialogTest::folder_;

using printtest::InkIn;

TEST_F(PrintDialogTest, PrintButtonAndCtrlPOpenTheDialogAndCancelEscapeCloseIt) {
  EXPECT_TRUE(FilePrintButton->active());
  EXPECT_EQ(FilePrintButton->callback(), cb_FilePrintButton);
  shelltest::ClickWidget(FilePrintButton);
  ASSERT_NE(PrintDialog, nullptr);
  EXPECT_TRUE(PrintDialog->shown());
  EXPECT_TRUE(PrintDialog->modal());
  shelltest::ClickWidget(PrintCancelButton);
  EXPECT_FALSE(PrintDialog->shown());

  // Ctrl+P works whichever tab the ribbon shows.
  MainMenuTab->value(ViewTabGroup);
  OpenWithCtrlP();
  PressInDialog(FL_Escape, "\x1b");
  EXPECT_FALSE(PrintDialog->shown());
  // Other Ctrl keys are left to the editor.
  shelltest::Key(ParodyLyricsEditor, 'o', "\x0f", FL_CTRL);
  EXPECT_FALSE(PrintDialog->shown());
  EXPECT_EQ(chooserCalls, 0);
}

TEST_F(PrintDialogTest, WithoutAPrintServerItSaysSoAndOffersSaveAsPdfChosen) {
  OpenWithCtrlP();
  ASSERT_EQ(PrintDestinationChoice->size() - 1, 1) << "one item (and the menu's end)";
  EXPECT_STREQ(PrintDestinationChoice->text(0), "Save as PDF");
  EXPECT_EQ(PrintDestinationChoice->value(), 0);
  EXPECT_NE(std::string(PrintPrintersNote->label()).find("No printer"), std::string::npos);
  EXPECT_GT(InkIn(PrintPrintersNote), 0) << "the note is drawn";
  EXPECT_STREQ(PrintConfirmButton->label(), "Save");
}

// Whatever the fonts, every text fits its widget, the widgets do not
// overlap, and all lie inside the dialog.
TEST_F(PrintDialogTest, TheDialogFitsItsTextsWithTheseFonts) {
  OpenWithCtrlP();
  fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
  const int dot = fl_height();   // a round button's dot, at most a line high
  Fl_Widget* const fields[] = {PrintParodyOnlyButton, PrintSideBySideButton, PrintA4Button, PrintLetterButton,
                               PrintTitleInput, PrintDestinationChoice, PrintPrintersNote, PrintConfirmButton,
                               PrintCancelButton};
  for (Fl_Widget* w : fields) {
    SCOPED_TRACE(w->label() != nullptr ? w->label() : "(no label)");
    EXPECT_GE(w->x(), 0);
    EXPECT_LE(w->x() + w->w(), PrintDialog->w());
    EXPECT_LE(w->y() + w->h(), PrintDialog->h());
    EXPECT_GE(w->h(), fl_height());
    if (w->label() != nullptr && (w == PrintParodyOnlyButton || w == PrintSideBySideButton || w == PrintA4Button ||
                                  w == PrintLetterButton || w == PrintPrintersNote)) {
      EXPECT_GE(w->w(), fl_width(w->label()) + (w == PrintPrintersNote ? 0 : dot));
    }
    for (Fl_Widget* other : fields) {
      if (other == w) continue;
      const bool apart = w->x() + w->w() <= other->x() || other->x() + other->w() <= w->x() ||
                         w->y() + w->h() <= other->y() || other->y() + other->h() <= w->y();
      EXPECT_TRUE(apart) << "overlaps " << (other->label() != nullptr ? other->label() : "(no label)");
    }
  }
  // The captions left of the fields fit between the dialog's edge and them.
  for (Fl_Widget* w : {static_cast<Fl_Widget*>(PrintLayoutGroup), static_cast<Fl_Widget*>(PrintPaperGroup),
                       static_cast<Fl_Widget*>(PrintTitleInput), static_cast<Fl_Widget*>(PrintDestinationChoice)}) {
    SCOPED_TRACE(w->label());
    EXPECT_GE(w->x(), fl_width(w->label()));
  }
}

TEST_F(PrintDialogTest, SaveAsPdfWritesTheEditorsLinesAsTheyAreNowAndKeepsTheDocument) {
  OpenEditedDocument();
  OpenWithCtrlP();
  EXPECT_STREQ(PrintTitleInput->value(), "song");
  const std::string pdf = folder_->Path("current.pdf");
  chooserAnswers = {pdf};
  PressInDialog(FL_Enter, "\r");   // Return confirms
  EXPECT_FALSE(PrintDialog->shown());
  EXPECT_TRUE(messages.empty()) << messages.front();
  const std::string text = PdfText(pdf);
  size_t at = text.find("song");
  ASSERT_NE(at, std::string::npos) << text;
  for (const char* line : {"Sparkle, sparkle, shining car", "How I wonder where you are", "Up above the road so far"}) {
    SCOPED_TRACE(line);
    const size_t found = text.find(line, at);
    EXPECT_NE(found, std::string::npos) << text;
    at = found;
  }
  EXPECT_EQ(text.find("Twinkle"), std::string::npos) << "parody only by default";
  // Printing saves nothing and changes nothing.
  EXPECT_TRUE(currentFileChanged);
  EXPECT_EQ(shelltest::ReadFile(folder_->Path("song.lyr")), Document(kOriginal, kParody));
}

TEST_F(PrintDialogTest, ChoicesOfLayoutPaperAndTitleShapeTheSheet) {
  ReplaceDocumentTextsQuietly(kOriginal, kParody);
  const struct {
    const char* name;
    Fl_Round_Button** layout;
    Fl_Round_Button** paper;
    const char* pageSize;   // pdfinfo's, in points
    bool sideBySide;
  } cases[] = {
      {"side by side on Letter", &PrintSideBySideButton, &PrintLetterButton, "612 x 792", true},
      {"parody only on A4", &PrintParodyOnlyButton, &PrintA4Button, "595.276 x 841.89", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    OpenWithCtrlP();
    shelltest::ClickWidget(*row.layout);
    shelltest::ClickWidget(*row.paper);
    EXPECT_TRUE((*row.layout)->value());
    shelltest::Type(PrintTitleInput, "Night Drive");   // types over the suggested title
    const std::string pdf = folder_->Path(std::string(row.name) + ".pdf");
    chooserAnswers = {pdf};
    shelltest::ClickWidget(PrintConfirmButton);
    ASSERT_FALSE(PrintDialog->shown());
    EXPECT_NE(PdfInfo(pdf, "Page size").find(row.pageSize), std::string::npos) << PdfInfo(pdf, "Page size");
    const std::vector<std::string> lines = SplitLines(PdfText(pdf, true));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Night Drive"), std::string::npos) << lines[0];
    bool besideEachOther = false;
    for (const std::string& line : lines) {
      besideEachOther |= line.find("Twinkle") != std::string::npos && line.find("Sparkle") != std::string::npos &&
                         line.find("Twinkle") < line.find("Sparkle");
    }
    EXPECT_EQ(besideEachOther, row.sideBySide) << PdfText(pdf, true);
  }
}

// With Stress on the stressed syllables are bold; with Rhyme Scheme on each
// line carries its letter. Neither without. (No title: its font is bold.)
TEST_F(PrintDialogTest, TheSheetShowsStressAndRhymeLettersWhenThoseViewTogglesAreOn) {
  ReplaceDocumentTextsQuietly(kOriginal, kParody);
  auto sheet = [&](const std::string& name) {
    OpenWithCtrlP();
    shelltest::ClickWidget(PrintParodyOnlyButton);
    PrintTitleInput->value("");
    const std::string pdf = folder_->Path(name);
    chooserAnswers = {pdf};
    shelltest::ClickWidget(PrintConfirmButton);
    return pdf;
  };
  auto hasBold = [](const std::string& pdf) {
    for (const PdfFont& font : PdfFonts(pdf)) {
      if (font.name.find("Bold") != std::string::npos) return true;
    }
    return false;
  };
  const std::string plain = sheet("plain.pdf");
  EXPECT_FALSE(hasBold(plain));
  EXPECT_EQ(PdfText(plain, true).find("A "), std::string::npos) << PdfText(plain, true);

  MainMenuTab->value(ViewTabGroup);
  Fl::wait(0.05);
  shelltest::ClickWidget(ViewStressButton);
  shelltest::ClickWidget(ViewRhymeSchemeButton);
  ASSERT_TRUE(showStress && showRhymeScheme);
  const std::string marked = sheet("marked.pdf");
  shelltest::ClickWidget(ViewStressButton);
  shelltest::ClickWidget(ViewRhymeSchemeButton);
  EXPECT_TRUE(hasBold(marked));
  // "car" and "are" rhyme: both lines are A.
  int lettered = 0;
  for (const std::string& line : SplitLines(PdfText(marked, true))) {
    const size_t a = line.find_first_not_of(' ');
    if (a != std::string::npos && line.compare(a, 2, "A ") == 0) ++lettered;
  }
  EXPECT_EQ(lettered, 2) << PdfText(marked, true);
}

TEST_F(PrintDialogTest, AnUnwritablePdfPathNamesTheReasonAndLosesNothing) {
  OpenEditedDocument();
  const std::string before = shelltest::Text(parodyTextBuf);
  const std::string notAFolder = folder_->Path("song.lyr");
  OpenWithCtrlP();
  chooserAnswers = {notAFolder + "/sheet.pdf"};
  shelltest::ClickWidget(PrintConfirmButton);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(notAFolder + "/sheet.pdf"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find(strerror(ENOTDIR)), std::string::npos) << messages[0];
  // The dialog stays for another try; the document is as it was.
  EXPECT_TRUE(PrintDialog->shown());
  EXPECT_EQ(shelltest::Text(parodyTextBuf), before);
  EXPECT_TRUE(currentFileChanged);
  EXPECT_EQ(shelltest::ReadFile(notAFolder), Document(kOriginal, kParody));
}

// An existing file is replaced only when the user agrees; a cancelled
// chooser leaves the dialog open and writes nothing.
TEST_F(PrintDialogTest, AnExistingPdfIsKeptUnlessTheUserAgreesAndACancelWritesNothing) {
  ReplaceDocumentTextsQuietly(kOriginal, kParody);
  const std::string existing = folder_->Path("existing.pdf");
  WriteFile(existing, "old");
  OpenWithCtrlP();
  chooserAnswers = {existing};   // then a cancel
  overwriteAnswer = 0;
  shelltest::ClickWidget(PrintConfirmButton);
  EXPECT_EQ(chooserCalls, 2) << "asked again after No";
  EXPECT_EQ(ReadFile(existing), "old");
  EXPECT_TRUE(PrintDialog->shown());

  chooserAnswers = {folder_->Path("named-without-extension")};
  shelltest::ClickWidget(PrintConfirmButton);
  struct stat st;
  EXPECT_EQ(stat(folder_->Path("named-without-extension.pdf").c_str(), &st), 0) << "the name gets .pdf";

  OpenWithCtrlP();
  chooserAnswers = {existing};
  overwriteAnswer = 1;
  shelltest::ClickWidget(PrintConfirmButton);
  EXPECT_NE(PdfText(existing).find("Sparkle"), std::string::npos);
  EXPECT_FALSE(PrintDialog->shown());
  EXPECT_TRUE(messages.empty());
}

}  // namespace
