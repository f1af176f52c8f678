// BrokenGroups: which rhyme groups of the original a parody breaks, kept
// from one labelling to the next so that an edit costs about the lines whose
// group it changed. Line i of the parody stands beside line i of the
// original; a group of the original is broken when the parody's lines
// beside it do not all share one group (RhymeScheme::GetGroupParodyLabels
// judges the same). Per group of the original one parody group is kept, the
// first seen, with how many of its lines stand beside that one and how many
// beside another:
//   original  A A B A
//   parody    X X Y Z    A keeps X: 2 beside it, 1 beside another: broken;
//                        B keeps Y: 1 beside it: not broken.
// A line that changes group is taken out of its old counts and put into the
// new. When no line stands beside the kept group any more while others
// remain, which of those agree is not known: the groups must be judged
// again from the lines (Stale).
#ifndef TAVLEN_RHYME_BROKENGROUPS_H
#define TAVLEN_RHYME_BROKENGROUPS_H

#include <cstddef>
#include <vector>

class BrokenGroups {
public:
  // Judges the first count lines, groups numbered from 0 (RhymeScheme::kBlank
  // for a blank line, which is not judged).
  void Judge(const std::vector<int>& original, const std::vector<int>& parody, size_t count);
  // One line's groups taken out of the counts, or put in.
  void Remove(int original, int parody);
  void Add(int original, int parody);
  bool Stale() const { return stale_; }
  // Whether a line with these groups is broken.
  bool IsBroken(int original, int parody) const;

private:
  struct Group {
    int parody;   // the parody group kept
    int same;     // lines beside it
    int other;    // lines beside another
  };
  std::vector<Group> groups_;
  bool stale_ = false;
};

#endif
