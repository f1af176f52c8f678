// tavlen-dict: the rhyme and syllable engine on the command line.
//   tavlen-dict [--dict PATH] [--freq PATH] rhymes [--common] [--near] WORD...
//                                              what a rhyme pane shows for each word
//   tavlen-dict [--dict PATH] count            syllables of each stdin line
//   tavlen-dict [--dict PATH] divide WORD...   word, count and division points
//   tavlen-dict [--dict PATH] scheme           rhyme scheme of each stdin stanza
//   tavlen-dict [--dict PATH] stress           stress marks of each stdin line
//   tavlen-dict [--dict PATH] [--freq PATH] synonyms [--rhymes-with WORD] WORD...
//                                              synonyms, same rhythm first
//   tavlen-dict [--dict PATH] [--freq PATH] sounds-like WORD...
//                                              words that sound like each word
//   tavlen-dict [--dict PATH] sheet [OPTIONS] DOCUMENT OUT.pdf
//                                              the lyric sheet of a document as PDF
//   tavlen-dict [--dict PATH] [--freq PATH] spell [--words PATH] [--hunspell PATH]
//                                              misspelt words of the stdin lines
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <string_view>
#include <vector>

#include "rhyme/FileLocations.h"
#include "rhyme/HunspellDictionary.h"
#include "rhyme/LineStress.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/RhymeScheme.h"
#include "rhyme/SoundAlikes.h"
#include "rhyme/SynonymFinder.h"
#include "rhyme/SpellChecker.h"
#include "rhyme/UserWordList.h"
#include "rhyme/WordFrequencies.h"
#include "sheet/LyricSheet.h"
#include "formats/LyricsFile.h"
#include "sheet/Paper.h"

namespace {

const char kUsage[] =
    "usage: tavlen-dict [--dict PATH] [--freq PATH] rhymes [--common] [--near] WORD...\n"
    "       tavlen-dict [--dict PATH] count    (lines on standard input)\n"
    "       tavlen-dict [--dict PATH] divide WORD...\n"
    "       tavlen-dict [--dict PATH] scheme   (stanzas on standard input)\n"
    "       tavlen-dict [--dict PATH] stress   (lines on standard input; + stressed,\n"
    "                                           - unstressed, ? not in the dictionary)\n"
    "       tavlen-dict [--dict PATH] [--freq PATH] synonyms [--rhymes-with WORD] WORD...\n"
    "       tavlen-dict [--dict PATH] [--freq PATH] sounds-like WORD...\n"
    "       tavlen-dict [--dict PATH] sheet [--layout parody|both] [--paper a4|letter]\n"
    "                   [--title TEXT] [--stress] [--scheme] DOCUMENT OUT.pdf\n"
    "       tavlen-dict [--dict PATH] [--freq PATH] spell [--words PATH] [--hunspell PATH]\n"
    "                (lines on standard input; prints LINE:COLUMN WORD: suggestions\n"
    "                 for each misspelt word, COLUMN in bytes, both from 1)\n"
    "Without --dict the dictionary is the first of ./data/cmudict.0.7a,\n"
    "data/cmudict.0.7a beside this program and ../share/tavlen/cmudict.0.7a\n"
    "from this program's folder; without --freq the word frequencies (read\n"
    "for --common, --near and spell) are found the same way (word-frequencies.tsv).\n"
    "--common lists familiar words first; --near adds near rhymes.\n"
    "synonyms lists the thesaurus's synonyms in the word's form, those with its\n"
    "rhythm first (the thesaurus th_en_US_v2.idx/.dat is looked for in data/ as\n"
    "above, then in /usr/share/mythes); --rhymes-with keeps only those that\n"
    "rhyme, perfectly or nearly, with WORD. sounds-like lists the words whose\n"
    "whole pronunciation is closest, same rhythm first.\n"
    "sheet draws the lyric sheet of a lyrics document: the parody alone, or\n"
    "both texts side by side with their syllable counts; bold stressed\n"
    "syllables with --stress, rhyme-scheme letters with --scheme. The title is\n"
    "the document's name unless given; the paper comes from LC_PAPER,\n"
    "PAPERSIZE or /etc/papersize (A4 when none says).\n"
    "spell reads the user's word list (--words, else words.txt beside the\n"
    "settings) and the Hunspell dictionary of the user's language (--hunspell\n"
    "BASE reads BASE.aff and BASE.dic instead).\n";

int UsageError() {
  fputs(kUsage, stderr);
  return 2;
}

// Exactly what a rhyme pane shows for the word: the engine builds both.
void PrintRhymes(RhymeDictionary& dictionary, const char* text, const RhymePaneOptions& options) {
  char* paneText = dictionary.GetRhymesPaneText(text, nullptr, options);
  fputs(paneText, stdout);
  free(paneText);
}

// Takes "--NAME PATH" or "--NAME=PATH" at argv[arg]; false when it is
// neither, or the path is missing.
bool TakePathOption(int argc, char** argv, int& arg, const char* name, const char*& path) {
  size_t length = strlen(name);
  if (strncmp(argv[arg], name, length) != 0) return false;
  if (argv[arg][length] == '=') {
    path = argv[arg] + length + 1;
    arg += 1;
    return true;
  }
  if (argv[arg][length] != '\0' || arg + 1 >= argc) return false;
  path = argv[arg + 1];
  arg += 2;
  return true;
}

// Calls printLine with each line of standard input, its line end removed.
void ForEachInputLine(RhymeDictionary& dictionary, void (*printLine)(RhymeDictionary&, const char*)) {
  char* line = nullptr;
  size_t room = 0;
  ssize_t length;
  while ((length = getline(&line, &room, stdin)) >= 0) {
    if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
    printLine(dictionary, line);
  }
  free(line);
}

void PrintCount(RhymeDictionary& dictionary, const char* line) {
  int total = 0;
  dictionary.GetSyllableDivisionsInLine(line, nullptr, total, 0);
  printf("%d\n", total);
}

void PrintStress(RhymeDictionary& dictionary, const char* line) {
  std::string marks = LineStress::GetStressMarks(dictionary, line);
  printf("%s\n", marks.c_str());
}

void PrintStanzaScheme(RhymeScheme& scheme, std::vector<std::string>& stanza) {
  if (stanza.empty()) return;
  std::vector<std::string_view> lines(stanza.begin(), stanza.end());
  std::vector<int> labels;
  scheme.LabelStanza(lines, labels);
  for (size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) putchar(' ');
    fputs(RhymeScheme::GetLabelName(labels[i]).c_str(), stdout);
  }
  putchar('\n');
  stanza.clear();
}

// One line of labels per stanza; one or more blank lines end a stanza.
void PrintSchemes(RhymeDictionary& dictionary) {
  RhymeScheme scheme(dictionary);
  std::vector<std::string> stanza;
  char* line = nullptr;
  size_t room = 0;
  ssize_t length;
  while ((length = getline(&line, &room, stdin)) >= 0) {
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
    std::string_view text(line, static_cast<size_t>(length));
    if (RhymeScheme::IsBlankLine(text)) {
      PrintStanzaScheme(scheme, stanza);
    } else {
      stanza.emplace_back(text);
    }
  }
  PrintStanzaScheme(scheme, stanza);
  free(line);
}

void PrintDivisions(RhymeDictionary& dictionary, const char* word) {
  int count = 0;
  dictionary.GetSyllableDivisions(word, nullptr, count, 0);
  std::vector<int> divisions(static_cast<size_t>(count > 1 ? count : 1));
  int found = dictionary.GetSyllableDivisions(word, divisions.data(), count,
                                              static_cast<int>(divisions.size()));
  if (found > count) found = count;
  printf("%s\t%d\t", word, count);
  for (int i = 0; i < found; ++i) printf(i == 0 ? "%d" : " %d", divisions[static_cast<size_t>(i)]);
  putchar('\n');
}

// Exactly what the synonyms pane shows for each word. Without a thesaurus
// nothing is listed: one line on stderr says why.
int PrintSynonyms(RhymeDictionary& dictionary, const WordFrequencies& frequencies, const char* rhymesWith,
                  char** words, int count) {
  Thesaurus thesaurus;
  if (!thesaurus.WasFileRead()) {
    fprintf(stderr, "%s\n", thesaurus.GetMissingMessage().c_str());
    return 1;
  }
  Inflector inflector;
  SynonymFinder finder(dictionary, thesaurus, inflector, frequencies);
  for (int i = 0; i < count; ++i) fputs(finder.GetListingText(words[i], rhymesWith).c_str(), stdout);
  return fflush(stdout) == 0 ? 0 : 1;
}

// The document's file name without its folder and its ".lyr".
std::string DocumentName(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  const std::string extension = ".lyr";
  if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
    name.resize(name.size() - extension.size());
  }
  return name;
}

// tavlen-dict sheet [OPTIONS] DOCUMENT OUT.pdf, from argv[arg] on.
int MakeSheet(int argc, char** argv, int arg, const char* dictionaryPath) {
  SheetOptions options;
  options.paper = Paper::FromSystem();
  bool titleGiven = false;
  for (; arg < argc && strncmp(argv[arg], "--", 2) == 0; ++arg) {
    const std::string option = argv[arg];
    const bool hasValue = arg + 1 < argc;
    if (option == "--stress") {
      options.stress = true;
    } else if (option == "--scheme") {
      options.rhymeScheme = true;
    } else if (option == "--layout" && hasValue && (strcmp(argv[arg + 1], "parody") == 0 || strcmp(argv[arg + 1], "both") == 0)) {
      options.layout = strcmp(argv[++arg], "both") == 0 ? SheetOptions::kSideBySide : SheetOptions::kParodyOnly;
    } else if (option == "--paper" && hasValue && Paper::FromName(argv[arg + 1], &options.paper)) {
      ++arg;
    } else if (option == "--title" && hasValue) {
      options.title = argv[++arg];
      titleGiven = true;
    } else {
      return UsageError();
    }
  }
  if (argc - arg != 2) return UsageError();
  const char* documentPath = argv[arg];
  const char* outputPath = argv[arg + 1];
  LyricsFile document;
  std::string reason;
  if (document.Read(documentPath, &reason) != LyricsFile::kRead) {
    fprintf(stderr, "tavlen-dict: cannot read the document %s: %s\n", documentPath, reason.c_str());
    return 1;
  }
  if (!titleGiven) options.title = DocumentName(documentPath);
  static RhymeDictionary* loaded =
      dictionaryPath != nullptr ? new RhymeDictionary(dictionaryPath) : new RhymeDictionary();
  if (!loaded->WasFileRead()) return 1;   // the loader has said why
  LyricSheet sheet(*loaded, options);
  if (!sheet.WritePdf(document.original, document.parody, outputPath, &reason)) {
    fprintf(stderr, "tavlen-dict: cannot write the sheet to %s\n", reason.c_str());
    return 1;
  }
  return 0;
}

// One line per flagged word: LINE:COLUMN WORD: best, next, ...
void PrintSpelling(SpellChecker& checker) {
  char* line = nullptr;
  size_t room = 0;
  ssize_t length;
  for (int lineNumber = 1; (length = getline(&line, &room, stdin)) >= 0; ++lineNumber) {
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
    std::string_view text(line, static_cast<size_t>(length));
    for (const SpellFlag& flag : checker.CheckLine(text)) {
      std::string_view word = text.substr(static_cast<size_t>(flag.start), static_cast<size_t>(flag.end - flag.start));
      printf("%d:%d %.*s:", lineNumber, flag.start + 1, static_cast<int>(word.size()), word.data());
      const char* separator = " ";
      for (const std::string& suggestion : checker.Suggest(word)) {
        printf("%s%s", separator, suggestion.c_str());
        separator = ", ";
      }
      putchar('\n');
    }
  }
  free(line);
}

// The spell command after its options; 1 when there is no spelling
// dictionary (said on stderr), 2 for a usage error.
int RunSpell(int argc, char** argv, int arg, RhymeDictionary& dictionary, const char* frequencyPath) {
  const char* wordsPath = nullptr;
  const char* hunspellPath = nullptr;
  while (arg < argc) {
    if (!TakePathOption(argc, argv, arg, "--words", wordsPath) &&
        !TakePathOption(argc, argv, arg, "--hunspell", hunspellPath)) {
      return UsageError();
    }
  }
  HunspellDictionary spelling = hunspellPath != nullptr ? HunspellDictionary(hunspellPath) : HunspellDictionary();
  if (!spelling.IsLoaded()) {
    fprintf(stderr, "tavlen-dict: %s\n", spelling.Problem().c_str());
    return 1;
  }
  std::string listPath = wordsPath != nullptr ? std::string(wordsPath)
      : FileLocations::SettingsFolder(FileLocations::ExecutableFolder()) + "/" + UserWordList::kFileName;
  UserWordList userWords(listPath);
  WordFrequencies frequencies(frequencyPath);
  SpellChecker checker(dictionary, frequencies, spelling, userWords);
  PrintSpelling(checker);
  return fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = nullptr;            // the data search order
  const char* frequencyPath = nullptr;   // likewise
  int arg = 1;
  if (arg < argc && (strcmp(argv[arg], "--help") == 0 || strcmp(argv[arg], "-h") == 0)) {
    fputs(kUsage, stdout);
    return 0;
  }
  while (arg < argc && strncmp(argv[arg], "--", 2) == 0) {
    if (!TakePathOption(argc, argv, arg, "--dict", path) &&
        !TakePathOption(argc, argv, arg, "--freq", frequencyPath)) {
      return UsageError();
    }
  }
  if (arg >= argc) return UsageError();
  const char* command = argv[arg++];
  if (strcmp(command, "sheet") == 0) return MakeSheet(argc, argv, arg, path);
  bool isRhymes = strcmp(command, "rhymes") == 0;
  bool isSynonyms = strcmp(command, "synonyms") == 0;
  bool isSoundsLike = strcmp(command, "sounds-like") == 0;
  bool isSpell = strcmp(command, "spell") == 0;
  bool takesWords = isRhymes || isSynonyms || isSoundsLike || strcmp(command, "divide") == 0;
  bool readsInput = strcmp(command, "count") == 0 || strcmp(command, "scheme") == 0 ||
                    strcmp(command, "stress") == 0;
  if (!takesWords && !readsInput && !isSpell) return UsageError();
  RhymePaneOptions options;
  for (; isRhymes && arg < argc && strncmp(argv[arg], "--", 2) == 0; ++arg) {
    if (strcmp(argv[arg], "--common") == 0) {
      options.commonWordsFirst = true;
    } else if (strcmp(argv[arg], "--near") == 0) {
      options.nearRhymes = true;
    } else {
      return UsageError();
    }
  }
  const char* rhymesWith = "";
  if (isSynonyms && arg < argc && strncmp(argv[arg], "--", 2) == 0 &&
      !TakePathOption(argc, argv, arg, "--rhymes-with", rhymesWith)) {
    return UsageError();
  }
  if (takesWords && arg >= argc) return UsageError();
  if (readsInput && arg < argc) return UsageError();

  // Never deleted (kept reachable from a static): the process ends right
  // after, and freeing a hundred thousand entries one by one would only
  // delay that.
  static RhymeDictionary* loaded = path != nullptr ? new RhymeDictionary(path) : new RhymeDictionary();
  RhymeDictionary& dictionary = *loaded;
  if (!dictionary.WasFileRead()) return 1;   // the loader has said why
  if (isSpell) return RunSpell(argc, argv, arg, dictionary, frequencyPath);
  // Read only when an option uses them; without them the listing is as
  // without the options, and the loader has said why.
  bool wantsFrequencies = options.commonWordsFirst || options.nearRhymes || isSynonyms || isSoundsLike;
  static WordFrequencies* frequencies = wantsFrequencies ? new WordFrequencies(frequencyPath) : nullptr;
  options.frequencies = frequencies;

  if (strcmp(command, "count") == 0) {
    ForEachInputLine(dictionary, PrintCount);
  } else if (strcmp(command, "stress") == 0) {
    ForEachInputLine(dictionary, PrintStress);
  } else if (strcmp(command, "scheme") == 0) {
    PrintSchemes(dictionary);
  } else if (isSynonyms) {
    return PrintSynonyms(dictionary, *frequencies, rhymesWith, argv + arg, argc - arg);
  } else if (isSoundsLike) {
    SoundAlikes soundAlikes(dictionary, *frequencies);
    for (; arg < argc; ++arg) fputs(soundAlikes.GetListingText(argv[arg]).c_str(), stdout);
  } else {
    for (; arg < argc; ++arg) {
      if (isRhymes) {
        PrintRhymes(dictionary, argv[arg], options);
      } else {
        PrintDivisions(dictionary, argv[arg]);
      }
    }
  }
  return fflush(stdout) == 0 ? 0 : 1;
}
