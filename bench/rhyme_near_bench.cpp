// What the word frequencies and near rhymes give a writer, on the real data
// (run from the repository root after tools/setup.sh):
//  - BM_FamiliarShare: of the entries listed for ten common words, the share
//    that are familiar words (the baseline for ordering them first);
//  - BM_NearRhymeCoverage: of the familiar words (count at least 50) that
//    have no familiar perfect rhyme, the share that get a familiar near rhyme,
//    tier by tier (each share counts the tiers up to it), so the first tier
//    is the baseline for the others.
#include <unistd.h>

#include <set>
#include <string>

#include <benchmark/benchmark.h>

#include "rhyme/NearRhymes.h"
#include "rhyme/RhymeDictionary.h"

namespace {

struct Data {
  RhymeDictionary* dict = nullptr;
  WordFrequencies* frequencies = nullptr;
};

const Data* Load(benchmark::State& state) {
  static Data data;
  if (data.dict == nullptr && access("data/cmudict.0.7a", R_OK) == 0 && access("data/word-frequencies.tsv", R_OK) == 0) {
    data.dict = new RhymeDictionary("data/cmudict.0.7a");
    data.frequencies = new WordFrequencies("data/word-frequencies.tsv");
  }
  if (data.dict == nullptr) state.SkipWithError("data/ files missing: run tools/setup.sh from the repository root");
  return data.dict != nullptr ? &data : nullptr;
}

std::string BaseName(const char* name) {
  std::string base = name;
  if (!base.empty() && base.back() == ')') base.erase(base.rfind('('));
  for (char& c : base) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return base;
}

void BM_FamiliarShare(benchmark::State& state) {
  const Data* data = Load(state);
  if (data == nullptr) return;
  const char* const words[] = {"love", "time", "fire", "heart", "night", "day", "away", "orange", "remember", "hear"};
  int listed = 0;
  int familiar = 0;
  for (auto _ : state) {
    listed = familiar = 0;
    for (const char* name : words) {
      List<Word*> rhymes;
      data->dict->GetRhymes(data->dict->GetWord(name), rhymes);
      for (int i = 0; i < rhymes.count; ++i) familiar += data->frequencies->IsFamiliar(rhymes[i]->name);
      listed += rhymes.count;
    }
  }
  state.counters["entries"] = listed;
  state.counters["familiar_share"] = static_cast<double>(familiar) / listed;
}
BENCHMARK(BM_FamiliarShare)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NearRhymeCoverage(benchmark::State& state) {
  const Data* data = Load(state);
  if (data == nullptr) return;
  RhymeDictionary& dict = *data->dict;
  const WordFrequencies& frequencies = *data->frequencies;
  int words = 0;
  int covered[NearRhymes::kNumTiers] = {};
  for (auto _ : state) {
    std::set<std::string> done;
    for (int i = 0; i < dict.words.count; ++i) {
      std::string base = BaseName(dict.words[i]->name);
      if (frequencies.GetCount(base.c_str()) < 50 || !done.insert(base).second) continue;
      Word* word = dict.GetWord(base.c_str());
      List<Word*> perfect;
      dict.GetRhymes(word, perfect);
      bool hasFamiliarRhyme = false;
      for (int k = 0; k < perfect.count; ++k) {
        hasFamiliarRhyme |= BaseName(perfect[k]->name) != base && frequencies.IsFamiliar(perfect[k]->name);
      }
      if (hasFamiliarRhyme) continue;
      ++words;
      std::vector<NearRhymes::Section> sections = NearRhymes::Find(dict, frequencies, word, perfect);
      if (!sections.empty()) {
        for (int t = sections.front().tier; t < NearRhymes::kNumTiers; ++t) ++covered[t];
      }
    }
  }
  state.counters["words"] = words;
  const char* const names[] = {"share_merged_R", "share_to_family", "share_to_added_dropped", "share_to_assonance"};
  for (int t = 0; t < NearRhymes::kNumTiers; ++t) state.counters[names[t]] = static_cast<double>(covered[t]) / words;
}
BENCHMARK(BM_NearRhymeCoverage)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
