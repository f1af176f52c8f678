// LineTally keeps long lines' syllables in stretches through edits; every
// count it gives must be the count of the line read whole, and the lines an
// edit splits or joins must stay covered, so that they are not read whole.

#include "app/LineTally.h"

#include <FL/Fl_Text_Buffer.H>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "widgets/BufferBytes.h"

namespace {

// An empty dictionary: every word is counted by the spelling rules, which
// give words of one, two and three syllables here.
RhymeDictionary& RulesOnly() {
  static RhymeDictionary dictionary(nullptr);
  return dictionary;
}

int CountWhole(Fl_Text_Buffer& buffer, int start, int end) {
  return LineTally::CountSyllables(RulesOnly(), TextRange(&buffer, start, end).c_str());
}

void TellTally(int pos, int nInserted, int nDeleted, int, const char*, void* tally) {
  static_cast<LineTally*>(tally)->Edited(pos, nInserted, nDeleted);
}

// A text whose edits the tally hears, as the program's column does.
struct TalliedText {
  Fl_Text_Buffer buffer;
  LineTally tally{RulesOnly(), &buffer};

  explicit TalliedText(const std::string& text) {
    buffer.text(text.c_str());
    buffer.add_modify_callback(TellTally, &tally);
  }
  ~TalliedText() { buffer.remove_modify_callback(TellTally, &tally); }

  // Counts every line, as a rebuild does: the long ones are kept.
  void CountAllLines() {
    for (int start = 0; start <= buffer.length(); start = buffer.line_end(start) + 1) {
      const std::string line = TextRange(&buffer, start, buffer.line_end(start));
      tally.CountLine(start, line);
    }
  }
  int LineEndAt(int pos) { return BufferLineEnd(&buffer, pos); }
  int LineStartAt(int pos) { return BufferLineStart(&buffer, pos); }
};

std::string Words(int bytes, unsigned seed) {
  static const char* const kWords[] = {"word ", "beautiful, ", "caf\xC3\xA9 ", "la-la ", "don't ", "syllable. ",
                                       "\t", "(strength) ", "a"};
  std::mt19937 random(seed);
  std::string text;
  while (static_cast<int>(text.size()) < bytes) text += kWords[random() % 9];
  return text;
}

// Each edit lands in the middle of a 20 KB line, between a short line above
// and below it; the lines it leaves are asked for by where they start.
TEST(LineTally, LinesSplitJoinedOrTypedIntoStayCoveredAndCountAsReadWhole) {
  struct Case {
    const char* name;
    int at;   // from the long line's start; kEnd: at its end
    int removed;
    std::string inserted;
  };
  const int kEnd = -2;
  const Case cases[] = {
      {"a letter inside a word", 10000, 0, "x"},
      {"a space inside a word", 10001, 0, " "},
      {"a Return", 10000, 0, "\n"},
      {"three lines pasted", 10000, 0, "one\ntwo, three\nfour "},
      {"a long line pasted", 10000, 0, "\n" + Words(6000, 5) + "\n"},
      {"a word removed across stretches", 9000, 2500, ""},
      {"the line feed before the long line removed", -1, 1, ""},
      {"the line feed after the long line removed", kEnd, 1, ""},
      {"a letter at the long line's end", kEnd, 0, "s"},
      {"a Return at the long line's start", 0, 0, "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string longLine = Words(20000, 3);
    TalliedText text("a short line\n" + longLine + "\nthe end, la la\n");
    text.CountAllLines();
    const int lineStart = 13;
    const int pos = lineStart + (c.at == kEnd ? static_cast<int>(longLine.size()) : c.at);
    text.buffer.replace(pos, pos + c.removed, c.inserted.c_str());
    // Every line the edit touched, and the lines beside them.
    const int to = text.LineEndAt(std::min(text.buffer.length(), pos + static_cast<int>(c.inserted.size())));
    for (int start = text.LineStartAt(pos); start <= to; start = text.LineEndAt(start) + 1) {
      const int end = text.LineEndAt(start);
      if (end - start < LineTally::kLongLine) continue;
      const std::optional<int> count = text.tally.CountOf(start, end);
      ASSERT_TRUE(count.has_value()) << "line at " << start << " of " << end - start << " bytes";
      EXPECT_EQ(CountWhole(text.buffer, start, end), *count) << "line at " << start;
    }
  }
}

// Random edits of every kind the keys and the clipboard make, in a text
// of long and short lines, every long line covered before each edit. After
// it, the counts must be those of the lines read whole; the long lines the
// edit did not reach must still be covered, and so must those it made when
// it fell inside a long line and took no line feed out. A line left
// uncovered (short lines joined, a long text pasted into a short line) is
// read whole and kept, as the column does.
TEST(LineTally, CountsMatchTheLinesReadWholeThroughRandomEdits) {
  std::mt19937 random(11);
  TalliedText text(Words(9000, 1) + "\nshort, la\n" + Words(5000, 2) + "\n\n" + Words(300, 4) + "\nend");
  text.CountAllLines();
  Fl_Text_Buffer& buffer = text.buffer;
  for (int step = 0; step < 1500; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int length = buffer.length();
    int from = static_cast<int>(random() % static_cast<unsigned>(length + 1));
    const int reach = std::min(length, from + static_cast<int>(random() % 40));
    std::string removed;
    std::string inserted;
    switch (random() % 8) {
      case 0: inserted = "\n"; break;
      case 1: from = std::max(0, from - 1); removed = TextRange(&buffer, from, from + 1); break;  // Backspace
      case 2: inserted = Words(1 + static_cast<int>(random() % 60), static_cast<unsigned>(step)); break;
      case 3: removed = TextRange(&buffer, from, reach); break;
      case 4: removed = TextRange(&buffer, from, reach); inserted = "x\ny, z"; break;
      case 5: inserted = " "; break;
      case 6: inserted = Words(5000, static_cast<unsigned>(step)); break;
      default: inserted = "e"; break;
    }
    const bool inLongLine = text.LineEndAt(from) - text.LineStartAt(from) >= LineTally::kLongLine;
    buffer.replace(from, from + static_cast<int>(removed.size()), inserted.c_str());
    const int editEnd = from + static_cast<int>(inserted.size());
    const bool keepsCover = inLongLine && removed.find('\n') == std::string::npos;
    for (int start = 0; start <= buffer.length(); start = text.LineEndAt(start) + 1) {
      const int end = text.LineEndAt(start);
      if (end - start < LineTally::kLongLine) continue;
      const int whole = CountWhole(buffer, start, end);
      const std::optional<int> count = text.tally.CountOf(start, end);
      const bool reached = start <= editEnd && end >= from;
      if (!reached || keepsCover) {
        ASSERT_TRUE(count.has_value()) << "line at " << start << ", edit at " << from;
      }
      if (count) {
        ASSERT_EQ(whole, *count) << "line at " << start;
      } else {
        ASSERT_EQ(whole, text.tally.CountLine(start, TextRange(&buffer, start, end))) << "line at " << start;
      }
    }
    // The text stays a few tens of kilobytes.
    if (buffer.length() > 60000) buffer.remove(0, 20000);
  }
}

}  // namespace
