#ifndef TAVLEN_WIDGETS_FL_TEXT_EDITOR_2_H
#define TAVLEN_WIDGETS_FL_TEXT_EDITOR_2_H

// Fl_Text_Editor_2: the editable lyrics pane.
//
// Keyboard editing on top of Fl_Text_Display_2, with the toolkit text
// editor's operation names and behaviour. A key that produces text is typed
// in (inserted, or overstruck when the insert mode is off); any other key is
// looked up in a list of key bindings, first in the class-wide
// global_key_bindings, then in the editor's own list. A binding matches on
// the key code and either the exact modifier set (Shift, Ctrl, Alt, Meta) or
// FL_TEXT_EDITOR_ANY_STATE. The defaults are added row by row to the front of
// the list, so a later row wins over an earlier one: Shift+Insert pastes even
// though Insert with any modifiers toggles the insert mode.
//
// Differences from the toolkit editor: Home goes to the start of the line
// plus the status column width (never past the line's end), and Left/Right
// (the display's moves) keep out of the status column. Ctrl+Page Down on a
// page the text does not fill goes to the end of the text, and undo with
// nothing to undo leaves the insert position where it is.
//
// Also here: paste (FL_PASTE), middle-button paste of the selection
// clipboard, and dropping dragged text (a drop onto the editor the text came
// from inserts a copy; the original stays).
//
// A context menu: with a handler set (contextMenuHandler()), a right-button
// press or the Menu key asks it first, with the text position under the
// pointer (the insert position for the key) and the window point to show a
// menu at. When it returns 0 the event does what it did without one.
//
// Undo: with an undo history attached (undoHistory()), kf_undo and kf_redo
// step through it, and the editor closes the history's step wherever typing
// stops being one run: a cursor move, a click, a cut, a paste, a drop.
// Without one, kf_undo uses the toolkit buffer's own record and kf_redo has
// nothing to redo.

#include <FL/Fl.H>

#include "widgets/Fl_Text_Display_2.h"
#include "widgets/TextUndoHistory.h"

// Key bindings with this state match whatever modifiers are held.
#ifndef FL_TEXT_EDITOR_ANY_STATE
#define FL_TEXT_EDITOR_ANY_STATE (-1L)
#endif

class Fl_Text_Editor_2 : public Fl_Text_Display_2 {
public:
  // A key function gets the key code (or, as the default key function, the
  // first byte of the key's text) and returns 1 when it used the key.
  typedef int (*Key_Func)(int key, Fl_Text_Editor_2* editor);

  // One node of a singly linked binding list.
  struct Key_Binding {
    int key;            // as Fl::event_key() reports it
    int state;          // modifiers held exactly, or FL_TEXT_EDITOR_ANY_STATE
    Key_Func function;  // null counts as no binding
    Key_Binding* next;
  };

  Fl_Text_Editor_2(int X, int Y, int W, int H, const char* l = 0);
  ~Fl_Text_Editor_2() override;

  Fl_Text_Editor_2(const Fl_Text_Editor_2&) = delete;
  Fl_Text_Editor_2& operator=(const Fl_Text_Editor_2&) = delete;

  int handle(int event) override;

  // Not 0: typed and pasted text is inserted; 0: it overstrikes.
  void insert_mode(int b) { mInsertMode = b; }
  int insert_mode() const { return mInsertMode; }

  void add_key_binding(int key, int state, Key_Func f, Key_Binding** list);
  void add_key_binding(int key, int state, Key_Func f) { add_key_binding(key, state, f, &mKeyBindings); }
  void remove_key_binding(int key, int state, Key_Binding** list);
  void remove_key_binding(int key, int state) { remove_key_binding(key, state, &mKeyBindings); }
  void remove_all_key_bindings(Key_Binding** list);
  void remove_all_key_bindings() { remove_all_key_bindings(&mKeyBindings); }
  void add_default_key_bindings(Key_Binding** list);
  Key_Func bound_key_function(int key, int state, Key_Binding* list) const;
  Key_Func bound_key_function(int key, int state) const { return bound_key_function(key, state, mKeyBindings); }
  void default_key_function(Key_Func f) { mDefaultKeyFunction = f; }

  // The history kf_undo and kf_redo use; null for the buffer's own record.
  // The editor does not own it.
  void undoHistory(TextUndoHistory* history) { mUndoHistory = history; }
  TextUndoHistory* undoHistory() const { return mUndoHistory; }

  // Returns 1 when it used the press or key.
  typedef int (*Context_Menu_Func)(Fl_Text_Editor_2* editor, int pos, int x, int y);
  void contextMenuHandler(Context_Menu_Func f) { mContextMenuHandler = f; }

  // Key functions. Callers outside key handling pass 0 as the key.
  static int kf_default(int c, Fl_Text_Editor_2* e);
  static int kf_ignore(int c, Fl_Text_Editor_2* e);
  static int kf_backspace(int c, Fl_Text_Editor_2* e);
  static int kf_enter(int c, Fl_Text_Editor_2* e);
  static int kf_move(int c, Fl_Text_Editor_2* e);
  static int kf_shift_move(int c, Fl_Text_Editor_2* e);
  static int kf_ctrl_move(int c, Fl_Text_Editor_2* e);
  static int kf_c_s_move(int c, Fl_Text_Editor_2* e);
  static int kf_meta_move(int c, Fl_Text_Editor_2* e);
  static int kf_m_s_move(int c, Fl_Text_Editor_2* e);
  static int kf_home(int c, Fl_Text_Editor_2* e);
  static int kf_end(int c, Fl_Text_Editor_2* e);
  static int kf_left(int c, Fl_Text_Editor_2* e);
  static int kf_up(int c, Fl_Text_Editor_2* e);
  static int kf_right(int c, Fl_Text_Editor_2* e);
  static int kf_down(int c, Fl_Text_Editor_2* e);
  static int kf_page_up(int c, Fl_Text_Editor_2* e);
  static int kf_page_down(int c, Fl_Text_Editor_2* e);
  static int kf_insert(int c, Fl_Text_Editor_2* e);
  static int kf_delete(int c, Fl_Text_Editor_2* e);
  static int kf_copy(int c, Fl_Text_Editor_2* e);
  static int kf_cut(int c, Fl_Text_Editor_2* e);
  static int kf_paste(int c, Fl_Text_Editor_2* e);
  static int kf_select_all(int c, Fl_Text_Editor_2* e);
  static int kf_undo(int c, Fl_Text_Editor_2* e);
  static int kf_redo(int c, Fl_Text_Editor_2* e);

  // One row of the default binding table.
  struct Default_Binding {
    int key;
    int state;
    Key_Func function;
  };
  // The 47 default rows, ended by a row of zeros.
  static const Default_Binding default_key_bindings[];

protected:
  int handle_key();
  void maybe_do_callback();

  int mInsertMode;
  Key_Binding* mKeyBindings;
  Key_Func mDefaultKeyFunction;
  TextUndoHistory* mUndoHistory = nullptr;
  Context_Menu_Func mContextMenuHandler = nullptr;

  // Consulted before every editor's own list; nothing here adds to it.
  static Key_Binding* global_key_bindings;

private:
  // Event helpers of handle().
  int handleFocus(int event);
  int handlePaste();
  int handleMiddlePush();
  int handleShortcut();
  int handleDnd(int event);
  int handleContextMenu(bool fromKey);

  // Helpers shared by the key functions.
  void removeSelection();
  void clearSelection();
  void typeText(const char* text);
  void reportChange();
  void closeUndoStep();
  int stepThroughHistory(bool forward);
};

#endif
