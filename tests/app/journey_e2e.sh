#!/bin/bash
# A user's journey with the real program: type an original and a parody line,
# look up a rhyme and put it into the parody, save the document under a new
# name through the file chooser, exit; start again, reopen the document from
# Open Recent and find both texts and the syllable column as they were. On
# the way Sync Scrolling is pressed twice and prints its two trace lines.
# Arguments: the build folder (with tavlen) and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"

e2e_prepare xclip
mkdir -p "$E2E_TMP/songs"
# Without GTK the toolkit shows a chooser of its own; TAVLEN_E2E_FLTK_CHOOSER=1
# asks for that one here (the keys below drive both).
if [ "${TAVLEN_E2E_FLTK_CHOOSER:-0}" = 1 ]; then
  mkdir -p "$HOME/.fltk/fltk.org"
  printf '; FLTK preferences file format 1.0\n; vendor: fltk.org\n; application: fltk\n\n[.]\n\n\n[./options]\n\nFNFCUsesGTK:0\n' \
    >"$HOME/.fltk/fltk.org/fltk.prefs"
fi
DOC="$E2E_TMP/songs/journey.lyr"

# Waits until the main window's title is $1.
wait_title() {
  for _ in $(seq 100); do
    [ "$(xdotool getwindowname "$WIN" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "title is '$(xdotool getwindowname "$WIN")', expected '$1'"
}

# The syllable column's pixels, for comparing two runs.
column_shot() {
  import -window "$WIN" -crop "50x200+$COLUMN_LEFT+$COLUMN_TOP" +repage "$E2E_TMP/$1.png" \
    || fail "no column shot"
}

# ---- First run: write, rhyme, save as, exit ----------------------------------
e2e_start_app
WIN=$(e2e_window unnamed)
sleep 0.5

e2e_click "$WIN" $ORIGINAL
e2e_type "The cat sat on the mat"
xdotool key Return
e2e_type "and never went back"
xdotool key Return
e2e_click "$WIN" $PARODY
e2e_type "dog sat on the log"
xdotool key Return
e2e_type "and slept on his back"
xdotool key Return
sleep 0.3

# Double-click "dog" in the parody, look up its rhymes in the top pane, pick
# one there and put it in the parody in place of "dog".
e2e_click "$WIN" $PARODY_FIRST_WORD 2
[ "$(xclip -o -selection primary 2>/dev/null)" = "dog" ] || fail "could not select 'dog'"
e2e_click "$WIN" $GET_RHYMES_TOP
sleep 0.5
e2e_click "$WIN" $TOP_PANE_FIRST_RHYME 2
RHYME=$(xclip -o -selection primary 2>/dev/null)
[ -n "$RHYME" ] && [ "$RHYME" != dog ] || fail "no rhyme selected in the pane (got '$RHYME')"
e2e_click "$WIN" $REPLACE_TOP
PARODY_TEXT=$(e2e_editor_text "$PARODY")
EXPECTED_PARODY="$RHYME sat on the log
and slept on his back"
[ "$PARODY_TEXT" = "$EXPECTED_PARODY" ] || fail "parody after Replace is '$PARODY_TEXT'"
ORIGINAL_TEXT=$(e2e_editor_text "$ORIGINAL")
[ "$ORIGINAL_TEXT" = "The cat sat on the mat
and never went back" ] || fail "original is '$ORIGINAL_TEXT'"
column_shot column-before

# Sync Scrolling on and off: one trace line each.
e2e_click "$WIN" $VIEW_TAB
e2e_click "$WIN" $SYNC_SCROLLING
e2e_click "$WIN" $SYNC_SCROLLING
e2e_click "$WIN" $FILE_TAB

# Save As through the file chooser, typing the full path into its name field.
e2e_click "$WIN" $SAVE_AS
CHOOSER=$(e2e_window "Save file as\\?")
sleep 1
# Clear the name field, then paste the whole path into it at once (typed
# slashes make the toolkit's own chooser change folders while we type).
xdotool key Home shift+End Delete
printf %s "$DOC" | xclip -selection clipboard
sleep 0.3
xdotool key ctrl+v
sleep 0.5
xdotool key Return
wait_title "$DOC"
[ -f "$DOC" ] || fail "no document written at $DOC"
printf -v EXPECTED_FILE '<ORIGINAL>\n%s\n</ORIGINAL>\n<PARODY>\n%s\n</PARODY>' "$ORIGINAL_TEXT" "$PARODY_TEXT"
[ "$(cat "$DOC")" = "$EXPECTED_FILE" ] || fail "document holds: $(cat "$DOC")"

e2e_click "$WIN" $EXIT
e2e_expect_exit 0
[ "$(cat "$E2E_TMP/stdout")" = "SyncScrolling() called with syncScrollingOn set to 0
SyncScrolling() called with syncScrollingOn set to 1" ] || fail "stdout: $(cat "$E2E_TMP/stdout")"
[ "$(tail -n1 "$E2E_APP/config/config.dat")" = "$DOC" ] || fail "config: $(cat "$E2E_APP/config/config.dat")"

# ---- Second run: reopen from Open Recent --------------------------------------
e2e_start_app
WIN=$(e2e_window unnamed)
sleep 0.5
e2e_click "$WIN" $OPEN_RECENT
sleep 0.5
xdotool key Down Return
wait_title "$DOC"
sleep 0.5
column_shot column-after
[ "$(compare -metric AE "$E2E_TMP/column-before.png" "$E2E_TMP/column-after.png" null: 2>&1)" = 0 ] \
  || fail "the syllable column differs after reopening"
[ "$(e2e_editor_text "$ORIGINAL")" = "$ORIGINAL_TEXT" ] || fail "original after reopening differs"
[ "$(e2e_editor_text "$PARODY")" = "$PARODY_TEXT" ] || fail "parody after reopening differs"

# Closing the window, as a window manager asks it to, ends the program with
# status 0 as Exit does.
cat >"$E2E_TMP/wm_close.c" <<'CODE'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
  Display* d = XOpenDisplay(0);
  if (!d || argc < 2) return 1;
  XEvent e = {0};
  e.xclient.type = ClientMessage;
  e.xclient.window = strtoul(argv[1], 0, 0);
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
  XCloseDisplay(d);
  return 0;
}
CODE
cc -o "$E2E_TMP/wm_close" "$E2E_TMP/wm_close.c" -lX11 || fail "cannot build the close helper"
"$E2E_TMP/wm_close" "$WIN" || fail "close request not sent"
e2e_expect_exit 0
echo PASS
