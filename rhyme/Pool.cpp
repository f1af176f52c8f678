#include "rhyme/Pool.h"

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
const size_t kChunk = 1 << 20;

struct FreeBlock {
  FreeBlock* next;
};

// Function-local so that the pool works during static initialisation (the
// program's dictionary is a global).
struct State {
  FreeBlock* freeLists[kClasses] = {};
  char* cursor = nullptr;
  char* limit = nullptr;
};

State& GetState() {
  static State state;
  return state;
}

size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

#endif

}  // namespace

void* Allocate(size_t size) {
#ifdef TAVLEN_POOL_PASSTHROUGH
  void* block = malloc(size == 0 ? 1 : size);
  if (block == nullptr) OutOfMemory();
  return block;
#else
  if (size > kLargest) {
    void* block = malloc(size);
    if (block == nullptr) OutOfMemory();
    return block;
  }
  State& s = GetState();
  size_t c = ClassOf(size);
  if (FreeBlock* head = s.freeLists[c]) {
    s.freeLists[c] = head->next;
    return head;
  }
  size_t bytes = (c + 1) * kGrain;
  if (static_cast<size_t>(s.limit - s.cursor) < bytes) {
    // The rest of the old chunk is abandoned; at most kLargest bytes of 1 MiB.
    char* chunk = static_cast<char*>(malloc(kChunk));
    if (chunk == nullptr) OutOfMemory();
    s.cursor = chunk;
    s.limit = chunk + kChunk;
  }
  void* block = s.cursor;
  s.cursor += bytes;
  return block;
#endif
}

void Release(void* block, size_t size) {
  if (block == nullptr) return;
#ifdef TAVLEN_POOL_PASSTHROUGH
  (void)size;
  free(block);
#else
  if (size > kLargest) {
    free(block);
    return;
  }
  State& s = GetState();
  size_t c = ClassOf(size);
  FreeBlock* head = static_cast<FreeBlock*>(block);
  head->next = s.freeLists[c];
  s.freeLists[c] = head;
#endif
}

}  // namespace pool
