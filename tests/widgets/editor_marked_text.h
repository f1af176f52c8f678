#ifndef TAVLEN_TESTS_WIDGETS_EDITOR_MARKED_TEXT_H
#define TAVLEN_TESTS_WIDGETS_EDITOR_MARKED_TEXT_H

// Editor state written as one string: '|' is the insert position and '[' ']'
// enclose the primary selection. "ab[cd]|e" is the text "abcde" with "cd"
// selected and the insert position after it. The test texts never contain
// these three characters themselves.

#include <FL/Fl_Text_Buffer.H>

#include <string>

namespace editor_test {

struct EditorState {
  std::string text;
  int cursor = 0;
  int selStart = -1, selEnd = -1;  // -1: nothing selected
};

inline EditorState parseMarked(const std::string& marked) {
  EditorState s;
  for (char ch : marked) {
    int pos = static_cast<int>(s.text.size());
    if (ch == '|')
      s.cursor = pos;
    else if (ch == '[')
      s.selStart = pos;
    else if (ch == ']')
      s.selEnd = pos;
    else
      s.text += ch;
  }
  return s;
}

inline std::string renderMarked(Fl_Text_Buffer* buf, int cursor) {
  char* raw = buf->text();
  std::string text(raw);
  free(raw);
  int selStart = -1, selEnd = -1;
  if (!buf->selection_position(&selStart, &selEnd)) selStart = selEnd = -1;
  std::string out;
  for (int pos = 0; pos <= static_cast<int>(text.size()); ++pos) {
    if (pos == selStart) out += '[';
    if (pos == selEnd) out += ']';
    if (pos == cursor) out += '|';
    if (pos < static_cast<int>(text.size())) out += text[pos];
  }
  return out;
}

// Puts a state into a buffer; the caller sets the insert position.
inline void loadMarked(Fl_Text_Buffer* buf, const EditorState& s) {
  buf->text(s.text.c_str());
  if (s.selStart >= 0)
    buf->select(s.selStart, s.selEnd);
  else
    buf->unselect();
}

}  // namespace editor_test

#endif
