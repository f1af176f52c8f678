// Rhyme schemes against hand-labelled verse: the stanzas of
// rhyme-schemes/stanzas.tsv in the shared data folder beside the repository
// (read at run time, never copied). Each stanza's end words are labelled and
// compared with the hand labels as partitions of the lines:
//   exact_pct  share of stanzas labelled exactly (equal partitions)
//   pair_f1    F1 of the rhyming line pairs (precision, recall beside it)
// BM_PlainPerfectRhyme is the baseline in the same run: a line joins the first
// earlier line whose word it rhymes with perfectly (any pronunciation, the
// rhyme panes' test) or that has the same word. Run from the repository root.
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "rhyme/RhymeDictionary.h"
#include "rhyme/RhymeScheme.h"

namespace {

struct Stanza {
  std::vector<std::string> words;
  std::vector<int> scheme;   // the hand labels, in order of first appearance
};

RhymeDictionary* Dictionary(benchmark::State& state) {
  static RhymeDictionary* dict = nullptr;
  if (dict == nullptr && access("data/cmudict.0.7a", R_OK) == 0) dict = new RhymeDictionary("data/cmudict.0.7a");
  if (dict == nullptr) state.SkipWithError("data/cmudict.0.7a missing: run from the repository root");
  return dict;
}

// Any numbering of a partition, renumbered 0, 1, ... by first appearance.
std::vector<int> InFirstAppearanceOrder(const std::vector<int>& labels) {
  std::vector<int> seen;
  std::vector<int> order;
  for (int label : labels) {
    size_t k = 0;
    while (k < seen.size() && seen[k] != label) ++k;
    if (k == seen.size()) seen.push_back(label);
    order.push_back(static_cast<int>(k));
  }
  return order;
}

const std::vector<Stanza>* Stanzas(benchmark::State& state) {
  static std::vector<Stanza>* stanzas = nullptr;
  if (stanzas != nullptr) return stanzas;
  const char* path = TAVLEN_SHARED_DATA "/rhyme-schemes/stanzas.tsv";
  std::ifstream file(path);
  if (!file) {
    state.SkipWithError("rhyme-schemes/stanzas.tsv not found in the shared data folder");
    return nullptr;
  }
  stanzas = new std::vector<Stanza>;
  std::string line;
  std::getline(file, line);   // the column names
  while (std::getline(file, line)) {
    std::istringstream row(line);
    std::string poem, words, scheme;
    if (!std::getline(row, poem, '\t') || !std::getline(row, words, '\t') || !std::getline(row, scheme)) continue;
    Stanza stanza;
    std::istringstream wordStream(words);
    for (std::string word; wordStream >> word;) stanza.words.push_back(word);
    std::istringstream schemeStream(scheme);
    std::vector<int> numbers;
    for (int number; schemeStream >> number;) numbers.push_back(number);
    if (numbers.size() != stanza.words.size() || numbers.empty()) continue;
    stanza.scheme = InFirstAppearanceOrder(numbers);
    stanzas->push_back(stanza);
  }
  return stanzas;
}

struct Score {
  int exact = 0;
  long truePairs = 0;
  long falsePairs = 0;
  long missedPairs = 0;

  void Add(const std::vector<int>& found, const std::vector<int>& expected) {
    if (InFirstAppearanceOrder(found) == expected) ++exact;
    for (size_t i = 0; i < found.size(); ++i) {
      for (size_t j = i + 1; j < found.size(); ++j) {
        bool saysRhyme = found[i] == found[j];
        bool rhymes = expected[i] == expected[j];
        truePairs += saysRhyme && rhymes;
        falsePairs += saysRhyme && !rhymes;
        missedPairs += !saysRhyme && rhymes;
      }
    }
  }
  void Report(benchmark::State& state, size_t stanzas) const {
    double precision = truePairs / static_cast<double>(truePairs + falsePairs);
    double recall = truePairs / static_cast<double>(truePairs + missedPairs);
    state.counters["stanzas"] = static_cast<double>(stanzas);
    state.counters["exact_pct"] = 100.0 * exact / static_cast<double>(stanzas);
    state.counters["pair_f1"] = 2 * precision * recall / (precision + recall);
    state.counters["precision"] = precision;
    state.counters["recall"] = recall;
  }
};

// The baseline's rhyme: the same word, or a perfect rhyme between any of the
// two words' pronunciations.
class PlainPerfectRhyme {
public:
  explicit PlainPerfectRhyme(RhymeDictionary& dictionary) : dict(dictionary) {}

  bool Rhymes(const std::string& a, const std::string& b) {
    if (a == b) return true;
    for (Word* x : Pronunciations(a)) {
      for (Word* y : Pronunciations(b)) {
        if (dict.DoesRhyme(x, y)) return true;
      }
    }
    return false;
  }
  void Label(const std::vector<std::string>& words, std::vector<int>& labels) {
    labels.assign(words.size(), 0);
    int groups = 0;
    for (size_t i = 0; i < words.size(); ++i) {
      size_t j = 0;
      while (j < i && !Rhymes(words[j], words[i])) ++j;
      labels[i] = j < i ? labels[j] : groups++;
    }
  }

private:
  std::vector<Word*> Pronunciations(const std::string& word) {
    std::vector<Word*> entries;
    for (int n = 0;; ++n) {
      std::string name = n == 0 ? word : word + "(" + std::to_string(n) + ")";
      Word* entry = dict.GetWord(name.c_str());
      if (entry == nullptr) break;
      entries.push_back(entry);
    }
    return entries;
  }

  RhymeDictionary& dict;
};

void BM_PlainPerfectRhyme(benchmark::State& state) {
  RhymeDictionary* dict = Dictionary(state);
  const std::vector<Stanza>* stanzas = dict != nullptr ? Stanzas(state) : nullptr;
  if (stanzas == nullptr) return;
  PlainPerfectRhyme baseline(*dict);
  Score score;
  std::vector<int> labels;
  for (auto _ : state) {
    score = Score();
    for (const Stanza& stanza : *stanzas) {
      baseline.Label(stanza.words, labels);
      score.Add(labels, stanza.scheme);
    }
  }
  score.Report(state, stanzas->size());
}
BENCHMARK(BM_PlainPerfectRhyme)->Unit(benchmark::kMillisecond);

void BM_RhymeScheme(benchmark::State& state) {
  RhymeDictionary* dict = Dictionary(state);
  const std::vector<Stanza>* stanzas = dict != nullptr ? Stanzas(state) : nullptr;
  if (stanzas == nullptr) return;
  RhymeScheme scheme(*dict);
  Score score;
  std::vector<int> labels;
  std::vector<std::string_view> words;
  for (auto _ : state) {
    score = Score();
    for (const Stanza& stanza : *stanzas) {
      words.assign(stanza.words.begin(), stanza.words.end());
      scheme.LabelLastWords(words, labels);
      score.Add(labels, stanza.scheme);
    }
  }
  score.Report(state, stanzas->size());
}
BENCHMARK(BM_RhymeScheme)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
