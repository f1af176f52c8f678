// Edits and opening with every View on (Stress, Rhyme Scheme, Common Words
// First, Near Rhymes, and Spelling where a spelling dictionary is found), each read against the same edit in a 60-line song in
// the same run. Every line of every document is different from the others
// (repeated lines would be found in the caches). The documents: the 60-line
// song (the baseline), 100,000 lines in stanzas of four, one stanza of
// 2,000, 20,000 and 100,000 lines with no blank line, and the song with a
// line of 1 MB at its top. Each edit is made at the top line, where it moves
// the most lines below it, in either text, with the editor scrolled there;
// one iteration is the edit or the edit that takes it back (a letter and
// Backspace, inside the line or at its end; Backspace at the line's end and
// the letter typed back; Return and the Backspace that joins the lines
// again, inside the line or at its end, where it makes a blank line that
// splits the stanza; a paste of three lines and its removal), each
// followed by the repaint; the song and the long line also with every
// View off, the floor that the display itself sets. Work left
// for idle time is not run between keys, as when the user types on. Run it
// under an X server from the repository root, where the dictionary is:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/app_views_bench
#include <benchmark/benchmark.h>

#include <FL/x.H>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app_bench_support.h"
#include "rhyme/SpellChecker.h"

namespace {

using appbench::Repaint;
using appbench::SendKey;

enum Document { kSong, kLong, kStanza2k, kStanza20k, kStanza100k, kLongLine };
enum Edit { kLetter, kReturn, kPaste, kLetterAtLineEnd, kReturnAtLineEnd, kBackspaceAtLineEnd };
enum Text { kOriginal, kParody };

// Line i of a text: one of a few lines of lyrics, its last words chosen by
// i so that no two lines are the same.
std::string UniqueLine(int i, bool parody) {
  static const char* const kStarts[] = {
      "Yesterday I wandered down the river to the",
      "and the morning light was singing softly back to",
      "every little window on the hillside burning",
      "all the stories that my grandmother had ever",
      "Oh the trains go rolling through the valley in the",
      "and I count the hours till I see your face",
      "don't you worry, darling, I'll be coming home",
      "with a pocket full of stardust and a heart that's",
  };
  static const char* const kWords[] = {
      "sea",   "gold",  "told",  "rain",   "again", "night", "light", "day",   "away",  "love",
      "above", "heart", "apart", "sing",   "ring",  "bright", "stay", "door",  "floor", "sky",
      "high",  "home",  "roam",  "fire",   "higher", "wine", "mine",  "sun",   "run",   "moon",
      "soon",  "tree",  "free",  "river",  "shiver", "stone", "alone", "road", "load",  "dream"};
  const int nStarts = sizeof kStarts / sizeof kStarts[0];
  const int nWords = sizeof kWords / sizeof kWords[0];
  const int k = i + (parody ? 3 : 0);
  std::string line = kStarts[k % nStarts];
  for (int rest = k / nStarts, n = 0; n < 3; rest /= nWords, ++n) {
    line += ' ';
    line += kWords[rest % nWords];
  }
  return line;
}

// `lines` ended lines, in stanzas of four or as one stanza.
std::string Lyrics(int lines, bool parody, bool stanzas) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    if (stanzas && i % 5 == 4) {
      text += '\n';
      continue;
    }
    text += UniqueLine(i, parody);
    text += '\n';
  }
  return text;
}

// The top line of the song, a megabyte long.
std::string WithLongTopLine(const std::string& song, bool parody) {
  std::string line;
  for (int i = 0; line.size() < (1 << 20); ++i) line += UniqueLine(i, parody) + ", ";
  return line + "\n" + song;
}

std::string DocumentText(Document document, bool parody) {
  switch (document) {
    case kSong: return Lyrics(60, parody, true);
    case kLong: return Lyrics(100000, parody, true);
    case kStanza2k: return Lyrics(2000, parody, false);
    case kStanza20k: return Lyrics(20000, parody, false);
    case kStanza100k: return Lyrics(100000, parody, false);
    case kLongLine: return WithLongTopLine(Lyrics(60, parody, true), parody);
  }
  return "";
}

const char* const kDocumentNames[] = {"song60", "long100k", "stanza2k", "stanza20k",
                                      "stanza100k", "line1MB"};
const char* const kEditNames[] = {"letter+Backspace", "Return+Backspace", "paste+remove",
                                  "letter+Backspace at the line end", "Return+Backspace at the line end",
                                  "Backspace+letter at the line end"};

void SetEveryView(bool on) {
  showStress = showRhymeScheme = commonWordsFirstOn = nearRhymesOn = on;
  showSpelling = on && Speller().IsReady();
  FitSyllableColumnWidth();
}

const char kPasted[] = "the pasted line of words\nand a second one\nand the third\n";

// Arguments: document, edit, and the text edited; views says whether
// every View is on or every one off.
void EditWith(benchmark::State& state, bool views) {
  const Document document = static_cast<Document>(state.range(0));
  const Edit edit = static_cast<Edit>(state.range(1));
  const bool inParody = state.range(2) == kParody;
  appbench::BuildOnce();
  if (!DictionaryAvailable()) {
    state.SkipWithError("no dictionary: run from the repository root after tools/setup.sh");
    return;
  }
  SetEveryView(views);
  appbench::LoadLyrics(DocumentText(document, false), DocumentText(document, true));
  Fl_Text_Editor_2* editor = inParody ? ParodyLyricsEditor : OriginalLyricsEditor;
  Fl_Text_Buffer* buffer = editor->buffer();
  char* before = buffer->text();
  const std::string text = before;
  free(before);
  // In the top line, after its first words (in the long line, its middle),
  // or at its end, where a letter changes the line's rhyme word.
  const bool atLineEnd = edit == kLetterAtLineEnd || edit == kReturnAtLineEnd || edit == kBackspaceAtLineEnd;
  const int at = atLineEnd ? buffer->line_end(0) : document == kLongLine ? (1 << 19) : 10;
  // The letter Backspace takes from the line's end, typed back.
  const char lastLetter[2] = {at > 0 ? buffer->byte_at(at - 1) : 'x', '\0'};
  Fl::focus(editor);
  editor->insert_position(at);
  editor->show_insert_position();
  for (int i = 0; i < 5; ++i) Fl::wait(0.01);
  Repaint();

  bool made = false;
  auto step = [&] {
    if (edit == kPaste) {
      if (made) {
        buffer->remove(at, at + static_cast<int>(strlen(kPasted)));
      } else {
        buffer->insert(at, kPasted);
      }
    } else if (edit == kBackspaceAtLineEnd) {
      if (made) {
        SendKey(lastLetter[0], lastLetter);
      } else {
        SendKey(FL_BackSpace, "\b");
      }
    } else if (made) {
      SendKey(FL_BackSpace, "\b");
    } else if (edit == kReturn || edit == kReturnAtLineEnd) {
      SendKey(FL_Enter, "\r");
    } else {
      SendKey('x', "x");
    }
    made = !made;
    Repaint();
  };
  for (int i = 0; i < 4; ++i) step();   // glyph and font caches warm
  for (auto _ : state) step();
  if (made) step();

  char* after = buffer->text();
  if (text != after) state.SkipWithError("the edits did not take themselves back");
  free(after);
  state.SetLabel(std::string(kDocumentNames[document]) + " " + kEditNames[edit] + " in the " +
                 (inParody ? "parody" : "original"));
  SetEveryView(false);
  appbench::LoadLyrics("", "");
}

void BM_EditWithEveryView(benchmark::State& state) { EditWith(state, true); }

BENCHMARK(BM_EditWithEveryView)
    ->ArgNames({"document", "edit", "parody"})
    ->ArgsProduct({{kSong, kLong, kStanza2k, kStanza20k, kStanza100k, kLongLine},
                   {kLetter, kReturn, kPaste, kLetterAtLineEnd, kReturnAtLineEnd, kBackspaceAtLineEnd},
                   {kOriginal, kParody}})
    ->Unit(benchmark::kMillisecond);

// The floor the display and the syllable column set: the same edits in
// the song and in its line of a megabyte with every View off.
void BM_EditWithNoView(benchmark::State& state) { EditWith(state, false); }

BENCHMARK(BM_EditWithNoView)
    ->ArgNames({"document", "edit", "parody"})
    ->ArgsProduct({{kSong, kLongLine},
                   {kLetter, kReturn, kPaste, kLetterAtLineEnd, kReturnAtLineEnd, kBackspaceAtLineEnd},
                   {kOriginal, kParody}})
    ->Unit(benchmark::kMillisecond);

std::string DocumentPath(int lines) {
  const std::string path = "/tmp/tavlen_views_bench_" + std::to_string(getpid()) + "_" +
                           std::to_string(lines) + ".lyr";
  if (access(path.c_str(), R_OK) != 0) {
    const std::string text = "<ORIGINAL>\n" + Lyrics(lines, false, true) + "</ORIGINAL>\n<PARODY>\n" +
                             Lyrics(lines, true, true) + "</PARODY>\n";
    FILE* file = fopen(path.c_str(), "w");
    if (file == nullptr) return "";
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
  }
  return path;
}

// Opening a document named on the command line, to the window drawn with
// its marks and column; idle_ms is the time the marks of the lines not shown
// take afterwards, in idle time. Arguments: lines of each text, and every
// View on.
void BM_OpenDocument(benchmark::State& state) {
  appbench::BuildOnce();
  const int lines = static_cast<int>(state.range(0));
  const std::string path = DocumentPath(lines);
  if (path.empty()) {
    state.SkipWithError("could not write the document");
    return;
  }
  SetEveryView(state.range(1) != 0);
  for (auto _ : state) {
    LoadStartupDocument(path.c_str());
    Repaint();
  }
  if (syllableTextBuf->length() == 0) state.SkipWithError("no column");
  // The marks of the lines not shown, made afterwards in idle time.
  const auto start = std::chrono::steady_clock::now();
  while (StressMarksWaiting() || SyllableRowsWaiting()) Fl::wait(0);
  state.counters["idle_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  SetEveryView(false);
  appbench::LoadLyrics("", "");
  unlink(path.c_str());
}

BENCHMARK(BM_OpenDocument)
    ->ArgNames({"lines", "views"})
    ->ArgsProduct({{60, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
