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

namespace {

const char kPath[] = "data/cmudict.0.7a";

std::string ReadFile() {
  std::string data;
  int fd = open(kPath, O_RDONLY);
  if (fd < 0) return data;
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
  return data;
}

bool HaveDictionary(benchmark::State& state) {
  if (access(kPath, R_OK) == 0) return true;
  state.SkipWithError("data/cmudict.0.7a missing: run from the repository root after tools/setup.sh");
  return false;
}

// Baseline: read the file and find every line.
void BM_ReadAndSplit(benchmark::State& state) {
  if (!HaveDictionary(state)) return;
  for (auto _ : state) {
    std::string data = ReadFile();
    std::vector<const char*> lines;
    lines.reserve(140000);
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
  for (auto _ : state) {
    std::string data = ReadFile();
    std::vector<uint32_t> nameAt, phonesAt;
    std::vector<uint8_t> phones;
    nameAt.reserve(140000);
    phonesAt.reserve(140000);
    phones.reserve(900000);
    char* p = &data[0];
    char* end = p + data.size();
    while (p < end) {
      char* lf = static_cast<char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
      char* lineEnd = lf != nullptr ? lf : end;
      if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) {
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
      }
      if (lf != nullptr) *lf = '\0';
      p = lineEnd + 1;
    }
    std::vector<uint32_t> order(nameAt.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    const char* base = data.data();
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return FoldCompare(base + nameAt[a], base + nameAt[b]) < 0;
    });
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
  for (auto _ : state) {
    std::string data = ReadFile();
    std::vector<PlainWord*> words;
    char* p = &data[0];
    char* end = p + data.size();
    while (p < end) {
      char* lf = static_cast<char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
      char* lineEnd = lf != nullptr ? lf : end;
      if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) {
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
      }
      p = lineEnd + 1;
    }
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

std::string ToolPath() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = '\0';
  return std::string(dirname(self)) + "/../tavlen-dict";
}

// Runs tavlen-dict with stdin and stdout on /dev/null; returns its peak RSS
// in KiB, or -1.
long RunTool(const std::string& tool, const char* command) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (command != nullptr) {
      execl(tool.c_str(), "tavlen-dict", command, static_cast<char*>(nullptr));
    } else {
      execl(tool.c_str(), "tavlen-dict", static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  return usage.ru_maxrss;
}

// Process start to a loaded dictionary: `tavlen-dict count </dev/null` loads
// the dictionary, reads no line and exits. Baseline: the same program exiting
// on a usage error before loading anything.
void ProcessRun(benchmark::State& state, const char* command) {
  if (!HaveDictionary(state)) return;
  std::string tool = ToolPath();
  if (access(tool.c_str(), X_OK) != 0) {
    state.SkipWithError("tavlen-dict not built beside the benchmarks");
    return;
  }
  long peak = 0;
  for (auto _ : state) peak = std::max(peak, RunTool(tool, command));
  state.counters["peak_RSS_MiB"] = static_cast<double>(peak) / 1024.0;
}

void BM_ProcessStartToReady(benchmark::State& state) { ProcessRun(state, "count"); }
BENCHMARK(BM_ProcessStartToReady)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessStartNoLoad(benchmark::State& state) { ProcessRun(state, nullptr); }
BENCHMARK(BM_ProcessStartNoLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
