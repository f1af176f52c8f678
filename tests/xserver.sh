#!/usr/bin/env bash
# The X server the GUI tests share: CTest starts it once per run (the fixture
# "xserver", tests/tavlen_test.cmake) and every test that needs a display
# runs through "run", which points DISPLAY at it.
#   xserver.sh start DIR       start Xvfb on a free display; DIR/display, DIR/pid
#   xserver.sh run DIR CMD...  run CMD with DISPLAY set to that server
#   xserver.sh stop DIR        end the server
# Always a private server, even when DISPLAY names one already: the tests
# need their own screen size, no window manager, and move the pointer with
# xdotool, which must not happen on somebody's desktop. -noreset: a server
# that resets when its last client leaves refuses the next test that
# connects during the reset.
set -euo pipefail
command=$1
dir=$2
shift 2

stop_server() {
  if [ -f "$dir/pid" ]; then
    kill "$(cat "$dir/pid")" 2>/dev/null || true
    rm -f "$dir/pid" "$dir/display"
  fi
}

case "$command" in
  start)
    mkdir -p "$dir"
    stop_server  # one left over by an interrupted run
    rm -f "$dir/display.new"
    # Detached, its output in a file: CTest waits for every process holding
    # the test's output open.
    setsid Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset \
      3>"$dir/display.new" </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/pid"
    for _ in $(seq 100); do
      [ -s "$dir/display.new" ] && break
      sleep 0.1
    done
    [ -s "$dir/display.new" ] || { echo "Xvfb did not start:"; cat "$dir/xvfb.log"; exit 1; }
    echo ":$(head -n1 "$dir/display.new")" >"$dir/display"
    rm -f "$dir/display.new"
    echo "X server $(cat "$dir/display") (pid $(cat "$dir/pid"))"
    ;;
  run)
    [ -s "$dir/display" ] || { echo "no X server: run the test through ctest"; exit 1; }
    DISPLAY=$(cat "$dir/display")
    export DISPLAY
    exec "$@"
    ;;
  stop)
    stop_server
    ;;
  *)
    echo "usage: $0 start|run|stop DIR [CMD...]" >&2
    exit 2
    ;;
esac
