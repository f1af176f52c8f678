// Stress marks against hand scansion, and their speed. Run from the
// repository root (the dictionary is ./data/cmudict.0.7a); the hand-scanned
// lines are read from the shared data folder beside the repository.
//
// Agreement is counted per syllable over the lines whose pattern has no
// unknown syllable and as many syllables as the hand scansion. The baselines
// are scored on the same lines in the same run:
// - the poem's metre template (only where it has as many syllables as the
//   hand scansion, with ours on exactly those lines beside it);
// - every one-syllable word stressed, longer words by their primary stress;
// - alternating marks, unstressed first.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "rhyme/LineStress.h"
#include "rhyme/RhymeDictionary.h"

namespace {

const char kDictionary[] = "data/cmudict.0.7a";
const char kHandScannedLines[] = TAVLEN_SHARED_DATA "/stress/hand-scanned-lines.tsv";

struct ScannedLine {
  std::string text;
  std::string stress;   // the hand scansion
  std::string metre;    // the poem's template
};

std::vector<ScannedLine> ReadScannedLines() {
  std::vector<ScannedLine> lines;
  std::ifstream in(kHandScannedLines);
  std::string row;
  std::getline(in, row);   // column names
  while (std::getline(in, row)) {
    std::vector<std::string> fields(1);
    for (char c : row) {
      if (c == '\t') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    if (fields.size() >= 4) lines.push_back({fields[1], fields[2], fields[3]});
  }
  return lines;
}

RhymeDictionary* Dictionary() {
  static RhymeDictionary* dict =
      access(kDictionary, R_OK) == 0 ? new RhymeDictionary(kDictionary) : nullptr;
  return dict;
}

const std::vector<ScannedLine>& ScannedLines() {
  static const std::vector<ScannedLine> lines = ReadScannedLines();
  return lines;
}

// Syllables that agree, of how many.
struct Score {
  long agree = 0;
  long total = 0;
  int lines = 0;
  void Add(const std::string& guess, const std::string& truth) {
    for (size_t i = 0; i < truth.size(); ++i) agree += i < guess.size() && guess[i] == truth[i];
    total += static_cast<long>(truth.size());
    ++lines;
  }
  double Percent() const { return total > 0 ? 100.0 * static_cast<double>(agree) / static_cast<double>(total) : 0; }
};

// Baseline marks: one-syllable words all stressed, longer words by their
// primary stress.
struct MonosyllablesStressed {
  RhymeDictionary* dictionary;
  std::string marks;
};

void AddMonosyllablesStressed(const char* letters, int, int, void* context) {
  MonosyllablesStressed& baseline = *static_cast<MonosyllablesStressed*>(context);
  int count = 0;
  baseline.dictionary->GetSyllableDivisions(letters, nullptr, count, 0);
  const Word* entry = baseline.dictionary->GetWord(letters);
  for (int i = 0; entry != nullptr && i < entry->numSymbols; ++i) {
    if (entry->symbols[i]->IsVowel()) baseline.marks += count == 1 || entry->symbols[i]->GetAccent() == 1 ? '+' : '-';
  }
  if (entry == nullptr) baseline.marks.append(static_cast<size_t>(count), '?');
}

std::string EveryMonosyllableStressed(RhymeDictionary& dictionary, const std::string& text) {
  MonosyllablesStressed baseline = {&dictionary, ""};
  RhymeDictionary::ForEachWordInLine(text.c_str(), AddMonosyllablesStressed, &baseline);
  return baseline.marks;
}

void PrintAgreement() {
  RhymeDictionary* dictionary = Dictionary();
  const std::vector<ScannedLine>& lines = ScannedLines();
  if (dictionary == nullptr || lines.empty()) {
    printf("agreement not measured: need %s and %s\n", kDictionary, kHandScannedLines);
    return;
  }
  Score ours, monosyllables, alternating, oursWhereTemplateFits, metreTemplate;
  std::vector<LineStress::Syllable> syllables;
  for (const ScannedLine& line : lines) {
    LineStress::GetLineStress(*dictionary, line.text.c_str(), syllables);
    std::string marks;
    for (const LineStress::Syllable& s : syllables) marks += s.mark;
    if (marks.size() != line.stress.size() || marks.find(LineStress::kUnknown) != std::string::npos) continue;
    ours.Add(marks, line.stress);
    monosyllables.Add(EveryMonosyllableStressed(*dictionary, line.text), line.stress);
    std::string alternate;
    for (size_t i = 0; i < marks.size(); ++i) alternate += i % 2 == 0 ? '-' : '+';
    alternating.Add(alternate, line.stress);
    if (line.metre.size() == line.stress.size()) {
      oursWhereTemplateFits.Add(marks, line.stress);
      metreTemplate.Add(line.metre, line.stress);
    }
  }
  printf("Stress agreement with hand scansion (%zu lines read)\n", lines.size());
  printf("  %-46s %6.2f %%  (%d lines, %ld syllables)\n", "ours", ours.Percent(), ours.lines, ours.total);
  printf("  %-46s %6.2f %%\n", "every one-syllable word stressed", monosyllables.Percent());
  printf("  %-46s %6.2f %%\n", "alternating, unstressed first", alternating.Percent());
  printf("  %-46s %6.2f %%  (%d lines)\n", "the poem's metre template, where it fits", metreTemplate.Percent(),
         metreTemplate.lines);
  printf("  %-46s %6.2f %%\n", "ours on those same lines", oursWhereTemplateFits.Percent());
  fflush(stdout);
}

// Baseline: counting the same lines' syllables, the walk stress builds on.
void BM_CountHandScannedLines(benchmark::State& state) {
  RhymeDictionary* dictionary = Dictionary();
  if (dictionary == nullptr || ScannedLines().empty()) {
    state.SkipWithError("dictionary or hand-scanned lines missing");
    return;
  }
  for (auto _ : state) {
    for (const ScannedLine& line : ScannedLines()) {
      int total = 0;
      dictionary->GetSyllableDivisionsInLine(line.text.c_str(), nullptr, total, 0);
      benchmark::DoNotOptimize(total);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ScannedLines().size()));
}
BENCHMARK(BM_CountHandScannedLines)->Unit(benchmark::kMicrosecond);

void BM_StressOfHandScannedLines(benchmark::State& state) {
  RhymeDictionary* dictionary = Dictionary();
  if (dictionary == nullptr || ScannedLines().empty()) {
    state.SkipWithError("dictionary or hand-scanned lines missing");
    return;
  }
  std::vector<LineStress::Syllable> syllables;
  for (auto _ : state) {
    for (const ScannedLine& line : ScannedLines()) {
      LineStress::GetLineStress(*dictionary, line.text.c_str(), syllables);
      benchmark::DoNotOptimize(syllables.data());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ScannedLines().size()));
}
BENCHMARK(BM_StressOfHandScannedLines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PrintAgreement();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
