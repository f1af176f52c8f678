#!/bin/bash
# The rhyme panes' modes in the real program: a document on the command
# line, a parody word selected with a double-click, the top pane switched to
# Synonyms and the bottom pane to Sounds Like through their menus with real
# clicks; each Get button takes its mode's colour, each pane lists the
# engine's words, the synonym that keeps the original line's rhyme shows in
# green; a word replaced from each pane goes into the parody and one Undo
# takes it back; the modes are there again after a restart.
# Arguments: the build folder (with tavlen and tavlen-dict) and the
# repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"
source "$REPO/tests/app/view_toggles_lib.sh"

e2e_prepare xclip xwininfo
[ -x "$BUILD/tavlen-dict" ] || fail "no tavlen-dict at $BUILD/tavlen-dict"

# Of the synonyms of "happy" only "glad" rhymes with "bad", the last word of
# the original's line beside it.
printf '%s\n' '<ORIGINAL>' 'my heart was feeling bad' 'and the night was cold' '</ORIGINAL>' \
  '<PARODY>' 'happy was my heart' 'and the night was long' '</PARODY>' >"$E2E_RUN/song.lyr"
PARODY_START=$'happy was my heart\nand the night was long'

# The Get buttons' faces, left of their labels, and the panes' text areas.
GET_TOP_FACE="803 103 40 19"
GET_BOTTOM_FACE="803 473 40 19"
MODE_MENU_TOP="1052 112"
MODE_MENU_BOTTOM="1052 482"
GET_BOTTOM="920 482"
REPLACE_BOTTOM="1081 482"
PARODY_UNDO="787 112"
BOTTOM_PANE="803 497 260 330"

# The unnamed windows bigger than a pixel, one "id x y w h" a line (root
# coordinates): the pop-up menu is the one that was not there before.
unnamed_windows() {
  xwininfo -root -children | awk '/\(has no name\): \(\)/ {
    split($6, g, /[x+]/); if (g[1] > 1 && g[2] > 1) print $1, g[3], g[4], g[1], g[2] }'
}

# Opens the mode menu at window point $1 $2 with a click and clicks item $3
# (0 Rhymes, 1 Synonyms, 2 Sounds Like): the items share the menu's height.
choose_mode() {
  local before geometry="" id x y w h
  before=$(unnamed_windows | cut -d' ' -f1)
  e2e_click "$WIN" "$1" "$2"
  for _ in $(seq 20); do
    geometry=$(unnamed_windows | grep -vwF "${before:-none}" | head -n1)
    [ -n "$geometry" ] && break
    sleep 0.1
  done
  [ -n "$geometry" ] || fail "the mode menu did not open"
  read -r id x y w h <<<"$geometry"
  xdotool mousemove $((x + w / 2)) $((y + h * (2 * $3 + 1) / 6))
  sleep 0.2
  xdotool click 1
  sleep 0.5
  vt_rest_pointer
}

# The middle row of the $3-th run of inked pixel rows (a text line, from 1)
# in area $2 of screenshot $1, in window coordinates.
text_line_y() {
  local x y w h
  read -r x y w h <<<"$2"
  convert "$E2E_SHOTS/$1.png" -crop "$(vt_geometry "$2")" +repage -colorspace gray \
    -threshold 50% -negate -scale "1x$h!" -threshold 0 txt:- \
    | awk -v top="$y" -v want="$3" -F'[,:]' 'NR > 1 {
        inked = ($0 ~ /#FFFFFF|white/); row = $2
        if (inked && !inside) { start = row; inside = 1 }
        if (!inked && inside) { inside = 0; if (++n == want) { print top + int((start + row) / 2); exit } }
      }'
}

# Pixels in area $2 of screenshot $1 that are clearly green.
green_pixels() {
  convert "$E2E_SHOTS/$1.png" -crop "$(vt_geometry "$2")" +repage \
    -fx 'g > 0.35 && r < 0.25 && b < 0.25 ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:
}

# Double-clicks the first word of text line $2 of the pane whose area is $1
# (in screenshot $3) and prints what the double-click selected.
select_first_word() {
  local y
  y=$(text_line_y "$3" "$1" "$2")
  [ -n "$y" ] || fail "no text line $2 in $3"
  e2e_click "$WIN" 812 "$y" 2
  xclip -o -selection primary 2>/dev/null
}

# The parody's first line, read back through the editor's own keys.
parody_text() { e2e_editor_text "$PARODY"; }

# Whether word $1 is listed by `tavlen-dict $2 happy` (the engine's words).
engine_lists() {
  (cd "$REPO" && "$BUILD/tavlen-dict" "$2" happy) | tail -n +2 | tr ',' '\n' | sed 's/^ //' | grep -qx "$1"
}

vt_start
e2e_click "$WIN" $FILE_TAB
vt_rest_pointer
vt_shot modes-first-start
RHYMES_FACE=$(vt_face modes-first-start "$GET_TOP_FACE")
[ "$(vt_face modes-first-start "$GET_BOTTOM_FACE")" = "$RHYMES_FACE" ] || fail "the panes start in different modes"
[ "$(vt_dark modes-first-start "$TOP_PANE")" = 0 ] || fail "the top pane is not empty at the start"

# The top pane: Synonyms of the parody's "happy".
e2e_click "$WIN" $PARODY_FIRST_WORD 2
[ "$(xclip -o -selection primary 2>/dev/null)" = "happy" ] || fail "could not select 'happy'"
choose_mode $MODE_MENU_TOP 1
e2e_click "$WIN" $GET_RHYMES_TOP
vt_rest_pointer
vt_shot modes-top-synonyms
SYNONYMS_FACE=$(vt_face modes-top-synonyms "$GET_TOP_FACE")
[ "$SYNONYMS_FACE" != "$RHYMES_FACE" ] || fail "the Get button looks the same in Synonyms as in Rhymes"
[ "$(vt_face modes-top-synonyms "$GET_BOTTOM_FACE")" = "$RHYMES_FACE" ] || fail "the bottom pane changed its look"
[ "$(vt_dark modes-top-synonyms "$TOP_PANE")" -gt 0 ] || fail "no listing in the top pane"
GREEN=$(green_pixels modes-top-synonyms "$TOP_PANE")
echo "green pixels in the synonyms pane: $GREEN"
[ "$GREEN" -gt 0 ] || fail "no green mark for the synonym that keeps the rhyme"

# The bottom pane: Sounds Like of the same word.
choose_mode $MODE_MENU_BOTTOM 2
e2e_click "$WIN" $GET_BOTTOM
vt_rest_pointer
vt_shot modes-bottom-sounds-like
SOUNDS_FACE=$(vt_face modes-bottom-sounds-like "$GET_BOTTOM_FACE")
[ "$SOUNDS_FACE" != "$RHYMES_FACE" ] && [ "$SOUNDS_FACE" != "$SYNONYMS_FACE" ] \
  || fail "the Sounds Like button looks like another mode's ($SOUNDS_FACE)"
[ "$(vt_dark modes-bottom-sounds-like "$BOTTOM_PANE")" -gt 0 ] || fail "no listing in the bottom pane"
[ "$(green_pixels modes-bottom-sounds-like "$BOTTOM_PANE")" = 0 ] || fail "green marks among the sound-alikes"

# Replace from each pane, then one Undo. The top pane's lines: the green
# note, the heading, "Same rhythm:", the first synonyms.
for pane in top bottom; do
  if [ $pane = top ]; then
    AREA=$TOP_PANE LINE=4 KIND=synonyms REPLACE=$REPLACE_TOP
  else
    AREA=$BOTTOM_PANE LINE=3 KIND=sounds-like REPLACE=$REPLACE_BOTTOM
  fi
  e2e_click "$WIN" $PARODY_FIRST_WORD 2
  WORD=$(select_first_word "$AREA" $LINE modes-bottom-sounds-like)
  [ -n "$WORD" ] && engine_lists "$WORD" $KIND || fail "'$WORD' from the $pane pane is none of the engine's $KIND"
  e2e_click "$WIN" $REPLACE
  vt_shot "modes-replaced-$pane"
  [ "$(parody_text)" = "$WORD was my heart"$'\n''and the night was long' ] \
    || fail "the parody after Replace from the $pane pane: $(parody_text)"
  e2e_click "$WIN" $PARODY_UNDO
  [ "$(parody_text)" = "$PARODY_START" ] || fail "one Undo did not take '$WORD' back: $(parody_text)"
  echo "replaced 'happy' with '$WORD' from the $pane pane and undid it"
done

# The edits leave the document changed: saved, Exit asks nothing.
e2e_click "$WIN" $FILE_TAB
e2e_click "$WIN" $SAVE
vt_exit
vt_expect_setting top-pane=synonyms
vt_expect_setting bottom-pane=sounds-like

# The next start shows both modes again.
vt_start "$(cat "$E2E_APP/config/settings.conf")"
e2e_click "$WIN" $FILE_TAB
vt_rest_pointer
vt_shot modes-after-restart
[ "$(vt_face modes-after-restart "$GET_TOP_FACE")" = "$SYNONYMS_FACE" ] || fail "the top pane lost Synonyms"
[ "$(vt_face modes-after-restart "$GET_BOTTOM_FACE")" = "$SOUNDS_FACE" ] || fail "the bottom pane lost Sounds Like"
vt_exit
echo PASS
