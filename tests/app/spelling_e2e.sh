#!/bin/bash
# View > Spelling in the real program: saved on by an earlier session, a
# misspelt word typed into the start-up document gets a red wavy underline;
# a right-click on it opens the menu of corrections, the first one replaces
# the word (the underline goes), and one undo brings the word back with its
# underline.
# Arguments: the build folder (with tavlen) and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"
source "$REPO/tests/app/view_toggles_lib.sh"

e2e_prepare xclip convert

printf '%s\n' '<ORIGINAL>' 'twinkle twinkle little star' '</ORIGINAL>' '<PARODY>' \
  'tonight in my car' '</PARODY>' >"$E2E_RUN/song.lyr"
UNDERLINE='#FF0000'

# The box ("x y w h") of the underline's pixels in area $2 of screenshot $1;
# empty when there are none.
underline_box() {
  local box
  box=$(convert "$E2E_SHOTS/$1.png" -crop "$(vt_geometry "$2")" +repage \
    -fill black +opaque "$UNDERLINE" -format '%@' info: 2>/dev/null)
  # WxH+X+Y, relative to the area; 0x0 when nothing is red.
  [[ "$box" =~ ^([1-9][0-9]*)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 0
  local x0 y0
  read -r x0 y0 _ <<<"$2"
  echo "$((x0 + BASH_REMATCH[3])) $((y0 + BASH_REMATCH[4])) ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}

vt_start spelling=on
vt_expect_look dictionary-wait spelling on
vt_shot before-typing
[ "$(vt_colour before-typing "$PARODY_TEXT" "$UNDERLINE")" = 0 ] || fail "an underline in a text spelt right"

# Types a misspelt word at the end of the parody's line.
e2e_click "$WIN" $PARODY_FIRST_WORD
xdotool key End
e2e_type " wrld"
vt_shot typed
BOX=$(underline_box typed "$PARODY_TEXT")
[ -n "$BOX" ] || fail "no red underline under the typed word"
read -r UX UY UW UH <<<"$BOX"
echo "underline at $UX,$UY, $UW x $UH pixels"
# Under the word's glyphs: right of the line's first words, a word wide.
[ "$UX" -gt 500 ] && [ "$UW" -gt 10 ] || fail "the underline is not under the last word ($BOX)"

# A right-click on the word (just above its underline), the first
# correction chosen with the keys.
xdotool mousemove --window "$WIN" $((UX + UW / 2)) $((UY - 5))
sleep 0.2
xdotool click 3
sleep 0.5
e2e_shot menu-open
xdotool key Down Return
sleep 0.5
vt_shot corrected
[ -z "$(underline_box corrected "$PARODY_TEXT")" ] || fail "the underline stays after the correction"
[ "$(e2e_editor_text "$PARODY")" = "tonight in my car world" ] \
  || fail "the correction is not in the text: $(e2e_editor_text "$PARODY")"

# One undo takes the correction back, underline and all.
e2e_click "$WIN" $PARODY_FIRST_WORD
xdotool key ctrl+z
sleep 0.4
vt_shot undone
[ -n "$(underline_box undone "$PARODY_TEXT")" ] || fail "no underline after undoing the correction"
[ "$(e2e_editor_text "$PARODY")" = "tonight in my car wrld" ] \
  || fail "undo did not bring the word back: $(e2e_editor_text "$PARODY")"

# The document is changed; the clean-up ends the program without saving.
echo PASS
