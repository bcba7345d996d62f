#!/usr/bin/env bash
# under-xvfb.sh BIN_FOLDER: starts the real editor on a display of its own, works it with mouse and keyboard, and checks
# what it wrote and how it ended. Then it runs the events dialog's tests under a window manager.
set -euo pipefail
bin=$(realpath -- "${1:?usage: under-xvfb.sh BIN_FOLDER}")
# On a busy machine a key may stay down for long, and must not repeat (-r). Nor may the server start afresh, refusing
# the editor, when an early xdotool leaves it without clients (-noreset).
[[ ${2:-} == --inside ]] ||
    exec xvfb-run --auto-servernum --server-args='-screen 0 1280x900x24 -r -noreset' "$0" "$bin" --inside

work=$(mktemp -d)
editor=
manager=
trap '[[ -z $editor ]] || kill $editor 2>/dev/null; [[ -z $manager ]] || kill $manager; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb
cp -r "$(dirname "$0")/../../examples/." "$work"
cd "$work"
rm -f Harbour.zrf  # left by a run of zemlc, it would make the export ask before replacing it

fail() {
    echo "under-xvfb.sh: $*" >&2
    exit 1
}

# await WHAT COMMAND...
await() {
    local deadline=$((SECONDS + 120))
    until "${@:2}" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "waited in vain for $1"
        sleep 0.05
    done
}

has_ended() { ! kill -0 $editor; }
not_grep() { ! grep -q "$@"; }

# Whether all the editor's threads are asleep, and still are each time the X server has had its turn.
is_idle() {
    for _ in 1 2 3; do
        xdotool getmouselocation
        ! grep -h '^State:' /proc/$editor/task/*/status | grep -v sleeping || return 1
    done
}

# act XDOTOOL_ARGUMENT...: waits until the editor has dealt with it, however long that takes. Input that piled up would
# have its mouse moves merged, and its keys sent to a dialog that is closing.
act() {
    xdotool "$@"
    await "the editor to deal with '$*'" is_idle
}

# find_window TITLE: sets $window. A search that meets a window as it goes away fails, and is made again.
find_window() { window=$(xdotool search --onlyvisible --name "^$1\$"); }

# go_to TITLE: gives the keyboard to that window, once it is there. There is no window manager to do it.
go_to() {
    await "a window called $1" find_window "$1"
    await "the editor to show $1" is_idle
    await "a window called $1" find_window "$1"
    act windowfocus "$window"
}

head -c 400 Harbour.zeml >Broken.zeml
"$bin/corvath" Broken.zeml Harbour.zeml &
editor=$!

go_to 'Corvath - error'
act key Return

# The boat lies at x = 88, and is dragged 100 pixels to the right.
go_to 'Harbour - Corvath'
act mousemove --window "$window" 230 470
act mousedown 1
act mousemove_relative 50 0
act mousemove_relative 50 0
act mouseup 1
go_to 'Harbour\* - Corvath'
act key ctrl+z
go_to 'Harbour - Corvath'
act key ctrl+y
act key ctrl+t
go_to 'Timer properties'
act type Tide
act key Return
go_to 'Harbour\* - Corvath'

act key ctrl+e
go_to 'Export stream'
act key Return
await "the stream" test -s Harbour.zrf

go_to 'Harbour\* - Corvath'
act key ctrl+q
go_to corvath
act key Return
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

# A window manager answers a resizing late, and may answer with a size of its own.
openbox --sm-disable --startup "touch '$work/managed'" &
manager=$!
await "the window manager" test -e "$work/managed"

# A script error is mended in another editor: a stand-in that rewrites the faulty line, named in the user's settings.
printf '#!/bin/sh\n[ $# = 1 ] && exec sed -i "s/Boat.x + Nowhere;/Boat.x + 1;/" "$1"\n' >stand-in
chmod +x stand-in
export XDG_CONFIG_HOME=$work/mending
mkdir -p "$XDG_CONFIG_HOME/corvath"
general='HKEY_CURRENT_USER\\Software\\Vellastrom\\Corvath Evaluation Edition\\Settings\\General'
printf '{"keys": {"%s": {"ExternalEditor": "%s"}}}\n' "$general" "$work/stand-in" >"$XDG_CONFIG_HOME/corvath/registry.json"
sed 's|<END_STREAM/>|<TIMER name="Gust" period="40"><SCRIPT event="OnTime">Boat.x = Boat.x + Nowhere;</SCRIPT></TIMER>&|' \
    Harbour.zeml >Mending.zeml
"$bin/corvath" Mending.zeml &
editor=$!
go_to 'Mending - Corvath'
act key F7
go_to 'Mending - Corvath'  # the compile may have stood behind a dialog
act key ctrl+m
go_to corvath
act key Return
await "the stand-in editor" not_grep Nowhere Mending.zeml
# Coming back to the frame offers the reload, unless the editor was quicker than the frame.
if ! xdotool search --onlyvisible --name '^Corvath Evaluation Edition$'; then
    go_to 'Mending - Corvath'
    act key ctrl+t
    go_to 'Timer properties'
    act key Escape
fi
go_to 'Corvath Evaluation Edition'
act key alt+y
go_to 'Mending - Corvath'
act key F7
go_to 'Mending - Corvath'
act key ctrl+e
go_to 'Export stream'
act key Return
await "the stream of the mended scene" test -s Mending.zrf
act key ctrl+q
go_to corvath
# openbox offers to minimise any dialog, whatever its hints say, and takes the frame with it. Both come back.
xprop -id "$window" _NET_WM_ALLOWED_ACTIONS | not_grep MAXIMIZE || fail "the fixed-size dialog can be maximised"
xdotool windowminimize "$window"
go_to 'Mending - Corvath'
go_to corvath
list_windows() { listed=$(xdotool search --name '^(corvath|Mending - Corvath)$'); }
await "the editor's windows" list_windows
for shown in $listed; do
    xprop -id "$shown" WM_STATE | grep -q 'window state: Normal' || fail "a window stays minimised under the dialog"
done
xdotool key Return
await "the editor to end" has_ended
wait $editor || fail "the editor ended with status $?"
editor=
echo "A script error is mended in another editor."
CORVATH_TEST_PLATFORM=xcb "$bin/../test-bin/TavrelEventsTests" --gtest_filter='EventsDlg.*' --gtest_brief=1 ||
    fail "the events dialog fails under a window manager"
echo "The events dialog works under a window manager."
