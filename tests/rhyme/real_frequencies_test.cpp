// The listings' options on the real data: data/cmudict.0.7a and
// data/word-frequencies.tsv (both fetched by tools/setup.sh; the tests run
// from the repository root).
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rhyme/NearRhymes.h"
#include "rhyme/RhymeListing.h"

namespace {

const char kRealDictionary[] = "data/cmudict.0.7a";
const char kRealFrequencies[] = "data/word-frequencies.tsv";

// One group of a listing: the heading without its newline, and the words in printed order, which
// the tests below depend on.
struct Block {
  std::string heading;
  std::vector<std::string> words;
};

// Blocks of "heading\nword, word\n\n".
std::vector<Block> Blocks(const std::string& text) {
  std::vector<Block> blocks;
  size_t at = 0;
  while (at < text.size()) {
    size_t headingEnd = text.find('\n', at);
    // If no newline is left, headingEnd is npos and npos + 1 wraps to 0, so this search is still
    // valid; the check below then rejects the text. Breaking out there also keeps at from being
    // computed from npos.
    size_t wordsEnd = text.find("\n\n", headingEnd + 1);
    if (headingEnd == std::string::npos || wordsEnd == std::string::npos) {
      ADD_FAILURE() << "not blocks: " << text.substr(at);
      break;
    }
    Block block{text.substr(at, headingEnd - at), {}};
    std::string words = text.substr(headingEnd + 1, wordsEnd - headingEnd - 1);
    // The last word has no comma after it, so comma becomes the size and start moves to size + 2,
    // which ends the loop. For "love, of", 8 characters long, start goes 0, 6, 10. An empty word
    // line would give one empty word.
    for (size_t start = 0; start <= words.size();) {
      size_t comma = words.find(", ", start);
      if (comma == std::string::npos) comma = words.size();
      block.words.push_back(words.substr(start, comma - start));
      start = comma + 2;
    }
    blocks.push_back(block);
    at = wordsEnd + 2;
  }
  return blocks;
}

class RealFrequencies : public testing::Test {
protected:
  // Both objects are made whether or not the files exist; SetUp then asks each one if its file was
  // read and stops the test if not.
  static void SetUpTestSuite() {
    dict_ = new RhymeDictionary(kRealDictionary);
    frequencies_ = new WordFrequencies(kRealFrequencies);
  }
  static void TearDownTestSuite() {
    delete frequencies_;
    delete dict_;
  }
  void SetUp() override {
    ASSERT_TRUE(dict_->WasFileRead() && frequencies_->WasFileRead())
        << kRealDictionary << " or " << kRealFrequencies << " is missing: run bash tools/setup.sh";
  }

  // Runs the pane's text for one word with the two options set separately, so a test can compare
  // the same word with and without each. The returned buffer is copied and then freed here.
  static std::string Text(const char* word, bool common, bool near) {
    RhymePaneOptions options;
    options.frequencies = frequencies_;
    options.commonWordsFirst = common;
    options.nearRhymes = near;
    char* text = dict_->GetRhymesPaneText(word, nullptr, options);
    std::string result = text;
    free(text);
    return result;
  }

  static RhymeDictionary* dict_;
  static WordFrequencies* frequencies_;
};

RhymeDictionary* RealFrequencies::dict_ = nullptr;
WordFrequencies* RealFrequencies::frequencies_ = nullptr;

const char* const kWords[] = {"love", "time", "fire", "heart", "night", "day", "away", "orange",
                              "remember", "hear", "me", "go", "said", "read", "world", "a"};

}  // namespace

TEST_F(RealFrequencies, FamiliarWordsFirstByFallingCountNothingDroppedOrAdded) {
  for (const char* word : kWords) {
    SCOPED_TRACE(word);
    std::vector<Block> plain = Blocks(Text(word, false, false));
    std::vector<Block> common = Blocks(Text(word, true, false));
    ASSERT_EQ(common.size(), plain.size());
    for (size_t g = 0; g < plain.size(); ++g) {
      SCOPED_TRACE(plain[g].heading);
      EXPECT_EQ(common[g].heading, plain[g].heading);
      // Multisets ignore order but keep repeats, so a word dropped, added or listed twice in the
      // reordered group shows up as a difference.
      std::multiset<std::string> before(plain[g].words.begin(), plain[g].words.end());
      std::multiset<std::string> after(common[g].words.begin(), common[g].words.end());
      EXPECT_EQ(after, before);
      std::vector<std::string> others;
      for (const std::string& w : plain[g].words) {
        if (!frequencies_->IsFamiliar(w.c_str())) others.push_back(w);
      }
      // The unfamiliar words are collected in their plain order, and what remains of the group's
      // size is the number of familiar ones. In a group of 8 with 3 unfamiliar words, positions 0
      // to 4 must be familiar. This relies on both groups holding the same words.
      size_t familiar = common[g].words.size() - others.size();
      for (size_t k = 0; k < familiar; ++k) {
        EXPECT_TRUE(frequencies_->IsFamiliar(common[g].words[k].c_str())) << common[g].words[k];
        if (k > 0) {
          EXPECT_GE(frequencies_->GetCount(common[g].words[k - 1].c_str()),
                    frequencies_->GetCount(common[g].words[k].c_str()));
        }
      }
      // Unfamiliar words are not sorted by count: the end of the group must repeat them in exactly
      // the order of the plain listing.
      EXPECT_EQ(std::vector<std::string>(common[g].words.begin() + static_cast<long>(familiar), common[g].words.end()),
                others);
    }
  }
}

TEST_F(RealFrequencies, NearRhymeSectionsAfterTheUnchangedPerfectListing) {
  for (const char* word : kWords) {
    SCOPED_TRACE(word);
    for (bool common : {false, true}) {
      std::string perfect = Text(word, common, false);
      std::string all = Text(word, common, true);
      ASSERT_EQ(all.substr(0, perfect.size()), perfect);
      std::set<std::string> seen;
      for (const Block& b : Blocks(perfect)) {
        // Cuts a pronunciation suffix, so "of(1)" is stored as "of" and a near rhyme may not
        // repeat a word listed under any of its pronunciations. Without a parenthesis find returns
        // npos and the whole word is kept.
        for (const std::string& w : b.words) seen.insert(w.substr(0, w.find('(')));
      }
      // Starting at -1 lets tier 0 pass the strict comparison. Sections may be absent, but those
      // present must come in rising tier order, each at most once.
      int lastTier = -1;
      for (const Block& section : Blocks(all.substr(perfect.size()))) {
        SCOPED_TRACE(section.heading);
        int tier = 0;
        while (tier < NearRhymes::kNumTiers && section.heading != NearRhymes::GetHeading(static_cast<NearRhymes::Tier>(tier))) ++tier;
        // The search above stops at kNumTiers when no tier has this heading, so this also catches
        // an unknown section.
        ASSERT_LT(tier, NearRhymes::kNumTiers);
        EXPECT_GT(tier, lastTier);
        lastTier = tier;
        EXPECT_LE(section.words.size(), 60u);
        for (size_t k = 0; k < section.words.size(); ++k) {
          const std::string& w = section.words[k];
          EXPECT_TRUE(frequencies_->IsFamiliar(w.c_str())) << w;
          // The insertion fails if the word is already in the set. As the set lives through all
          // sections of the listing, this catches repeats between sections as well as those of the
          // perfect rhymes.
          EXPECT_TRUE(seen.insert(w).second) << w << " listed before";
          if (k > 0) {
            EXPECT_GE(frequencies_->GetCount(section.words[k - 1].c_str()), frequencies_->GetCount(w.c_str()));
          }
        }
      }
    }
  }
}

TEST_F(RealFrequencies, NearRhymesWhereThePerfectOnesFail) {
  struct Case {
    const char* word;
    NearRhymes::Tier tier;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"hear", NearRhymes::kMergedR, {"near", "fear", "year"}},
      {"poor", NearRhymes::kMergedR, {"sure", "tour"}},
      {"orange", NearRhymes::kFamily, {"florence"}},
      {"love", NearRhymes::kFamily, {"enough", "stuff"}},
      {"time", NearRhymes::kFamily, {"mine", "line"}},
      {"world", NearRhymes::kAddedOrDropped, {"girl"}},
      {"people", NearRhymes::kAssonance, {"evil"}},
      {"something", NearRhymes::kAssonance, {"nothing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::string all = Text(c.word, false, true);
    // The near-rhyme text begins where the perfect listing ends, so the length of the listing
    // without near rhymes is the offset. Both calls must use the same value for common.
    std::vector<Block> sections = Blocks(all.substr(Text(c.word, false, false).size()));
    const Block* found = nullptr;
    for (const Block& b : sections) {
      if (b.heading == NearRhymes::GetHeading(c.tier)) found = &b;
    }
    ASSERT_NE(found, nullptr) << all;
    // The expected words are only a sample of the section; others may stand between or around
    // them, and their order is not checked.
    for (const std::string& w : c.expected) {
      EXPECT_NE(std::find(found->words.begin(), found->words.end(), w), found->words.end()) << w;
    }
  }
}
