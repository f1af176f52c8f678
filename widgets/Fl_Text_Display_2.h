// Fl_Text_Display_2: the lyrics text display.
//
// The program's own multi-line text display. It offers the operations of the
// toolkit's Fl_Text_Display under the same names, arguments and access levels
// (the editor derives from it and relies on those names), and adds three
// things of its own: a status column with a separator line, scrollbars that
// can be switched off for good, a list of linked displays that follow this
// display's vertical scrollbar, and listeners told whenever the top line
// changes, however it moved (which lets one display follow another).
//
// The design note for the implementation is at the top of
// Fl_Text_Display_2.cpp.

#ifndef WIDGETS_FL_TEXT_DISPLAY_2_H
#define WIDGETS_FL_TEXT_DISPLAY_2_H

#include <FL/Fl_Group.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <functional>
#include <optional>
#include <vector>

class Fl_Text_Display_2 : public Fl_Group {
 protected:
  // Our own state, first after the group part.
  int mStatusColumnWidth;   // characters of each line that form the status column; <= 0: none
  int mStatusSpaceWidth;    // pixels per status character, places the separator
  bool mScrollbarsOn;       // false after turnOffScrollbars(), for good
  Fl_Text_Display_2* mLinkedDisplays[5];  // follow our vertical scrollbar; not owned
  int mNLinkedDisplays;     // entries of mLinkedDisplays in use
  std::vector<std::function<void()>> mTopLineListeners;  // told when mTopLineNum changed
  int mReportedTopLineNum;  // the top line the listeners were last told of
  std::vector<std::function<void()>> mBeforeDrawListeners;  // told at the start of every draw()
  Fl_Text_Display_2* mLeader;  // whose top line this display shows; null: its own

 public:
  // Cursor shapes.
  enum {
    NORMAL_CURSOR,  // I-beam
    CARET_CURSOR,   // caret under the text
    DIM_CURSOR,     // dotted I-beam
    BLOCK_CURSOR,   // unfilled box around the current character
    HEAVY_CURSOR,   // thick I-beam
    SIMPLE_CURSOR   // a plain vertical line, as in a one-line input
  };

  // How a pixel x maps to a position: the gap between characters, or the
  // character the pixel is on.
  enum { CURSOR_POS, CHARACTER_POS };

  // Drag kinds; 0..2 equal Fl::event_clicks() of the press that starts them.
  enum {
    DRAG_NONE = -2,
    DRAG_START_DND = -1,
    DRAG_CHAR = 0,
    DRAG_WORD = 1,
    DRAG_LINE = 2
  };

  // Wrap modes for wrap_mode().
  enum {
    WRAP_NONE,       // lines are never wrapped
    WRAP_AT_COLUMN,  // wrap at a column of the text font
    WRAP_AT_PIXEL,   // wrap at a pixel position
    WRAP_AT_BOUNDS   // wrap at the text area's right edge
  };

  friend void fl_text_drag_me(int pos, Fl_Text_Display_2* d);

  typedef void (*Unfinished_Style_Cb)(int, void*);

  // One entry of a style table: the style code 'A' + i draws with entry i.
  struct Style_Table_Entry {
    Fl_Color color;
    Fl_Font font;
    Fl_Fontsize size;
    unsigned attr;              // ATTR_ bits, or 0
    Fl_Color bgcolor = 0;       // the characters' background, with ATTR_BGCOLOR
    Fl_Color underlinecolor = 0;  // the wavy line's colour, with ATTR_WAVY_UNDERLINE
  };
  // Style attributes. ATTR_BGCOLOR (the name the toolkit's later releases
  // use) paints the characters' background; a selection is still drawn over
  // it. ATTR_WAVY_UNDERLINE draws a wavy line under the characters, in the
  // descent below the baseline, over any background.
  enum { ATTR_BGCOLOR = 0x0001, ATTR_WAVY_UNDERLINE = 0x0020 };

  Fl_Text_Display_2(int X, int Y, int W, int H, const char* l = 0);
  ~Fl_Text_Display_2() override;

  Fl_Text_Display_2(const Fl_Text_Display_2&) = delete;
  Fl_Text_Display_2& operator=(const Fl_Text_Display_2&) = delete;

  int handle(int e) override;

  void buffer(Fl_Text_Buffer* buf);
  void buffer(Fl_Text_Buffer& buf) { buffer(&buf); }
  Fl_Text_Buffer* buffer() const { return mBuffer; }

  void redisplay_range(int start, int end);
  void scroll(int topLineNum, int horizOffset);
  void insert(const char* text);
  void overstrike(const char* text);
  void insert_position(int newPos);
  int insert_position() const { return mCursorPos; }
  int position_to_xy(int pos, int* x, int* y) const;

  int in_selection(int x, int y) const;
  void show_insert_position();

  int move_right();
  int move_left();
  int move_up();
  int move_down();
  int count_lines(int start, int end, bool start_pos_is_line_start) const;
  int line_start(int pos) const;
  int line_end(int startPos, bool startPosIsLineStart) const;
  int skip_lines(int startPos, int nLines, bool startPosIsLineStart);
  int rewind_lines(int startPos, int nLines);
  void next_word(void);
  void previous_word(void);

  void show_cursor(int b = 1);
  void hide_cursor() { show_cursor(0); }
  void cursor_style(int style);
  Fl_Color cursor_color() const { return mCursor_color; }
  void cursor_color(Fl_Color n) { mCursor_color = n; }

  int scrollbar_width() const { return scrollbar_width_; }
  void scrollbar_width(int W) { scrollbar_width_ = W; }
  Fl_Align scrollbar_align() const { return scrollbar_align_; }
  void scrollbar_align(Fl_Align a) { scrollbar_align_ = a; }

  int word_start(int pos) const { return buffer()->word_start(pos); }
  int word_end(int pos) const { return buffer()->word_end(pos); }

  // The display follows changes of the style buffer as it does the text
  // buffer's: either must outlive the display, or be replaced first.
  void highlight_data(Fl_Text_Buffer* styleBuffer, const Style_Table_Entry* styleTable,
                      int nStyles, char unfinishedStyle,
                      Unfinished_Style_Cb unfinishedHighlightCB, void* cbArg);

  int position_style(int lineStartPos, int lineLen, int lineIndex) const;

  int shortcut() const { return shortcut_; }
  void shortcut(int s) { shortcut_ = s; }

  Fl_Font textfont() const { return textfont_; }
  void textfont(Fl_Font s) {
    textfont_ = s;
    fontsChanged();
  }
  Fl_Fontsize textsize() const { return textsize_; }
  void textsize(Fl_Fontsize s) {
    textsize_ = s;
    fontsChanged();
  }
  Fl_Color textcolor() const { return textcolor_; }
  void textcolor(Fl_Color n) { textcolor_ = n; }

  int wrapped_column(int row, int column) const;
  int wrapped_row(int row) const;
  void wrap_mode(int wrap, int wrap_margin);

  void resize(int X, int Y, int W, int H) override;

  double x_to_col(double x) const;
  double col_to_x(double col) const;

  // Line numbers: the width is kept (it decides getTopLineNumber() under
  // wrapping); the numbers themselves are not drawn.
  void linenumber_width(int width);
  int linenumber_width() const;
  void linenumber_font(Fl_Font val);
  Fl_Font linenumber_font() const;
  void linenumber_size(Fl_Fontsize val);
  Fl_Fontsize linenumber_size() const;
  void linenumber_fgcolor(Fl_Color val);
  Fl_Color linenumber_fgcolor() const;
  void linenumber_bgcolor(Fl_Color val);
  Fl_Color linenumber_bgcolor() const;
  void linenumber_align(Fl_Align val);
  Fl_Align linenumber_align() const;
  void linenumber_format(const char* val);
  const char* linenumber_format() const;

  // Our additions.
  void setStatusColumnWidth(int width);
  int getStatusColumnWidth();
  void setStatusFont(int face, int size);
  void turnOffScrollbars();
  void scrollMeToo(Fl_Text_Display_2* other);
  void unScrollMeToo(Fl_Text_Display_2* other);
  int getTopLineNumber();
  // Calls listener after every layout that leaves the top line changed,
  // whatever moved it: a scrollbar, the wheel, keys, an edit, a resize or
  // scroll(). Listeners are called in the order they were added.
  void addTopLineListener(std::function<void()> listener);
  // From now on this display shows leader's top line and no other, however
  // it is asked to scroll, and it goes as far down as the leader does even
  // where its own text would stop it sooner (it may show more rows).
  void followTopLineOf(Fl_Text_Display_2* leader);
  // Rows the text area holds, the last one possibly cut off.
  int getVisibleLineCount() const { return mNVisibleLines; }
  // Calls listener at the start of every drawing, with the layout as it
  // will be drawn: a listener may still change the styles of what shows.
  void addBeforeDrawListener(std::function<void()> listener);
  // Positions [*from, *to) of the characters row (0 at the top) shows,
  // with those whose glyphs may reach into the text area from either side
  // (of a short line, all of it: finding them would cost more than they
  // save); false for a row past the text's end.
  bool shownSpan(int row, int* from, int* to) const;

 protected:
  void draw() override;
  void draw_text(int X, int Y, int W, int H);
  void draw_range(int start, int end);
  void draw_cursor(int, int);

  void draw_string(int style, int x, int y, int toX, const char* string, int nChars) const;

  void draw_vline(int visLineNum, int leftClip, int rightClip, int leftCharIndex,
                  int rightCharIndex);

  int find_x(const char* s, int len, int style, int x) const;

  // Modes of handle_vline(), the one routine that lays out a line.
  enum { DRAW_LINE, FIND_INDEX, FIND_INDEX_FROM_ZERO, GET_WIDTH };

  int handle_vline(int mode, int lineStart, int lineLen, int leftChar, int rightChar,
                   int topClip, int bottomClip, int leftClip, int rightClip) const;

  void draw_line_numbers(bool clearAll);

  void clear_rect(int style, int x, int y, int width, int height) const;
  // Puts the selected text on the X selection (clipboard 0) or on the
  // clipboard (1); with nothing selected both stay as they are.
  void copySelectionToClipboard(int clipboard) const;
  void display_insert();

  void offset_line_starts(int newTopLineNum);

  void calc_line_starts(int startLine, int endLine);

  void update_line_starts(int pos, int charsInserted, int charsDeleted, int linesInserted,
                          int linesDeleted, int* scrolled);

  void calc_last_char();

  int position_to_line(int pos, int* lineNum) const;
  double string_width(const char* string, int length, int style) const;

  static void scroll_timer_cb(void*);

  static void buffer_predelete_cb(int pos, int nDeleted, void* cbArg);
  static void style_buffer_modified_cb(int pos, int nInserted, int nDeleted, int nRestyled,
                                       const char* deletedText, void* cbArg);
  static void buffer_modified_cb(int pos, int nInserted, int nDeleted, int nRestyled,
                                 const char* deletedText, void* cbArg);

  static void h_scrollbar_cb(Fl_Scrollbar* w, Fl_Text_Display_2* d);
  static void v_scrollbar_cb(Fl_Scrollbar* w, Fl_Text_Display_2* d);
  void update_v_scrollbar();
  void update_h_scrollbar();
  int measure_vline(int visLineNum) const;
  int longest_vline() const;
  int widestByte() const;
  int empty_vlines() const;
  int vline_length(int visLineNum) const;
  int xy_to_position(int x, int y, int PosType = CHARACTER_POS) const;

  void xy_to_rowcol(int x, int y, int* row, int* column, int PosType = CHARACTER_POS) const;
  void maintain_absolute_top_line_number(int state);
  int get_absolute_top_line_number() const;
  void absolute_top_line_number(int oldFirstChar);
  int maintaining_absolute_top_line_number() const;
  void reset_absolute_top_line_number();
  int position_to_linecol(int pos, int* lineNum, int* column) const;
  int scroll_(int topLineNum, int horizOffset);

  void extend_range_for_styles(int* start, int* end);

  void find_wrap_range(const char* deletedText, int pos, int nInserted, int nDeleted,
                       int* modRangeStart, int* modRangeEnd, int* linesInserted,
                       int* linesDeleted);
  void measure_deleted_lines(int pos, int nDeleted);
  void wrapped_line_counter(Fl_Text_Buffer* buf, int startPos, int maxPos, int maxLines,
                            bool startPosIsLineStart, int styleBufOffset, int* retPos,
                            int* retLines, int* retLineStart, int* retLineEnd,
                            bool countLastLineMissingNewLine = true) const;
  void find_line_end(int pos, bool start_pos_is_line_start, int* lineEnd,
                     int* nextLineStart) const;
  double measure_proportional_character(const char* s, int colNum, int pos) const;
  int wrap_uses_character(int lineEndPos) const;

  int damage_range1_start, damage_range1_end;
  int damage_range2_start, damage_range2_end;
  int mCursorPos;
  int mCursorOn;
  int mCursorOldY;             // y of the cursor last drawn, for blanking
  int mCursorToHint;           // where the modify callback puts the cursor
  int mCursorStyle;            // one of the cursor shapes above
  int mCursorPreferredXPos;    // pixel x kept by up/down moves; -1 none
  int mNVisibleLines;          // rows in the text area
  int mNBufferLines;           // line ends in the text (display lines when wrapping)
  Fl_Text_Buffer* mBuffer;     // the text shown
  Fl_Text_Buffer* mStyleBuffer;  // one style code per text byte, optional
  int mFirstChar, mLastChar;   // first and last displayed positions
  int mContinuousWrap;         // wrap long lines
  int mWrapMarginPix;          // wrap margin in pixels; 0: the text area's width
  int* mLineStarts;            // start of each visible line; -1 below the text
  int mTopLineNum;             // 1-based number of the top displayed line
  int mAbsTopLineNum;          // with wrapping: top line counted in buffer lines
  int mNeedAbsTopLineNum;      // keep mAbsTopLineNum even without line numbers
  int mHorizOffset;            // pixels the text is shifted left
  int mTopLineNumHint;         // asked for by scroll(), applied by resize()
  int mHorizOffsetHint;
  int mNStyles;                // entries of mStyleTable
  const Style_Table_Entry* mStyleTable;
  char mUnfinishedStyle;       // code that asks the callback to style a region
  Unfinished_Style_Cb mUnfinishedHighlightCB;
  void* mHighlightCBArg;

  int mMaxsize;                // line height: tallest font in use

  int mSuppressResync;         // line starts are not kept during an update
  int mNLinesDeleted;          // lines deleted while resync is suppressed
  int mModifyingTabDistance;   // the tab distance is being changed

  mutable double mColumnScale;  // average character width; 0 until needed

  Fl_Color mCursor_color;

  Fl_Scrollbar* mHScrollBar;
  Fl_Scrollbar* mVScrollBar;
  int scrollbar_width_;
  Fl_Align scrollbar_align_;
  int dragPos, dragType, dragging;
  int display_insert_position_hint;
  struct {
    int x, y, w, h;
  } text_area;

  int shortcut_;

  Fl_Font textfont_;
  Fl_Fontsize textsize_;
  Fl_Color textcolor_;

  int mLineNumLeft, mLineNumWidth;

 private:
  bool mInLayout;              // inside resize()
  mutable int mLayoutLongest;  // longest_vline() of the rows, kept in resize(); -1 none

  // One helper per event kind, called from handle().
  int handlePointerMotion();
  int handleLeave();
  int handlePush();
  int handleDrag();
  int handleRelease();
  int handleMouseWheel();
  int handleFocusChange(int event);
  int handleKeyboard();
  int handleShortcut();
  void setPointerShape(Fl_Cursor shape);
  bool pointerInTextArea() const;
  void scrollThroughHints(int topLineNum, int horizOffset);
  // Checkpoints along a long line: a place in it (bytes from the line's
  // start) and its pixel x from the line's start. A position far along the
  // line is measured from the checkpoint before it, not from the line's
  // start; an edit shifts the checkpoints after it by what it added.
  struct LineMark {
    int offset;
    int x;
  };
  struct LongLine {
    int start;                    // buffer position of the line's start
    int length;                   // bytes up to its line end
    bool hasTabs;                 // a tab's width depends on where it starts
    std::vector<LineMark> marks;  // from {0, 0} on, ascending; the last at length once measured
  };
  mutable std::vector<LongLine> mLongLines;  // the long lines measured lately, oldest first
  // A style buffer's owner often restyles from the text's own modify
  // callback, before this display has heard of the edit: the restyled span
  // is then in the edited text's positions and waits for the edit.
  int mKnownTextLength = 0;     // the text's length at the last text change seen
  int mRestyledFrom = -1;       // a restyled span waiting for that edit, or -1
  int mRestyledTo = -1;
  // A text change seen while the styles did not follow it (their length
  // differs from the text's): from here on the checkpoints were measured
  // with styles out of place, until the styles catch up. -1 when in step.
  int mStylesBehindFrom = -1;

  void fontsChanged();
  int layoutSpan(int mode, int lineStartPos, int lineLen, LineMark from, int to, int lineX,
                 int tabOrigin, int topClip, int findX) const;
  void spanToLayOut(int mode, int lineStartPos, int lineLen, int lineX, int tabOrigin, int findX,
                    LineMark* from, int* to) const;
  LongLine* longLineAt(int lineStartPos, int lineLen) const;
  const LongLine* longLineHolding(int pos) const;
  int lineStartOf(int pos) const;
  int lineEndOf(int pos) const;
  LineMark nextMark(const LongLine& line, LineMark from, int limit) const;
  void extendMarks(LongLine& line, int offset, int x) const;
  void longLinesEdited(int pos, int nInserted, int nDeleted, bool lineEndsChanged);
  void longLinesSplitOrJoined(int pos, int nInserted, int nDeleted, const std::optional<LongLine>& head,
                              const std::optional<LongLine>& tail);
  void rememberLongLine(LongLine line);
  void appendMovedMarks(LongLine& line, const std::vector<LineMark>& moved, int shift) const;
  void editInsideLongLine(LongLine& line, int offset, int nInserted, int nDeleted);
  void longLinesRestyled(int from, int to);
  void stylesFollowEdit(int pos);
  void stylesChanged(int from, int to);
  bool sameWidths(char a, char b) const;
  void drawPiecesBetween(const char* string, int nChars, int X, int baseline, int left,
                         int right) const;
  void drawWavyLine(Fl_Color color, int left, int right, int baseline) const;
  int allowedTopLine(int requested) const;
  void reportTopLineChange();

  // Shared steps of the up and down moves.
  int cursorDisplayLineStart(int* visLineNum);
  int keptCursorX(int lineStartPos);
  void moveCursorToLineAtX(int lineStartPos, int xPos);
};

// Extends the selection of the drag in progress to pos; the editor's
// shift-movement keys use it as well.
void fl_text_drag_me(int pos, Fl_Text_Display_2* d);

#endif  // WIDGETS_FL_TEXT_DISPLAY_2_H
