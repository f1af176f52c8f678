// The 39 phones of the pronouncing dictionary: name, class, and the id (row
// index in PhoneList) that the engine compares phones by.
#ifndef TAVLEN_RHYME_PHONELOOKUP_H
#define TAVLEN_RHYME_PHONELOOKUP_H

struct PhoneEntry {
  char name[4];     // up to 3 characters and terminator
  int phoneClass;   // 0 vowel, 1 stop, 2 affricate, 3 fricative, 4 aspirate,
                    // 5 liquid, 6 nasal, 7 semivowel
};

const int kNumPhones = 39;

// Sorted by name in byte order; GetId depends on that order.
extern const PhoneEntry PhoneList[kNumPhones];

class PhoneLookup {
public:
  // Id of the phone with exactly this name (case-sensitive), or -1.
  static int GetId(const char* name);
  // Same, for a name given as the first length bytes of a string.
  static int GetId(const char* name, int length);
  // True for a vowel. An id outside 0..38 prints an error and exits with -1.
  static bool IsVowel(int id);
};

#endif
