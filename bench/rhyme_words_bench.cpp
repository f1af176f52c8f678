// What the synonym and sound-alike finders give a writer, on the real data
// (run from the repository root after tools/setup.sh; the hand-scanned
// lines are read from the shared data folder beside the repository):
//  - BM_SynonymCoverage: of the content words of the hand-scanned lines
//    (four letters or more, familiar, not function words; each word once),
//    the share that get at least one familiar synonym of their own rhythm.
//    Baselines in the same run: the thesaurus looked up with the word as it
//    stands (as_written), and with its stems too but nothing inflected
//    (lemmas); ours inflects the stems' synonyms (inflected).
//  - BM_SynonymHonesty: of every word listed for those words, the share
//    that are the thesaurus's synonyms of the word or of one of its stems,
//    or have such a synonym as a stem (checked with the stemmer, not with
//    the finder's own inflection); and the words under "Same rhythm:" that
//    lack that rhythm in the pronouncing dictionary (must be 0).
//  - BM_RhymeQuery / BM_SoundAlikeQuery / BM_SynonymQuery: one query of each
//    over the same words; the rhyme query is the baseline for the others.
//  - BM_SoundAlikesPrecompute: the phone table the sound-alike finder reads,
//    against BM_DictionaryLoad.
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "rhyme/Inflector.h"
#include "rhyme/LineStress.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/SoundAlikes.h"
#include "rhyme/SynonymFinder.h"
#include "rhyme/Thesaurus.h"
#include "rhyme/WordFrequencies.h"
#include "rhyme/WordRhythm.h"

namespace {

const char kDictionary[] = "data/cmudict.0.7a";
const char kFrequencies[] = "data/word-frequencies.tsv";
const char kHandScannedLines[] = TAVLEN_SHARED_DATA "/stress/hand-scanned-lines.tsv";
// Words a writer might look up, chosen for their shapes (one to four
// syllables, stress first and last), not from any corpus.
const char* const kQueryWords[] = {"beat", "love", "heart", "summer", "tonight", "remember", "wonderful", "away"};

struct Data {
  RhymeDictionary* dict = nullptr;
  WordFrequencies* frequencies = nullptr;
  Thesaurus* thesaurus = nullptr;
  Inflector* inflector = nullptr;
  SynonymFinder* finder = nullptr;
  SoundAlikes* soundAlikes = nullptr;
};

const Data* Load(benchmark::State& state) {
  static Data data;
  if (data.dict == nullptr && access(kDictionary, R_OK) == 0 && access(kFrequencies, R_OK) == 0) {
    data.dict = new RhymeDictionary(kDictionary);
    data.frequencies = new WordFrequencies(kFrequencies);
    data.thesaurus = new Thesaurus();
    data.inflector = new Inflector();
    data.finder = new SynonymFinder(*data.dict, *data.thesaurus, *data.inflector, *data.frequencies);
    data.soundAlikes = new SoundAlikes(*data.dict, *data.frequencies);
  }
  if (data.dict == nullptr) {
    state.SkipWithError("data/ files missing: run tools/setup.sh from the repository root");
    return nullptr;
  }
  if (!data.thesaurus->WasFileRead() || !data.inflector->IsLoaded()) {
    state.SkipWithError("thesaurus or Hunspell dictionary missing: run tools/setup.sh");
    return nullptr;
  }
  return &data;
}

void AddWord(const char* letters, int, int, void* context) {
  static_cast<std::vector<std::string>*>(context)->push_back(letters);
}

// The content words of the hand-scanned lines, each once, lower case.
std::vector<std::string> ContentWords(const WordFrequencies& frequencies) {
  std::ifstream in(kHandScannedLines);
  std::string row;
  std::getline(in, row);   // column names
  std::set<std::string> seen;
  std::vector<std::string> words;
  while (std::getline(in, row)) {
    size_t first = row.find('\t');
    if (first == std::string::npos) continue;
    size_t second = row.find('\t', first + 1);
    std::string line = row.substr(first + 1, second - first - 1);
    std::vector<std::string> lineWords;
    RhymeDictionary::ForEachWordInLine(line.c_str(), AddWord, &lineWords);
    for (std::string& word : lineWords) {
      for (char& c : word) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
      if (word.size() < 4 || !frequencies.IsFamiliar(word.c_str()) || LineStress::IsFunctionWord(word.c_str())) {
        continue;
      }
      if (seen.insert(word).second) words.push_back(word);
    }
  }
  return words;
}

bool HasFamiliarOfRhythm(const Data& data, const std::vector<std::string>& candidates, const std::string& rhythm) {
  for (const std::string& candidate : candidates) {
    if (!data.frequencies->IsFamiliar(candidate.c_str())) continue;
    std::vector<std::string> rhythms = WordRhythm::AllOf(*data.dict, candidate);
    for (const std::string& r : rhythms) {
      if (r == rhythm) return true;
    }
  }
  return false;
}

// The thesaurus's synonyms of the word and of its stems, as they stand.
std::vector<std::string> LemmaSynonyms(const Data& data, const std::string& word) {
  std::vector<std::string> synonyms = data.thesaurus->GetSynonyms(word);
  for (const std::string& stem : data.inflector->Stem(word)) {
    if (stem == word) continue;
    for (const std::string& s : data.thesaurus->GetSynonyms(stem)) synonyms.push_back(s);
  }
  return synonyms;
}

// The engine and the content words of the hand-scanned lines, or null
// (the benchmark skipped with the reason) without either.
const Data* LoadWithContentWords(benchmark::State& state, std::vector<std::string>& words) {
  const Data* data = Load(state);
  if (data == nullptr) return nullptr;
  words = ContentWords(*data->frequencies);
  if (words.empty()) {
    state.SkipWithError("no hand-scanned lines beside the repository");
    return nullptr;
  }
  return data;
}

void BM_SynonymCoverage(benchmark::State& state) {
  std::vector<std::string> words;
  const Data* data = LoadWithContentWords(state, words);
  if (data == nullptr) return;
  int asWritten = 0, lemmas = 0, inflected = 0;
  for (auto _ : state) {
    asWritten = lemmas = inflected = 0;
    for (const std::string& word : words) {
      std::vector<std::string> rhythms = WordRhythm::AllOf(*data->dict, word);
      if (rhythms.empty()) continue;
      asWritten += HasFamiliarOfRhythm(*data, data->thesaurus->GetSynonyms(word), rhythms[0]);
      lemmas += HasFamiliarOfRhythm(*data, LemmaSynonyms(*data, word), rhythms[0]);
      inflected += HasFamiliarOfRhythm(*data, data->finder->Find(word), rhythms[0]);
    }
  }
  double total = static_cast<double>(words.size());
  state.counters["words"] = total;
  state.counters["as_written"] = asWritten / total;
  state.counters["lemmas"] = lemmas / total;
  state.counters["inflected"] = inflected / total;
}
BENCHMARK(BM_SynonymCoverage)->Unit(benchmark::kMillisecond)->Iterations(1);

// The words of the "Same rhythm:" section of a listing.
std::vector<std::string> SameRhythmWords(const std::string& listing) {
  std::vector<std::string> words;
  size_t at = listing.find("\nSame rhythm:\n");
  if (at == std::string::npos) return words;
  at += sizeof "\nSame rhythm:\n" - 1;
  size_t end = listing.find('\n', at);
  while (at < end) {
    size_t comma = listing.find(", ", at);
    size_t stop = comma == std::string::npos || comma > end ? end : comma;
    words.push_back(listing.substr(at, stop - at));
    at = stop == end ? end : stop + 2;
  }
  return words;
}

void BM_SynonymHonesty(benchmark::State& state) {
  std::vector<std::string> words;
  const Data* data = LoadWithContentWords(state, words);
  if (data == nullptr) return;
  long listed = 0, honest = 0, wrongRhythm = 0;
  for (auto _ : state) {
    listed = honest = wrongRhythm = 0;
    for (const std::string& word : words) {
      std::vector<std::string> synonyms = LemmaSynonyms(*data, word);
      std::set<std::string> known(synonyms.begin(), synonyms.end());
      for (const std::string& found : data->finder->Find(word)) {
        ++listed;
        bool isSynonym = known.count(found) > 0;
        for (const std::string& stem : data->inflector->Stem(found)) isSynonym = isSynonym || known.count(stem) > 0;
        honest += isSynonym;
      }
      std::vector<std::string> rhythms = WordRhythm::AllOf(*data->dict, word);
      if (rhythms.empty()) continue;
      for (const std::string& same : SameRhythmWords(data->finder->GetListingText(word))) {
        std::vector<std::string> its = WordRhythm::AllOf(*data->dict, same);
        if (std::find(its.begin(), its.end(), rhythms[0]) == its.end()) ++wrongRhythm;
      }
    }
  }
  state.counters["listed"] = static_cast<double>(listed);
  state.counters["honest"] = listed > 0 ? static_cast<double>(honest) / static_cast<double>(listed) : 0;
  state.counters["same_rhythm_wrong"] = static_cast<double>(wrongRhythm);
}
BENCHMARK(BM_SynonymHonesty)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RhymeQuery(benchmark::State& state) {
  const Data* data = Load(state);
  if (data == nullptr) return;
  RhymePaneOptions options;
  options.frequencies = data->frequencies;
  options.commonWordsFirst = true;
  size_t next = 0;
  for (auto _ : state) {
    char* text = data->dict->GetRhymesPaneText(kQueryWords[next++ % (sizeof kQueryWords / sizeof *kQueryWords)],
                                               nullptr, options);
    benchmark::DoNotOptimize(text);
    free(text);
  }
}
BENCHMARK(BM_RhymeQuery)->Unit(benchmark::kMillisecond);

void BM_SoundAlikeQuery(benchmark::State& state) {
  const Data* data = Load(state);
  if (data == nullptr) return;
  size_t next = 0;
  for (auto _ : state) {
    const char* word = kQueryWords[next++ % (sizeof kQueryWords / sizeof *kQueryWords)];
    std::string text = data->soundAlikes->GetListingText(word);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SoundAlikeQuery)->Unit(benchmark::kMillisecond);

void BM_SynonymQuery(benchmark::State& state) {
  const Data* data = Load(state);
  if (data == nullptr) return;
  size_t next = 0;
  for (auto _ : state) {
    std::string text = data->finder->GetListingText(kQueryWords[next++ % (sizeof kQueryWords / sizeof *kQueryWords)]);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SynonymQuery)->Unit(benchmark::kMillisecond);

void BM_DictionaryLoad(benchmark::State& state) {
  for (auto _ : state) {
    RhymeDictionary dict(kDictionary);
    benchmark::DoNotOptimize(dict.GetNumWords());
  }
}
BENCHMARK(BM_DictionaryLoad)->Unit(benchmark::kMillisecond);

void BM_SoundAlikesPrecompute(benchmark::State& state) {
  const Data* data = Load(state);
  if (data == nullptr) return;
  for (auto _ : state) {
    SoundAlikes soundAlikes(*data->dict, *data->frequencies);
    benchmark::DoNotOptimize(&soundAlikes);
  }
}
BENCHMARK(BM_SoundAlikesPrecompute)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
