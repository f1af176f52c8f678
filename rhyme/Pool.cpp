#include "rhyme/Pool.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define TAVLEN_POOL_PASSTHROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVLEN_POOL_PASSTHROUGH 1
#endif
#endif

namespace pool {
namespace {

[[noreturn]] void OutOfMemory() {
  fputs("ERROR: out of memory\n", stderr);
  exit(-1);
}

#ifndef TAVLEN_POOL_PASSTHROUGH

const size_t kGrain = 8;
const size_t kLargest = 512;                 // bigger blocks use malloc
const size_t kClasses = kLargest / kGrain;   // class c holds (c+1)*8 bytes
const size_t kFirstChunk = 1 << 18;
const size_t kLargestChunk = 1 << 18;

struct FreeBlock {
  FreeBlock* next;
};

// Function-local so that the pool works during static initialisation (the
// program's dictionary is a global).
struct State {
  FreeBlock* freeLists[kClasses] = {};
  char* cursor = nullptr;
  char* limit = nullptr;
  size_t nextChunk = kFirstChunk;
};

State& GetState(Kind kind) {
  static State states[kKinds];
  return states[kind];
}

size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

// Chunks are mapped with their pages populated at once: a page fault per page
// costs more than parsing the dictionary does.
char* NewChunk(size_t size) {
  void* chunk = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (chunk == MAP_FAILED) OutOfMemory();
  return static_cast<char*>(chunk);
}

#endif

}  // namespace

void* Allocate(size_t size, Kind kind) {
#ifdef TAVLEN_POOL_PASSTHROUGH
  (void)kind;
  void* block = malloc(size == 0 ? 1 : size);
  if (block == nullptr) OutOfMemory();
  return block;
#else
  if (size > kLargest) {
    void* block = malloc(size);
    if (block == nullptr) OutOfMemory();
    return block;
  }
  State& s = GetState(kind);
  size_t c = ClassOf(size);
  if (FreeBlock* head = s.freeLists[c]) {
    s.freeLists[c] = head->next;
    return head;
  }
  size_t bytes = (c + 1) * kGrain;
  if (static_cast<size_t>(s.limit - s.cursor) < bytes) {
    // The rest of the old chunk is abandoned (less than kLargest bytes).
    // Chunks grow so that a small dictionary stays small.
    size_t chunkSize = s.nextChunk;
    if (s.nextChunk < kLargestChunk) s.nextChunk *= 2;
    s.cursor = NewChunk(chunkSize);
    s.limit = s.cursor + chunkSize;
  }
  void* block = s.cursor;
  s.cursor += bytes;
  return block;
#endif
}

void Release(void* block, size_t size, Kind kind) {
  if (block == nullptr) return;
#ifdef TAVLEN_POOL_PASSTHROUGH
  (void)size;
  (void)kind;
  free(block);
#else
  if (size > kLargest) {
    free(block);
    return;
  }
  State& s = GetState(kind);
  size_t c = ClassOf(size);
  FreeBlock* head = static_cast<FreeBlock*>(block);
  head->next = s.freeLists[c];
  s.freeLists[c] = head;
#endif
}

}  // namespace pool
