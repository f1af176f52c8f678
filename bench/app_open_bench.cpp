// Opening a lyrics document in the shown main window, to the window redrawn
// with the new texts and their syllable column: through File > Open (the
// chooser answered at once), through Open Recent and through the start-up
// load of a document named on the command line, for documents of 60, 2,000,
// 20,000 and 100,000 lines (both texts that long). The 60-line open is the
// baseline the others are read against. Each open must rebuild the column
// exactly once and leave one row per line, or the benchmark fails. Run it
// under an X server (xvfb-run) from the repository root, where the
// dictionary is.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/gui.h"

namespace {

const char* const kLines[] = {
    "Yesterday I wandered down the river to the sea",
    "and the morning light was singing softly back to me",
    "every little window on the hillside burning gold",
    "all the stories that my grandmother had ever told",
    "",
    "Oh the trains go rolling through the valley in the rain",
    "and I count the hours till I see your face again",
    "don't you worry, darling, I'll be coming home tonight",
    "with a pocket full of stardust and a heart that's light",
};
const int kLineCount = sizeof(kLines) / sizeof(kLines[0]);

// A document whose original and parody both hold `lines` lines.
std::string DocumentText(int lines) {
  std::string text = "<ORIGINAL>\n";
  for (int i = 0; i < lines; i++) (text += kLines[i % kLineCount]) += '\n';
  text += "</ORIGINAL>\n<PARODY>\n";
  for (int i = 0; i < lines; i++) (text += kLines[(i + 3) % kLineCount]) += '\n';
  text += "</PARODY>\n";
  return text;
}

std::string DocumentName(int lines) {
  return "/tmp/tavlen_open_bench_" + std::to_string(getpid()) + "_" + std::to_string(lines) + ".lyr";
}

// The document of that many lines, written once to a file of this run.
std::string DocumentPath(int lines) {
  const std::string path = DocumentName(lines);
  if (access(path.c_str(), R_OK) != 0) {
    FILE* file = fopen(path.c_str(), "w");
    if (file == nullptr) return "";
    const std::string text = DocumentText(lines);
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
  }
  return path;
}

// Every rebuild of the column replaces the text of its buffer once.
int columnRebuilds = 0;
void CountColumnRebuild(int, int nInserted, int, int, const char*, void*) {
  if (nInserted > 0) columnRebuilds++;
}

void BuildOnce() {
  static bool built = false;
  if (built) return;
  built = true;
  CreateTextBuffers();
  make_main_window();
  syllableTextBuf->add_modify_callback(CountColumnRebuild, nullptr);
  MainAppWindow->show();
  LoadDictionary();
  Fl::wait(0.1);
}

// What each way of opening runs for the file at path.
enum Way { kOpen = 0, kOpenRecent = 1, kStartup = 2 };

const char* chosenPath = nullptr;
const char* AnswerChooser(const char*, const char*, const char*, bool) { return chosenPath; }

void OpenOneWay(Way way, const std::string& path) {
  currentFileChanged = false;  // no unsaved-changes question
  switch (way) {
    case kOpen:
      chosenPath = path.c_str();
      cb_FileOpenButton(nullptr, nullptr);
      break;
    case kOpenRecent:
      OpenRecentCallback(nullptr, const_cast<char*>(path.c_str()));
      break;
    case kStartup:
      LoadStartupDocument(path.c_str());
      break;
  }
}

// Arguments: lines of each text, and the way of opening.
void BM_OpenDocument(benchmark::State& state) {
  BuildOnce();
  chooseFile = AnswerChooser;
  const int lines = static_cast<int>(state.range(0));
  const Way way = static_cast<Way>(state.range(1));
  const std::string path = DocumentPath(lines);
  if (path.empty()) {
    state.SkipWithError("could not write the document");
    return;
  }
  if (!DictionaryAvailable()) {
    state.SkipWithError("needs ./data/cmudict.0.7a");
    return;
  }
  int rebuilds = 0;
  for (auto _ : state) {
    columnRebuilds = 0;
    OpenOneWay(way, path);
    Fl::flush();  // the window redrawn: usable
    rebuilds = columnRebuilds;
    if (rebuilds != 1) break;
  }
  if (rebuilds != 1) {
    state.SkipWithError("the column was not rebuilt exactly once");
  } else if (syllableTextBuf->length() != lines * 6) {
    state.SkipWithError("wrong number of rows");
  }
  state.counters["lines"] = lines;
}

BENCHMARK(BM_OpenDocument)
    ->ArgsProduct({{60, 2000, 20000, 100000}, {kOpen, kOpenRecent, kStartup}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The documents of this run.
  for (int lines : {60, 2000, 20000, 100000}) unlink(DocumentName(lines).c_str());
  return 0;
}
