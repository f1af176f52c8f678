// LineFinder keeps lines it found through edits, splits and joins; its
// answers must always be the text's own line numbers and line starts.

#include "app/LineFinder.h"

#include <FL/Fl_Text_Buffer.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

// The buffer's modify callback tells the finder, as the program does.
void TellFinder(int pos, int nInserted, int nDeleted, int, const char* deletedText, void* arg) {
  auto* finder = static_cast<std::pair<LineFinder*, Fl_Text_Buffer*>*>(arg);
  int breaksDeleted = 0;
  for (int i = 0; deletedText && i < nDeleted; ++i) breaksDeleted += deletedText[i] == '\n';
  finder->first->Edited(pos, nInserted, nDeleted, finder->second->count_lines(pos, pos + nInserted),
                        breaksDeleted);
}

int TrueLineOf(Fl_Text_Buffer& buffer, int pos) { return buffer.count_lines(0, pos); }
int TrueStartOfLine(Fl_Text_Buffer& buffer, int line) { return buffer.skip_lines(0, line); }

std::string Words(std::mt19937& random, int bytes) {
  static const char* const kPieces[] = {"word ", "caf\xC3\xA9 ", "\n", "la la ", "\t", "\n\n"};
  std::string text;
  while (static_cast<int>(text.size()) < bytes) text += kPieces[random() % 6];
  return text;
}

// Long lines with Return, Backspace across line ends, pastes of lines and
// deletions across several lines, each followed by the questions the
// program asks after an edit: the edit's line, the starts of the lines it
// made, and a few lines elsewhere, near and far.
TEST(LineFinder, AnswersAsTheTextItselfThroughSplitsAndJoins) {
  std::mt19937 random(7);
  Fl_Text_Buffer buffer;
  std::string text = std::string(5000, 'a') + "\nshort\n" + std::string(3000, 'b') + "\n\nend";
  buffer.text(text.c_str());
  LineFinder finder(&buffer);
  std::pair<LineFinder*, Fl_Text_Buffer*> arg{&finder, &buffer};
  buffer.add_modify_callback(TellFinder, &arg);

  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int length = buffer.length();
    const int pos = static_cast<int>(random() % static_cast<unsigned>(length + 1));
    switch (random() % 6) {
      case 0: buffer.insert(pos, "\n"); break;
      case 1: if (pos > 0) buffer.remove(pos - 1, pos); break;  // Backspace
      case 2: buffer.insert(pos, Words(random, 1 + static_cast<int>(random() % 40)).c_str()); break;
      case 3: buffer.remove(pos, std::min(length, pos + static_cast<int>(random() % 60))); break;
      case 4: buffer.replace(pos, std::min(length, pos + static_cast<int>(random() % 8)), "x\ny"); break;
      default: buffer.insert(pos, "z"); break;
    }
    const int at = std::min(pos, buffer.length());
    const int line = finder.LineOf(at);
    ASSERT_EQ(TrueLineOf(buffer, at), line) << "the edit's line";
    for (int k : {line, line + 1, line + 2, line - 1}) {
      if (k < 0) continue;
      ASSERT_EQ(TrueStartOfLine(buffer, k), finder.StartOfLine(k)) << "line " << k;
    }
    if (step % 7 == 0) {
      const int elsewhere = static_cast<int>(random() % static_cast<unsigned>(buffer.length() + 1));
      ASSERT_EQ(TrueLineOf(buffer, elsewhere), finder.LineOf(elsewhere)) << "position " << elsewhere;
    }
    if (step % 5 == 0) {  // a line anywhere, or past the last
      const int far = static_cast<int>(random() % static_cast<unsigned>(buffer.count_lines(0, buffer.length()) + 3));
      ASSERT_EQ(TrueStartOfLine(buffer, far), finder.StartOfLine(far)) << "line " << far;
    }
  }
  buffer.remove_modify_callback(TellFinder, &arg);
}

}  // namespace
