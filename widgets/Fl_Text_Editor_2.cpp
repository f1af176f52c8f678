#include "widgets/Fl_Text_Editor_2.h"

#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

#include <cstdlib>
#include <cstring>

#include "widgets/LargeSelectionReader.h"

// ---------------------------------------------------------------------------
// Default key bindings
// ---------------------------------------------------------------------------

#define ANY_STATE FL_TEXT_EDITOR_ANY_STATE
typedef Fl_Text_Editor_2 E;

// Added one by one to the front of the list, so a later row is found before an
// earlier one: Ctrl+Insert and Shift+Insert reach kf_copy and kf_paste before
// Insert with any modifiers (kf_insert), and Shift+Delete reaches kf_cut
// before Delete with any modifiers (kf_delete).
const Fl_Text_Editor_2::Default_Binding Fl_Text_Editor_2::default_key_bindings[] = {
    {FL_Escape, ANY_STATE, E::kf_ignore},
    {FL_Enter, ANY_STATE, E::kf_enter},
    {FL_KP_Enter, ANY_STATE, E::kf_enter},
    {FL_BackSpace, ANY_STATE, E::kf_backspace},
    {FL_Insert, ANY_STATE, E::kf_insert},
    {FL_Delete, ANY_STATE, E::kf_delete},
    {FL_Home, 0, E::kf_move},
    {FL_End, 0, E::kf_move},
    {FL_Left, 0, E::kf_move},
    {FL_Up, 0, E::kf_move},
    {FL_Right, 0, E::kf_move},
    {FL_Down, 0, E::kf_move},
    {FL_Page_Up, 0, E::kf_move},
    {FL_Page_Down, 0, E::kf_move},
    {FL_Home, FL_SHIFT, E::kf_shift_move},
    {FL_End, FL_SHIFT, E::kf_shift_move},
    {FL_Left, FL_SHIFT, E::kf_shift_move},
    {FL_Up, FL_SHIFT, E::kf_shift_move},
    {FL_Right, FL_SHIFT, E::kf_shift_move},
    {FL_Down, FL_SHIFT, E::kf_shift_move},
    {FL_Page_Up, FL_SHIFT, E::kf_shift_move},
    {FL_Page_Down, FL_SHIFT, E::kf_shift_move},
    {FL_Home, FL_CTRL, E::kf_ctrl_move},
    {FL_End, FL_CTRL, E::kf_ctrl_move},
    {FL_Left, FL_CTRL, E::kf_ctrl_move},
    {FL_Up, FL_CTRL, E::kf_ctrl_move},
    {FL_Right, FL_CTRL, E::kf_ctrl_move},
    {FL_Down, FL_CTRL, E::kf_ctrl_move},
    {FL_Page_Up, FL_CTRL, E::kf_ctrl_move},
    {FL_Page_Down, FL_CTRL, E::kf_ctrl_move},
    {FL_Home, FL_CTRL | FL_SHIFT, E::kf_c_s_move},
    {FL_End, FL_CTRL | FL_SHIFT, E::kf_c_s_move},
    {FL_Left, FL_CTRL | FL_SHIFT, E::kf_c_s_move},
    {FL_Up, FL_CTRL | FL_SHIFT, E::kf_c_s_move},
    {FL_Right, FL_CTRL | FL_SHIFT, E::kf_c_s_move},
    {FL_Down, FL_CTRL | FL_SHIFT, E::kf_c_s_move},
    {FL_Page_Up, FL_CTRL | FL_SHIFT, E::kf_c_s_move},
    {FL_Page_Down, FL_CTRL | FL_SHIFT, E::kf_c_s_move},
    {'z', FL_CTRL, E::kf_undo},
    {'/', FL_CTRL, E::kf_undo},
    {'x', FL_CTRL, E::kf_cut},
    {FL_Delete, FL_SHIFT, E::kf_cut},
    {'c', FL_CTRL, E::kf_copy},
    {FL_Insert, FL_CTRL, E::kf_copy},
    {'v', FL_CTRL, E::kf_paste},
    {FL_Insert, FL_SHIFT, E::kf_paste},
    {'a', FL_CTRL, E::kf_select_all},
    {0, 0, 0},
};

#undef ANY_STATE

Fl_Text_Editor_2::Key_Binding* Fl_Text_Editor_2::global_key_bindings = 0;

// ---------------------------------------------------------------------------
// Construction and the binding list
// ---------------------------------------------------------------------------

Fl_Text_Editor_2::Fl_Text_Editor_2(int X, int Y, int W, int H, const char* l)
    : Fl_Text_Display_2(X, Y, W, H, l), mInsertMode(1), mKeyBindings(0), mDefaultKeyFunction(kf_default) {
  mCursorOn = 1;
  add_default_key_bindings(&mKeyBindings);
  installLargeSelectionReader();  // here rather than in the shell: every editor pastes
}

Fl_Text_Editor_2::~Fl_Text_Editor_2() {
  remove_all_key_bindings(&mKeyBindings);
}

void Fl_Text_Editor_2::add_key_binding(int key, int state, Key_Func f, Key_Binding** list) {
  Key_Binding* kb = new Key_Binding;
  kb->key = key;
  kb->state = state;
  kb->function = f;
  kb->next = *list;
  *list = kb;
}

void Fl_Text_Editor_2::remove_key_binding(int key, int state, Key_Binding** list) {
  for (Key_Binding** link = list; *link; link = &(*link)->next) {
    Key_Binding* kb = *link;
    if (kb->key == key && kb->state == state) {
      *link = kb->next;
      delete kb;
      return;
    }
  }
}

void Fl_Text_Editor_2::remove_all_key_bindings(Key_Binding** list) {
  Key_Binding* kb = *list;
  while (kb) {
    Key_Binding* next = kb->next;
    delete kb;
    kb = next;
  }
  *list = 0;
}

void Fl_Text_Editor_2::add_default_key_bindings(Key_Binding** list) {
  for (const Default_Binding* row = default_key_bindings; row->key; ++row)
    add_key_binding(row->key, row->state, row->function, list);
}

Fl_Text_Editor_2::Key_Func Fl_Text_Editor_2::bound_key_function(int key, int state, Key_Binding* list) const {
  for (Key_Binding* kb = list; kb; kb = kb->next)
    if (kb->key == key && (kb->state == FL_TEXT_EDITOR_ANY_STATE || kb->state == state)) return kb->function;
  return 0;
}

// ---------------------------------------------------------------------------
// Helpers shared by the key functions
// ---------------------------------------------------------------------------

// Deletes the primary selection, leaving the insert position where it was.
void Fl_Text_Editor_2::removeSelection() {
  if (buffer()->selected()) {
    insert_position(buffer()->primary_selection()->start());
    buffer()->remove_selection();
  }
}

// Drops the selection without touching the text, and empties the selection
// clipboard so other programs no longer see the old selection.
void Fl_Text_Editor_2::clearSelection() {
  buffer()->unselect();
  Fl::copy("", 0, 0);
}

void Fl_Text_Editor_2::typeText(const char* text) {
  if (mInsertMode)
    insert(text);
  else
    overstrike(text);
}

void Fl_Text_Editor_2::reportChange() {
  set_changed();
  if (when() & FL_WHEN_CHANGED) do_callback();
}

// Typing after this point is a new undo step.
void Fl_Text_Editor_2::closeUndoStep() {
  if (mUndoHistory) mUndoHistory->closeStep();
}

void Fl_Text_Editor_2::maybe_do_callback() {
  if (changed() || (when() & FL_WHEN_NOT_CHANGED)) do_callback();
}

// ---------------------------------------------------------------------------
// Key handling
// ---------------------------------------------------------------------------

int Fl_Text_Editor_2::handle_key() {
  // Text first: Fl::compose() accepts printable text and finished
  // compositions, and refuses Ctrl/Alt/Meta with plain ASCII so that those
  // reach the bindings.
  int del = 0;
  if (Fl::compose(del)) {
    if (del > 0) {
      int start = insert_position();
      for (int i = 0; i < del; ++i) start = buffer()->prev_char_clipped(start);
      buffer()->select(start, insert_position());
    }
    removeSelection();
    if (Fl::event_length()) typeText(Fl::event_text());
    show_insert_position();
    reportChange();
    return 1;
  }

  int key = Fl::event_key();
  int state = Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META);
  const char* text = Fl::event_text();
  int c = text ? text[0] : 0;

  Key_Func f = bound_key_function(key, state, global_key_bindings);
  if (!f) f = bound_key_function(key, state, mKeyBindings);
  if (f) return f(key, this);
  if (mDefaultKeyFunction && !state) return mDefaultKeyFunction(c, this);
  return 0;
}

int Fl_Text_Editor_2::kf_default(int c, Fl_Text_Editor_2* e) {
  // Printable in the C locale (whatever locale the process runs in), or Tab.
  if (c != '\t' && (c < 32 || c > 126)) return 0;
  char s[2] = {static_cast<char>(c), '\0'};
  e->removeSelection();
  e->typeText(s);
  e->show_insert_position();
  e->reportChange();
  return 1;
}

int Fl_Text_Editor_2::kf_ignore(int, Fl_Text_Editor_2*) {
  return 0;
}

int Fl_Text_Editor_2::kf_backspace(int, Fl_Text_Editor_2* e) {
  if (!e->buffer()->selected() && e->move_left()) {
    int p = e->insert_position();
    e->buffer()->select(p, e->buffer()->next_char(p));
  }
  e->removeSelection();
  e->show_insert_position();
  e->reportChange();
  return 1;
}

int Fl_Text_Editor_2::kf_enter(int, Fl_Text_Editor_2* e) {
  e->removeSelection();
  e->insert("\n");  // a line break even in overstrike mode
  e->show_insert_position();
  e->reportChange();
  return 1;
}

int Fl_Text_Editor_2::kf_move(int c, Fl_Text_Editor_2* e) {
  e->closeUndoStep();
  if (!e->buffer()->selected()) e->dragPos = e->insert_position();
  e->clearSelection();
  switch (c) {
    case FL_Home: {
      // Behind the status column; a line too short to have one ends there,
      // and Home must not run on into the next line.
      int statusWidth = e->getStatusColumnWidth();
      if (statusWidth < 0) statusWidth = 0;
      int pos = e->insert_position();
      int home = e->buffer()->line_start(pos) + statusWidth;
      int end = e->buffer()->line_end(pos);
      e->insert_position(home < end ? home : end);
      break;
    }
    case FL_End:
      e->insert_position(e->buffer()->line_end(e->insert_position()));
      break;
    case FL_Left:
      e->move_left();
      break;
    case FL_Right:
      e->move_right();
      break;
    case FL_Up:
      e->move_up();
      break;
    case FL_Down:
      e->move_down();
      break;
    case FL_Page_Up:
      for (int i = 0; i < e->mNVisibleLines - 1; ++i) e->move_up();
      break;
    case FL_Page_Down:
      for (int i = 0; i < e->mNVisibleLines - 1; ++i) e->move_down();
      break;
    default:
      break;
  }
  e->show_insert_position();
  return 1;
}

int Fl_Text_Editor_2::kf_shift_move(int c, Fl_Text_Editor_2* e) {
  kf_move(c, e);
  fl_text_drag_me(e->insert_position(), e);
  e->copySelectionToClipboard(0);
  return 1;
}

int Fl_Text_Editor_2::kf_ctrl_move(int c, Fl_Text_Editor_2* e) {
  if (!e->buffer()->selected()) e->dragPos = e->insert_position();
  // Ctrl+Up/Down only scroll: they keep the selection and the insert position.
  if (c != FL_Up && c != FL_Down) {
    e->closeUndoStep();
    e->clearSelection();
    e->show_insert_position();
  }
  switch (c) {
    case FL_Home:
      e->insert_position(0);
      e->scroll(0, 0);
      break;
    case FL_End:
      e->insert_position(e->buffer()->length());
      e->scroll(e->count_lines(0, e->buffer()->length(), true), 0);
      break;
    case FL_Left:
      e->previous_word();
      break;
    case FL_Right:
      e->next_word();
      break;
    case FL_Up:
      e->scroll(e->mTopLineNum - 1, e->mHorizOffset);
      break;
    case FL_Down:
      e->scroll(e->mTopLineNum + 1, e->mHorizOffset);
      break;
    case FL_Page_Up:
      e->insert_position(e->mLineStarts[0]);
      break;
    case FL_Page_Down: {
      // The start of the second-to-last visible line; with a single visible
      // line, that line. A row below the end of the text has no start (-1):
      // the bottom of the page is then the end of the text.
      int row = e->mNVisibleLines >= 2 ? e->mNVisibleLines - 2 : 0;
      int pos = e->mLineStarts[row];
      e->insert_position(pos < 0 ? e->buffer()->length() : pos);
      break;
    }
    default:
      break;
  }
  return 1;
}

int Fl_Text_Editor_2::kf_c_s_move(int c, Fl_Text_Editor_2* e) {
  kf_ctrl_move(c, e);
  fl_text_drag_me(e->insert_position(), e);
  return 1;
}

int Fl_Text_Editor_2::kf_meta_move(int c, Fl_Text_Editor_2* e) {
  if (!e->buffer()->selected()) e->dragPos = e->insert_position();
  if (c != FL_Up && c != FL_Down) {
    e->closeUndoStep();
    e->clearSelection();
    e->show_insert_position();
  }
  switch (c) {
    case FL_Up:
      e->insert_position(0);
      e->scroll(0, 0);
      break;
    case FL_Down:
      e->insert_position(e->buffer()->length());
      e->scroll(e->count_lines(0, e->buffer()->length(), true), 0);
      break;
    case FL_Left:
      kf_move(FL_Home, e);
      break;
    case FL_Right:
      kf_move(FL_End, e);
      break;
    default:
      break;
  }
  return 1;
}

int Fl_Text_Editor_2::kf_m_s_move(int c, Fl_Text_Editor_2* e) {
  kf_meta_move(c, e);
  fl_text_drag_me(e->insert_position(), e);
  return 1;
}

int Fl_Text_Editor_2::kf_home(int, Fl_Text_Editor_2* e) {
  return kf_move(FL_Home, e);
}

int Fl_Text_Editor_2::kf_end(int, Fl_Text_Editor_2* e) {
  return kf_move(FL_End, e);
}

int Fl_Text_Editor_2::kf_left(int, Fl_Text_Editor_2* e) {
  return kf_move(FL_Left, e);
}

int Fl_Text_Editor_2::kf_up(int, Fl_Text_Editor_2* e) {
  return kf_move(FL_Up, e);
}

int Fl_Text_Editor_2::kf_right(int, Fl_Text_Editor_2* e) {
  return kf_move(FL_Right, e);
}

int Fl_Text_Editor_2::kf_down(int, Fl_Text_Editor_2* e) {
  return kf_move(FL_Down, e);
}

int Fl_Text_Editor_2::kf_page_up(int, Fl_Text_Editor_2* e) {
  return kf_move(FL_Page_Up, e);
}

int Fl_Text_Editor_2::kf_page_down(int, Fl_Text_Editor_2* e) {
  return kf_move(FL_Page_Down, e);
}

int Fl_Text_Editor_2::kf_insert(int, Fl_Text_Editor_2* e) {
  e->insert_mode(e->insert_mode() ? 0 : 1);
  return 1;
}

int Fl_Text_Editor_2::kf_delete(int, Fl_Text_Editor_2* e) {
  if (!e->buffer()->selected()) {
    int p = e->insert_position();
    e->buffer()->select(p, e->buffer()->next_char(p));
  }
  e->removeSelection();
  e->show_insert_position();
  e->reportChange();
  return 1;
}

int Fl_Text_Editor_2::kf_copy(int, Fl_Text_Editor_2* e) {
  if (!e->buffer()->selected()) return 1;
  e->copySelectionToClipboard(1);
  e->show_insert_position();
  return 1;
}

int Fl_Text_Editor_2::kf_cut(int c, Fl_Text_Editor_2* e) {
  kf_copy(c, e);
  e->closeUndoStep();
  e->removeSelection();
  e->closeUndoStep();
  e->reportChange();
  return 1;
}

int Fl_Text_Editor_2::kf_paste(int, Fl_Text_Editor_2* e) {
  // The pasted text and the selection it replaces are one undo step; the
  // text arrives in handlePaste, which closes the step.
  e->closeUndoStep();
  e->removeSelection();
  Fl::paste(*e, 1);  // the text arrives later as FL_PASTE
  e->show_insert_position();
  e->reportChange();
  return 1;
}

int Fl_Text_Editor_2::kf_select_all(int, Fl_Text_Editor_2* e) {
  e->buffer()->select(0, e->buffer()->length());
  e->copySelectionToClipboard(0);
  return 1;
}

int Fl_Text_Editor_2::kf_undo(int, Fl_Text_Editor_2* e) {
  return e->stepThroughHistory(false);
}

int Fl_Text_Editor_2::kf_redo(int, Fl_Text_Editor_2* e) {
  return e->stepThroughHistory(true);
}

// Undo and redo: the selection is dropped (not deleted) and the selection
// clipboard emptied; the insert position goes behind the text put back, or
// stays where it is when there was nothing to do.
int Fl_Text_Editor_2::stepThroughHistory(bool forward) {
  clearSelection();
  int pos = insert_position();
  int done;
  if (mUndoHistory) {
    done = forward ? mUndoHistory->redo(&pos) : mUndoHistory->undo(&pos);
  } else {
    done = forward ? 0 : buffer()->undo(&pos);
  }
  insert_position(pos);
  show_insert_position();
  reportChange();
  return done;
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

int Fl_Text_Editor_2::handleFocus(int event) {
  show_cursor(mCursorOn);  // redraws the cursor
  if (buffer()->selected()) redraw();  // the selection is drawn differently without focus
  if (event == FL_FOCUS) {
    Fl::focus(this);
    return 1;
  }
  if (when() & FL_WHEN_RELEASE) maybe_do_callback();
  return 1;
}

int Fl_Text_Editor_2::handlePaste() {
  const char* text = Fl::event_text();
  if (!text) {
    fl_beep();
    return 1;
  }
  buffer()->remove_selection();
  typeText(text);
  closeUndoStep();
  show_insert_position();
  reportChange();
  return 1;
}

// The middle button pastes the selection clipboard where it is clicked; the
// display must not see the press, or it would start a selection.
int Fl_Text_Editor_2::handleMiddlePush() {
  if (Fl_Group::handle(FL_PUSH)) return 1;  // a scrollbar
  dragType = DRAG_NONE;
  if (buffer()->selected()) buffer()->unselect();
  insert_position(xy_to_position(Fl::event_x(), Fl::event_y(), CURSOR_POS));
  Fl::paste(*this, 0);
  Fl::focus(this);
  reportChange();
  return 1;
}

// The handler sees the word the press is on; a press it declines goes on
// to the display as before.
int Fl_Text_Editor_2::handleContextMenu(bool fromKey) {
  if (!mContextMenuHandler) return 0;
  int pos, x, y;
  if (fromKey) {
    pos = insert_position();
    if (!position_to_xy(pos, &x, &y)) return 0;
    y += mMaxsize;
  } else {
    if (Fl_Group::handle(FL_PUSH)) return 1;  // a scrollbar
    x = Fl::event_x();
    y = Fl::event_y();
    pos = xy_to_position(x, y, CHARACTER_POS);
  }
  return mContextMenuHandler(this, pos, x, y);
}

int Fl_Text_Editor_2::handleShortcut() {
  if (!(shortcut() ? Fl::test_shortcut(shortcut()) : test_shortcut())) return 0;
  if (Fl::visible_focus() && handle(FL_FOCUS)) {
    Fl::focus(this);
    return 1;
  }
  return Fl_Text_Display_2::handle(FL_SHORTCUT);
}

// While text is dragged over the editor the insert position shows where it
// would land; the dropped text then arrives as FL_PASTE.
int Fl_Text_Editor_2::handleDnd(int event) {
  // Kept from entering to leaving; one drag at a time, so one for all editors.
  static int dndCursorPos;
  switch (event) {
    case FL_DND_ENTER:
      if (Fl::visible_focus() && handle(FL_FOCUS)) Fl::focus(this);
      show_cursor(mCursorOn);
      dndCursorPos = insert_position();
      insert_position(xy_to_position(Fl::event_x(), Fl::event_y(), CURSOR_POS));
      return 1;
    case FL_DND_DRAG:
      insert_position(xy_to_position(Fl::event_x(), Fl::event_y(), CURSOR_POS));
      return 1;
    case FL_DND_LEAVE:
      insert_position(dndCursorPos);
      return 1;
    case FL_DND_RELEASE:
      // Unselect only: the FL_PASTE that follows would otherwise replace the
      // dragged text itself when it is dropped onto its own editor.
      buffer()->unselect();
      closeUndoStep();
      return 1;
    default:
      return 0;
  }
}

int Fl_Text_Editor_2::handle(int event) {
  if (!buffer()) return 0;

  switch (event) {
    case FL_FOCUS:
    case FL_UNFOCUS:
      return handleFocus(event);
    case FL_HIDE:
      if (when() & FL_WHEN_RELEASE) maybe_do_callback();
      return 1;
    case FL_KEYBOARD:
      if (active_r() && window() && this == Fl::belowmouse()) window()->cursor(FL_CURSOR_NONE);
      if (Fl::event_key() == FL_Menu && handleContextMenu(true)) return 1;
      return handle_key();
    case FL_PASTE:
      return handlePaste();
    case FL_ENTER:
      show_cursor(mCursorOn);
      return 1;
    case FL_PUSH:
      closeUndoStep();  // a click moves the insert position
      if (Fl::event_button() == FL_MIDDLE_MOUSE) return handleMiddlePush();
      if (Fl::event_button() == FL_RIGHT_MOUSE && handleContextMenu(false)) return 1;
      break;
    case FL_SHORTCUT:
      return handleShortcut();
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_LEAVE:
    case FL_DND_RELEASE:
      return handleDnd(event);
    default:
      break;
  }
  return Fl_Text_Display_2::handle(event);
}
