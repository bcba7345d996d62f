#!/usr/bin/env bash
# under-xvfb.sh BIN_FOLDER: starts the real editor on a display of its own, works it with mouse and keyboard, and checks
# what it wrote and how it ended.
set -euo pipefail
bin=$(realpath -- "${1:?usage: under-xvfb.sh BIN_FOLDER}")
[[ ${2:-} == --inside ]] || exec xvfb-run --auto-servernum --server-args='-screen 0 1280x900x24' "$0" "$bin" --inside

work=$(mktemp -d)
editor=
trap '[[ -z $editor ]] || kill $editor 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb
cp -r "$(dirname "$0")/../../examples/." "$work"
cd "$work"

fail() {
    echo "under-xvfb.sh: $*" >&2
    exit 1
}

# await WHAT COMMAND...
await() {
    for _ in {1..300}; do
        "${@:2}" >/dev/null 2>&1 && return
        sleep 0.1
    done
    fail "waited in vain for $1"
}

# go_to TITLE: gives the keyboard to that window, once it is there. There is no window manager to do it.
go_to() {
    await "a window called $1" xdotool search --onlyvisible --name "^$1\$"
    window=$(xdotool search --onlyvisible --name "^$1\$")
    xdotool windowfocus --sync "$window"
    sleep 0.3
}

has_ended() { ! kill -0 $editor; }

head -c 400 Harbour.zeml >Broken.zeml
"$bin/corvath" Broken.zeml Harbour.zeml &
editor=$!

go_to 'Corvath - error'
xdotool key Return

# The boat lies at x = 88, and is dragged 100 pixels to the right.
go_to 'Harbour - Corvath'
xdotool mousemove --window "$window" 230 470 mousedown 1 sleep 0.1 mousemove_relative 50 0 sleep 0.1 \
    mousemove_relative 50 0 sleep 0.1 mouseup 1
go_to 'Harbour\* - Corvath'
xdotool key ctrl+z
go_to 'Harbour - Corvath'
xdotool key ctrl+y ctrl+t
go_to 'Timer properties'
xdotool type Tide
xdotool key Return
go_to 'Harbour\* - Corvath'

xdotool key ctrl+e
go_to 'Export stream'
xdotool key Return
await "the stream" test -s Harbour.zrf

go_to 'Harbour\* - Corvath'
xdotool key ctrl+q
go_to corvath
xdotool key Return
go_to 'Unsaved changes'
xdotool key alt+y

await "the editor to end" has_ended
wait $editor || fail "the editor ended with status $?"
editor=

grep -q 'name = "Boat".* x = "188"' Harbour.zeml || fail "the boat has not moved"
grep -q '<TIMER name = "Tide"' Harbour.zeml || fail "the timer was not saved"
"$bin/zemlc" Harbour.zeml -o shell.zrf
cmp Harbour.zrf shell.zrf || fail "the exported stream is not the saved scene's"
echo "The editor works under Xvfb."
