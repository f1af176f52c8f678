#include "rhyme/Pool.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "rhyme/FatalError.h"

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
  ExitOnFatalError("ERROR: out of memory");
}

#ifndef TAVLEN_POOL_PASSTHROUGH

const size_t kGrain = 8;
const size_t kLargest = 512;                 // bigger blocks use malloc
const size_t kClasses = kLargest / kGrain;   // class c holds (c+1)*8 bytes
const size_t kFirstChunk = 1 << 18;
const size_t kLargestChunk = 1 << 21;

struct FreeBlock {
  FreeBlock* next;
};

struct State {
  FreeBlock* freeLists[kClasses] = {};
  char* cursor = nullptr;
  char* limit = nullptr;
  size_t nextChunk = kFirstChunk;
};

// Constant-initialised, so the pool already works while other globals are
// constructed (the program's dictionary is one).
State states[kKinds];

inline State& GetState(Kind kind) { return states[kind]; }

// Blocks given back are used again first, so a load that follows a
// dictionary's deletion needs no new chunk for what they cover.
bool HasFreeBlocks(const State& s) {
  for (FreeBlock* head : s.freeLists) {
    if (head != nullptr) return true;
  }
  return false;
}

size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

const size_t kHugePage = 2 << 20;

// Chunks are mapped with their pages populated at once: a page fault per 4 KiB
// page costs more than parsing the dictionary does. Chunks of a huge page or
// more are aligned to it and asked for huge pages instead, which take one
// fault each and spare the TLB.
char* NewChunk(size_t size) {
  if (size < kHugePage) {
    void* chunk = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (chunk == MAP_FAILED) OutOfMemory();
    return static_cast<char*>(chunk);
  }
  void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) OutOfMemory();
  uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) munmap(raw, aligned - start);
  uintptr_t end = aligned + size;
  uintptr_t rawEnd = start + size + kHugePage;
  if (rawEnd > end) munmap(reinterpret_cast<void*>(end), rawEnd - end);
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
  // Where huge pages are short this still faults the small pages in at once.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_POPULATE_WRITE);
#endif
  return reinterpret_cast<char*>(aligned);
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

size_t Footprint(size_t size) {
#ifdef TAVLEN_POOL_PASSTHROUGH
  (void)size;
  return 0;
#else
  return size > kLargest ? 0 : (ClassOf(size) + 1) * kGrain;
#endif
}

void Reserve(Kind kind, size_t bytes) {
#ifdef TAVLEN_POOL_PASSTHROUGH
  (void)kind;
  (void)bytes;
#else
  State& s = GetState(kind);
  if (static_cast<size_t>(s.limit - s.cursor) >= bytes || HasFreeBlocks(s)) return;
  // The rest of the old chunk is abandoned, as when a chunk fills up.
  s.cursor = NewChunk(bytes);
  s.limit = s.cursor + bytes;
#endif
}

void* AllocateTable(size_t size) {
#ifdef TAVLEN_POOL_PASSTHROUGH
  void* table = calloc(size == 0 ? 1 : size, 1);
  if (table == nullptr) OutOfMemory();
  return table;
#else
  return NewChunk(size == 0 ? 1 : size);
#endif
}

void ReleaseTable(void* table, size_t size) {
  if (table == nullptr) return;
#ifdef TAVLEN_POOL_PASSTHROUGH
  (void)size;
  free(table);
#else
  size_t length = size == 0 ? 1 : size;
  munmap(table, length);
#endif
}

}  // namespace pool
