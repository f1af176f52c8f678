// libFuzzer target: word and line syllable counting and line stress. Each
// input is counted as a line and as a word, with exactly sized arrays so that AddressSanitizer
// catches any write past them; the results must keep their invariants.
// Built and run by tools/fuzz.sh.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <vector>

#include "rhyme/LineStress.h"
#include "rhyme/RhymeDictionary.h"

namespace {

RhymeDictionary& Dictionary() {
  static RhymeDictionary* dict = [] {
    const char* dir = getenv("TMPDIR");
    std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/tavlen-fuzz-syl-" + std::to_string(getpid());
    FILE* f = fopen(path.c_str(), "w");
    if (f == nullptr) abort();
    fputs("A  AH0\nHELLO  HH AH0 L OW1\nRHYTHM  R IH1 DH AH0 M\nDONT  D OW1 N T\nFS  F S\nHMM\n"
          "NATIONALIZATION  N AE2 SH AH0 N AH0 L AH0 Z EY1 SH AH0 N\nW  D AH1 B AH0 L Y UW0\n",
          f);
    fclose(f);
    RhymeDictionary* d = new RhymeDictionary(path.c_str());
    unlink(path.c_str());
    return d;
  }();
  return *dict;
}

void CheckPoints(const int* points, int written, int limit) {
  for (int i = 0; i < written; ++i) {
    if (points[i] < 0 || points[i] >= limit) abort();
    if (i > 0 && points[i] < points[i - 1] && limit > 0) {
      // positions of one word ascend; across words they ascend too
      abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RhymeDictionary& dict = Dictionary();
  char* text = static_cast<char*>(malloc(size + 1));
  memcpy(text, data, size);
  text[size] = '\0';
  int length = static_cast<int>(strlen(text));

  // The syllable column's call: 1024 positions.
  int* positions = static_cast<int*>(malloc(sizeof(int) * RhymeDictionary::kLinePositions));
  int total = -1;
  dict.GetSyllableDivisionsInLine(text, positions, total);
  if (total < 0) abort();
  int* few = static_cast<int*>(malloc(sizeof(int) * 3));
  int again = -1;
  int written = dict.GetSyllableDivisionsInLine(text, few, again, 3);
  if (again != total || written > 3 || written > total) abort();
  CheckPoints(few, written, length);
  written = dict.GetSyllableDivisionsInLine(text, nullptr, again, 0);
  if (written != 0 || again != total) abort();
  if (memcmp(text, data, static_cast<size_t>(length)) != 0) abort();   // the line is left as it was

  // Stress: one mark per counted syllable, each written with characters of
  // the line; compared with its own first half, one match per shorter side.
  std::vector<LineStress::Syllable> syllables;
  LineStress::GetLineStress(dict, text, syllables);
  if (static_cast<int>(syllables.size()) != total) abort();
  for (const LineStress::Syllable& s : syllables) {
    if (s.start < 0 || s.start >= s.end || s.end > length) abort();
    if (s.mark != LineStress::kStressed && s.mark != LineStress::kUnstressed && s.mark != LineStress::kUnknown) abort();
  }
  std::vector<LineStress::Syllable> half;
  std::string firstHalf(text, static_cast<size_t>(length / 2));
  LineStress::GetLineStress(dict, firstHalf.c_str(), half);
  std::vector<LineStress::Match> matches;
  LineStress::CompareLines(syllables, half, matches);
  if (matches.size() != (half.size() < syllables.size() ? half.size() : syllables.size())) abort();

  // The whole input as one word, with the 32-entry form.
  int* divisions = static_cast<int*>(malloc(sizeof(int) * RhymeDictionary::kWordDivisions));
  int count = -1;
  int points = dict.GetSyllableDivisions(text, divisions, count, RhymeDictionary::kWordDivisions);
  if (count < 0 || points > RhymeDictionary::kWordDivisions) abort();
  if (length > 0 && (points < 1 || divisions[0] != 0 || points > (count > 1 ? count : 1))) abort();
  CheckPoints(divisions, points, length);

  free(divisions);
  free(few);
  free(positions);
  free(text);
  return 0;
}
