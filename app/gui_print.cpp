// Printing: File > Print and Ctrl+P open a small modal dialog that makes
// the lyric sheet (sheet/LyricSheet) of the editors' texts as they are now,
// saved or not, with the stress marks and rhyme letters when those View
// toggles are on, and sends it to a CUPS printer or saves it as a PDF.
//
// The sheet and the print server are reached through the print module
// (app/PrintModule.h), loaded when the dialog first opens. The printers are
// asked for each time the dialog opens, on a thread of their own: a slow or
// absent print server must not freeze the dialog. Until they arrive Save as
// PDF is the one destination; then the default printer is chosen, unless
// the user has chosen already.
#include "app/gui.h"

#include <FL/fl_draw.H>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/PrintModule.h"

Fl_Double_Window* PrintDialog = nullptr;
Fl_Group* PrintLayoutGroup = nullptr;
Fl_Round_Button* PrintParodyOnlyButton = nullptr;
Fl_Round_Button* PrintSideBySideButton = nullptr;
Fl_Group* PrintPaperGroup = nullptr;
Fl_Round_Button* PrintA4Button = nullptr;
Fl_Round_Button* PrintLetterButton = nullptr;
Fl_Input* PrintTitleInput = nullptr;
Fl_Choice* PrintDestinationChoice = nullptr;
Fl_Box* PrintPrintersNote = nullptr;
Fl_Return_Button* PrintConfirmButton = nullptr;
Fl_Button* PrintCancelButton = nullptr;

std::string printModulePath;

namespace {

const PrintFunctions* print = nullptr;

// The module beside the program, else where an installation puts it. With
// the program's folder unknown there is no place: the root folder or the
// working folder would load somebody else's code.
std::vector<std::string> PrintModulePlaces() {
  if (!printModulePath.empty()) return {printModulePath};
  const std::string folder = appPath;
  if (folder.empty()) return {};
  return {folder + "/" TAVLEN_PRINT_MODULE_NAME, folder + "/../lib/tavlen/" TAVLEN_PRINT_MODULE_NAME};
}

// Loads the module once; false with the loader's reason when it cannot.
bool LoadPrintModule(std::string* reason) {
  if (print != nullptr) return true;
  if (PrintModulePlaces().empty()) *reason = "the program's own folder is unknown\n";
  for (const std::string& place : PrintModulePlaces()) {
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      *reason += std::string(dlerror()) + "\n";
      continue;
    }
    auto entry = reinterpret_cast<const PrintFunctions* (*)()>(dlsym(module, TAVLEN_PRINT_ENTRY));
    if (entry != nullptr) {
      print = entry();
      return true;
    }
    *reason += place + ": no " TAVLEN_PRINT_ENTRY "\n";
    dlclose(module);
  }
  return false;
}

const char kSaveAsPdf[] = "Save as PDF";
const char kLookingForPrinters[] = "Looking for printers...";
const char kNoPrinter[] = "No printer is set up: the sheet can be saved as a PDF.";

// The destinations the choice lists, in its order; Save as PDF is the item
// after them.
std::vector<std::string> printerNames;
// Each opening of the dialog asks anew; an answer to an older one is dropped.
int listing = 0;
bool listingPending = false;
bool destinationChosen = false;   // by the user, since the dialog opened

// ---- Destinations -------------------------------------------------------------

bool SaveAsPdfChosen() {
  return PrintDestinationChoice->value() == static_cast<int>(printerNames.size());
}

void ShowConfirmLabel() {
  PrintConfirmButton->label(SaveAsPdfChosen() ? "Save" : "Print");
  PrintConfirmButton->redraw();
}

// Items get their text through replace(), which keeps it as it is: add()
// would read '/' in a printer's instance name as a submenu.
void AddDestination(const std::string& label) {
  const int index = PrintDestinationChoice->add("x");
  PrintDestinationChoice->replace(index, label.c_str());
}

void ListDestinations(const std::vector<Printers::Destination>& found) {
  const bool pdfWasChosen = destinationChosen && SaveAsPdfChosen();
  printerNames.clear();
  for (const Printers::Destination& d : found) {
    if (d.isDefault) printerNames.insert(printerNames.begin(), d.name);
    else printerNames.push_back(d.name);
  }
  PrintDestinationChoice->clear();
  for (const std::string& name : printerNames) AddDestination(RecentMenuLabel(name.c_str()));
  AddDestination(kSaveAsPdf);
  PrintDestinationChoice->value(pdfWasChosen || printerNames.empty() ? static_cast<int>(printerNames.size()) : 0);
  PrintPrintersNote->label(printerNames.empty() ? kNoPrinter : "");
  ShowConfirmLabel();
  PrintDialog->redraw();
}

struct PrintersFound {
  int listing;
  std::vector<Printers::Destination> destinations;
};

void PrintersArrived(void* data) {
  PrintersFound* found = static_cast<PrintersFound*>(data);
  if (found->listing == listing) {
    listingPending = false;
    if (PrintDialog->shown()) ListDestinations(found->destinations);
  }
  delete found;
}

void StartListingPrinters() {
  ++listing;
  listingPending = true;
  printerNames.clear();
  PrintDestinationChoice->clear();
  AddDestination(kSaveAsPdf);
  PrintDestinationChoice->value(0);
  PrintPrintersNote->label(kLookingForPrinters);
  ShowConfirmLabel();
  EnableAwakeFromThreads();
  std::thread([id = listing] { Fl::awake(PrintersArrived, new PrintersFound{id, print->listPrinters()}); }).detach();
}

// ---- The sheet ----------------------------------------------------------------

std::string BufferText(Fl_Text_Buffer* buffer) {
  char* text = buffer->text();
  std::string copy(text);
  free(text);
  return copy;
}

// The document's file name without its folder and its extension; empty for
// an unnamed document.
std::string DocumentName() {
  if (currentFileName == nullptr) return "";
  std::string name = currentFileName;
  name.erase(0, name.rfind('/') + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

SheetRequest ChosenOptions() {
  SheetRequest request;
  request.sideBySide = PrintSideBySideButton->value() != 0;
  request.letter = PrintLetterButton->value() != 0;
  request.title = PrintTitleInput->value();
  request.stress = showStress;
  request.rhymeScheme = showRhymeScheme;
  return request;
}

// The counts and marks need the dictionary, which may still be on its way.
bool WriteSheet(const std::string& path, std::string* reason) {
  while (DictionaryLoading()) Fl::wait(0.1);
  return print->writeSheet(rhymeDictionary, ChosenOptions(), BufferText(originalTextBuf), BufferText(parodyTextBuf),
                           path, reason);
}

// A name typed without an extension gets ".pdf".
std::string WithPdfExtension(std::string path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) path += ".pdf";
  return path;
}

// Asks for the PDF's name until the user gives one that is free or may be
// overwritten; false after a cancel.
bool ChoosePdfPath(std::string* path) {
  const std::string preset = (DocumentName().empty() ? std::string("lyrics") : DocumentName()) + ".pdf";
  for (;;) {
    const char* name = chooseFile("Save the sheet as PDF?", "PDF files\t*.pdf", preset.c_str(), true);
    if (name == nullptr) return false;
    *path = WithPdfExtension(name);
    if (MayOverwrite(path->c_str())) return true;
  }
}

bool SaveSheetAsPdf() {
  std::string path, reason;
  if (!ChoosePdfPath(&path)) return false;
  if (WriteSheet(path, &reason)) return true;
  showMessage(("Error -- could not save the sheet.\n" + reason).c_str());
  return false;
}

// The sheet goes to the scheduler through a temporary file, which CUPS has
// copied by the time the job is accepted.
bool PrintSheet(const std::string& printer) {
  const char* folder = getenv("TMPDIR");
  std::string path = std::string(folder != nullptr && folder[0] != '\0' ? folder : "/tmp") + "/tavlen-sheet-XXXXXX";
  std::string reason;
  const int fd = mkstemp(&path[0]);
  bool printed = false;
  if (fd < 0) {
    reason = path + ": " + strerror(errno);
  } else {
    close(fd);
    const std::string title = PrintTitleInput->value()[0] != '\0' ? PrintTitleInput->value() : "Lyric sheet";
    printed = WriteSheet(path, &reason) && print->printPdf(printer, path, title, &reason) != 0;
    unlink(path.c_str());
  }
  if (!printed) showMessage(("Error -- could not print the sheet.\n" + reason).c_str());
  return printed;
}

// ---- Callbacks ----------------------------------------------------------------

void CloseDialog(Fl_Widget*, void*) { PrintDialog->hide(); }

// The dialog stays open after a failure or a cancelled file chooser, so the
// user can choose again.
void Confirm(Fl_Widget*, void*) {
  const bool done = SaveAsPdfChosen()
                        ? SaveSheetAsPdf()
                        : PrintSheet(printerNames[static_cast<size_t>(PrintDestinationChoice->value())]);
  if (done) PrintDialog->hide();
}

void DestinationChanged(Fl_Widget*, void*) {
  destinationChosen = true;
  ShowConfirmLabel();
}

// ---- The dialog's layout ------------------------------------------------------
// Every size comes from the dialog font's measurements, so the dialog fits
// its texts whatever fonts the system has.

struct Measures {
  int pad;        // around and between rows
  int row;        // a field one line high
  int captionW;   // the captions' column
  int contentW;   // the fields' column
};

int TextWidth(const char* text) { return static_cast<int>(fl_width(text) + 0.5); }

// A round button's dot and the space after it take about a row's height.
int RadioWidth(const Measures& m, const char* label) { return m.row + TextWidth(label) + m.pad; }

Measures Measure() {
  fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
  Measures m;
  m.pad = fl_height() / 2 + 2;
  m.row = fl_height() + 10;
  m.captionW = 0;
  for (const char* caption : {"Layout:", "Paper:", "Title:", "Print to:"}) {
    m.captionW = std::max(m.captionW, TextWidth(caption));
  }
  m.captionW += m.pad;
  m.contentW = std::max({TextWidth(kNoPrinter), 30 * TextWidth("n"),
                         RadioWidth(m, "Parody only") + RadioWidth(m, "Side by side")});
  return m;
}

// A row of two radio buttons under a caption.
Fl_Group* RadioPair(const Measures& m, int y, const char* caption, const char* first, const char* second,
                    Fl_Round_Button** firstButton, Fl_Round_Button** secondButton) {
  const int x = m.pad + m.captionW;
  Fl_Group* group = new Fl_Group(x, y, m.contentW, m.row, caption);
  group->align(FL_ALIGN_LEFT);
  *firstButton = new Fl_Round_Button(x, y, RadioWidth(m, first), m.row, first);
  *secondButton = new Fl_Round_Button(x + (*firstButton)->w(), y, RadioWidth(m, second), m.row, second);
  for (Fl_Round_Button* b : {*firstButton, *secondButton}) b->type(FL_RADIO_BUTTON);
  group->end();
  return group;
}

void MakePrintDialog() {
  const Measures m = Measure();
  const int x = m.pad + m.captionW;
  const int buttonW = std::max({TextWidth("Print"), TextWidth("Save"), TextWidth("Cancel")}) + 2 * m.row;
  const int width = x + m.contentW + m.pad;
  const int height = 6 * (m.row + m.pad) + m.pad;
  PrintDialog = new Fl_Double_Window(width, height, "Print");
  int y = m.pad;
  PrintLayoutGroup = RadioPair(m, y, "Layout:", "Parody only", "Side by side", &PrintParodyOnlyButton,
                               &PrintSideBySideButton);
  PrintParodyOnlyButton->setonly();
  y += m.row + m.pad;
  PrintPaperGroup = RadioPair(m, y, "Paper:", "A4", "Letter", &PrintA4Button, &PrintLetterButton);
  (print->systemPaperIsLetter() ? PrintLetterButton : PrintA4Button)->setonly();
  y += m.row + m.pad;
  PrintTitleInput = new Fl_Input(x, y, m.contentW, m.row, "Title:");
  y += m.row + m.pad;
  PrintDestinationChoice = new Fl_Choice(x, y, m.contentW, m.row, "Print to:");
  PrintDestinationChoice->callback(DestinationChanged);
  y += m.row + m.pad;
  PrintPrintersNote = new Fl_Box(x, y, m.contentW, m.row);
  PrintPrintersNote->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  y += m.row + m.pad;
  PrintCancelButton = new Fl_Button(width - m.pad - buttonW, y, buttonW, m.row, "Cancel");
  PrintCancelButton->callback(CloseDialog);
  PrintConfirmButton = new Fl_Return_Button(PrintCancelButton->x() - m.pad - buttonW, y, buttonW, m.row, "Print");
  PrintConfirmButton->callback(Confirm);
  PrintDialog->end();
  // Escape and the window's close box cancel.
  PrintDialog->callback(CloseDialog);
  PrintDialog->set_modal();
}

}  // namespace

bool PrintersBeingListed() { return listingPending; }

void OpenPrintDialog() {
  std::string reason;
  if (!LoadPrintModule(&reason)) {
    showMessage(("Printing is not available: its module could not be loaded.\n" + reason).c_str());
    return;
  }
  if (PrintDialog == nullptr) MakePrintDialog();
  if (PrintDialog->shown()) return;
  destinationChosen = false;
  PrintTitleInput->value(DocumentName().c_str());
  StartListingPrinters();
  PrintDialog->show();
  // Typing replaces the suggested title.
  PrintTitleInput->take_focus();
  PrintTitleInput->position(PrintTitleInput->size(), 0);
}

void cb_FilePrintButton(Fl_Widget*, void*) { OpenPrintDialog(); }

int HandlePrintShortcut(int event) {
  if (event != FL_SHORTCUT || Fl::modal() != nullptr) return 0;
  if (Fl::event_state(FL_CTRL | FL_ALT | FL_META | FL_SHIFT) != FL_CTRL || Fl::event_key() != 'p') return 0;
  OpenPrintDialog();
  return 1;
}
