// Small-object allocation for the engine's many tiny objects (a Symbol per
// phone, a Word per entry and each word's phone table and name). Blocks are
// carved from large chunks and recycled through one free list per size class
// of 8 bytes, so loading the dictionary touches little more memory than the
// objects themselves and deleting a dictionary makes room for the next one.
// Not thread-safe: one thread at a time (the program loads its dictionary
// on a thread of its own and uses it on the main thread only afterwards). Under AddressSanitizer
// every block comes straight from malloc so that overflows and stale
// pointers are still caught.
#ifndef TAVLEN_RHYME_POOL_H
#define TAVLEN_RHYME_POOL_H

#include <cstddef>

namespace pool {

// Each kind of object has chunks of its own, so that a pass over one kind
// (every name when the lookup index is built, every word in a rhyme scan)
// reads memory that holds nothing else.
enum Kind {
  kWords,     // Word objects
  kSymbols,   // Symbol objects made on their own (new Symbol)
  kPhones,    // a word's phone table together with its Symbol objects
  kNames,     // the words' names
  kKinds
};

// A block of at least size bytes, 8-byte aligned. Exits with -1 when memory
// runs out, like the rest of the engine.
void* Allocate(size_t size, Kind kind);
// Gives back a block from Allocate; size and kind as it was asked with.
void Release(void* block, size_t size, Kind kind);

// The bytes a block of size bytes takes from its chunk: 0 for blocks that
// come from malloc (and for every block under AddressSanitizer).
size_t Footprint(size_t size);
// Makes the next bytes of blocks of this kind (the sum of their Footprints)
// come from one chunk of that size. Chunks otherwise grow by doubling and
// all their pages are populated, so a loader that knows what it will make
// reserves it first and the last chunk is not left mostly empty. Does
// nothing while the kind has blocks given back, which are used first.
void Reserve(Kind kind, size_t bytes);

// A zero-filled array of size bytes with its pages already in place (huge
// pages where the system has them), for tables that are filled in random
// order. Exits with -1 when memory runs out.
void* AllocateTable(size_t size);
// Gives back an array from AllocateTable; size as it was asked with.
void ReleaseTable(void* table, size_t size);

}  // namespace pool

#endif
