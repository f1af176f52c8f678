// The labels kept between edits must be exactly those a labelling from
// scratch gives: random edits of random stanzas (seeded; the seed and step
// are printed on a failure), each followed by both.
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/RhymeScheme.h"
#include "rhyme/StanzaLabels.h"

namespace {

const std::vector<std::string> kLines = {
    "HILL  HH IH1 L",      "STILL  S T IH1 L",          "SKY  S K AY1",        "BY  B AY1",
    "AGAIN  AH0 G EH1 N",  "AGAIN(1)  AH0 G EY1 N",     "PAIN  P EY1 N",       "THEN  DH EH1 N",
    "LOVE  L AH1 V",       "MOVE  M UW1 V",             "TWILIGHT  T W AY1 L AY2 T", "NIGHT  N AY1 T",
    "LIBERTY  L IH1 B ER0 T IY0", "SEE  S IY1",         "TIME  T AY1 M",       "CAT  K AE1 T",
    "TOUGH  T AH1 F",      "THOUGH  DH OW1",
};

// Lines whose words rhyme among themselves in several ways: known words,
// unknown ones that meet by their spelled rime or by a known last part,
// known words that share a spelled rime but do not rhyme (each meets an
// unknown word by it, not the other), a line without a word and a blank
// line.
const char* const kStanzaLines[] = {"hill", "still", "sky",   "by",    "again", "pain", "then",
                                    "love", "move",  "night", "twilight", "see", "liberty", "time",
                                    "glime", "blorp", "glorp", "zorp",  "cat",  "tough", "though", "blough",
                                    "--",    "  "};

// The kept labels after labelling lines, each line's read on its own; and
// whether the kept groups put lines together exactly where these labels do.
std::vector<int> LabelAndRead(StanzaLabels& kept, const std::vector<int>& lines) {
  kept.Label(lines.data(), lines.size());
  std::vector<int> labels;
  for (size_t i = 0; i < lines.size(); ++i) labels.push_back(kept.LetterOf(i));
  return labels;
}

// When the lines stood where they stood, every line whose group changed
// is listed once, with the group it had.
bool RegroupedListed(const StanzaLabels& kept, const std::vector<int>& before) {
  if (!kept.LinesKept()) return true;
  const std::vector<int>& groups = kept.Groups();
  if (groups.size() != before.size()) return false;
  std::vector<int> listed(groups.size(), 0);
  for (const StanzaLabels::Regrouped& line : kept.RegroupedLines()) {
    if (line.line >= groups.size() || line.group != before[line.line] || listed[line.line]++ > 0) return false;
  }
  for (size_t i = 0; i < groups.size(); ++i) {
    if (groups[i] != before[i] && listed[i] == 0) return false;
  }
  return true;
}

bool GroupsMatchLabels(const std::vector<int>& groups, const std::vector<int>& labels) {
  if (groups.size() != labels.size()) return false;
  std::map<int, int> groupOfLabel, labelOfGroup;
  for (size_t i = 0; i < labels.size(); ++i) {
    if ((labels[i] == RhymeScheme::kBlank) != (groups[i] == RhymeScheme::kBlank)) return false;
    if (labels[i] == RhymeScheme::kBlank) continue;
    if (groupOfLabel.emplace(labels[i], groups[i]).first->second != groups[i]) return false;
    if (labelOfGroup.emplace(groups[i], labels[i]).first->second != labels[i]) return false;
  }
  return true;
}

class Stanzas {
public:
  Stanzas(RhymeScheme& scheme, unsigned seed) : scheme_(scheme), random_(seed) {}

  size_t Pick(size_t n) { return n == 0 ? 0 : random_() % n; }

  std::vector<int> Lines(size_t n) {
    std::vector<int> lines;
    for (size_t i = 0; i < n; ++i) lines.push_back(scheme_.ReadLine(kStanzaLines[Pick(sizeof kStanzaLines / sizeof kStanzaLines[0])]));
    return lines;
  }

  // Replaces a run of the lines by others, as an edit does: a line changed,
  // lines typed in or taken out, a paste over some. Now and then the stanza
  // keeps its length, as one that ends where the other text ends does:
  // lines pushed past the end go, lines pulled in from past it come. Says
  // what it did.
  std::string Edit(std::vector<int>& lines) {
    const size_t length = lines.size();
    const size_t at = Pick(lines.size() + 1);
    const size_t removed = std::min(lines.size() - at, Pick(4));
    const size_t added = Pick(4);
    const std::vector<int> put = Lines(added);
    lines.erase(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(at + removed));
    lines.insert(lines.begin() + static_cast<long>(at), put.begin(), put.end());
    std::string what = "at " + std::to_string(at) + ", " + std::to_string(removed) + " lines out, " +
                       std::to_string(added) + " in";
    if (Pick(3) == 0) {
      if (lines.size() > length) lines.resize(length);
      const std::vector<int> pulledIn = Lines(length - lines.size());
      lines.insert(lines.end(), pulledIn.begin(), pulledIn.end());
      what += ", the length kept";
    }
    return what;
  }

private:
  RhymeScheme& scheme_;
  std::mt19937 random_;
};

TEST(StanzaLabels, EditedStanzasAreLabelledAsFromScratch) {
  auto d = DictWith(kLines);
  RhymeScheme scheme(d->dict);
  for (unsigned seed = 1; seed <= 40; ++seed) {
    Stanzas make(scheme, seed);
    StanzaLabels kept(scheme);
    std::vector<int> lines = make.Lines(make.Pick(120));
    std::vector<int> expected;
    for (int step = 0; step < 200; ++step) {
      const std::string what = step == 0 ? "the first labelling" : make.Edit(lines);
      const std::vector<int> before = kept.Groups();
      scheme.LabelNumberedLines(lines.data(), lines.size(), expected);
      ASSERT_EQ(LabelAndRead(kept, lines), expected) << "seed " << seed << ", step " << step << ": " << what;
      ASSERT_TRUE(RegroupedListed(kept, before)) << "seed " << seed << ", step " << step << ": " << what;
      ASSERT_TRUE(GroupsMatchLabels(kept.Groups(), expected)) << "seed " << seed << ", step " << step << ": " << what;
    }
  }
}

// A long stanza in long runs of lines on one rhyme word, whose length an
// edit keeps (it ends where the other text ends): lines typed or taken out
// move every run's end by as many lines.
TEST(StanzaLabels, LongRunsOfOneRhymeMovedByAnEdit) {
  auto d = DictWith(kLines);
  RhymeScheme scheme(d->dict);
  for (unsigned seed = 1; seed <= 10; ++seed) {
    Stanzas make(scheme, seed);
    StanzaLabels kept(scheme);
    std::vector<int> lines;
    for (int run = 0; run < 8; ++run) {
      const int line = make.Lines(1)[0];
      lines.insert(lines.end(), 300 + make.Pick(200), line);
    }
    std::vector<int> expected;
    for (int step = 0; step < 40; ++step) {
      std::string what = "the first labelling";
      if (step > 0) {
        const size_t length = lines.size();
        const size_t at = make.Pick(length);
        const std::vector<int> put = make.Lines(make.Pick(4));
        lines.erase(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(std::min(length, at + make.Pick(4))));
        lines.insert(lines.begin() + static_cast<long>(at), put.begin(), put.end());
        if (lines.size() > length) lines.resize(length);
        while (lines.size() < length) lines.push_back(lines.back());
        what = "at " + std::to_string(at);
      }
      const std::vector<int> before = kept.Groups();
      scheme.LabelNumberedLines(lines.data(), lines.size(), expected);
      ASSERT_EQ(LabelAndRead(kept, lines), expected) << "seed " << seed << ", step " << step << ": " << what;
      ASSERT_TRUE(RegroupedListed(kept, before)) << "seed " << seed << ", step " << step << ": " << what;
      ASSERT_TRUE(GroupsMatchLabels(kept.Groups(), expected)) << "seed " << seed << ", step " << step << ": " << what;
    }
  }
}

// Another stanza altogether, the same one again, and one after the
// labeller forgot its words (the lines read anew get other numbers).
TEST(StanzaLabels, OtherStanzasAndForgottenWords) {
  auto d = DictWith(kLines);
  RhymeScheme scheme(d->dict);
  Stanzas make(scheme, 7);
  StanzaLabels kept(scheme);
  std::vector<int> expected;
  for (size_t size : {50u, 0u, 3u, 80u, 80u}) {
    const std::vector<int> lines = make.Lines(size);
    scheme.LabelNumberedLines(lines.data(), lines.size(), expected);
    ASSERT_EQ(LabelAndRead(kept, lines), expected) << size << " lines";
    ASSERT_EQ(LabelAndRead(kept, lines), expected) << size << " lines, again";
    ASSERT_TRUE(GroupsMatchLabels(kept.Groups(), expected)) << size << " lines";
  }
  kept.Forget();
  const std::vector<int> lines = make.Lines(60);
  scheme.LabelNumberedLines(lines.data(), lines.size(), expected);
  EXPECT_EQ(LabelAndRead(kept, lines), expected);
}

}  // namespace
