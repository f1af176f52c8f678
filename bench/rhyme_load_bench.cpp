// Loading the pronouncing dictionary, against baselines measured in the same
// run: a bare read-and-split of the file, a parse into compact arrays with a
// sorted index (the floor), and the same parse with one plain new per entry
// and per phone. BM_ProcessStartToReady runs tavlen-dict from process start
// to a loaded dictionary; its baseline is the same program exiting before it
// loads anything. Run from the repository root (it reads data/cmudict.0.7a).
#include <fcntl.h>
#include <libgen.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "rhyme/PhoneLookup.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/WordFrequencies.h"

namespace {

const char kPath[] = "data/cmudict.0.7a";

// Reads the file into data, reusing its storage (every variant here runs
// warm: the engine's pools are reused from one iteration to the next too).
void ReadFile(std::string& data) {
  data.clear();
  int fd = open(kPath, O_RDONLY);
  if (fd < 0) return;
  struct stat info;
  fstat(fd, &info);
  data.resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = read(fd, &data[done], data.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
}

bool HaveDictionary(benchmark::State& state) {
  if (access(kPath, R_OK) == 0) return true;
  state.SkipWithError("data/cmudict.0.7a missing: run from the repository root after tools/setup.sh");
  return false;
}

// Baseline: read the file and find every line.
void BM_ReadAndSplit(benchmark::State& state) {
  if (!HaveDictionary(state)) return;
  std::string data;
  std::vector<const char*> lines;
  for (auto _ : state) {
    ReadFile(data);
    lines.clear();
    const char* p = data.data();
    const char* end = p + data.size();
    while (p < end) {
      lines.push_back(p);
      const char* lf = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
      p = lf != nullptr ? lf + 1 : end;
    }
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_ReadAndSplit)->Unit(benchmark::kMillisecond);

// Calls onEntry(line, lineEnd) for every line that starts with a letter (the
// dictionary's entries); the other lines are comments and punctuation.
template <class OnEntry>
void ForEachEntryLine(std::string& data, OnEntry onEntry) {
  char* p = &data[0];
  char* end = p + data.size();
  while (p < end) {
    char* lf = static_cast<char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    char* lineEnd = lf != nullptr ? lf : end;
    if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) onEntry(p, lineEnd);
    p = lineEnd + 1;
  }
}

int FoldCompare(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// Baseline (the floor): entries parsed into flat arrays (name offsets, phone
// ids and stresses in one byte each) and an index sorted for lookup.
void BM_CompactArrays(benchmark::State& state) {
  if (!HaveDictionary(state)) return;
  std::string data;
  std::vector<uint32_t> nameAt, phonesAt, run, strays, order;
  std::vector<uint8_t> phones;
  for (auto _ : state) {
    ReadFile(data);
    nameAt.clear();
    phonesAt.clear();
    phones.clear();
    ForEachEntryLine(data, [&](char* p, char* lineEnd) {
      char* q = p;
      while (q < lineEnd && *q != ' ') ++q;
      *q = '\0';
      nameAt.push_back(static_cast<uint32_t>(p - data.data()));
      phonesAt.push_back(static_cast<uint32_t>(phones.size()));
      while (q < lineEnd) {
        while (q < lineEnd && (*q == ' ' || *q == '\0')) ++q;
        char* t = q;
        while (q < lineEnd && *q != ' ') ++q;
        int length = static_cast<int>(q - t);
        if (length == 0) break;
        int nameLength = length == 3 ? 2 : length;
        phones.push_back(static_cast<uint8_t>(PhoneLookup::GetId(t, nameLength)));
        phones.push_back(static_cast<uint8_t>(length == 3 ? t[2] - '0' : 0));
      }
    });
    // The index: the file is nearly in lookup order, so the entries that keep
    // the order form one run and the rest are sorted apart and merged in.
    const char* base = data.data();
    auto before = [&](uint32_t a, uint32_t b) {
      int sign = FoldCompare(base + nameAt[a], base + nameAt[b]);
      return sign != 0 ? sign < 0 : a < b;
    };
    run.clear();
    strays.clear();
    order.resize(nameAt.size());
    for (uint32_t i = 0; i < nameAt.size(); ++i) {
      if (run.empty() || FoldCompare(base + nameAt[run.back()], base + nameAt[i]) <= 0) {
        run.push_back(i);
      } else {
        strays.push_back(i);
      }
    }
    std::sort(strays.begin(), strays.end(), before);
    std::merge(run.begin(), run.end(), strays.begin(), strays.end(), order.begin(), before);
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_CompactArrays)->Unit(benchmark::kMillisecond);

// Baseline: the entry layout as first drawn (a 32-byte name and 32 phone
// pointers inline) with one plain new per entry and per phone.
struct PlainSymbol {
  int phoneId;
  int accent;
};
struct PlainWord {
  char name[32];
  PlainSymbol* symbols[32];
  int numSymbols;
  int accentInd;
  int numSyllables;
};

void BM_PlainNewPerObject(benchmark::State& state) {
  if (!HaveDictionary(state)) return;
  std::string data;
  std::vector<PlainWord*> words;
  for (auto _ : state) {
    ReadFile(data);
    words.clear();
    ForEachEntryLine(data, [&](char* p, char* lineEnd) {
      PlainWord* w = new PlainWord();
      char* q = p;
      while (q < lineEnd && *q != ' ') ++q;
      size_t n = std::min<size_t>(static_cast<size_t>(q - p), 31);
      memcpy(w->name, p, n);
      w->name[n] = '\0';
      while (q < lineEnd && w->numSymbols < 32) {
        while (q < lineEnd && *q == ' ') ++q;
        char* t = q;
        while (q < lineEnd && *q != ' ') ++q;
        int length = static_cast<int>(q - t);
        if (length == 0) break;
        PlainSymbol* s = new PlainSymbol{PhoneLookup::GetId(t, length == 3 ? 2 : length),
                                         length == 3 ? t[2] - '0' : 0};
        if (s->accent == 1) w->accentInd = w->numSymbols;
        w->symbols[w->numSymbols++] = s;
      }
      words.push_back(w);
    });
    state.PauseTiming();
    for (PlainWord* w : words) {
      for (int i = 0; i < w->numSymbols; ++i) delete w->symbols[i];
      delete w;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlainNewPerObject)->Unit(benchmark::kMillisecond);

// The engine: RhymeDictionary's constructor (destruction is not timed).
void BM_RhymeDictionaryLoad(benchmark::State& state) {
  if (!HaveDictionary(state)) return;
  for (auto _ : state) {
    RhymeDictionary* dict = new RhymeDictionary(kPath);
    benchmark::DoNotOptimize(dict->words.items);
    state.PauseTiming();
    delete dict;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RhymeDictionaryLoad)->Unit(benchmark::kMillisecond);

// The word frequencies the program loads beside the dictionary.
void BM_WordFrequenciesLoad(benchmark::State& state) {
  if (access("data/word-frequencies.tsv", R_OK) != 0) {
    state.SkipWithError("data/word-frequencies.tsv missing: run tools/setup.sh");
    return;
  }
  for (auto _ : state) {
    WordFrequencies* frequencies = new WordFrequencies("data/word-frequencies.tsv");
    benchmark::DoNotOptimize(frequencies);
    state.PauseTiming();
    delete frequencies;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WordFrequenciesLoad)->Unit(benchmark::kMillisecond);

std::string ToolPath() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = '\0';
  return std::string(dirname(self)) + "/../tavlen-dict";
}

// Child processes are started by a launcher forked before any benchmark has
// grown this process: a child forked from a big process would inherit its
// page tables (slower to start) and report its size as peak RSS.
struct Launcher {
  pid_t pid = -1;
  int request = -1;   // write: 'c' runs "tavlen-dict count", 'n' runs it without arguments,
                      // 'f' runs "tavlen-dict rhymes --common --near" on a word it lacks
  int reply = -1;     // read: the child's peak RSS in KiB (long), -1 on failure
};

Launcher& TheLauncher() {
  static Launcher launcher;
  return launcher;
}

[[noreturn]] void LauncherLoop(const std::string& tool, int requests, int replies) {
  char command;
  while (read(requests, &command, 1) == 1) {
    long peak = -1;
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      if (command == 'c') {
        execl(tool.c_str(), "tavlen-dict", "count", static_cast<char*>(nullptr));
      } else if (command == 'f') {
        execl(tool.c_str(), "tavlen-dict", "rhymes", "--common", "--near", "zzzzq", static_cast<char*>(nullptr));
      } else {
        execl(tool.c_str(), "tavlen-dict", static_cast<char*>(nullptr));
      }
      _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) peak = usage.ru_maxrss;
    if (write(replies, &peak, sizeof peak) != sizeof peak) break;
  }
  _exit(0);
}

void StartLauncher() {
  std::string tool = ToolPath();
  if (access(tool.c_str(), X_OK) != 0) return;
  int requests[2], replies[2];
  if (pipe(requests) != 0 || pipe(replies) != 0) return;
  pid_t pid = fork();
  if (pid == 0) {
    close(requests[1]);
    close(replies[0]);
    LauncherLoop(tool, requests[0], replies[1]);
  }
  close(requests[0]);
  close(replies[1]);
  Launcher& launcher = TheLauncher();
  launcher.pid = pid;
  launcher.request = requests[1];
  launcher.reply = replies[0];
}

void StopLauncher() {
  Launcher& launcher = TheLauncher();
  if (launcher.pid <= 0) return;
  close(launcher.request);
  waitpid(launcher.pid, nullptr, 0);
  close(launcher.reply);
}

long RunTool(char command) {
  Launcher& launcher = TheLauncher();
  long peak = -1;
  if (write(launcher.request, &command, 1) != 1) return -1;
  if (read(launcher.reply, &peak, sizeof peak) != sizeof peak) return -1;
  return peak;
}

// Process start to a loaded dictionary: `tavlen-dict count </dev/null` loads
// the dictionary, reads no line and exits. Baseline: the same program exiting
// on a usage error before loading anything.
void ProcessRun(benchmark::State& state, char command) {
  if (!HaveDictionary(state)) return;
  if (TheLauncher().pid <= 0) {
    state.SkipWithError("tavlen-dict not built beside the benchmarks");
    return;
  }
  long peak = 0;
  for (auto _ : state) peak = std::max(peak, RunTool(command));
  state.counters["peak_RSS_MiB"] = static_cast<double>(peak) / 1024.0;
}

void BM_ProcessStartToReady(benchmark::State& state) { ProcessRun(state, 'c'); }
BENCHMARK(BM_ProcessStartToReady)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the word frequencies loaded too (what the program loads).
void BM_ProcessStartToReadyWithFrequencies(benchmark::State& state) {
  if (access("data/word-frequencies.tsv", R_OK) != 0) {
    state.SkipWithError("data/word-frequencies.tsv missing: run tools/setup.sh");
    return;
  }
  ProcessRun(state, 'f');
}
BENCHMARK(BM_ProcessStartToReadyWithFrequencies)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessStartNoLoad(benchmark::State& state) { ProcessRun(state, 'n'); }
BENCHMARK(BM_ProcessStartNoLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  StartLauncher();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  StopLauncher();
  return 0;
}
