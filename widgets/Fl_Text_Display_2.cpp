// Fl_Text_Display_2: the lyrics text display.
//
// Design note
// -----------
// Model. The text lives in an Fl_Text_Buffer (the toolkit's, used as is);
// an optional second buffer holds one style code per text byte. The display
// keeps only what it needs to draw the part of the text that is shown:
//   - mFirstChar / mLastChar: the first displayed position and the end of the
//     last displayed line;
//   - mLineStarts[0 .. mNVisibleLines-1]: the buffer position at which each
//     visible row starts, -1 for rows below the end of the text;
//   - mTopLineNum: 1-based number of the top row's line (a display line when
//     continuous wrapping is on), mNBufferLines: the number of line ends in
//     the whole text (display lines when wrapping);
//   - mHorizOffset: pixels by which the text is shifted left.
// A "display line" is a buffer line, or one piece of it when continuous
// wrapping breaks it. With wrapping at bounds, "a b c" in a narrow display
// may become the display lines "a b " and "c".
//
// Coordinates. Positions are byte offsets in the buffer (always on UTF-8
// character boundaries). Pixels are window coordinates; text_area is the
// rectangle inside the 3-pixel left/right and 1-pixel top/bottom margins and
// outside the scrollbars. Row r of the text area spans
// text_area.y + r * mMaxsize .. + mMaxsize.
//
// Behaviour. Everything mirrors the toolkit's Fl_Text_Display of FLTK 1.3:
// the line-start bookkeeping follows its modify / pre-delete callbacks,
// wrapping counts character widths the way it does, and one routine,
// handle_vline(), lays out a row for drawing, measuring and hit-testing so
// the three can never disagree. Our additions are the status column
// separator (draw_vline), scrollbars that can be switched off (draw, resize,
// handle), linked displays that follow our vertical scrollbar
// (v_scrollbar_cb), and top-line listeners.
//
// Scrolling. Every move of the view ends in resize(), the layout: scroll()
// and the scrollbars pass their position to it as hints, the modify
// callback calls it after an edit, show_insert_position() asks it to bring
// the cursor into view. Inside, scroll_() is the one place that clamps and
// applies a top line. resize() ends by telling the top-line listeners when
// the top line differs from the one they were last told of, so a listener
// hears of every move exactly once, after the scrollbars are up to date.
// A follower (followTopLineOf) is such a listener that also takes its
// leader's top line in scroll_() whatever else asks it to move: the
// syllable column follows the parody this way, rows level with lines.
//
// Sections, from low level up: construction; buffer callbacks; line starts
// and wrapping; measuring and mapping; drawing; scrolling and linked
// scrolling; insert position and motion; events.

#include "widgets/Fl_Text_Display_2.h"

#include "widgets/BufferBytes.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_utf8.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

const int kTopMargin = 1;
const int kBottomMargin = 1;
const int kLeftMargin = 3;
const int kRightMargin = 3;

// Bits of a style value as passed between position_style(), draw_string()
// and string_width(): the low byte is the style code of the style buffer.
const int kStyleLookupMask = 0xff;
const int kFillMask = 0x0100;       // the part of a row after its text
const int kSecondaryMask = 0x0200;  // inside the secondary selection
const int kPrimaryMask = 0x0400;    // inside the primary selection
const int kHighlightMask = 0x0800;  // inside the highlight
const int kBgOnlyMask = 0x1000;     // paint the background only
const int kTextOnlyMask = 0x2000;   // paint the glyphs only

const int kNoHint = -1;  // mCursorToHint: no position asked for

// Width of the block cursor; the toolkit uses a fixed guess as well.
const int kBlockCursorWidth = 6;

// Automatic scrolling while a selection is dragged past the text area. One
// set for all displays: there is only one pointer.
int scroll_direction = 0;  // 0 none, 1 right, 2 left, 3 above, 4 below
int scroll_amount = 0;     // pixels (1, 2) or lines (3, 4) per tick
int scroll_x = 0;          // pointer x for directions 3 and 4
int scroll_y = 0;          // pointer y for directions 1 and 2

// Text is measured and drawn in pieces of at most this many bytes: one call
// for a whole long line would make an X request larger than the server
// takes, and glyph advances add up piece by piece all the same.
const int kPieceBytes = 1024;

// End of the piece of s (len bytes) that starts at start: kPieceBytes on,
// moved back to a character boundary.
int pieceEnd(const char* s, int start, int len) {
  int end = std::min(len, start + kPieceBytes);
  while (end < len && end > start + 1 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return end;
}

// Lines at least kLongLineBytes long get checkpoints every kMarkBytes or
// so: a long line is then measured, hit-tested and drawn from the checkpoint
// before the place asked for, in time that does not grow with the line. A
// key makes several such measurements, each of up to kMarkBytes.
const int kMarkBytes = 256;
const int kLongLineBytes = 2 * kPieceBytes;
// The long lines remembered per display; more than a screenful of them.
const size_t kMaxLongLines = 64;

// Number of bytes of the UTF-8 character starting at s, never beyond the
// remaining `left` bytes; a stray byte counts as one character.
int charLength(const char* s, int left) {
  int n = fl_utf8len1(*s);
  if (n < 1) n = 1;
  return n > left ? left : n;
}

// The bytes of the character at pos, NUL-terminated. The buffer keeps its
// text in two pieces around a gap, so a character is copied rather than
// read in place.
struct CharCopy {
  CharCopy(const Fl_Text_Buffer* buf, int pos) {
    const int length = buf->length();
    int n = 0;
    bytes[n++] = buf->byte_at(pos);
    const int want = std::max(1, fl_utf8len1(bytes[0]));
    while (n < want && pos + n < length) {
      bytes[n] = buf->byte_at(pos + n);
      ++n;
    }
    bytes[n] = '\0';
  }
  char bytes[5];
};

int countNewlines(const char* text) {
  int n = 0;
  if (text)
    for (const char* c = text; *c; ++c)
      if (*c == '\n') ++n;
  return n;
}

// Word separators for next_word/previous_word, in the C locale: spaces and
// punctuation other than '$' and '_'.
bool isWordSeparator(unsigned int c) {
  if (c == '$' || c == '_' || c >= 128) return false;
  return std::isspace(static_cast<int>(c)) || std::ispunct(static_cast<int>(c));
}

int spaceWidth(int face, int size) {
  Fl_Font oldFont = fl_font();
  Fl_Fontsize oldSize = fl_size();
  fl_font(face, size);
  int width = static_cast<int>(fl_width(' '));
  fl_font(oldFont, oldSize);
  return width;
}

}  // namespace

// ===========================================================================
// Construction
// ===========================================================================

Fl_Text_Display_2::Fl_Text_Display_2(int X, int Y, int W, int H, const char* l)
    : Fl_Group(X, Y, W, H, l) {
  mStatusColumnWidth = 0;
  mStatusSpaceWidth = spaceWidth(FL_COURIER, 14);
  mScrollbarsOn = true;
  for (Fl_Text_Display_2*& linked : mLinkedDisplays) linked = nullptr;
  mNLinkedDisplays = 0;
  mReportedTopLineNum = 1;
  mLeader = nullptr;

  mMaxsize = 0;
  damage_range1_start = damage_range1_end = -1;
  damage_range2_start = damage_range2_end = -1;
  dragPos = dragging = 0;
  dragType = DRAG_CHAR;
  display_insert_position_hint = 0;
  shortcut_ = 0;

  color(FL_BACKGROUND2_COLOR, FL_SELECTION_COLOR);
  box(FL_DOWN_FRAME);
  textsize(FL_NORMAL_SIZE);
  textcolor(FL_FOREGROUND_COLOR);
  textfont(FL_HELVETICA);
  set_flag(SHORTCUT_LABEL);

  text_area.x = text_area.y = text_area.w = text_area.h = 0;

  mVScrollBar = new Fl_Scrollbar(0, 0, 1, 1);
  mVScrollBar->callback(reinterpret_cast<Fl_Callback*>(v_scrollbar_cb), this);
  mHScrollBar = new Fl_Scrollbar(0, 0, 1, 1);
  mHScrollBar->callback(reinterpret_cast<Fl_Callback*>(h_scrollbar_cb), this);
  mHScrollBar->type(FL_HORIZONTAL);
  end();

  scrollbar_width(Fl::scrollbar_size());
  scrollbar_align(FL_ALIGN_BOTTOM_RIGHT);

  mCursorOn = 0;
  mCursorPos = 0;
  mCursorOldY = -100;
  mCursorToHint = kNoHint;
  mCursorStyle = NORMAL_CURSOR;
  mCursorPreferredXPos = -1;
  mCursor_color = FL_FOREGROUND_COLOR;
  mBuffer = nullptr;
  mFirstChar = 0;
  mLastChar = 0;
  mNBufferLines = 0;
  mTopLineNum = mTopLineNumHint = 1;
  mAbsTopLineNum = 1;
  mNeedAbsTopLineNum = 0;
  mHorizOffset = mHorizOffsetHint = 0;
  mStyleBuffer = nullptr;
  mStyleTable = nullptr;
  mNStyles = 0;
  mNVisibleLines = 1;
  mLineStarts = new int[mNVisibleLines];
  mLineStarts[0] = 0;
  mSuppressResync = 0;
  mNLinesDeleted = 0;
  mModifyingTabDistance = 0;
  mUnfinishedStyle = 0;
  mUnfinishedHighlightCB = nullptr;
  mHighlightCBArg = nullptr;
  mColumnScale = 0;
  mContinuousWrap = 0;
  mWrapMarginPix = 0;
  mLineNumLeft = mLineNumWidth = 0;
  mInLayout = false;
  mLayoutLongest = -1;
}

Fl_Text_Display_2::~Fl_Text_Display_2() {
  if (scroll_direction) {
    Fl::remove_timeout(scroll_timer_cb, this);
    scroll_direction = 0;
  }
  if (mBuffer) {
    mBuffer->remove_modify_callback(buffer_modified_cb, this);
    mBuffer->remove_predelete_callback(buffer_predelete_cb, this);
  }
  if (mStyleBuffer) mStyleBuffer->remove_modify_callback(style_buffer_modified_cb, this);
  delete[] mLineStarts;
}

void Fl_Text_Display_2::buffer(Fl_Text_Buffer* buf) {
  if (buf == mBuffer) return;
  if (mBuffer) {
    // Let the display forget the old text as if it had all been deleted.
    buffer_modified_cb(0, 0, mBuffer->length(), 0, nullptr, this);
    mNBufferLines = 0;
    mBuffer->remove_modify_callback(buffer_modified_cb, this);
    mBuffer->remove_predelete_callback(buffer_predelete_cb, this);
  }
  mBuffer = buf;
  mLongLines.clear();
  if (mBuffer) {
    mBuffer->add_modify_callback(buffer_modified_cb, this);
    mBuffer->add_predelete_callback(buffer_predelete_cb, this);
    buffer_modified_cb(0, buf->length(), 0, 0, nullptr, this);
  }
  resize(x(), y(), w(), h());
}

void Fl_Text_Display_2::highlight_data(Fl_Text_Buffer* styleBuffer,
                                       const Style_Table_Entry* styleTable, int nStyles,
                                       char unfinishedStyle,
                                       Unfinished_Style_Cb unfinishedHighlightCB, void* cbArg) {
  if (mStyleBuffer) mStyleBuffer->remove_modify_callback(style_buffer_modified_cb, this);
  mStyleBuffer = styleBuffer;
  if (mStyleBuffer) mStyleBuffer->add_modify_callback(style_buffer_modified_cb, this);
  mRestyledFrom = mRestyledTo = mStylesBehindFrom = -1;
  mStyleTable = styleTable;
  mNStyles = nStyles;
  mUnfinishedStyle = unfinishedStyle;
  mUnfinishedHighlightCB = unfinishedHighlightCB;
  mHighlightCBArg = cbArg;
  fontsChanged();
  if (mStyleBuffer) mStyleBuffer->canUndo(0);
  damage(FL_DAMAGE_EXPOSE);
}

// Widths measured with the old fonts no longer hold.
void Fl_Text_Display_2::fontsChanged() {
  mColumnScale = 0;
  mLongLines.clear();
}

void Fl_Text_Display_2::show_cursor(int b) {
  mCursorOn = b;
  if (!mBuffer) return;
  redisplay_range(mBuffer->prev_char_clipped(mCursorPos), mBuffer->next_char(mCursorPos));
}

void Fl_Text_Display_2::cursor_style(int style) {
  mCursorStyle = style;
  if (mCursorOn) show_cursor();
}

void Fl_Text_Display_2::wrap_mode(int wrap, int wrapMargin) {
  // Wrapped text is laid out by display line and keeps no checkpoints.
  mLongLines.clear();
  switch (wrap) {
    case WRAP_NONE:
      mWrapMarginPix = 0;
      mContinuousWrap = 0;
      break;
    case WRAP_AT_PIXEL:
      mWrapMarginPix = wrapMargin;
      mContinuousWrap = 1;
      break;
    case WRAP_AT_BOUNDS:
      mWrapMarginPix = 0;
      mContinuousWrap = 1;
      break;
    case WRAP_AT_COLUMN:
    default:
      mWrapMarginPix = static_cast<int>(col_to_x(wrapMargin));
      mContinuousWrap = 1;
      break;
  }
  if (mBuffer) {
    // The number of display lines and the top line's start depend on the
    // wrapping: count them again.
    mNBufferLines = count_lines(0, mBuffer->length(), true);
    mFirstChar = line_start(mFirstChar);
    mTopLineNum = count_lines(0, mFirstChar, true) + 1;
    reset_absolute_top_line_number();
    calc_line_starts(0, mNVisibleLines);
    calc_last_char();
  } else {
    mNBufferLines = 0;
    mFirstChar = 0;
    mTopLineNum = 1;
    mAbsTopLineNum = 0;
  }
  resize(x(), y(), w(), h());
}

// Line numbers are not drawn; the width is kept for getTopLineNumber(). The
// other settings are fixed, as in the toolkit built with its default ABI.
void Fl_Text_Display_2::linenumber_width(int width) {
  if (width < 0) return;
  mLineNumWidth = width;
  if (width > 0) reset_absolute_top_line_number();
  resize(x(), y(), w(), h());
  redraw();
}
int Fl_Text_Display_2::linenumber_width() const { return mLineNumWidth; }
void Fl_Text_Display_2::linenumber_font(Fl_Font) {}
Fl_Font Fl_Text_Display_2::linenumber_font() const { return FL_HELVETICA; }
void Fl_Text_Display_2::linenumber_size(Fl_Fontsize) {}
Fl_Fontsize Fl_Text_Display_2::linenumber_size() const { return FL_NORMAL_SIZE; }
void Fl_Text_Display_2::linenumber_fgcolor(Fl_Color) {}
Fl_Color Fl_Text_Display_2::linenumber_fgcolor() const { return FL_INACTIVE_COLOR; }
void Fl_Text_Display_2::linenumber_bgcolor(Fl_Color) {}
Fl_Color Fl_Text_Display_2::linenumber_bgcolor() const { return 53; }
void Fl_Text_Display_2::linenumber_align(Fl_Align) {}
Fl_Align Fl_Text_Display_2::linenumber_align() const { return FL_ALIGN_RIGHT; }
void Fl_Text_Display_2::linenumber_format(const char*) {}
const char* Fl_Text_Display_2::linenumber_format() const { return "%d"; }

void Fl_Text_Display_2::setStatusColumnWidth(int width) { mStatusColumnWidth = width; }

int Fl_Text_Display_2::getStatusColumnWidth() { return mStatusColumnWidth; }

void Fl_Text_Display_2::setStatusFont(int face, int size) {
  mStatusSpaceWidth = spaceWidth(face, size);
}

// ===========================================================================
// Buffer callbacks
// ===========================================================================

void Fl_Text_Display_2::buffer_predelete_cb(int pos, int nDeleted, void* cbArg) {
  Fl_Text_Display_2* d = static_cast<Fl_Text_Display_2*>(cbArg);
  if (d->mContinuousWrap) {
    // Wrapped lines depend on character widths that may be gone after the
    // deletion, so the display lines spanned are measured now.
    d->measure_deleted_lines(pos, nDeleted);
  } else {
    d->mSuppressResync = 0;
  }
}

void Fl_Text_Display_2::buffer_modified_cb(int pos, int nInserted, int nDeleted, int nRestyled,
                                           const char* deletedText, void* cbArg) {
  Fl_Text_Display_2* d = static_cast<Fl_Text_Display_2*>(cbArg);
  Fl_Text_Buffer* buf = d->mBuffer;
  const int oldFirstChar = d->mFirstChar;
  const int origCursorPos = d->mCursorPos;
  const bool textChanged = nInserted != 0 || nDeleted != 0;
  int linesInserted, linesDeleted;
  int wrapModStart = 0, wrapModEnd = 0;
  int scrolled = 0;

  // An edit ends a run of up/down moves.
  if (textChanged) d->mCursorPreferredXPos = -1;

  if (d->mContinuousWrap) {
    d->find_wrap_range(deletedText, pos, nInserted, nDeleted, &wrapModStart, &wrapModEnd,
                       &linesInserted, &linesDeleted);
  } else {
    linesInserted = nInserted == 0 ? 0 : buf->count_lines(pos, pos + nInserted);
    linesDeleted = nDeleted == 0 ? 0 : countNewlines(deletedText);
  }

  if (textChanged && !d->mContinuousWrap)
    d->longLinesEdited(pos, nInserted, nDeleted,
                       linesInserted != 0 || linesDeleted != 0 || (nDeleted > 0 && !deletedText));
  if (textChanged) d->stylesFollowEdit(pos);

  if (textChanged) {
    if (d->mContinuousWrap) {
      d->update_line_starts(wrapModStart, wrapModEnd - wrapModStart,
                            nDeleted + pos - wrapModStart + (wrapModEnd - (pos + nInserted)),
                            linesInserted, linesDeleted, &scrolled);
    } else {
      d->update_line_starts(pos, nInserted, nDeleted, linesInserted, linesDeleted, &scrolled);
    }
  }

  if (d->maintaining_absolute_top_line_number() && textChanged) {
    if (deletedText && pos + nDeleted < oldFirstChar)
      d->mAbsTopLineNum += buf->count_lines(pos, pos + nInserted) - countNewlines(deletedText);
    else if (pos < oldFirstChar)
      d->reset_absolute_top_line_number();
  }

  d->mNBufferLines += linesInserted - linesDeleted;

  if (d->mCursorToHint != kNoHint) {
    d->mCursorPos = d->mCursorToHint;
    d->mCursorToHint = kNoHint;
  } else if (d->mCursorPos > pos) {
    if (d->mCursorPos < pos + nDeleted)
      d->mCursorPos = pos;
    else
      d->mCursorPos += nInserted - nDeleted;
  }

  d->resize(d->x(), d->y(), d->w(), d->h());

  if (!d->visible_r()) return;

  if (scrolled) {
    d->damage(FL_DAMAGE_EXPOSE);
    // Style changes are marked by the style buffer's selection; a full
    // redraw has picked them up.
    if (d->mStyleBuffer) d->mStyleBuffer->primary_selection()->selected(0);
    return;
  }

  // Redraw from the change to the end of its line, and cover the old
  // cursor if it moved away from the change.
  int startDispPos = d->mContinuousWrap ? wrapModStart : pos;
  if (origCursorPos == startDispPos && d->mCursorPos != startDispPos)
    startDispPos = std::min(startDispPos, buf->prev_char_clipped(origCursorPos));
  int endDispPos;
  if (!textChanged)
    endDispPos = pos + nRestyled;
  else if (d->mContinuousWrap)
    endDispPos = wrapModEnd;
  else
    endDispPos = buf->next_char(d->lineEndOf(pos + nInserted));
  // Lines added or removed move every row below: redraw to the end.
  if (linesInserted != linesDeleted) endDispPos = d->mLastChar + 1;

  if (d->mStyleBuffer) d->extend_range_for_styles(&startDispPos, &endDispPos);

  d->redisplay_range(startDispPos, endDispPos);
}

// A style of another font may give characters other widths: what the long
// lines measured from the change on is measured again when next needed.
// Styles replaced by styles of the same font and size (another colour, an
// underline) change no width: at the replacement's ends those are left out.
void Fl_Text_Display_2::style_buffer_modified_cb(int pos, int nInserted, int nDeleted, int,
                                                 const char* deletedText, void* cbArg) {
  if (nInserted == 0 && nDeleted == 0) return;
  Fl_Text_Display_2* d = static_cast<Fl_Text_Display_2*>(cbArg);
  int head = 0, tail = 0;
  if (deletedText) {
    const int shared = std::min(nInserted, nDeleted);
    while (head < shared && d->sameWidths(deletedText[head], d->mStyleBuffer->byte_at(pos + head))) ++head;
    while (tail < shared - head &&
           d->sameWidths(deletedText[nDeleted - 1 - tail], d->mStyleBuffer->byte_at(pos + nInserted - 1 - tail)))
      ++tail;
  }
  if (nInserted == nDeleted && head == nInserted && d->mStylesBehindFrom < 0) return;
  d->stylesChanged(pos + head, pos + nInserted - tail);
}

// Whether characters of style codes a and b are drawn in the same font and
// size, so as wide.
bool Fl_Text_Display_2::sameWidths(char a, char b) const {
  if (a == b) return true;
  const auto entry = [this](char code) -> const Style_Table_Entry* {
    const int si = static_cast<unsigned char>(code) - 'A';
    return mNStyles && (static_cast<unsigned char>(code) & kStyleLookupMask) && si >= 0 && si < mNStyles
               ? &mStyleTable[si]
               : nullptr;
  };
  const Style_Table_Entry* x = entry(a);
  const Style_Table_Entry* y = entry(b);
  return x && y && x->font == y->font && x->size == y->size;
}

// A text edit seen: a restyle that waited for it is applied now, in the
// positions it was given in. Styles that did not follow the edit stand out
// of place from pos on, until they catch up: the checkpoints after pos are
// measured again, as they will be when the styles catch up.
void Fl_Text_Display_2::stylesFollowEdit(int pos) {
  mKnownTextLength = mBuffer ? mBuffer->length() : 0;
  if (mRestyledFrom >= 0) {
    if (!mContinuousWrap) longLinesRestyled(mRestyledFrom, mRestyledTo);
    mRestyledFrom = mRestyledTo = -1;
  }
  // Past the style buffer's end every character reads the default style,
  // before the edit and after it: only a style buffer that reaches past
  // pos has styles out of place.
  if (mStyleBuffer && mBuffer && mStyleBuffer->length() != mBuffer->length() && mStyleBuffer->length() > pos) {
    mStylesBehindFrom = mStylesBehindFrom < 0 ? pos : std::min(mStylesBehindFrom, pos);
    if (!mContinuousWrap) longLinesRestyled(pos, INT_MAX);
  }
}

// Styles from..to-1 changed (positions in the text as the style buffer
// now stands for it). While the text has changed and this display has not
// yet heard of it, the span waits for the edit; else the checkpoints over
// it are measured again. Checkpoints measured while the styles were out of
// place may be anywhere after the edit they did not follow: all of those
// are measured again.
void Fl_Text_Display_2::stylesChanged(int from, int to) {
  if (mBuffer && mBuffer->length() != mKnownTextLength) {
    mRestyledFrom = mRestyledFrom < 0 ? from : std::min(mRestyledFrom, from);
    mRestyledTo = std::max(mRestyledTo, to);
    return;
  }
  if (mStylesBehindFrom >= 0) {
    from = std::min(from, mStylesBehindFrom);
    to = INT_MAX;
    if (mBuffer && mStyleBuffer->length() == mBuffer->length()) mStylesBehindFrom = -1;
  }
  if (!mContinuousWrap) longLinesRestyled(from, to);
}

void Fl_Text_Display_2::extend_range_for_styles(int* startpos, int* endpos) {
  // A style highlighter marks the styles it changed by selecting them in the
  // style buffer; those positions are redrawn with the text change.
  Fl_Text_Selection* sel = mStyleBuffer->primary_selection();
  bool extended = false;
  if (sel->selected()) {
    if (sel->start() < *startpos) {
      *startpos = sel->start();
      extended = true;
    }
    if (sel->end() > *endpos) {
      *endpos = sel->end();
      extended = true;
    }
  }
  // A restyled character may change width: redraw to the end of its line.
  if (extended) *endpos = lineEndOf(*endpos) + 1;
}

void Fl_Text_Display_2::redisplay_range(int startpos, int endpos) {
  if (damage_range1_start == -1 && damage_range1_end == -1) {
    damage_range1_start = startpos;
    damage_range1_end = endpos;
  } else if ((startpos >= damage_range1_start && startpos <= damage_range1_end) ||
             (endpos >= damage_range1_start && endpos <= damage_range1_end)) {
    damage_range1_start = std::min(damage_range1_start, startpos);
    damage_range1_end = std::max(damage_range1_end, endpos);
  } else if (damage_range2_start == -1 && damage_range2_end == -1) {
    damage_range2_start = startpos;
    damage_range2_end = endpos;
  } else {
    damage_range2_start = std::min(damage_range2_start, startpos);
    damage_range2_end = std::max(damage_range2_end, endpos);
  }
  damage(FL_DAMAGE_SCROLL);
}

// ===========================================================================
// Line starts and wrapping
// ===========================================================================

void Fl_Text_Display_2::calc_line_starts(int startLine, int endLine) {
  mLayoutLongest = -1;
  const int nVis = mNVisibleLines;
  const int bufLen = mBuffer->length();
  int* starts = mLineStarts;

  endLine = std::max(0, std::min(endLine, nVis - 1));
  startLine = std::max(0, std::min(startLine, nVis - 1));
  if (startLine > endLine) return;

  if (startLine == 0) {
    starts[0] = mFirstChar;
    startLine = 1;
  }
  int line = startLine;
  int startPos = starts[startLine - 1];
  if (startPos != -1) {
    for (; line <= endLine; ++line) {
      int lineEnd, nextLineStart;
      find_line_end(startPos, true, &lineEnd, &nextLineStart);
      startPos = nextLineStart;
      if (startPos >= bufLen) {
        // The empty line after a final line end, or after a wrapped piece
        // that ends the text, is a row of its own.
        if (line == 0 || (starts[line - 1] != bufLen && lineEnd != nextLineStart)) {
          starts[line] = bufLen;
          ++line;
        }
        break;
      }
      starts[line] = startPos;
    }
  }
  for (; line <= endLine; ++line) starts[line] = -1;
}

void Fl_Text_Display_2::calc_last_char() {
  int i = mNVisibleLines - 1;
  while (i >= 0 && mLineStarts[i] == -1) --i;
  mLastChar = i < 0 ? 0 : line_end(mLineStarts[i], true);
}

void Fl_Text_Display_2::offset_line_starts(int newTopLineNum) {
  mLayoutLongest = -1;
  const int oldTopLineNum = mTopLineNum;
  const int oldFirstChar = mFirstChar;
  const int lineDelta = newTopLineNum - oldTopLineNum;
  const int nVis = mNVisibleLines;
  int* starts = mLineStarts;

  if (lineDelta == 0) return;

  // Find the new first character from the nearest known place: the text's
  // start, the current rows, or the text's end.
  const int lastLineNum = oldTopLineNum + nVis - 1;
  if (newTopLineNum < oldTopLineNum && newTopLineNum < -lineDelta) {
    mFirstChar = skip_lines(0, newTopLineNum - 1, true);
  } else if (newTopLineNum < oldTopLineNum) {
    mFirstChar = rewind_lines(mFirstChar, -lineDelta);
  } else if (newTopLineNum < lastLineNum && starts[newTopLineNum - oldTopLineNum] != -1) {
    mFirstChar = starts[newTopLineNum - oldTopLineNum];
  } else if (newTopLineNum - lastLineNum < mNBufferLines - newTopLineNum &&
             starts[nVis - 1] != -1) {
    mFirstChar = skip_lines(starts[nVis - 1], newTopLineNum - lastLineNum, true);
  } else {
    mFirstChar = rewind_lines(mBuffer->length(), mNBufferLines - newTopLineNum + 1);
  }

  // Keep the rows that stay visible and compute only the new ones.
  if (lineDelta < 0 && -lineDelta < nVis) {
    for (int i = nVis - 1; i >= -lineDelta; --i) starts[i] = starts[i + lineDelta];
    calc_line_starts(0, -lineDelta);
  } else if (lineDelta > 0 && lineDelta < nVis) {
    for (int i = 0; i < nVis - lineDelta; ++i) starts[i] = starts[i + lineDelta];
    calc_line_starts(nVis - lineDelta, nVis - 1);
  } else {
    calc_line_starts(0, nVis);
  }
  calc_last_char();
  mTopLineNum = newTopLineNum;
  absolute_top_line_number(oldFirstChar);
}

void Fl_Text_Display_2::update_line_starts(int pos, int charsInserted, int charsDeleted,
                                           int linesInserted, int linesDeleted, int* scrolled) {
  mLayoutLongest = -1;
  int* starts = mLineStarts;
  const int nVis = mNVisibleLines;
  const int charDelta = charsInserted - charsDeleted;
  const int lineDelta = linesInserted - linesDeleted;
  *scrolled = 0;

  // All of the change lies before the shown text: shift the table.
  if (pos + charsDeleted < mFirstChar) {
    mTopLineNum += lineDelta;
    for (int i = 0; i < nVis && starts[i] != -1; ++i) starts[i] += charDelta;
    mFirstChar += charDelta;
    mLastChar += charDelta;
    return;
  }

  // The change starts before the shown text and removes some of it.
  if (pos < mFirstChar) {
    int lineOfEnd;
    if (position_to_line(pos + charsDeleted, &lineOfEnd) && ++lineOfEnd < nVis &&
        starts[lineOfEnd] != -1) {
      // Anchor on the text that is left on screen.
      mTopLineNum = std::max(1, mTopLineNum + lineDelta);
      mFirstChar = rewind_lines(starts[lineOfEnd] + charDelta, lineOfEnd);
    } else if (mTopLineNum > mNBufferLines + lineDelta) {
      mTopLineNum = 1;
      mFirstChar = 0;
    } else {
      mFirstChar = skip_lines(0, mTopLineNum - 1, true);
    }
    calc_line_starts(0, nVis - 1);
    calc_last_char();
    *scrolled = 1;
    return;
  }

  // The change is inside the shown text: move the rows after it and
  // compute the rows it touched.
  if (pos <= mLastChar) {
    int lineOfPos;
    position_to_line(pos, &lineOfPos);
    if (lineDelta == 0) {
      for (int i = lineOfPos + 1; i < nVis && starts[i] != -1; ++i) starts[i] += charDelta;
    } else if (lineDelta > 0) {
      for (int i = nVis - 1; i >= lineOfPos + lineDelta + 1; --i)
        starts[i] = starts[i - lineDelta] + (starts[i - lineDelta] == -1 ? 0 : charDelta);
    } else {
      for (int i = std::max(0, lineOfPos + 1); i < nVis + lineDelta; ++i)
        starts[i] = starts[i - lineDelta] + (starts[i - lineDelta] == -1 ? 0 : charDelta);
    }
    if (linesInserted >= 0) calc_line_starts(lineOfPos + 1, lineOfPos + linesInserted);
    if (lineDelta < 0) calc_line_starts(nVis + lineDelta, nVis);
    calc_last_char();
    return;
  }

  // Text added at the end of the buffer, into empty rows that are shown.
  if (empty_vlines()) {
    int lineOfPos;
    position_to_line(pos, &lineOfPos);
    calc_line_starts(lineOfPos, lineOfPos + linesInserted);
    calc_last_char();
  }
}

void Fl_Text_Display_2::find_line_end(int startPos, bool startPosIsLineStart, int* lineEnd,
                                      int* nextLineStart) const {
  if (!mContinuousWrap) {
    int end = lineEndOf(startPos);
    *lineEnd = end;
    *nextLineStart = std::min(mBuffer->length(), mBuffer->next_char(end));
    return;
  }
  int retLines, retLineStart;
  wrapped_line_counter(mBuffer, startPos, mBuffer->length(), 1, startPosIsLineStart, 0,
                       nextLineStart, &retLines, &retLineStart, lineEnd);
}

int Fl_Text_Display_2::wrap_uses_character(int lineEndPos) const {
  // A wrapped line ends either at a line end or in front of the space or
  // tab it was broken at; those characters belong to no display line.
  if (!mContinuousWrap || lineEndPos == mBuffer->length()) return 1;
  unsigned int c = mBuffer->char_at(lineEndPos);
  return c == '\n' || ((c == '\t' || c == ' ') && lineEndPos + 1 < mBuffer->length());
}

double Fl_Text_Display_2::measure_proportional_character(const char* s, int xPix,
                                                         int pos) const {
  if (*s == '\t') {
    int tab = std::max(1, static_cast<int>(col_to_x(mBuffer->tab_distance())));
    return (((xPix / tab) + 1) * tab) - xPix;
  }
  int style = 0;
  if (mStyleBuffer) style = static_cast<unsigned char>(mStyleBuffer->byte_at(pos));
  return string_width(s, charLength(s, static_cast<int>(strlen(s))), style);
}

// Walks the text from startPos, breaking lines where continuous wrapping
// breaks them, until maxPos is passed or maxLines lines are counted. The
// break goes after the last space or tab that fits, or, in a word longer
// than the line, before the character that does not fit. Returns the
// position reached, the lines counted, and the start and end of the line
// last counted.
void Fl_Text_Display_2::wrapped_line_counter(Fl_Text_Buffer* buf, int startPos, int maxPos,
                                             int maxLines, bool startPosIsLineStart,
                                             int styleBufOffset, int* retPos, int* retLines,
                                             int* retLineStart, int* retLineEnd,
                                             bool countLastLineMissingNewLine) const {
  const int wrapMarginPix = mWrapMarginPix != 0 ? mWrapMarginPix : text_area.w;
  const int length = buf->length();
  int lineStart = startPosIsLineStart ? startPos : line_start(startPos);
  int newLineStart = 0;
  int nLines = 0;
  int colNum = 0;
  double width = 0;

  for (int p = lineStart; p < length; p = buf->next_char(p)) {
    unsigned int c = buf->char_at(p);
    if (c == '\n') {
      if (p >= maxPos) {
        *retPos = maxPos;
        *retLines = nLines;
        *retLineStart = lineStart;
        *retLineEnd = maxPos;
        return;
      }
      ++nLines;
      int afterNewline = buf->next_char(p);
      if (nLines >= maxLines) {
        *retPos = afterNewline;
        *retLines = nLines;
        *retLineStart = afterNewline;
        *retLineEnd = p;
        return;
      }
      lineStart = afterNewline;
      colNum = 0;
      width = 0;
    } else {
      ++colNum;
      width += measure_proportional_character(CharCopy(buf, p).bytes, static_cast<int>(width),
                                              p + styleBufOffset);
    }

    if (width > wrapMarginPix) {
      // Break after the last space or tab of the line, if there is one.
      bool foundBreak = false;
      int b;
      for (b = p; b >= lineStart; b = buf->prev_char(b)) {
        c = buf->char_at(b);
        if (c == '\t' || c == ' ') {
          newLineStart = buf->next_char(b);
          colNum = 0;
          width = 0;
          const int stop = buf->next_char(p);
          for (int i = buf->next_char(b); i < stop; i = buf->next_char(i)) {
            width += measure_proportional_character(CharCopy(buf, i).bytes, static_cast<int>(width),
                                                    i + styleBufOffset);
            ++colNum;
          }
          foundBreak = true;
          break;
        }
      }
      if (!foundBreak) {
        // A word longer than the line: break in front of p, which starts
        // the new line.
        newLineStart = std::max(p, buf->next_char(lineStart));
        ++colNum;
        width = measure_proportional_character(CharCopy(buf, p).bytes, 0, p + styleBufOffset);
      }
      if (p >= maxPos) {
        *retPos = maxPos;
        *retLines = maxPos < newLineStart ? nLines : nLines + 1;
        *retLineStart = maxPos < newLineStart ? lineStart : newLineStart;
        *retLineEnd = maxPos;
        return;
      }
      ++nLines;
      if (nLines >= maxLines) {
        *retPos = foundBreak ? buf->next_char(b) : std::max(p, buf->next_char(lineStart));
        *retLines = nLines;
        *retLineStart = lineStart;
        *retLineEnd = foundBreak ? b : p;
        return;
      }
      lineStart = newLineStart;
    }
  }

  // The end of the text came first; a last line without a line end counts
  // as a line when asked to.
  *retPos = length;
  *retLines = nLines;
  if (countLastLineMissingNewLine && colNum > 0) ++*retLines;
  *retLineStart = lineStart;
  *retLineEnd = length;
}

void Fl_Text_Display_2::measure_deleted_lines(int pos, int nDeleted) {
  Fl_Text_Buffer* buf = mBuffer;
  const int nVis = mNVisibleLines;
  int countFrom;
  if (pos >= mFirstChar && pos <= mLastChar) {
    int i;
    for (i = nVis - 1; i > 0; --i)
      if (mLineStarts[i] != -1 && pos >= mLineStarts[i]) break;
    countFrom = i > 0 ? mLineStarts[i - 1] : lineStartOf(pos);
  } else {
    countFrom = lineStartOf(pos);
  }

  // Count display lines from there to the first real line end after the
  // deleted range (no resynchronisation: the inserted text is not known).
  int nLines = 0;
  int lineStart = countFrom;
  for (;;) {
    int retPos, retLines, retLineStart, retLineEnd;
    wrapped_line_counter(buf, lineStart, buf->length(), 1, true, 0, &retPos, &retLines,
                         &retLineStart, &retLineEnd);
    if (retPos >= buf->length()) {
      if (retPos != retLineEnd) ++nLines;
      break;
    }
    lineStart = retPos;
    ++nLines;
    if (lineStart > pos + nDeleted && buf->char_at(lineStart - 1) == '\n') break;
  }
  mNLinesDeleted = nLines;
  mSuppressResync = 1;
}

void Fl_Text_Display_2::find_wrap_range(const char* deletedText, int pos, int nInserted,
                                        int nDeleted, int* modRangeStart, int* modRangeEnd,
                                        int* linesInserted, int* linesDeleted) {
  Fl_Text_Buffer* buf = mBuffer;
  const int nVis = mNVisibleLines;
  int* starts = mLineStarts;
  int visLineNum = 0;
  int nLines = 0;
  int countFrom, countTo;

  // Start at the display line before the change when it is shown (a
  // change can pull a word back onto the line above), else at the start of
  // the buffer line.
  if (pos >= mFirstChar && pos <= mLastChar) {
    int i;
    for (i = nVis - 1; i > 0; --i)
      if (starts[i] != -1 && pos >= starts[i]) break;
    if (i > 0) {
      countFrom = starts[i - 1];
      visLineNum = i - 1;
    } else {
      countFrom = lineStartOf(pos);
    }
  } else {
    countFrom = lineStartOf(pos);
  }

  // Walk the new text one display line at a time until a real line end
  // after the change, or until the lines agree again with the old table.
  int lineStart = countFrom;
  *modRangeStart = countFrom;
  for (;;) {
    int retPos, retLines, retLineStart, retLineEnd;
    wrapped_line_counter(buf, lineStart, buf->length(), 1, true, 0, &retPos, &retLines,
                         &retLineStart, &retLineEnd);
    if (retPos >= buf->length()) {
      countTo = buf->length();
      *modRangeEnd = countTo;
      if (retPos != retLineEnd) ++nLines;
      break;
    }
    lineStart = retPos;
    ++nLines;
    if (lineStart > pos + nInserted && buf->char_at(buf->prev_char(lineStart)) == '\n') {
      countTo = lineStart;
      *modRangeEnd = lineStart;
      break;
    }

    // The deleted lines were counted before the change, over a range found
    // without resynchronisation; the inserted ones must use the same range.
    if (mSuppressResync) continue;

    if (lineStart <= pos) {
      while (visLineNum < nVis && starts[visLineNum] < lineStart) ++visLineNum;
      if (visLineNum < nVis && starts[visLineNum] == lineStart) {
        countFrom = lineStart;
        nLines = 0;
        if (visLineNum + 1 < nVis && starts[visLineNum + 1] != -1)
          *modRangeStart = std::min(pos, buf->prev_char(starts[visLineNum + 1]));
        else
          *modRangeStart = countFrom;
      } else {
        *modRangeStart = std::min(*modRangeStart, buf->prev_char(lineStart));
      }
    } else if (pos + nInserted < lineStart) {
      const int oldLineStart = lineStart - nInserted + nDeleted;
      while (visLineNum < nVis && starts[visLineNum] < oldLineStart) ++visLineNum;
      if (visLineNum < nVis && starts[visLineNum] != -1 && starts[visLineNum] == oldLineStart) {
        countTo = line_end(lineStart, true);
        *modRangeEnd = lineStart;
        break;
      }
    }
  }
  *linesInserted = nLines;

  if (mSuppressResync) {
    *linesDeleted = mNLinesDeleted;
    mSuppressResync = 0;
    return;
  }

  // Count the display lines the same range had before the change: rebuild
  // that text (with the deleted text in place of the inserted) and wrap it.
  const int length = (pos - countFrom) + nDeleted + (countTo - (pos + nInserted));
  Fl_Text_Buffer before(length + 1);
  before.copy(buf, countFrom, pos, 0);
  if (nDeleted != 0 && deletedText) before.insert(pos - countFrom, deletedText);
  before.copy(buf, pos + nInserted, countTo, pos - countFrom + nDeleted);
  int retPos, retLines, retLineStart, retLineEnd;
  wrapped_line_counter(&before, 0, length, INT_MAX, true, countFrom, &retPos, &retLines,
                       &retLineStart, &retLineEnd, false);
  *linesDeleted = retLines;
  mSuppressResync = 0;
}

int Fl_Text_Display_2::line_start(int pos) const {
  if (!mContinuousWrap) return lineStartOf(pos);
  int retPos, retLines, retLineStart, retLineEnd;
  wrapped_line_counter(mBuffer, lineStartOf(pos), pos, INT_MAX, true, 0, &retPos,
                       &retLines, &retLineStart, &retLineEnd);
  return retLineStart;
}

int Fl_Text_Display_2::line_end(int startPos, bool startPosIsLineStart) const {
  if (!mContinuousWrap) return lineEndOf(startPos);
  if (startPos == mBuffer->length()) return startPos;
  int retPos, retLines, retLineStart, retLineEnd;
  wrapped_line_counter(mBuffer, startPos, mBuffer->length(), 1, startPosIsLineStart, 0,
                       &retPos, &retLines, &retLineStart, &retLineEnd);
  return retLineEnd;
}

int Fl_Text_Display_2::count_lines(int startPos, int endPos, bool startPosIsLineStart) const {
  if (!mContinuousWrap) return mBuffer->count_lines(startPos, endPos);
  int retPos, retLines, retLineStart, retLineEnd;
  wrapped_line_counter(mBuffer, startPos, endPos, INT_MAX, startPosIsLineStart, 0, &retPos,
                       &retLines, &retLineStart, &retLineEnd);
  return retLines;
}

int Fl_Text_Display_2::skip_lines(int startPos, int nLines, bool startPosIsLineStart) {
  if (!mContinuousWrap) return mBuffer->skip_lines(startPos, nLines);
  if (nLines == 0) return startPos;
  int retPos, retLines, retLineStart, retLineEnd;
  wrapped_line_counter(mBuffer, startPos, mBuffer->length(), nLines, startPosIsLineStart, 0,
                       &retPos, &retLines, &retLineStart, &retLineEnd);
  return retPos;
}

int Fl_Text_Display_2::rewind_lines(int startPos, int nLines) {
  if (!mContinuousWrap) return mBuffer->rewind_lines(startPos, nLines);
  // Go back buffer line by buffer line, counting the display lines of
  // each, until enough have been passed.
  int pos = startPos;
  for (;;) {
    const int lineStart = lineStartOf(pos);
    int retPos, retLines, retLineStart, retLineEnd;
    wrapped_line_counter(mBuffer, lineStart, pos, INT_MAX, true, 0, &retPos, &retLines,
                         &retLineStart, &retLineEnd, false);
    if (retLines > nLines) return skip_lines(lineStart, retLines - nLines, true);
    nLines -= retLines;
    pos = mBuffer->prev_char(lineStart);
    if (pos < 0) return 0;
    nLines -= 1;
  }
}

void Fl_Text_Display_2::maintain_absolute_top_line_number(int state) {
  mNeedAbsTopLineNum = state;
  reset_absolute_top_line_number();
}

int Fl_Text_Display_2::get_absolute_top_line_number() const {
  if (!mContinuousWrap) return mTopLineNum;
  if (maintaining_absolute_top_line_number()) return mAbsTopLineNum;
  return 0;
}

void Fl_Text_Display_2::absolute_top_line_number(int oldFirstChar) {
  if (!maintaining_absolute_top_line_number()) return;
  if (mFirstChar < oldFirstChar)
    mAbsTopLineNum -= mBuffer->count_lines(mFirstChar, oldFirstChar);
  else
    mAbsTopLineNum += mBuffer->count_lines(oldFirstChar, mFirstChar);
}

int Fl_Text_Display_2::maintaining_absolute_top_line_number() const {
  return mContinuousWrap && (mLineNumWidth != 0 || mNeedAbsTopLineNum);
}

void Fl_Text_Display_2::reset_absolute_top_line_number() {
  mAbsTopLineNum = 1;
  absolute_top_line_number(0);
}

int Fl_Text_Display_2::wrapped_column(int row, int column) const {
  if (!mContinuousWrap || row < 0 || row >= mNVisibleLines) return column;
  const int dispLineStart = mLineStarts[row];
  if (dispLineStart == -1) return column;
  const int lineStart = lineStartOf(dispLineStart);
  return column + mBuffer->count_displayed_characters(lineStart, dispLineStart);
}

int Fl_Text_Display_2::wrapped_row(int row) const {
  if (!mContinuousWrap || row < 0 || row >= mNVisibleLines) return row;
  return mBuffer->count_lines(mFirstChar, mLineStarts[row]);
}

// ===========================================================================
// Measuring and mapping
// ===========================================================================

int Fl_Text_Display_2::position_style(int lineStartPos, int lineLen, int lineIndex) const {
  const Fl_Text_Buffer* buf = mBuffer;
  if (lineStartPos == -1 || !buf) return kFillMask;

  const int pos = lineStartPos + std::min(lineIndex, lineLen);
  int style = 0;
  if (lineIndex >= lineLen) {
    style = kFillMask;
  } else if (mStyleBuffer) {
    style = static_cast<unsigned char>(mStyleBuffer->byte_at(pos));
    if (style == static_cast<unsigned char>(mUnfinishedStyle) && mUnfinishedHighlightCB) {
      mUnfinishedHighlightCB(pos, mHighlightCBArg);
      style = static_cast<unsigned char>(mStyleBuffer->byte_at(pos));
    }
  }
  if (buf->primary_selection()->includes(pos)) style |= kPrimaryMask;
  if (buf->highlight_selection()->includes(pos)) style |= kHighlightMask;
  if (buf->secondary_selection()->includes(pos)) style |= kSecondaryMask;
  return style;
}

double Fl_Text_Display_2::string_width(const char* string, int length, int style) const {
  Fl_Font font;
  Fl_Fontsize fsize;
  if (mNStyles && (style & kStyleLookupMask)) {
    int si = (style & kStyleLookupMask) - 'A';
    si = std::max(0, std::min(si, mNStyles - 1));
    font = mStyleTable[si].font;
    fsize = mStyleTable[si].size;
  } else {
    font = textfont();
    fsize = textsize();
  }
  fl_font(font, fsize);
  double width = 0;
  for (int start = 0; start < length;) {
    const int end = pieceEnd(string, start, length);
    width += fl_width(string + start, end - start);
    start = end;
  }
  return width;
}

double Fl_Text_Display_2::x_to_col(double x) const {
  if (!mColumnScale) mColumnScale = string_width("Mitg", 4, 'A') / 4.0;
  return (x / mColumnScale) + 0.5;
}

double Fl_Text_Display_2::col_to_x(double col) const {
  if (!mColumnScale) x_to_col(1.0);
  return col * mColumnScale;
}

// Index in s (len bytes) of the character under pixel x, counted from the
// start of s: the first character whose right edge lies right of x. Whole
// pieces left of x are passed by their width; only the piece x falls in is
// measured character by character.
int Fl_Text_Display_2::find_x(const char* s, int len, int style, int x) const {
  int start = 0;
  double before = 0;
  while (start < len) {
    const int end = pieceEnd(s, start, len);
    const double width = string_width(s + start, end - start, style);
    if (static_cast<int>(before + width) > x) break;
    before += width;
    start = end;
  }
  for (int i = start; i < len;) {
    const int cl = charLength(s + i, len - i);
    if (static_cast<int>(before + string_width(s + start, i + cl - start, style)) > x) return i;
    i += cl;
  }
  return len;
}

// Lays out one display line, in one of four modes:
//   DRAW_LINE             draw the row at y = topClip (text and background);
//   GET_WIDTH             return the line's width in pixels from its start;
//   FIND_INDEX            return the position of the character under pixel
//                         x = rightClip (window coordinates);
//   FIND_INDEX_FROM_ZERO  the same with x counted from the line's start.
// The line is cut into segments: runs of characters of one style, and each
// tab on its own. A tab reaches the next multiple of the tab width, counted
// from the text's left edge (for GET_WIDTH, from the line's start). Only
// the part of a long line that the mode needs is laid out (spanToLayOut).
int Fl_Text_Display_2::handle_vline(int mode, int lineStartPos, int lineLen, int /*leftChar*/,
                                    int /*rightChar*/, int topClip, int /*bottomClip*/,
                                    int /*leftClip*/, int rightClip) const {
  const bool finding = mode == FIND_INDEX || mode == FIND_INDEX_FROM_ZERO;
  const int tabOrigin = mode == GET_WIDTH ? 0 : text_area.x - mHorizOffset;
  const int lineX = (mode == GET_WIDTH || mode == FIND_INDEX_FROM_ZERO) ? 0 : text_area.x - mHorizOffset;

  if (lineStartPos == -1) {
    if (mode == DRAW_LINE)
      draw_string(position_style(lineStartPos, lineLen, -1) | kBgOnlyMask, text_area.x, topClip,
                  text_area.x + text_area.w, nullptr, 0);
    return finding ? lineStartPos : 0;
  }

  LineMark from{0, 0};
  int to = lineLen;
  spanToLayOut(mode, lineStartPos, lineLen, lineX, tabOrigin, rightClip, &from, &to);
  return layoutSpan(mode, lineStartPos, lineLen, from, to, lineX, tabOrigin, topClip, rightClip);
}

// Lays out the bytes from.offset .. to of a line of lineLen bytes, which
// starts at pixel lineX, in a mode of handle_vline(). from.x is the pixel x
// at from.offset counted from the line's start. Returns what handle_vline()
// returns; for GET_WIDTH the x reached at `to`, from the line's start.
int Fl_Text_Display_2::layoutSpan(int mode, int lineStartPos, int lineLen, LineMark from, int to,
                                  int lineX, int tabOrigin, int topClip, int findX) const {
  const bool drawing = mode == DRAW_LINE;
  const bool finding = mode == FIND_INDEX || mode == FIND_INDEX_FROM_ZERO;
  const int base = from.offset;
  char* text = mBuffer->text_range(lineStartPos + base, lineStartPos + to);
  int x = lineX + from.x;
  int result = -1;
  int segStart = base;
  do {
    // Cut the next segment.
    const char* seg = text + (segStart - base);
    const bool isTab = segStart < to && *seg == '\t';
    const int segStyle = position_style(lineStartPos, lineLen, segStart);
    int segEnd = segStart;
    if (isTab) {
      segEnd = segStart + 1;
    } else {
      while (segEnd < to && text[segEnd - base] != '\t' &&
             (segEnd == segStart || position_style(lineStartPos, lineLen, segEnd) == segStyle))
        segEnd += charLength(text + (segEnd - base), to - segEnd);
    }
    const bool last = segEnd >= to;
    const int n = segEnd - segStart;

    int width;
    if (isTab) {
      const int tab = std::max(1, static_cast<int>(col_to_x(mBuffer->tab_distance())));
      const int xFromOrigin = x - tabOrigin;
      width = ((xFromOrigin / tab) + 1) * tab - xFromOrigin;
    } else {
      width = static_cast<int>(string_width(seg, n, segStyle));
    }

    if (drawing)
      draw_string(isTab ? (segStyle | kBgOnlyMask) : segStyle, x, topClip, x + width, seg,
                  isTab ? 0 : n);

    if (finding && (last || x + width > findX)) {
      if (isTab)
        result = segStart + ((last && findX - x > width) ? 1 : 0);
      else
        result = segStart + find_x(seg, n, segStyle, findX - x);
      break;
    }
    x += width;
    segStart = segEnd;
  } while (segStart < to);

  free(text);

  if (finding) return lineStartPos + (result < 0 ? lineLen : result);
  if (mode == GET_WIDTH) return x - lineX;

  // Paint the rest of the row in the style of the line's end.
  draw_string(position_style(lineStartPos, lineLen, lineLen) | kBgOnlyMask, x, topClip,
              text_area.x + text_area.w, nullptr, 0);
  return lineStartPos + lineLen;
}

// The part of a line that a mode of handle_vline() must lay out, when the
// line is long: from the checkpoint before what the mode looks for to the
// checkpoint after it. A drawing starts a line height left of the text area
// and ends a line height right of it, where no glyph overhang reaches; a
// search starts left of its x and ends right of it; a width starts before
// its end. Short lines, and wrapped text, are laid out whole.
void Fl_Text_Display_2::spanToLayOut(int mode, int lineStartPos, int lineLen, int lineX,
                                     int tabOrigin, int findX, LineMark* from, int* to) const {
  LongLine* line = longLineAt(lineStartPos, lineLen);
  // Checkpoints count tabs from the line's start, not from elsewhere.
  if (!line || (line->hasTabs && lineX != tabOrigin)) return;
  const std::vector<LineMark>& marks = line->marks;
  const auto byOffset = [](int offset, const LineMark& m) { return offset < m.offset; };
  const auto byX = [](int x, const LineMark& m) { return x < m.x; };

  int left, right;
  if (mode == GET_WIDTH) {
    extendMarks(*line, lineLen, INT_MAX);
    *from = *(std::upper_bound(marks.begin(), marks.end(), lineLen, byOffset) - 1);
    return;
  }
  if (mode == DRAW_LINE) {
    left = text_area.x - kLeftMargin - mMaxsize - lineX;
    right = text_area.x + text_area.w + kRightMargin + mMaxsize - lineX;
  } else {
    left = right = findX - lineX;
  }
  extendMarks(*line, INT_MAX, right);
  const auto firstAfterLeft = std::upper_bound(marks.begin(), marks.end(), left, byX);
  const auto firstAfterEnd = std::upper_bound(marks.begin(), marks.end(), lineLen, byOffset);
  *from = *(std::max(marks.begin() + 1, std::min(firstAfterLeft, firstAfterEnd)) - 1);
  const auto firstAfterRight = std::upper_bound(marks.begin(), marks.end(), right, byX);
  if (firstAfterRight != marks.end()) *to = std::min(lineLen, firstAfterRight->offset);
}

// The long line holding pos, from the records kept through edits; null
// when pos is in a short line, and while an edit is on its way to this
// display (the records still stand for the text before it).
const Fl_Text_Display_2::LongLine* Fl_Text_Display_2::longLineHolding(int pos) const {
  if (!mBuffer || mBuffer->length() != mKnownTextLength) return nullptr;
  for (const LongLine& line : mLongLines)
    if (line.start <= pos && pos <= line.start + line.length) return &line;
  return nullptr;
}

// The buffer's line_start() and line_end(), without a search along a long
// line that is known.
int Fl_Text_Display_2::lineStartOf(int pos) const {
  const LongLine* line = longLineHolding(pos);
  return line ? line->start : BufferLineStart(mBuffer, pos);
}

int Fl_Text_Display_2::lineEndOf(int pos) const {
  const LongLine* line = longLineHolding(pos);
  return line ? line->start + line->length : BufferLineEnd(mBuffer, pos);
}

// The checkpoints of the line starting at lineStartPos, made when the line
// is long and has none yet; null for a short line, and for wrapped text.
Fl_Text_Display_2::LongLine* Fl_Text_Display_2::longLineAt(int lineStartPos, int lineLen) const {
  if (mContinuousWrap) return nullptr;
  for (LongLine& line : mLongLines)
    if (line.start == lineStartPos) return &line;
  if (lineLen < kLongLineBytes) return nullptr;
  if (mLongLines.size() >= kMaxLongLines) mLongLines.erase(mLongLines.begin());
  const int end = BufferLineEnd(mBuffer, lineStartPos);
  LongLine line;
  line.start = lineStartPos;
  line.length = end - lineStartPos;
  line.hasTabs = FindByteForward(mBuffer, lineStartPos, end, '\t') >= 0;
  line.marks.push_back({0, 0});
  mLongLines.push_back(std::move(line));
  return &mLongLines.back();
}

// The checkpoint kMarkBytes after from (on a character's start), or at
// limit if that comes first.
Fl_Text_Display_2::LineMark Fl_Text_Display_2::nextMark(const LongLine& line, LineMark from,
                                                        int limit) const {
  int offset = std::min(limit, from.offset + kMarkBytes);
  if (offset < limit) offset = std::max(from.offset + 1, mBuffer->utf8_align(line.start + offset) - line.start);
  return {offset, layoutSpan(GET_WIDTH, line.start, line.length, from, offset, 0, 0, 0, 0)};
}

// Measures the line on until a checkpoint lies at or past offset and right
// of pixel x (from the line's start), or the line's end is reached.
void Fl_Text_Display_2::extendMarks(LongLine& line, int offset, int x) const {
  while (line.marks.back().offset < line.length &&
         (line.marks.back().offset < offset && line.marks.back().x <= x))
    line.marks.push_back(nextMark(line, line.marks.back(), line.length));
}

// Keeps the long lines' checkpoints true after the text changed at pos. An
// edit inside a line shifts the checkpoints after it. An edit that split or
// joined lines makes new lines from the pieces of the old ones: the
// checkpoints before the edit stay with the line that holds its start, and
// those after it go, moved, with the line that holds its end, so a Return
// in a long line measures only around the split.
void Fl_Text_Display_2::longLinesEdited(int pos, int nInserted, int nDeleted,
                                        bool lineEndsChanged) {
  const int editEnd = pos + nDeleted;  // in the text before the edit
  const int added = nInserted - nDeleted;
  std::optional<LongLine> head, tail;  // the old lines holding the edit's start and end
  for (size_t i = 0; i < mLongLines.size();) {
    LongLine& line = mLongLines[i];
    const int lineEnd = line.start + line.length;
    if (editEnd < line.start) {
      line.start += added;
    } else if (pos <= lineEnd) {
      if (!lineEndsChanged && pos >= line.start) {
        editInsideLongLine(line, pos - line.start, nInserted, nDeleted);
        ++i;
        continue;
      }
      if (line.start <= pos) head = line;
      if (editEnd <= lineEnd) tail = line;
      mLongLines.erase(mLongLines.begin() + i);
      continue;
    }
    ++i;
  }
  if (head || tail) longLinesSplitOrJoined(pos, nInserted, nDeleted, head, tail);
}

// The new lines around an edit that changed line ends, made from the old
// lines' checkpoints (head holds the edit's start, tail its end; either may
// be unknown, a line never measured as long).
void Fl_Text_Display_2::longLinesSplitOrJoined(int pos, int nInserted, int nDeleted,
                                               const std::optional<LongLine>& head,
                                               const std::optional<LongLine>& tail) {
  const int insertedEnd = pos + nInserted;
  const int added = nInserted - nDeleted;
  const auto hasTab = [&](int from, int to) { return FindByteForward(mBuffer, from, to, '\t') >= 0; };
  // The tail's checkpoints after the edit: they go to the line that holds
  // the edit's end now.
  std::vector<LineMark> moved;
  if (tail) {
    const int tailOffset = pos + nDeleted - tail->start;
    for (const LineMark& m : tail->marks)
      if (m.offset >= tailOffset) moved.push_back(m);
  }

  LongLine first;
  first.start = head ? head->start : BufferLineStart(mBuffer, pos);
  if (head)
    for (const LineMark& m : head->marks)
      if (m.offset <= pos - first.start) first.marks.push_back(m);
  if (first.marks.empty()) first.marks.push_back({0, 0});
  const bool headHasTabs = head ? head->hasTabs : hasTab(first.start, pos);

  const int firstBreak = FindByteForward(mBuffer, pos, insertedEnd, '\n');
  if (firstBreak < 0) {
    // Lines joined into one.
    const int end = tail ? tail->start + tail->length + added : BufferLineEnd(mBuffer, insertedEnd);
    first.length = end - first.start;
    first.hasTabs = headHasTabs || hasTab(pos, insertedEnd) || (tail ? tail->hasTabs : hasTab(insertedEnd, end));
    appendMovedMarks(first, moved, tail ? tail->start + added - first.start : 0);
    rememberLongLine(std::move(first));
    return;
  }
  first.length = firstBreak - first.start;
  first.hasTabs = headHasTabs || hasTab(pos, firstBreak);
  if (head) rememberLongLine(std::move(first));
  if (!tail) return;
  LongLine last;
  last.start = FindByteBackward(mBuffer, pos, insertedEnd, '\n') + 1;
  last.length = tail->start + tail->length + added - last.start;
  last.hasTabs = tail->hasTabs || hasTab(last.start, insertedEnd);
  last.marks.push_back({0, 0});
  appendMovedMarks(last, moved, tail->start + added - last.start);
  rememberLongLine(std::move(last));
}

// Keeps line's checkpoints when it is long enough to need them.
void Fl_Text_Display_2::rememberLongLine(LongLine line) {
  if (line.length < kLongLineBytes) return;
  if (mLongLines.size() >= kMaxLongLines) mLongLines.erase(mLongLines.begin());
  mLongLines.push_back(std::move(line));
}

// Appends checkpoints measured before an edit, each offset moved by shift.
// The first is measured again from the line's last checkpoint, and the
// others move by the pixels that made. A tab takes up some of those pixels
// (it reaches the same tab stop, or the next): where one lies between two
// checkpoints, the later one is measured again, until the pixels added
// come to nothing and the checkpoints after stay as they were.
void Fl_Text_Display_2::appendMovedMarks(LongLine& line, const std::vector<LineMark>& moved,
                                         int shift) const {
  std::vector<LineMark>& marks = line.marks;
  int added = 0;
  for (const LineMark& old : moved) {
    const LineMark shifted{old.offset + shift, old.x + added};
    const auto tabBetween = [&] {
      return FindByteForward(mBuffer, line.start + marks.back().offset, line.start + shifted.offset,
                             '\t') >= 0;
    };
    if (&old == &moved.front() || (added != 0 && line.hasTabs && tabBetween())) {
      while (marks.back().offset < shifted.offset)
        marks.push_back(nextMark(line, marks.back(), shifted.offset));
      added = marks.back().x - old.x;
    } else {
      marks.push_back(shifted);
    }
  }
}

// Checkpoints before the edit hold; those after it move by the bytes it
// added and by the pixels it added, measured from the checkpoint before it
// to the one after it.
void Fl_Text_Display_2::editInsideLongLine(LongLine& line, int offset, int nInserted,
                                           int nDeleted) {
  std::vector<LineMark>& marks = line.marks;
  line.length += nInserted - nDeleted;
  if (nInserted > 0 && !line.hasTabs)
    line.hasTabs = FindByteForward(mBuffer, line.start + offset, line.start + offset + nInserted,
                                   '\t') >= 0;
  const auto isBefore = [&](const LineMark& m) { return m.offset <= offset; };
  const auto kept = std::partition_point(marks.begin(), marks.end(), isBefore);
  const auto isGone = [&](const LineMark& m) { return m.offset < offset + nDeleted; };
  const auto moved = std::partition_point(kept, marks.end(), isGone);
  std::vector<LineMark> after(moved, marks.end());
  marks.erase(kept, marks.end());
  appendMovedMarks(line, after, nInserted - nDeleted);
}

// Styles from..to-1 changed: inside a long line the checkpoints over them
// are measured again, and those after them move by the pixels that made,
// as after an edit that replaced the characters with themselves.
void Fl_Text_Display_2::longLinesRestyled(int from, int to) {
  for (LongLine& line : mLongLines) {
    if (line.start + line.length < from || to < line.start) continue;
    const int offset = std::max(0, from - line.start);
    const int span = std::min(line.length, to - line.start) - offset;
    editInsideLongLine(line, offset, span, span);
  }
}

int Fl_Text_Display_2::vline_length(int visLineNum) const {
  if (visLineNum < 0 || visLineNum >= mNVisibleLines) return 0;
  const int lineStartPos = mLineStarts[visLineNum];
  if (lineStartPos == -1) return 0;
  if (visLineNum + 1 >= mNVisibleLines) return mLastChar - lineStartPos;
  const int nextLineStart = mLineStarts[visLineNum + 1];
  if (nextLineStart == -1) return mLastChar - lineStartPos;
  const int beforeNext = mBuffer->prev_char(nextLineStart);
  if (wrap_uses_character(beforeNext)) return beforeNext - lineStartPos;
  return nextLineStart - lineStartPos;
}

int Fl_Text_Display_2::measure_vline(int visLineNum) const {
  const int lineLen = vline_length(visLineNum);
  const int lineStartPos = mLineStarts[visLineNum];
  if (lineStartPos < 0 || lineLen == 0) return 0;
  return handle_vline(GET_WIDTH, lineStartPos, lineLen, 0, 0, 0, 0, 0, 0);
}

// No byte is drawn wider than this: four times the largest font size, or
// a tab, whichever is wider. Glyphs of several bytes take less per byte.
int Fl_Text_Display_2::widestByte() const {
  int size = textsize();
  for (int i = 0; i < mNStyles; ++i) size = std::max(size, static_cast<int>(mStyleTable[i].size));
  const int tab = mBuffer ? static_cast<int>(col_to_x(mBuffer->tab_distance())) : 0;
  return std::max(4 * size, tab);
}

int Fl_Text_Display_2::longest_vline() const {
  if (mLayoutLongest >= 0) return mLayoutLongest;
  // Long lines first, from their checkpoints; then only the short rows
  // whose bytes could make them wider still are measured, so that beside a
  // long line the screenful of short rows is not measured at every layout.
  int longest = 0;
  for (int i = 0; i < mNVisibleLines; ++i)
    if (vline_length(i) >= kLongLineBytes) longest = std::max(longest, measure_vline(i));
  const long long widest = widestByte();
  for (int i = 0; i < mNVisibleLines; ++i) {
    const int length = vline_length(i);
    if (length < kLongLineBytes && length * widest > longest) longest = std::max(longest, measure_vline(i));
  }
  // A layout asks several times for the same rows; a long line is measured
  // once for all of them.
  if (mInLayout) mLayoutLongest = longest;
  return longest;
}

int Fl_Text_Display_2::empty_vlines() const {
  return mNVisibleLines > 0 && mLineStarts[mNVisibleLines - 1] == -1;
}

int Fl_Text_Display_2::position_to_line(int pos, int* lineNum) const {
  *lineNum = 0;
  if (pos < mFirstChar) return 0;
  if (pos > mLastChar) {
    if (empty_vlines()) {
      if (mLastChar < mBuffer->length()) {
        if (!position_to_line(mLastChar, lineNum)) {
          Fl::error("Fl_Text_Display_2::position_to_line(): Consistency check ptvl failed");
          return 0;
        }
        return ++(*lineNum) <= mNVisibleLines - 1;
      }
      position_to_line(mBuffer->prev_char_clipped(mLastChar), lineNum);
      return 1;
    }
    return 0;
  }
  for (int i = mNVisibleLines - 1; i >= 0; --i) {
    if (mLineStarts[i] != -1 && pos >= mLineStarts[i]) {
      *lineNum = i;
      return 1;
    }
  }
  return 0;
}

int Fl_Text_Display_2::position_to_xy(int pos, int* X, int* Y) const {
  if (pos < mFirstChar || (pos > mLastChar && !empty_vlines())) return 0;
  int visLineNum;
  if (!position_to_line(pos, &visLineNum)) return 0;
  if (visLineNum < 0 || visLineNum > mNBufferLines) return 0;
  *Y = text_area.y + visLineNum * mMaxsize;
  const int lineStartPos = mLineStarts[visLineNum];
  if (lineStartPos == -1) {
    *X = text_area.x - mHorizOffset;
    return 1;
  }
  *X = text_area.x +
       handle_vline(GET_WIDTH, lineStartPos, pos - lineStartPos, 0, 0, 0, 0, 0, 0) -
       mHorizOffset;
  return 1;
}

int Fl_Text_Display_2::position_to_linecol(int pos, int* lineNum, int* column) const {
  if (mContinuousWrap) {
    if (!maintaining_absolute_top_line_number() || pos < mFirstChar || pos > mLastChar)
      return 0;
    *lineNum = mAbsTopLineNum + mBuffer->count_lines(mFirstChar, pos);
    *column = mBuffer->count_displayed_characters(lineStartOf(pos), pos);
    return 1;
  }
  const int found = position_to_line(pos, lineNum);
  if (found) {
    *column = mBuffer->count_displayed_characters(mLineStarts[*lineNum], pos);
    *lineNum += mTopLineNum;
  }
  return found;
}

// CHARACTER_POS gives the character the pixel is on; CURSOR_POS the gap
// between characters nearest to it, where a click puts the cursor.
int Fl_Text_Display_2::xy_to_position(int X, int Y, int posType) const {
  int visLineNum = (Y - text_area.y) / mMaxsize;
  if (visLineNum < 0) return mFirstChar;
  if (visLineNum >= mNVisibleLines) visLineNum = mNVisibleLines - 1;
  const int lineStartPos = mLineStarts[visLineNum];
  if (lineStartPos == -1) return mBuffer->length();
  const int lineLen = vline_length(visLineNum);
  const int pos = handle_vline(FIND_INDEX, lineStartPos, lineLen, 0, 0, 0, 0, text_area.x, X);
  if (posType != CURSOR_POS || pos >= lineStartPos + lineLen) return pos;
  // The pixel is on the character at pos: take the gap on its nearer side.
  const int left = handle_vline(GET_WIDTH, lineStartPos, pos - lineStartPos, 0, 0, 0, 0, 0, 0);
  const int next = mBuffer->next_char(pos);
  const int right = handle_vline(GET_WIDTH, lineStartPos, next - lineStartPos, 0, 0, 0, 0, 0, 0);
  const int fromLineStart = X - (text_area.x - mHorizOffset);
  return (right - fromLineStart < fromLineStart - left) ? next : pos;
}

void Fl_Text_Display_2::xy_to_rowcol(int X, int Y, int* row, int* column, int posType) const {
  const int fontWidth = kBlockCursorWidth;
  *row = (Y - text_area.y) / mMaxsize;
  if (*row < 0) *row = 0;
  if (*row >= mNVisibleLines) *row = mNVisibleLines - 1;
  *column = ((X - text_area.x) + mHorizOffset + (posType == CURSOR_POS ? fontWidth / 2 : 0)) /
            fontWidth;
  if (*column < 0) *column = 0;
}

int Fl_Text_Display_2::in_selection(int X, int Y) const {
  const int pos = xy_to_position(X, Y, CHARACTER_POS);
  return mBuffer->primary_selection()->includes(pos);
}

// ===========================================================================
// Drawing
// ===========================================================================

void Fl_Text_Display_2::draw_string(int style, int X, int Y, int toX, const char* string,
                                    int nChars) const {
  const bool focused = Fl::focus() == static_cast<const Fl_Widget*>(this);
  Fl_Color foreground, background;
  Fl_Font font = textfont();
  Fl_Fontsize fsize = textsize();

  // Background: the selections win over the style's colour, which wins over
  // the widget's.
  if (style & kPrimaryMask)
    background = focused ? selection_color() : fl_color_average(color(), selection_color(), 0.4f);
  else if (style & kHighlightMask)
    background = focused ? fl_color_average(color(), selection_color(), 0.5f)
                         : fl_color_average(color(), selection_color(), 0.6f);
  else
    background = color();

  const Style_Table_Entry* underlined = nullptr;
  if (mNStyles && (style & kStyleLookupMask)) {
    int si = (style & kStyleLookupMask) - 'A';
    si = std::max(0, std::min(si, mNStyles - 1));
    const Style_Table_Entry& entry = mStyleTable[si];
    if ((entry.attr & ATTR_BGCOLOR) && !(style & (kPrimaryMask | kHighlightMask))) background = entry.bgcolor;
    if ((entry.attr & ATTR_WAVY_UNDERLINE) && !(style & kFillMask)) underlined = &entry;
    font = entry.font;
    fsize = entry.size;
    foreground = (style & kPrimaryMask) ? fl_contrast(entry.color, background) : entry.color;
  } else if (style & (kPrimaryMask | kHighlightMask)) {
    foreground = fl_contrast(textcolor(), background);
  } else {
    foreground = textcolor();
  }

  if (!active_r()) {
    foreground = fl_inactive(foreground);
    background = fl_inactive(background);
  }

  // Only what lies within the text area and its margins is painted: far
  // along a long line X would pass what X11's 16-bit coordinates hold.
  const int left = std::max(X, text_area.x - kLeftMargin);
  const int right = std::min(toX, text_area.x + text_area.w + kRightMargin);
  if (left >= right) return;
  if (!(style & kTextOnlyMask)) {
    fl_color(background);
    fl_rectf(left, Y, right - left, mMaxsize);
  }
  if (!(style & kBgOnlyMask)) {
    fl_color(foreground);
    fl_font(font, fsize);
    // Glyphs stay inside their own cell: antialiased accents must not leave
    // spots on the row above or on the neighbouring segments.
    fl_push_clip(left, Y, right - left, mMaxsize);
    drawPiecesBetween(string, nChars, X, Y + mMaxsize - fl_descent(), left, right);
    if (underlined) drawWavyLine(underlined->underlinecolor, left, right, Y + mMaxsize - fl_descent());
    fl_pop_clip();
  }
}

// A zigzag two pixels high in the descent, just below the baseline. Its
// phase follows x alone, so the pieces of a word drawn apart join up.
void Fl_Text_Display_2::drawWavyLine(Fl_Color color, int left, int right, int baseline) const {
  const int kHalfWave = 2;
  const int top = std::min(baseline + 1, baseline + fl_descent() - kHalfWave - 1);
  fl_color(color);
  for (int x = left; x < right; ++x) {
    const int phase = x % (2 * kHalfWave);
    const int rise = phase < kHalfWave ? phase : 2 * kHalfWave - phase;
    fl_point(x, top + rise);
  }
}

// Draws string from X in pieces, only those that reach into left..right (a
// line height beyond either end, for glyphs that overhang their advance).
void Fl_Text_Display_2::drawPiecesBetween(const char* string, int nChars, int X, int baseline,
                                          int left, int right) const {
  double x = X;
  for (int start = 0; start < nChars && x < right + mMaxsize;) {
    const int end = pieceEnd(string, start, nChars);
    const double width = fl_width(string + start, end - start);
    if (x + width > left - mMaxsize) fl_draw(string + start, end - start, static_cast<int>(x), baseline);
    x += width;
    start = end;
  }
}

// Kept among the toolkit's operations although our drawing never calls it.
void Fl_Text_Display_2::clear_rect(int style, int X, int Y, int width, int height) const {
  if (width == 0) return;
  const bool focused = Fl::focus() == static_cast<const Fl_Widget*>(this);
  if (style & kPrimaryMask)
    fl_color(focused ? selection_color() : fl_color_average(color(), selection_color(), 0.4f));
  else if (style & kHighlightMask)
    fl_color(focused ? fl_color_average(color(), selection_color(), 0.5f)
                     : fl_color_average(color(), selection_color(), 0.6f));
  else
    fl_color(color());
  fl_rectf(X, Y, width, height);
}

void Fl_Text_Display_2::draw_vline(int visLineNum, int leftClip, int rightClip,
                                   int leftCharIndex, int rightCharIndex) {
  if (visLineNum < 0 || visLineNum >= mNVisibleLines) return;
  const int Y = text_area.y + visLineNum * mMaxsize;
  const int lineStartPos = mLineStarts[visLineNum];
  const int lineLen = lineStartPos == -1 ? 0 : vline_length(visLineNum);
  leftClip = std::max(text_area.x, leftClip);
  rightClip = std::min(rightClip, text_area.x + text_area.w);

  handle_vline(DRAW_LINE, lineStartPos, lineLen, leftCharIndex, rightCharIndex, Y,
               Y + mMaxsize, leftClip, rightClip);

  // The status column separator goes on top of the row's text, at the left
  // edge of the column's last character; it does not scroll sideways.
  if (mStatusColumnWidth > 0) {
    const int sx = leftClip + (mStatusColumnWidth - 1) * mStatusSpaceWidth;
    fl_color(FL_BLACK);
    fl_line_style(FL_SOLID, 2);
    fl_line(sx, Y, sx, Y + mMaxsize);
    fl_line_style(0);
  }
}

void Fl_Text_Display_2::draw_range(int startpos, int endpos) {
  startpos = mBuffer->utf8_align(startpos);
  endpos = mBuffer->utf8_align(endpos);

  if (endpos < mFirstChar || (startpos > mLastChar && !empty_vlines())) return;
  if (startpos < 0) startpos = 0;
  if (startpos < mFirstChar) startpos = mFirstChar;

  int startLine, lastLine;
  if (!position_to_line(startpos, &startLine)) startLine = mNVisibleLines - 1;
  if (endpos >= mLastChar || !position_to_line(endpos, &lastLine)) lastLine = mNVisibleLines - 1;

  const int startIndex = mLineStarts[startLine] == -1 ? 0 : startpos - mLineStarts[startLine];
  int endIndex;
  if (endpos >= mLastChar)
    endIndex = INT_MAX;
  else if (mLineStarts[lastLine] == -1)
    endIndex = 0;
  else
    endIndex = endpos - mLineStarts[lastLine];

  if (startLine == lastLine) {
    draw_vline(startLine, 0, INT_MAX, startIndex, endIndex);
    return;
  }
  draw_vline(startLine, 0, INT_MAX, startIndex, INT_MAX);
  for (int i = startLine + 1; i < lastLine; ++i) draw_vline(i, 0, INT_MAX, 0, INT_MAX);
  draw_vline(lastLine, 0, INT_MAX, 0, endIndex);
}

void Fl_Text_Display_2::draw_text(int left, int top, int width, int height) {
  const int firstLine = (top - text_area.y - mMaxsize + 1) / mMaxsize;
  const int lastLine = (top + height - text_area.y) / mMaxsize + 1;
  fl_push_clip(left, top, width, height);
  for (int line = firstLine; line <= lastLine; ++line)
    draw_vline(line, left, left + width, 0, INT_MAX);
  fl_pop_clip();
}

void Fl_Text_Display_2::draw_cursor(int X, int Y) {
  struct Segment {
    int x1, y1, x2, y2;
  };
  Segment segs[5];
  int nSegs = 0;
  const int fontHeight = mMaxsize;
  const int bot = Y + fontHeight - 1;

  if (X < text_area.x - 1 || X > text_area.x + text_area.w) return;

  const int cursorWidth = 4;
  const int left = X - cursorWidth / 2;
  const int right = left + cursorWidth;

  switch (mCursorStyle) {
    case CARET_CURSOR: {
      const int midY = bot - fontHeight / 5;
      segs[nSegs++] = {left, bot, X, midY};
      segs[nSegs++] = {X, midY, right, bot};
      segs[nSegs++] = {left, bot, X, midY - 1};
      segs[nSegs++] = {X, midY - 1, right, bot};
      break;
    }
    case NORMAL_CURSOR:
      segs[nSegs++] = {left, Y, right, Y};
      segs[nSegs++] = {X, Y, X, bot};
      segs[nSegs++] = {left, bot, right, bot};
      break;
    case HEAVY_CURSOR:
      segs[nSegs++] = {X - 1, Y, X - 1, bot};
      segs[nSegs++] = {X, Y, X, bot};
      segs[nSegs++] = {X + 1, Y, X + 1, bot};
      segs[nSegs++] = {left, Y, right, Y};
      segs[nSegs++] = {left, bot, right, bot};
      break;
    case DIM_CURSOR: {
      const int midY = Y + fontHeight / 2;
      segs[nSegs++] = {X, Y, X, Y};
      segs[nSegs++] = {X, midY, X, midY};
      segs[nSegs++] = {X, bot, X, bot};
      break;
    }
    case BLOCK_CURSOR: {
      const int blockRight = X + kBlockCursorWidth;
      segs[nSegs++] = {X, Y, blockRight, Y};
      segs[nSegs++] = {blockRight, Y, blockRight, bot};
      segs[nSegs++] = {blockRight, bot, X, bot};
      segs[nSegs++] = {X, bot, X, Y};
      break;
    }
    case SIMPLE_CURSOR:
      segs[nSegs++] = {X, Y, X, bot};
      segs[nSegs++] = {X + 1, Y, X + 1, bot};
      break;
    default:
      break;
  }

  fl_color(mCursor_color);
  for (int k = 0; k < nSegs; ++k) fl_line(segs[k].x1, segs[k].y1, segs[k].x2, segs[k].y2);
}

// Kept among the toolkit's operations although nothing calls it: line
// numbers are never drawn.
void Fl_Text_Display_2::draw_line_numbers(bool /*clearAll*/) {}

void Fl_Text_Display_2::draw() {
  if (!mBuffer) {
    draw_box();
    return;
  }

  for (size_t i = 0; i < mBeforeDrawListeners.size(); ++i) mBeforeDrawListeners[i]();
  fl_push_clip(x(), y(), w(), h());

  // The margins take the text's background, greyed like it when inactive.
  const Fl_Color marginColor = active_r() ? color() : fl_inactive(color());
  if (damage() & FL_DAMAGE_ALL) {
    draw_box(box(), x(), y(), w(), h(), color());
    fl_rectf(text_area.x - kLeftMargin, text_area.y - kTopMargin, kLeftMargin,
             text_area.h + kTopMargin + kBottomMargin, marginColor);
    fl_rectf(text_area.x + text_area.w, text_area.y - kTopMargin, kRightMargin,
             text_area.h + kTopMargin + kBottomMargin, marginColor);
    fl_rectf(text_area.x, text_area.y - kTopMargin, text_area.w, kTopMargin, marginColor);
    fl_rectf(text_area.x, text_area.y + text_area.h, text_area.w, kBottomMargin, marginColor);
    if (mScrollbarsOn && mVScrollBar->visible() && mHScrollBar->visible())
      fl_rectf(mVScrollBar->x(), mHScrollBar->y(), mVScrollBar->w(), mHScrollBar->h(),
               FL_GRAY);
  } else if (damage() & (FL_DAMAGE_SCROLL | FL_DAMAGE_EXPOSE)) {
    // Blank the parts of the old cursor that stuck out into the margins.
    fl_push_clip(text_area.x - kLeftMargin, text_area.y,
                 text_area.w + kLeftMargin + kRightMargin, text_area.h);
    fl_rectf(text_area.x - kLeftMargin, mCursorOldY, kLeftMargin, mMaxsize, marginColor);
    fl_rectf(text_area.x + text_area.w, mCursorOldY, kRightMargin, mMaxsize, marginColor);
    fl_pop_clip();
  }

  if (mScrollbarsOn) {
    if (damage() & (FL_DAMAGE_ALL | FL_DAMAGE_CHILD)) {
      mVScrollBar->damage(FL_DAMAGE_ALL);
      mHScrollBar->damage(FL_DAMAGE_ALL);
    }
    update_child(*mVScrollBar);
    update_child(*mHScrollBar);
  }

  if (damage() & (FL_DAMAGE_ALL | FL_DAMAGE_EXPOSE)) {
    int X, Y, W, H;
    if (fl_clip_box(text_area.x, text_area.y, text_area.w, text_area.h, X, Y, W, H))
      draw_text(X, Y, W, H);
    else
      draw_text(text_area.x, text_area.y, text_area.w, text_area.h);
  } else if (damage() & FL_DAMAGE_SCROLL) {
    fl_push_clip(text_area.x, text_area.y, text_area.w, text_area.h);
    draw_range(damage_range1_start, damage_range1_end);
    if (damage_range2_end != -1) draw_range(damage_range2_start, damage_range2_end);
    damage_range1_start = damage_range1_end = -1;
    damage_range2_start = damage_range2_end = -1;
    fl_pop_clip();
  }

  // The cursor last, over the text, unless it sits inside the selection.
  int selStart, selEnd;
  const int hasSelection = mBuffer->selection_position(&selStart, &selEnd);
  if ((damage() & (FL_DAMAGE_ALL | FL_DAMAGE_SCROLL | FL_DAMAGE_EXPOSE)) &&
      (!hasSelection || mCursorPos < selStart || mCursorPos > selEnd) && mCursorOn &&
      Fl::focus() == this) {
    fl_push_clip(text_area.x - kLeftMargin, text_area.y,
                 text_area.w + kLeftMargin + kRightMargin, text_area.h);
    int X = 0, Y = 0;
    if (position_to_xy(mCursorPos, &X, &Y)) draw_cursor(X, Y);
    mCursorOldY = Y;
    fl_pop_clip();
  }

  fl_pop_clip();
}

// ===========================================================================
// Scrolling and linked scrolling
// ===========================================================================

void Fl_Text_Display_2::scroll(int topLineNum, int horizOffset) {
  scrollThroughHints(topLineNum, horizOffset);
}

void Fl_Text_Display_2::scrollThroughHints(int topLineNum, int horizOffset) {
  mTopLineNumHint = topLineNum;
  mHorizOffsetHint = horizOffset;
  resize(x(), y(), w(), h());
}

// A long text can be scrolled until its last line stands on the
// second-to-last row. A follower has its leader's top line whatever was
// asked; it may show more rows than the leader (no horizontal scrollbar),
// so it goes as far as its own last line on the top row rather than stop
// short of the leader.
int Fl_Text_Display_2::allowedTopLine(int requested) const {
  if (mLeader) return std::max(1, std::min(mLeader->mTopLineNum, mNBufferLines + 1));
  return std::max(1, std::min(requested, mNBufferLines + 3 - mNVisibleLines));
}

// The one place that moves the view: clamps, returns 0 when nothing
// changes, otherwise recomputes the rows and asks for an expose redraw.
int Fl_Text_Display_2::scroll_(int topLineNum, int horizOffset) {
  topLineNum = allowedTopLine(topLineNum);

  const int longest = longest_vline();
  if (horizOffset > longest - text_area.w) horizOffset = longest - text_area.w;
  if (horizOffset < 0) horizOffset = 0;

  if (mHorizOffset == horizOffset && mTopLineNum == topLineNum) return 0;

  offset_line_starts(topLineNum);
  mHorizOffset = horizOffset;
  damage(FL_DAMAGE_EXPOSE);
  return 1;
}

void Fl_Text_Display_2::update_v_scrollbar() {
  if (!mScrollbarsOn) return;
  mVScrollBar->value(mTopLineNum, mNVisibleLines, 1, mNBufferLines + 2);
  mVScrollBar->linesize(3);
}

void Fl_Text_Display_2::update_h_scrollbar() {
  const int sliderMax = std::max(longest_vline(), text_area.w + mHorizOffset);
  mHScrollBar->value(mHorizOffset, text_area.w, 0, sliderMax);
}

void Fl_Text_Display_2::v_scrollbar_cb(Fl_Scrollbar* b, Fl_Text_Display_2* d) {
  if (static_cast<int>(b->value()) == d->mTopLineNum) return;
  d->scrollThroughHints(static_cast<int>(b->value()), d->mHorizOffset);
  // The linked displays follow to our new top line, each clamped to its own
  // text; their own links are not followed.
  for (int i = 0; i < d->mNLinkedDisplays; ++i) {
    Fl_Text_Display_2* linked = d->mLinkedDisplays[i];
    linked->scrollThroughHints(static_cast<int>(b->value()), linked->mHorizOffset);
  }
}

void Fl_Text_Display_2::h_scrollbar_cb(Fl_Scrollbar* b, Fl_Text_Display_2* d) {
  if (static_cast<int>(b->value()) == d->mHorizOffset) return;
  d->scrollThroughHints(d->mTopLineNum, static_cast<int>(b->value()));
}

void Fl_Text_Display_2::turnOffScrollbars() {
  mScrollbarsOn = false;
  scrollbar_width(0);
  // Flag only: the bars must not take events; nothing is redrawn here.
  mVScrollBar->clear_visible();
  mHScrollBar->clear_visible();
}

void Fl_Text_Display_2::scrollMeToo(Fl_Text_Display_2* other) {
  // The list is fixed at five; a sixth link is dropped rather than written
  // past the end.
  const int capacity = static_cast<int>(sizeof(mLinkedDisplays) / sizeof(mLinkedDisplays[0]));
  if (mNLinkedDisplays >= capacity) return;
  mLinkedDisplays[mNLinkedDisplays++] = other;
}

void Fl_Text_Display_2::unScrollMeToo(Fl_Text_Display_2* other) {
  for (int i = 0; i < mNLinkedDisplays; ++i) {
    if (mLinkedDisplays[i] != other) continue;
    for (int j = i; j + 1 < mNLinkedDisplays; ++j) mLinkedDisplays[j] = mLinkedDisplays[j + 1];
    --mNLinkedDisplays;
    return;
  }
}

int Fl_Text_Display_2::getTopLineNumber() { return get_absolute_top_line_number(); }

void Fl_Text_Display_2::addTopLineListener(std::function<void()> listener) {
  mTopLineListeners.push_back(std::move(listener));
}

void Fl_Text_Display_2::addBeforeDrawListener(std::function<void()> listener) {
  mBeforeDrawListeners.push_back(std::move(listener));
}

// A glyph reaches at most a line height past its cell, as drawing assumes.
bool Fl_Text_Display_2::shownSpan(int row, int* from, int* to) const {
  if (!mBuffer || row < 0 || row >= mNVisibleLines || mLineStarts[row] == -1) return false;
  const int lineStartPos = mLineStarts[row];
  const int lineLen = vline_length(row);
  const int lineEnd = lineStartPos + lineLen;
  if (lineLen < kLongLineBytes) {
    *from = lineStartPos;
    *to = lineEnd;
    return true;
  }
  *from = handle_vline(FIND_INDEX, lineStartPos, lineLen, 0, 0, 0, 0, text_area.x, text_area.x - mMaxsize);
  const int last =
      handle_vline(FIND_INDEX, lineStartPos, lineLen, 0, 0, 0, 0, text_area.x, text_area.x + text_area.w + mMaxsize);
  *to = last >= lineEnd ? lineEnd : std::min(lineEnd, mBuffer->next_char(last));
  return true;
}

// Called at the end of every layout, once the scrollbars show the new
// position.
void Fl_Text_Display_2::reportTopLineChange() {
  if (mTopLineNum == mReportedTopLineNum) return;
  mReportedTopLineNum = mTopLineNum;
  // By index: a listener may add another.
  for (size_t i = 0; i < mTopLineListeners.size(); ++i) mTopLineListeners[i]();
}

// The follower lives as long as the leader: the leader keeps calling it.
void Fl_Text_Display_2::followTopLineOf(Fl_Text_Display_2* leader) {
  mLeader = leader;
  leader->addTopLineListener([this] { scrollThroughHints(mTopLineNum, mHorizOffset); });
  scrollThroughHints(mTopLineNum, mHorizOffset);
}

void Fl_Text_Display_2::resize(int X, int Y, int W, int H) {
  // Lines wrapped at the bounds are counted again in every layout pass
  // whose text area is not as wide as the one on entry: after a new widget
  // width, and when the vertical scrollbar comes or goes below. A pass back
  // at the entry width takes the entry's count and top line again, so a
  // scrollbar that stays leaves them as the edits kept them.
  const int entryWidth = W != w() ? -1 : text_area.w;
  const int entryLines = mNBufferLines, entryFirstChar = mFirstChar;
  const int entryTopLine = mTopLineNum, entryAbsTopLine = mAbsTopLineNum;
  Fl_Widget::resize(X, Y, W, H);
  if (!mBuffer) return;
  mInLayout = true;
  mLayoutLongest = -1;

  X += Fl::box_dx(box());
  Y += Fl::box_dy(box());
  W -= Fl::box_dw(box());
  H -= Fl::box_dh(box());

  text_area.x = X + kLeftMargin;
  text_area.y = Y + kTopMargin;
  text_area.w = W - kLeftMargin - kRightMargin;
  text_area.h = H - kTopMargin - kBottomMargin;

  // Line height: the tallest font in use.
  fl_font(textfont(), textsize());
  mMaxsize = fl_height();
  for (int i = 0; i < mNStyles; ++i) {
    fl_font(mStyleTable[i].font, mStyleTable[i].size);
    mMaxsize = std::max(mMaxsize, fl_height());
  }
  if (mMaxsize < 1) mMaxsize = 1;

  bool hscrollbarWasVisible = false, vscrollbarWasVisible = false;
  if (mScrollbarsOn) {
    hscrollbarWasVisible = mHScrollBar->visible() != 0;
    vscrollbarWasVisible = mVScrollBar->visible() != 0;
    mVScrollBar->clear_visible();
    mHScrollBar->clear_visible();
  }

  const int sw = scrollbar_width();
  for (bool again = true; again;) {
    again = false;

    if (mContinuousWrap && !mWrapMarginPix && text_area.w != entryWidth) {
      const int oldFirstChar = mFirstChar;
      mNBufferLines = count_lines(0, mBuffer->length(), true);
      mFirstChar = line_start(mFirstChar);
      mTopLineNum = count_lines(0, mFirstChar, true) + 1;
      absolute_top_line_number(oldFirstChar);
    } else if (mContinuousWrap && !mWrapMarginPix) {
      mNBufferLines = entryLines;
      mFirstChar = entryFirstChar;
      mTopLineNum = entryTopLine;
      mAbsTopLineNum = entryAbsTopLine;
    }

    int nvlines = (text_area.h + mMaxsize - 1) / mMaxsize;
    if (nvlines < 1) nvlines = 1;
    if (mNVisibleLines != nvlines) {
      mNVisibleLines = nvlines;
      delete[] mLineStarts;
      mLineStarts = new int[mNVisibleLines];
    }
    calc_line_starts(0, mNVisibleLines);
    calc_last_char();

    if (!mScrollbarsOn || !sw) continue;

    if ((scrollbar_align() & (FL_ALIGN_LEFT | FL_ALIGN_RIGHT)) &&
        mNBufferLines >= mNVisibleLines - 1) {
      // Wrapping at the bounds: the narrower text area wraps differently,
      // so lay out once more when the bar appears.
      if (!mVScrollBar->visible() && mContinuousWrap && !mWrapMarginPix) again = true;
      mVScrollBar->set_visible();
      if (scrollbar_align() & FL_ALIGN_LEFT) {
        text_area.x = X + sw + kLeftMargin;
        mVScrollBar->resize(X, text_area.y - kTopMargin, sw,
                            text_area.h + kTopMargin + kBottomMargin);
      } else {
        text_area.x = X + kLeftMargin;
        mVScrollBar->resize(X + W - sw, text_area.y - kTopMargin, sw,
                            text_area.h + kTopMargin + kBottomMargin);
      }
      text_area.w = W - sw - kLeftMargin - kRightMargin;
    }

    // The horizontal bar comes with the vertical one or with a line wider
    // than the text area; wrapped text needs it only when it wraps at or
    // right of the text area's edge (never when wrapping at the bounds).
    const bool linesCanBeWider = !mContinuousWrap || mWrapMarginPix >= text_area.w;
    if ((scrollbar_align() & (FL_ALIGN_TOP | FL_ALIGN_BOTTOM)) && linesCanBeWider &&
        (mVScrollBar->visible() || longest_vline() > text_area.w)) {
      if (!mHScrollBar->visible()) {
        mHScrollBar->set_visible();
        again = true;  // the text area got shorter: lay out once more
      }
      if (scrollbar_align() & FL_ALIGN_TOP) {
        text_area.y = Y + sw + kTopMargin;
        mHScrollBar->resize(text_area.x - kLeftMargin, Y, text_area.w + kLeftMargin + kRightMargin,
                            sw);
      } else {
        text_area.y = Y + kTopMargin;
        mHScrollBar->resize(text_area.x - kLeftMargin, Y + H - sw,
                            text_area.w + kLeftMargin + kRightMargin, sw);
      }
      text_area.h = H - sw - kTopMargin - kBottomMargin;
    }
  }

  // A position asked for by scroll(); a follower's comes from its leader.
  if (mLeader || mTopLineNumHint != mTopLineNum || mHorizOffsetHint != mHorizOffset)
    scroll_(mTopLineNumHint, mHorizOffsetHint);

  if (mNBufferLines < mNVisibleLines || mBuffer->length() == 0) {
    scroll_(1, mHorizOffset);
  } else {
    // Fill empty rows at the bottom by scrolling the text down.
    while (mNVisibleLines >= 2 && mLineStarts[mNVisibleLines - 2] == -1 &&
           scroll_(mTopLineNum - 1, mHorizOffset)) {
    }
  }

  if (display_insert_position_hint) display_insert();

  const int maxHorizOffset = std::max(0, longest_vline() - text_area.w);
  if (mHorizOffset > maxHorizOffset) scroll_(mTopLineNumHint, maxHorizOffset);

  mTopLineNumHint = mTopLineNum;
  mHorizOffsetHint = mHorizOffset;
  display_insert_position_hint = 0;

  if (mScrollbarsOn) {
    if (mContinuousWrap || hscrollbarWasVisible != (mHScrollBar->visible() != 0) ||
        vscrollbarWasVisible != (mVScrollBar->visible() != 0))
      redraw();
    update_v_scrollbar();
  }
  update_h_scrollbar();
  mInLayout = false;
  mLayoutLongest = -1;
  reportTopLineChange();
}

// ===========================================================================
// Insert position and motion
// ===========================================================================

void Fl_Text_Display_2::insert_position(int newPos) {
  if (newPos == mCursorPos) return;
  if (newPos < 0) newPos = 0;
  if (newPos > mBuffer->length()) newPos = mBuffer->length();
  mCursorPreferredXPos = -1;
  redisplay_range(mBuffer->prev_char_clipped(mCursorPos), mBuffer->next_char(mCursorPos));
  mCursorPos = newPos;
  redisplay_range(mBuffer->prev_char_clipped(mCursorPos), mBuffer->next_char(mCursorPos));
}

void Fl_Text_Display_2::insert(const char* text) {
  const int pos = mCursorPos;
  mCursorToHint = pos + static_cast<int>(strlen(text));
  mBuffer->insert(pos, text);
  mCursorToHint = kNoHint;
}

void Fl_Text_Display_2::overstrike(const char* text) {
  const int startPos = mCursorPos;
  const int textLen = static_cast<int>(strlen(text));
  int nChars = 0;
  for (int i = 0; i < textLen; i += charLength(text + i, textLen - i)) ++nChars;

  // Pass one character per character of text, never over a line end.
  int endPos = startPos;
  const char* replacement = text;
  if (nChars == 0) {
    // Nothing typed: the character under the cursor becomes a space,
    // unless it is a tab or a line end.
    if (endPos < mBuffer->length()) {
      const unsigned int c = mBuffer->char_at(endPos);
      if (c != '\n' && c != '\t') {
        endPos = mBuffer->next_char(endPos);
        replacement = " ";
      }
    }
  } else {
    for (int passed = 0; passed < nChars && endPos < mBuffer->length(); ++passed) {
      if (mBuffer->char_at(endPos) == '\n') break;
      endPos = mBuffer->next_char(endPos);
    }
  }

  // The cursor goes behind the typed text (an empty text leaves it put).
  mCursorToHint = startPos + textLen;
  mBuffer->replace(startPos, endPos, replacement);
  mCursorToHint = kNoHint;
}

void Fl_Text_Display_2::show_insert_position() {
  display_insert_position_hint = 1;
  resize(x(), y(), w(), h());
}

void Fl_Text_Display_2::display_insert() {
  int hOffset = mHorizOffset;
  int topLine = mTopLineNum;

  if (insert_position() < mFirstChar) {
    topLine -= count_lines(insert_position(), mFirstChar, false);
  } else if (mNVisibleLines >= 2 && mLineStarts[mNVisibleLines - 2] != -1) {
    // Keep the cursor on or above the second-to-last row.
    const int lastChar = line_end(mLineStarts[mNVisibleLines - 2], true);
    if (insert_position() >= lastChar)
      topLine += count_lines(lastChar - (wrap_uses_character(mLastChar) ? 0 : 1),
                             insert_position(), false);
  }

  int X = 0, Y = 0;
  if (!position_to_xy(mCursorPos, &X, &Y)) {
    scroll_(topLine, hOffset);
    if (!position_to_xy(mCursorPos, &X, &Y)) return;
  }
  if (X > text_area.x + text_area.w)
    hOffset += X - (text_area.x + text_area.w);
  else if (X < text_area.x)
    hOffset += X - text_area.x;

  if (topLine != mTopLineNum || hOffset != mHorizOffset) scroll_(topLine, hOffset);
}

int Fl_Text_Display_2::move_right() {
  if (mCursorPos >= mBuffer->length()) return 0;
  const int next = mBuffer->next_char(mCursorPos);
  // Stepping onto a new line lands behind its status column, or at the end
  // of a line too short to have one.
  const int behindStatus = std::min(lineStartOf(next) + mStatusColumnWidth,
                                    lineEndOf(next));
  insert_position(std::max(next, behindStatus));
  return 1;
}

int Fl_Text_Display_2::move_left() {
  if (mCursorPos <= mStatusColumnWidth) return 0;
  const int cursorLineStart = lineStartOf(mCursorPos);
  int lineStartPos = cursorLineStart;
  if (mContinuousWrap) {
    int retPos, retLines, retLineEnd;
    wrapped_line_counter(mBuffer, cursorLineStart, mCursorPos, INT_MAX, true, 0, &retPos,
                         &retLines, &lineStartPos, &retLineEnd);
  }
  // The status column belongs to a buffer line's first display line only;
  // from a wrapped continuation the cursor steps back one character.
  if (mCursorPos - lineStartPos > mStatusColumnWidth || lineStartPos != cursorLineStart)
    insert_position(mBuffer->prev_char_clipped(mCursorPos));
  else
    insert_position(cursorLineStart - 1);  // the line end of the line before
  return 1;
}

// Start of the display line holding the cursor, from the line-start table
// when the cursor is shown; visLineNum is -1 when it is not.
int Fl_Text_Display_2::cursorDisplayLineStart(int* visLineNum) {
  if (position_to_line(mCursorPos, visLineNum)) return mLineStarts[*visLineNum];
  *visLineNum = -1;
  return line_start(mCursorPos);
}

// The column that a run of up and down moves keeps, in pixels.
int Fl_Text_Display_2::keptCursorX(int lineStartPos) {
  if (mCursorPreferredXPos >= 0) return mCursorPreferredXPos;
  return handle_vline(GET_WIDTH, lineStartPos, mCursorPos - lineStartPos, 0, 0, 0, 0, 0, INT_MAX);
}

void Fl_Text_Display_2::moveCursorToLineAtX(int lineStartPos, int xPos) {
  const int lineEnd = line_end(lineStartPos, true);
  insert_position(handle_vline(FIND_INDEX_FROM_ZERO, lineStartPos, lineEnd - lineStartPos, 0, 0,
                               0, 0, 0, xPos));
  mCursorPreferredXPos = xPos;
}

int Fl_Text_Display_2::move_up() {
  int visLineNum;
  const int lineStartPos = cursorDisplayLineStart(&visLineNum);
  if (lineStartPos == 0) return 0;
  const int xPos = keptCursorX(lineStartPos);
  const int prevLineStartPos = (visLineNum != -1 && visLineNum != 0)
                                   ? mLineStarts[visLineNum - 1]
                                   : rewind_lines(lineStartPos, 1);
  moveCursorToLineAtX(prevLineStartPos, xPos);
  return 1;
}

int Fl_Text_Display_2::move_down() {
  if (mCursorPos == mBuffer->length()) return 0;
  int visLineNum;
  const int lineStartPos = cursorDisplayLineStart(&visLineNum);
  const int xPos = keptCursorX(lineStartPos);
  moveCursorToLineAtX(skip_lines(lineStartPos, 1, true), xPos);
  return 1;
}

void Fl_Text_Display_2::next_word() {
  const int length = mBuffer->length();
  int pos = insert_position();
  while (pos < length && !isWordSeparator(mBuffer->char_at(pos))) pos = mBuffer->next_char(pos);
  while (pos < length && isWordSeparator(mBuffer->char_at(pos))) pos = mBuffer->next_char(pos);
  insert_position(pos);
}

void Fl_Text_Display_2::previous_word() {
  int pos = insert_position();
  if (pos == 0) return;
  pos = mBuffer->prev_char(pos);
  while (pos > 0 && isWordSeparator(mBuffer->char_at(pos))) pos = mBuffer->prev_char(pos);
  while (pos > 0 && !isWordSeparator(mBuffer->char_at(pos))) pos = mBuffer->prev_char(pos);
  if (isWordSeparator(mBuffer->char_at(pos))) pos = mBuffer->next_char(pos);
  insert_position(pos);
}

// ===========================================================================
// Events
// ===========================================================================

void fl_text_drag_me(int pos, Fl_Text_Display_2* d) {
  Fl_Text_Buffer* buf = d->buffer();
  const int anchor = d->dragPos;
  switch (d->dragType) {
    case Fl_Text_Display_2::DRAG_CHAR:
      buf->select(std::min(pos, anchor), std::max(pos, anchor));
      d->insert_position(pos);
      break;
    case Fl_Text_Display_2::DRAG_WORD:
      if (pos >= anchor) {
        d->insert_position(d->word_end(pos));
        buf->select(d->word_start(anchor), d->word_end(pos));
      } else {
        d->insert_position(d->word_start(pos));
        buf->select(d->word_start(pos), d->word_end(anchor));
      }
      break;
    case Fl_Text_Display_2::DRAG_LINE:
      if (pos >= anchor) {
        d->insert_position(d->lineEndOf(pos) + 1);
        buf->select(d->lineStartOf(anchor), d->lineEndOf(pos) + 1);
      } else {
        d->insert_position(d->lineStartOf(pos));
        buf->select(d->lineStartOf(pos), d->lineEndOf(anchor) + 1);
      }
      break;
    default:
      break;
  }
}

void Fl_Text_Display_2::scroll_timer_cb(void* userData) {
  Fl_Text_Display_2* d = static_cast<Fl_Text_Display_2*>(userData);
  int pos;
  switch (scroll_direction) {
    case 1:  // pointer right of the text: show more of the right
      d->scroll(d->mTopLineNum, d->mHorizOffset + scroll_amount);
      pos = d->xy_to_position(d->text_area.x + d->text_area.w, scroll_y, CURSOR_POS);
      break;
    case 2:  // left of it
      d->scroll(d->mTopLineNum, d->mHorizOffset + scroll_amount);
      pos = d->xy_to_position(d->text_area.x, scroll_y, CURSOR_POS);
      break;
    case 3:  // above it
      d->scroll(d->mTopLineNum + scroll_amount, d->mHorizOffset);
      pos = d->xy_to_position(scroll_x, d->text_area.y, CURSOR_POS);
      break;
    case 4:  // below it
      d->scroll(d->mTopLineNum + scroll_amount, d->mHorizOffset);
      pos = d->xy_to_position(scroll_x, d->text_area.y + d->text_area.h, CURSOR_POS);
      break;
    default:
      return;
  }
  fl_text_drag_me(pos, d);
  Fl::repeat_timeout(.1, scroll_timer_cb, userData);
}

bool Fl_Text_Display_2::pointerInTextArea() const {
  return Fl::event_inside(text_area.x, text_area.y, text_area.w, text_area.h) != 0;
}

void Fl_Text_Display_2::setPointerShape(Fl_Cursor shape) {
  if (window()) window()->cursor(shape);
}

int Fl_Text_Display_2::handle(int event) {
  if (!mBuffer) return 0;

  // Outside the text area, and not dragging, the scrollbars get the mouse.
  if (!pointerInTextArea() && !dragging && event != FL_LEAVE && event != FL_ENTER &&
      event != FL_MOVE && event != FL_FOCUS && event != FL_UNFOCUS && event != FL_KEYBOARD &&
      event != FL_KEYUP) {
    return Fl_Group::handle(event);
  }

  switch (event) {
    case FL_ENTER:
    case FL_MOVE:
      return handlePointerMotion();
    case FL_LEAVE:
    case FL_HIDE:
      return handleLeave();
    case FL_PUSH:
      return handlePush();
    case FL_DRAG:
      return handleDrag();
    case FL_RELEASE:
      return handleRelease();
    case FL_MOUSEWHEEL:
      return handleMouseWheel();
    case FL_UNFOCUS:
    case FL_FOCUS:
      return handleFocusChange(event);
    case FL_KEYBOARD:
      return handleKeyboard();
    case FL_SHORTCUT:
      return handleShortcut();
    default:
      return 0;
  }
}

int Fl_Text_Display_2::handlePointerMotion() {
  if (!active_r()) return 0;
  setPointerShape(pointerInTextArea() ? FL_CURSOR_INSERT : FL_CURSOR_DEFAULT);
  return 1;
}

int Fl_Text_Display_2::handleLeave() {
  if (!active_r() || !window()) return 0;
  window()->cursor(FL_CURSOR_DEFAULT);
  return 1;
}

int Fl_Text_Display_2::handlePush() {
  if (active_r() && window())
    window()->cursor(pointerInTextArea() ? FL_CURSOR_INSERT : FL_CURSOR_DEFAULT);

  if (Fl::focus() != this) {
    Fl::focus(this);
    handle(FL_FOCUS);
  }
  if (Fl_Group::handle(FL_PUSH)) return 1;
  if (Fl::event_state() & FL_SHIFT) return handle(FL_DRAG);

  dragging = 1;
  const int pos = xy_to_position(Fl::event_x(), Fl::event_y(), CURSOR_POS);
  dragPos = pos;
  if (mBuffer->primary_selection()->includes(pos)) {
    dragType = DRAG_START_DND;
    return 1;
  }
  dragType = Fl::event_clicks();
  if (dragType == DRAG_CHAR) {
    mBuffer->unselect();
    Fl::copy("", 0, 0);
  } else if (dragType == DRAG_WORD) {
    mBuffer->select(word_start(pos), word_end(pos));
    dragPos = word_start(pos);
  }

  if (mBuffer->primary_selection()->selected())
    insert_position(mBuffer->primary_selection()->end());
  else
    insert_position(pos);
  show_insert_position();
  return 1;
}

int Fl_Text_Display_2::handleDrag() {
  if (dragType == DRAG_NONE) return 1;
  if (dragType == DRAG_START_DND) {
    // The selection went to the selection clipboard when it was made;
    // Fl::dnd() offers that.
    if (!Fl::event_is_click() && Fl::option(Fl::OPTION_DND_TEXT)) Fl::dnd();
    return 1;
  }

  const int X = Fl::event_x(), Y = Fl::event_y();
  int pos = insert_position();
  int direction = 0;
  if (Y < text_area.y) {
    scroll_x = X;
    scroll_amount = (Y - text_area.y) / 5 - 1;
    direction = 3;
  } else if (Y >= text_area.y + text_area.h) {
    scroll_x = X;
    scroll_amount = (Y - text_area.y - text_area.h) / 5 + 1;
    direction = 4;
  } else if (X < text_area.x) {
    scroll_y = Y;
    scroll_amount = (X - text_area.x) / 2 - 1;
    direction = 2;
  } else if (X >= text_area.x + text_area.w) {
    scroll_y = Y;
    scroll_amount = (X - text_area.x - text_area.w) / 2 + 1;
    direction = 1;
  } else {
    if (scroll_direction) {
      Fl::remove_timeout(scroll_timer_cb, this);
      scroll_direction = 0;
    }
    pos = mBuffer->next_char(xy_to_position(X, Y, CHARACTER_POS));
  }
  if (direction) {
    if (!scroll_direction) Fl::add_timeout(.01, scroll_timer_cb, this);
    scroll_direction = direction;
  }
  fl_text_drag_me(pos, this);
  return 1;
}

int Fl_Text_Display_2::handleRelease() {
  if (Fl::event_is_click() && !Fl::event_clicks() &&
      mBuffer->primary_selection()->includes(dragPos) && !(Fl::event_state() & FL_SHIFT)) {
    // A click on the selection removes it.
    mBuffer->unselect();
    insert_position(dragPos);
    return 1;
  }
  if (Fl::event_clicks() == DRAG_LINE && Fl::event_button() == FL_LEFT_MOUSE) {
    mBuffer->select(lineStartOf(dragPos),
                    mBuffer->next_char(lineEndOf(dragPos)));
    dragPos = line_start(dragPos);
    dragType = DRAG_CHAR;
  } else {
    dragging = 0;
    if (scroll_direction) {
      Fl::remove_timeout(scroll_timer_cb, this);
      scroll_direction = 0;
    }
    dragType = DRAG_CHAR;
  }

  copySelectionToClipboard(0);
  return 1;
}

void Fl_Text_Display_2::copySelectionToClipboard(int clipboard) const {
  char* text = mBuffer->selection_text();
  if (*text) Fl::copy(text, static_cast<int>(strlen(text)), clipboard);
  free(text);
}

int Fl_Text_Display_2::handleMouseWheel() {
  if (!mScrollbarsOn) return 0;
  if (Fl::event_dy()) return mVScrollBar->handle(FL_MOUSEWHEEL);
  return mHScrollBar->handle(FL_MOUSEWHEEL);
}

int Fl_Text_Display_2::handleFocusChange(int event) {
  if (event == FL_UNFOCUS && active_r() && window()) window()->cursor(FL_CURSOR_DEFAULT);
  int start, end;
  if (mBuffer->selected() && mBuffer->selection_position(&start, &end))
    redisplay_range(start, end);
  if (mBuffer->secondary_selected() && mBuffer->secondary_selection_position(&start, &end))
    redisplay_range(start, end);
  if (mBuffer->highlight() && mBuffer->highlight_position(&start, &end))
    redisplay_range(start, end);
  return 1;
}

int Fl_Text_Display_2::handleKeyboard() {
  const bool ctrl = (Fl::event_state() & FL_CTRL) != 0;
  if (ctrl && Fl::event_key() == 'c') {
    copySelectionToClipboard(1);
    return 1;
  }
  if (ctrl && Fl::event_key() == 'a') {
    mBuffer->select(0, mBuffer->length());
    copySelectionToClipboard(0);
    return 1;
  }
  if (!mScrollbarsOn) return 0;
  if (mVScrollBar->handle(FL_KEYBOARD)) return 1;
  if (mHScrollBar->handle(FL_KEYBOARD)) return 1;
  return 0;
}

int Fl_Text_Display_2::handleShortcut() {
  if (!(shortcut() ? Fl::test_shortcut(shortcut()) : test_shortcut())) return 0;
  if (Fl::visible_focus() && handle(FL_FOCUS)) {
    Fl::focus(this);
    return 1;
  }
  return 0;
}
