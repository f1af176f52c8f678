// The dictionary counts what its entries take before making them, so the
// pool hands each kind out of one chunk of that size, and a dictionary made
// after another is deleted reuses the blocks it gave back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine_fixture.h"
#include "rhyme/Pool.h"
#include "rhyme/RhymeDictionary.h"

namespace {

// Letters only, different for every n.
std::string EntryName(int n) {
  std::string name = "Q";
  for (; n > 0; n /= 26) name += static_cast<char>('A' + n % 26);
  return name;
}

// Entries of one to nine phones among comments, plus a name and a phone
// list too long for the pool's size classes (those blocks come from malloc).
std::string DictionaryText(int entries) {
  static const char* const kPhones[] = {"AH1", "K AE1 T", "D AO1 G Z", "S T R IY1 T",
                                        "B AH0 N AE1 N AH0", "AH0 B AW1 T", "T EH1 L AH0 F OW2 N",
                                        "K AA2 N V ER0 S EY1 SH AH0", "IH2 N T ER0 N AE1 SH AH0 N AH0 L"};
  std::string text = ";;; generated\n";
  for (int i = 0; i < entries; ++i) {
    text += EntryName(i) + "  " + kPhones[i % 9] + "\n";
    if (i % 1000 == 0) text += ";;; a comment between entries\n";
  }
  text += std::string(600, 'X') + "  AH1\n";
  text += "LONG ";
  for (int i = 0; i < 40; ++i) text += " T AH1";
  text += "\n";
  return text;
}

long ResidentKiB() {
  FILE* status = fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long kib = -1;
  while (fgets(line, sizeof(line), status)) {
    if (strncmp(line, "VmRSS:", 6) == 0) kib = atol(line + 6);
  }
  fclose(status);
  return kib;
}

// Each kind's pooled blocks follow one another in entry order: nothing of
// the kind was made in another chunk.
void ExpectEachKindInOnePiece(RhymeDictionary& dictionary) {
  const char* nextWord = nullptr;
  const char* nextPhones = nullptr;
  const char* nextName = nullptr;
  auto follows = [](const char*& next, const void* block, size_t size) {
    size_t footprint = pool::Footprint(size);
    if (footprint == 0) return true;   // from malloc
    const char* at = static_cast<const char*>(block);
    bool ok = next == nullptr || at == next;
    next = at + footprint;
    return ok;
  };
  for (int i = 0; i < dictionary.GetNumWords(); ++i) {
    Word* word = dictionary.words.items[i];
    size_t phones = static_cast<size_t>(word->numSymbols) * (sizeof(Symbol*) + sizeof(Symbol));
    ASSERT_TRUE(follows(nextWord, word, sizeof(Word))) << "word of entry " << i;
    ASSERT_TRUE(follows(nextPhones, word->symbols, phones)) << "phones of entry " << i;
    ASSERT_TRUE(follows(nextName, word->name, strlen(word->name) + 1)) << "name of entry " << i;
  }
}

TEST(DictionaryMemory, EntriesComeFromOneChunkPerKindAndAreReusedAfterDeletion) {
  if (pool::Footprint(sizeof(Word)) == 0) GTEST_SKIP() << "every block comes from malloc in this build";
  // Enough entries for several of the pool's growing chunks of each kind.
  TempFile file(DictionaryText(30000));
  long before = ResidentKiB();
  auto dictionary = std::make_unique<RhymeDictionary>(file.path());
  ASSERT_EQ(dictionary->GetNumWords(), 30002);
  ExpectEachKindInOnePiece(*dictionary);
  const long firstLoad = ResidentKiB() - before;
  ASSERT_GT(firstLoad, 1024);

  const long afterFirst = ResidentKiB();
  for (int round = 0; round < 3; ++round) {
    dictionary.reset();
    dictionary = std::make_unique<RhymeDictionary>(file.path());
    ASSERT_EQ(dictionary->GetNumWords(), 30002);
  }
  // Three more loads in the blocks the deleted ones gave back: far less
  // than another first load.
  EXPECT_LT(ResidentKiB() - afterFirst, firstLoad / 2);
  EXPECT_NE(dictionary->GetWord("QB"), nullptr);
}

}  // namespace
