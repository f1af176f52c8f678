// List<T>: the program's growable array of pointers. Indexing grows it: any
// access at or past the end makes room for the slot plus `increment` more and
// raises `count` to one past that index, so callers append by writing
// list[list.count]. The list owns its slot array only, never the elements.
#ifndef TAVLEN_RHYME_LIST_H
#define TAVLEN_RHYME_LIST_H

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "rhyme/FatalError.h"

template <class T>
class List {
public:
  T* items = nullptr;   // slot array (C allocator); null while empty
  int count = 0;        // one more than the highest index ever accessed
  int capacity = 0;     // slots in items
  int increment = 20;   // extra slots allocated beyond a requested index

  List() = default;
  ~List() { free(items); }
  List(const List&) = delete;
  List& operator=(const List&) = delete;

  // Slot i, growing the list on the way (reading grows it as writing does).
  // Slots gained by growth hold garbage until written.
  T& operator[](int i) {
    if (i >= capacity) {
      Grow(i);
    }
    if (i >= count) {
      count = i + 1;
    }
    return items[i];
  }

  // Makes room for at least n slots without changing count; for callers
  // that know their final size (the dictionary loader) and would otherwise
  // grow 20 slots at a time through a hundred thousand entries.
  void Reserve(int n) {
    if (n > capacity) {
      Resize(n);
    }
  }

private:
  void Grow(int i) {
    // i + increment + 1 must fit an int; beyond that the list cannot grow.
    if (i < 0 || increment < 0 || i > INT_MAX - increment - 1) {
      Fail();
    }
    Resize(i + increment + 1);
  }

  void Resize(int slots) {
    void* grown = realloc(items, static_cast<size_t>(slots) * sizeof(T));
    if (grown == nullptr) {
      Fail();
    }
    items = static_cast<T*>(grown);
    capacity = slots;
  }

  [[noreturn]] static void Fail() {
    ExitOnFatalError("ERROR: could not realloc");
  }
};

#endif
