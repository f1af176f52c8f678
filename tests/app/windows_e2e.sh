#!/bin/bash
# The real program's windows: a first start without a document, the Help tab,
# the help page (made after the main window is drawn) shown by Help, the
# About window opened and closed, and Exit writing the configuration
# beside the program.
# Arguments: the build folder (with tavlen) and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"

e2e_prepare
BUILD_CONFIG_BEFORE=$(md5sum "$BUILD/config/config.dat" 2>/dev/null)

e2e_start_app
WIN=$(e2e_window unnamed)
eval "$(xdotool getwindowgeometry --shell "$WIN")"
[ "$WIDTH" = 1098 ] && [ "$HEIGHT" = 855 ] || fail "main window is ${WIDTH}x$HEIGHT"

e2e_click "$WIN" $HELP_TAB
e2e_click "$WIN" $HELP
HELP_WIN=$(e2e_window 'Tavlen Help')
xdotool windowunmap --sync "$HELP_WIN"
xdotool windowfocus --sync "$WIN"
e2e_click "$WIN" $ABOUT
ABOUT_WIN=$(e2e_window About)
eval "$(xdotool getwindowgeometry --shell "$ABOUT_WIN")"
[ "$WIDTH" = 440 ] && [ "$HEIGHT" = 442 ] || fail "About window is ${WIDTH}x$HEIGHT"

# Without a window manager the About window opens over the ribbon; move it
# aside. About again raises the same window rather than opening a second one.
xdotool windowmove --sync "$ABOUT_WIN" 1150 100
e2e_click "$WIN" $ABOUT
[ "$(xdotool search --onlyvisible --name '^About$' | wc -l)" = 1 ] || fail "two About windows"

e2e_click "$ABOUT_WIN" $ABOUT_CLOSE
for _ in $(seq 20); do
  [ -z "$(xdotool search --onlyvisible --name '^About$')" ] && break
  sleep 0.1
done
[ -z "$(xdotool search --onlyvisible --name '^About$')" ] || fail "Close left the About window open"

# Back to the File tab and Exit: no changes, so no question; the geometry
# line is written to the program's own config folder.
e2e_click "$WIN" $FILE_TAB
e2e_click "$WIN" $EXIT
e2e_expect_exit 0
read -r X Y W H <"$E2E_APP/config/config.dat" || fail "no configuration written"
[ "$W $H" = "1098 855" ] || fail "configuration holds '$X $Y $W $H'"

# Second start: the saved geometry is applied, and the start-up document,
# loaded before the configuration, falls off the end of a full recent list.
{
  echo "0 0 1000 700"
  for i in $(seq 10); do echo "/songs/recent$i.tav"; done
} >"$E2E_APP/config/config.dat"
printf '<ORIGINAL>\nla la\n</ORIGINAL>\n<PARODY>\nla\n</PARODY>\n' >"$E2E_RUN/start.tav"
e2e_start_app start.tav
WIN=$(e2e_window 'start\.tav')
eval "$(xdotool getwindowgeometry --shell "$WIN")"
[ "$WIDTH" = 1000 ] && [ "$HEIGHT" = 700 ] || fail "saved geometry not applied: ${WIDTH}x$HEIGHT"
e2e_click "$WIN" $EXIT
e2e_expect_exit 0
grep -q "start.tav" "$E2E_APP/config/config.dat" && fail "start-up document kept in a full list"
[ "$(sed -n '2p;11p' "$E2E_APP/config/config.dat" | tr '\n' ' ')" = "/songs/recent1.tav /songs/recent10.tav " ] \
  || fail "recent list changed: $(cat "$E2E_APP/config/config.dat")"

[ "$(md5sum "$BUILD/config/config.dat" 2>/dev/null)" = "$BUILD_CONFIG_BEFORE" ] \
  || fail "wrote into the build tree's configuration"
echo PASS
