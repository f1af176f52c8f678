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

#include <FL/x.H>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/gui.h"
#include "app_bench_support.h"

namespace {

// A document whose original and parody both hold `lines` lines.
std::string DocumentText(int lines) {
  return "<ORIGINAL>\n" + appbench::Lyrics(lines, false) + "</ORIGINAL>\n<PARODY>\n" +
         appbench::Lyrics(lines, true) + "</PARODY>\n";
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
  static bool counting = false;
  appbench::BuildOnce();
  if (!counting) syllableTextBuf->add_modify_callback(CountColumnRebuild, nullptr);
  counting = true;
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
    Fl::flush();  // the window redrawn by the X server: usable
    XSync(fl_display, False);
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
