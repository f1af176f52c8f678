# Shared by the View toggle journeys (*_toggle_e2e.sh): the program started as
# a user starts it, with a document on the command line and the settings of
# an earlier session in its config folder, the dictionary arriving on its
# loader thread; then what the window shows, read from screenshots.
# Everything measured here compares the same window in two states, or reads
# colours and places the layout fixes; nothing depends on a font's sizes.
# Usage: source after e2e_lib.sh (BUILD and REPO set).

# The View toggles' places (x y w h), fixed by the layout.
declare -A TOGGLE_BOX=(
  [syllables]="8 33 120 60"
  [stress]="135 33 80 60"
  [sync]="222 33 105 60"
  [scheme]="334 33 110 60"
  [common]="451 33 150 60"
  [near]="608 33 100 60"
  [spelling]="715 33 80 60"
)
# The empty end of the ribbon: the pointer rests there, so that no toggle
# shows the hover highlight, and its colour is the ribbon's own.
RIBBON_REST="1000 60"

# The lyrics panes' text areas (x y w h): inside the editors' frames, left of
# their scrollbars, the top 12 lines' worth of rows and more. The parody
# editor starts right of the 50-pixel column while Rhyme Scheme is off.
ORIGINAL_TEXT="3 127 320 300"
PARODY_TEXT="453 127 320 300"
# The parody group with the column: counts, labels and the parody text.
PARODY_GROUP="400 127 380 300"
# The top rhyme pane's text area, left of the scrollbar a long listing gets.
TOP_PANE="803 127 260 330"

# Writes settings.conf (one "name=value" per argument) where the program's
# copy reads it, starts the program with song.lyr, shows the View tab and
# waits for the dictionary: the syllable column has counts once it is in.
vt_start() {
  printf '%s\n' "$@" >"$E2E_APP/config/settings.conf"
  e2e_start_app song.lyr
  WIN=$(e2e_window 'song\.lyr')
  e2e_click "$WIN" $VIEW_TAB
  vt_rest_pointer
  local i
  for i in $(seq 75); do
    e2e_shot dictionary-wait "$WIN"
    [ "$(vt_dark dictionary-wait "405 127 40 30")" -gt 0 ] && return 0
    sleep 0.2
  done
  fail "no syllable counts: the dictionary never arrived"
}

vt_rest_pointer() {
  xdotool mousemove --window "$WIN" $RIBBON_REST
  sleep 0.3
}

# Clicks toggle $1 with real X input, then moves the pointer off it.
vt_press() {
  local x y w h
  read -r x y w h <<<"${TOGGLE_BOX[$1]}"
  e2e_click "$WIN" $((x + w / 2)) $((y + h / 2))
  vt_rest_pointer
}

# A screenshot of the main window as $1.png.
vt_shot() {
  e2e_shot "$1" "$WIN"
}

# The crop geometry of "x y w h".
vt_geometry() {
  local x y w h
  read -r x y w h <<<"$1"
  echo "${w}x${h}+${x}+${y}"
}

# Pixels of screenshot $1 in area $2 ("x y w h") darker than a third of full
# brightness: text ink in black (grey rhyme-pane words are lighter).
vt_dark() {
  convert "$E2E_SHOTS/$1.png" -crop "$(vt_geometry "$2")" +repage -colorspace gray \
    -threshold 30% -negate -format '%[fx:round(mean*w*h)]' info:
}

# Pixels of screenshot $1 in area $2 of exactly colour $3 (#RRGGBB).
vt_colour() {
  convert "$E2E_SHOTS/$1.png" -crop "$(vt_geometry "$2")" +repage \
    -fill black +opaque "$3" -fill white -opaque "$3" -colorspace gray \
    -format '%[fx:round(mean*w*h)]' info:
}

# Rows of area $2 of screenshot $1 that hold some dark ink: how many lines of
# text the area shows, in pixel rows.
vt_inked_rows() {
  convert "$E2E_SHOTS/$1.png" -crop "$(vt_geometry "$2")" +repage -colorspace gray \
    -threshold 30% -negate -scale "1x$(vt_height "$2")!" -threshold 0 \
    -format '%[fx:round(mean*h)]' info:
}

vt_height() {
  local x y w h
  read -r x y w h <<<"$1"
  echo "$h"
}

# The colour most pixels of area $2 of screenshot $1 have, as #RRGGBB.
vt_face() {
  convert "$E2E_SHOTS/$1.png" -crop "$(vt_geometry "$2")" +repage -format %c histogram:info:- \
    | sort -rn | head -n1 | grep -o '#[0-9A-F]\{6\}' | head -n1
}

# Mean brightness (0-255) of area $2 of screenshot $1.
vt_brightness() {
  convert "$E2E_SHOTS/$1.png" -crop "$(vt_geometry "$2")" +repage -colorspace gray \
    -format '%[fx:round(mean*255)]' info:
}

# "on" or "off" as toggle $2 shows in screenshot $1, read as a user reads it:
# off, its face is the ribbon's own grey and its top edge is lit (raised);
# on, its face has another colour and its top edge is shaded (sunk).
# Anything else is "unclear".
vt_look() {
  local x y w h face ribbon top bottom
  read -r x y w h <<<"${TOGGLE_BOX[$2]}"
  face=$(vt_face "$1" "$x $y $w $h")
  ribbon=$(vt_face "$1" "$RIBBON_REST 1 1")
  top=$(vt_brightness "$1" "$((x + 4)) $y $((w - 8)) 2")
  bottom=$(vt_brightness "$1" "$((x + 4)) $((y + h - 2)) $((w - 8)) 2")
  if [ "$face" = "$ribbon" ] && [ "$top" -gt "$bottom" ]; then
    echo off
  elif [ "$face" != "$ribbon" ] && [ "$top" -lt "$bottom" ]; then
    echo on
  else
    echo "unclear (face $face, ribbon $ribbon, edges $top/$bottom)"
  fi
}

# Fails unless toggle $2 shows state $3 in screenshot $1.
vt_expect_look() {
  local look
  look=$(vt_look "$1" "$2")
  [ "$look" = "$3" ] || fail "$2 looks $look in $1, expected $3"
}

# Fails unless settings.conf holds line $1.
vt_expect_setting() {
  grep -qx "$1" "$E2E_APP/config/settings.conf" \
    || fail "settings.conf lacks '$1': $(tr '\n' ' ' <"$E2E_APP/config/settings.conf")"
}

# Selects the original's first line (a single word) with keys and lists its
# rhymes in the top pane.
vt_rhymes_of_first_original_line() {
  e2e_click "$WIN" $ORIGINAL
  xdotool key ctrl+Home shift+End
  sleep 0.2
  e2e_click "$WIN" $GET_RHYMES_TOP
  vt_rest_pointer
}

# Exits through File > Exit; the document is unchanged, so nothing is asked.
# The pointer then goes off where the next test's window appears: left over
# a button there, it would light that button up.
vt_exit() {
  e2e_click "$WIN" $FILE_TAB
  e2e_click "$WIN" $EXIT
  e2e_expect_exit 0
  xdotool mousemove 1590 1190
}
