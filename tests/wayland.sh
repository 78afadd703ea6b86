#!/usr/bin/env bash
# wayland.sh <program> <wayland_drive>
# Run by with_xvfb.sh, which gives it an X display of its own in DISPLAY. Starts a headless
# Wayland compositor (weston) and a session bus in a private XDG_RUNTIME_DIR, then checks:
#   - the drive runs a session on the wayland platform, and every toplevel title it sends is the
#     window's caption alone, with the program's desktop-file id as app id; the note beside a box
#     is a popup of its window that lets clicks through;
#   - the program, with no QT_QPA_PLATFORM in a GNOME Wayland session where both displays answer,
#     opens its main window on Wayland (not X11), whatever else is on its command line; with a
#     wrong WAYLAND_DISPLAY it opens it on X11, without a warning;
#   - on Wayland, once its main window is drawn, the program has mapped neither Qt's EGL
#     client-buffer integration nor a Mesa driver, and it has printed nothing but the protocol
#     log that WAYLAND_DEBUG asks for;
#   - where no display answers, it prints one line and exits with status 2;
#   - --version and --help answer without any display and exit 0.
set -uo pipefail
program=$1
drive=$2
main_caption="Helmira Geometric Calculator"
app_id=io.github.helmira.GeometricCalculator
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in weston xwininfo dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "wayland.sh: $tool is not installed" >&2; exit 1; }
done
[ -n "${DISPLAY:-}" ] || { echo "wayland.sh: no X display (run it through with_xvfb.sh)" >&2; exit 1; }
x_display=$DISPLAY

work=$(mktemp -d)
chmod 700 "$work"
export XDG_RUNTIME_DIR=$work
socket=helmira-test
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    --log="$work/weston.log" >/dev/null 2>&1 &
compositor=$!
# A session bus where a desktop has it, $XDG_RUNTIME_DIR/bus: without one the program says so.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" >/dev/null 2>&1 &
session_bus=$!
cleanup() {
    kill "$compositor" "$session_bus" 2>/dev/null
    wait "$compositor" "$session_bus" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -S "$work/$socket" ] && [ -S "$work/bus" ] && break
    sleep 0.05
done
[ -S "$work/$socket" ] || { echo "wayland.sh: weston did not start:" >&2; cat "$work/weston.log" >&2; exit 1; }
[ -S "$work/bus" ] || { echo "wayland.sh: dbus-daemon did not start" >&2; exit 1; }
unset QT_QPA_PLATFORM XDG_SESSION_TYPE WAYLAND_SOCKET QT_WAYLAND_CLIENT_BUFFER_INTEGRATION
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# A UTF-8 locale, as a desktop session has: in the C locale Qt 6.8 and later warn on standard
# error that it is not UTF-8, which is Qt's word, not the program's.
export LC_ALL=C.UTF-8

# In a WAYLAND_DEBUG log an object is its interface and its id: wl_surface@15 up to libwayland
# 1.22 (Debian 12), wl_surface#15 from 1.23 on (Debian 13).
id='[@#][0-9]+'
# titles <log>: the titles given to xdg toplevels in a WAYLAND_DEBUG log, one a line, sorted.
titles() {
    sed -En "s/.*xdg_toplevel$id\.set_title\(\"(.*)\"\)\$/\1/p" "$1" | sort -u
}

# The session, on Wayland alone. The headless compositor has no seat, and Qt 6.4's Wayland input
# method reaches for the seat's text input on every key event given to a line edit, so the drive
# runs without an input method.
if ! DISPLAY='' WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_IM_MODULE=none WAYLAND_DEBUG=1 \
    timeout 40 "$drive" 2>"$work/drive.log"; then
    fail "the session on Wayland did not end through Close with status 0:"
    grep -v '^\[' "$work/drive.log" >&2
fi
seen=$(titles "$work/drive.log")
expected=$(printf '%s\n' "$main_caption" "Volume of Pyramid" "Volume of Sphere" | sort)
[ "$seen" = "$expected" ] || fail "toplevel titles on Wayland: got '${seen//$'\n'/|}', expected '${expected//$'\n'/|}'"
grep -q "set_app_id(\"$app_id\")" "$work/drive.log" || fail "no toplevel has app id $app_id"
# The note beside a box (the drive calculates with "3,5"): an xdg popup of its window, whose input
# region is its top-left pixel alone, so that a click on it reaches what lies beneath. The log is
# read in order, as the protocol reuses the numbers of objects destroyed; an object is written
# with @ or # before its number, as libwayland's versions differ.
popup_input=$(awk '
    / -> / && match($0, /new id wl_surface[@#][0-9]+/) { s = substr($0, RSTART + 7, RLENGTH - 7); input[s] = "all" }
    / -> / && match($0, /new id wl_region[@#][0-9]+/) { r = substr($0, RSTART + 7, RLENGTH - 7); region[r] = "" }
    / -> wl_region[@#][0-9]+\.add\(/ {
        match($0, /wl_region[@#][0-9]+/); r = substr($0, RSTART, RLENGTH)
        match($0, /add\([^)]*\)/); region[r] = region[r] substr($0, RSTART + 3, RLENGTH - 3)
    }
    / -> wl_surface[@#][0-9]+\.set_input_region\(/ {
        match($0, /wl_surface[@#][0-9]+/); s = substr($0, RSTART, RLENGTH)
        match($0, /\(wl_region[@#][0-9]+\)/); input[s] = region[substr($0, RSTART + 1, RLENGTH - 2)]
    }
    / -> .*get_xdg_surface\(new id xdg_surface[@#]/ {
        match($0, /new id xdg_surface[@#][0-9]+/); x = substr($0, RSTART + 7, RLENGTH - 7)
        match($0, /wl_surface[@#][0-9]+\)/); surface[x] = substr($0, RSTART, RLENGTH - 1)
    }
    / -> xdg_surface[@#][0-9]+\.get_popup\(/ {
        match($0, /xdg_surface[@#][0-9]+/); print input[surface[substr($0, RSTART, RLENGTH)]]; exit
    }' "$work/drive.log")
if [ -z "$popup_input" ]; then
    fail "no note came up as a popup of its window"
elif [ "$popup_input" != "(0, 0, 1, 1)" ]; then
    fail "the note's popup takes clicks: its input region is $popup_input, not one pixel"
else
    echo "note beside the box: a popup of its window, input region $popup_input"
fi
echo "session on Wayland: toplevel titles ${seen//$'\n'/, }"

# started <log> <pid>: waits until the program's main window has its title on Wayland (or the
# program ends) and says whether it did.
started() {
    for _ in $(seq 100); do
        titles "$1" | grep -qx "$main_caption" && return 0
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# drawn <log>: waits until a surface has committed an attached buffer, that is, drawn a frame.
drawn() {
    for _ in $(seq 100); do
        awk -v id="$id" '$0 ~ "wl_surface" id "\\.attach\\(" { attached = 1 }
             attached && $0 ~ "wl_surface" id "\\.commit\\(\\)" { found = 1; exit }
             END { exit !found }' "$1" && return 0
        sleep 0.1
    done
    return 1
}
# graphics_libraries <pid>: the EGL client-buffer integration and Mesa driver files the process
# has mapped, one a line. (Qt links the libEGL.so.1 dispatcher itself; that one is fine.)
graphics_libraries() {
    grep -oE '[^/ ]*(libqt-plugin-wayland-egl|libEGL_mesa|_dri\.so|libLLVM|libgallium)[^/ ]*$' \
        "/proc/$1/maps" | sort -u
}
# on_x11: whether a window titled as the main window is on the X display.
on_x11() {
    xwininfo -display "$x_display" -root -tree | grep -q "\"$main_caption\": (\"helmira"
}
# stop <pid>: ends a program still running and says whether it was still running.
stop() {
    kill "$1" 2>/dev/null || return 1
    wait "$1" 2>/dev/null
    return 0
}

# A GNOME Wayland session, which also has X11 (Xwayland): the program chooses Wayland by itself.
XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=1 \
    "$program" --no-such-option 2>"$work/program.log" &
pid=$!
if started "$work/program.log" "$pid"; then
    on_x11 && fail "with both displays answering, a window also opened on X11"
else
    fail "with both displays answering, no Wayland toplevel titled \"$main_caption\" appeared:"
    grep -v '^\[' "$work/program.log" >&2
fi
stop "$pid" || fail "the program on Wayland ended by itself"

# On the compositor alone (no desktop's platform theme, which on a compositor without a seat has
# warnings of its own): shared-memory buffers only, and not a word on standard error.
WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=1 "$program" 2>"$work/plain.log" &
pid=$!
if started "$work/plain.log" "$pid" && drawn "$work/plain.log"; then
    loaded=$(graphics_libraries "$pid")
    [ -z "$loaded" ] || fail "on Wayland the program mapped graphics drivers: ${loaded//$'\n'/, }"
else
    fail "on Wayland the main window drew no frame"
fi
stop "$pid" || fail "the program on Wayland ended by itself"
# WAYLAND_DEBUG's protocol lines begin with a bracketed time; anything else is the program's.
printed=$(grep -v '^\[' "$work/plain.log")
[ -z "$printed" ] || fail "on Wayland the program printed: $printed"

# A wrong WAYLAND_DISPLAY beside a working X display: X11.
WAYLAND_DISPLAY=no-such-display "$program" 2>"$work/x11.log" &
pid=$!
for _ in $(seq 100); do
    on_x11 && break
    sleep 0.1
done
on_x11 || fail "with a wrong WAYLAND_DISPLAY the program did not open its window on X11"
stop "$pid" || fail "with a wrong WAYLAND_DISPLAY the program ended by itself"
# Quietly: the Wayland display was tried before Qt started, so Qt has no failure to tell of.
[ -s "$work/x11.log" ] && fail "with a wrong WAYLAND_DISPLAY the program printed: $(cat "$work/x11.log")"

# No display that answers: one line and status 2, never a signal.
# Far above the numbers X servers pick for themselves (from 0 up), so none starts there meanwhile.
unused=:$((4000 + $$ % 1000))
while [ -e "/tmp/.X11-unix/X${unused#:}" ] || [ -e "/tmp/.X${unused#:}-lock" ]; do
    unused=:$(( ${unused#:} + 1 ))
done
# what|DISPLAY|WAYLAND_DISPLAY|XDG_SESSION_TYPE
while IFS='|' read -r what x wayland session; do
    status=0
    DISPLAY=$x WAYLAND_DISPLAY=$wayland XDG_SESSION_TYPE=$session \
        timeout 20 "$program" >"$work/out" 2>"$work/err" || status=$?
    lines=$(wc -l <"$work/err")
    if [ "$status" != 2 ] || [ "$lines" != 1 ] || [ -s "$work/out" ] ||
        ! grep -q '^helmira-geometric-calculator: ' "$work/err"; then
        fail "$what: status $status, $lines lines on stderr (expected 2 and one line):"
        cat "$work/err" >&2
    else
        echo "$what: status 2: $(cat "$work/err")"
    fi
done <<TABLE
no display set|||
stale DISPLAY|$unused||
wrong WAYLAND_DISPLAY||no-such-display|
Wayland session without a compositor|||wayland
stale DISPLAY and wrong WAYLAND_DISPLAY|$unused|no-such-display|wayland
TABLE

# Qt told to use a platform that cannot start: Qt's own warnings, then the one line, status 2.
status=0
WAYLAND_DISPLAY=no-such-display timeout 20 "$program" -platform wayland 2>"$work/err" || status=$?
if [ "$status" != 2 ] || ! tail -n 1 "$work/err" | grep -q '^helmira-geometric-calculator: '; then
    fail "-platform wayland without a compositor: status $status (expected 2):"
    cat "$work/err" >&2
fi

# The two questions answered without a display.
for argument in --version --help; do
    status=0
    DISPLAY='' WAYLAND_DISPLAY='' timeout 20 "$program" --no-such-option "$argument" \
        >"$work/out" 2>"$work/err" || status=$?
    if [ "$status" != 0 ] || [ -s "$work/err" ]; then
        fail "$argument: status $status, stderr: $(cat "$work/err")"
    fi
done
[ "$(DISPLAY='' "$program" --version)" = "Helmira Geometric Calculator ${HELMIRA_DISPLAY_VERSION:?}" ] ||
    fail "--version printed '$(DISPLAY='' "$program" --version)'"
DISPLAY='' "$program" --help | head -n 1 | grep -q '^Usage: helmira-geometric-calculator ' ||
    fail "--help printed no usage line"

[ "$failures" = 0 ] || exit 1
echo "wayland.sh: all checks passed"
