// The lyric sheet of a 2,000-line song (250 stanzas of eight lines, every
// tenth line long enough to wrap), drawn as PDF with the real dictionary,
// against the baseline in the same run: reading the same document from
// disk. The goal is well under a second for the sheet. Run from the
// repository root (it reads data/cmudict.0.7a).
#include <unistd.h>

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "rhyme/RhymeDictionary.h"
#include "sheet/LyricSheet.h"
#include "formats/LyricsFile.h"

namespace {

const int kLines = 2000;

RhymeDictionary* Dictionary(benchmark::State& state) {
  static RhymeDictionary* dict = nullptr;
  if (dict == nullptr && access("data/cmudict.0.7a", R_OK) == 0) dict = new RhymeDictionary("data/cmudict.0.7a");
  if (dict == nullptr) state.SkipWithError("data/cmudict.0.7a missing: run from the repository root");
  return dict;
}

// Line i of one side of the song: words taken in a varying order.
std::string SongLine(int i, bool parody) {
  static const char* const kWords[] = {"twinkle", "little", "star", "wonder", "diamond", "sky",
                                       "above", "world", "so", "high", "how", "café", "bright",
                                       "night", "the", "a", "shining", "tonight", "traveller", "dark"};
  const int count = i % 10 == 9 ? 40 : 6 + i % 4;
  std::string line = parody ? "Oh " : "And ";
  for (int k = 0; k < count; ++k) {
    line += kWords[(i * 7 + k * (parody ? 3 : 5)) % 20];
    line += k + 1 < count ? " " : (i % 2 ? "," : ".");
  }
  return line;
}

// The document, written once to a temporary file.
const std::string& DocumentPath() {
  static std::string path;
  if (!path.empty()) return path;
  std::string original, parody;
  for (int i = 0; i < kLines; ++i) {
    if (i > 0 && i % 8 == 0) {
      original += "\n";
      parody += "\n";
    }
    original += SongLine(i, false) + "\n";
    parody += SongLine(i, true) + "\n";
  }
  char name[] = "/tmp/tavlen-sheet-bench-XXXXXX";
  const int fd = mkstemp(name);
  FILE* file = fdopen(fd, "w");
  fprintf(file, "<ORIGINAL>\n%s</ORIGINAL>\n<PARODY>\n%s</PARODY>\n", original.c_str(), parody.c_str());
  fclose(file);
  path = name;
  atexit([] { unlink(path.c_str()); });
  return path;
}

// The baseline: the document read into its two texts.
void BM_ReadDocument(benchmark::State& state) {
  const std::string& path = DocumentPath();
  for (auto _ : state) {
    LyricsFile document;
    std::string reason;
    if (document.Read(path.c_str(), &reason) != LyricsFile::kRead) state.SkipWithError(reason.c_str());
    benchmark::DoNotOptimize(document.parody.data());
  }
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);

// Read, counted, laid out, paginated, drawn and written (to a file in
// memory), as tavlen-dict sheet does after loading the dictionary.
void BM_Sheet(benchmark::State& state, SheetOptions::Layout layout, bool marks) {
  RhymeDictionary* dict = Dictionary(state);
  if (dict == nullptr) return;
  const std::string& path = DocumentPath();
  const std::string out = "/dev/shm/tavlen-sheet-bench.pdf";
  SheetOptions options;
  options.layout = layout;
  options.title = "Benchmark song";
  options.stress = marks;
  options.rhymeScheme = marks;
  int pages = 0;
  for (auto _ : state) {
    LyricsFile document;
    std::string reason;
    LyricSheet sheet(*dict, options);
    if (document.Read(path.c_str(), &reason) != LyricsFile::kRead ||
        !sheet.WritePdf(document.original, document.parody, out, &reason)) {
      state.SkipWithError(reason.c_str());
      break;
    }
    pages = sheet.PageCount();
  }
  state.counters["pages"] = pages;
  unlink(out.c_str());
}
BENCHMARK_CAPTURE(BM_Sheet, ParodyOnly, SheetOptions::kParodyOnly, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sheet, SideBySide, SheetOptions::kSideBySide, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sheet, SideBySideStressScheme, SheetOptions::kSideBySide, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
