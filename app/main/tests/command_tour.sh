#!/usr/bin/env bash
# The picture tour of the program on a virtual display of one of its two
# screens: 480x640, or 240x320, where the program runs with --screen
# 240x320. The tour program (the program with the tour built in,
# command_tour.cpp) taps its way through the program's commands and must
# end with status 0 through the menu's exit question, having saved its
# pictures. They go to <size>/ in the folder OMBRIX_UI_PICTURES names, else
# to a temporary folder. Skipped (77) only when Xvfb is not installed.
#
# Usage: command_tour.sh <tour program> <program folder> <size>
# The program's libraries and helpers are those of the program folder (the
# build's bin/); the tour program itself is built outside it.
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
bin=$(cd "$2" && pwd)
size=$3
here=$(cd "$(dirname "$0")" && pwd)
# In a sanitized build: what the X11 platform's libraries keep is theirs.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/command_tour_leaks.supp"
if ! command -v Xvfb >/dev/null; then
  echo "command_tour: Xvfb is not installed"
  exit 77
fi
work=$(mktemp -d)
pictures=${OMBRIX_UI_PICTURES:-$work/pictures}
xvfb_pid=
finish() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

# A TCP port of 127.0.0.1 nobody listens on: the program's word to the GNSS
# bridge at exit reaches no bridge of the machine.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# tour <display size> [program arguments...]
tour() {
  local size=$1
  shift
  local folder="$work/program-$size" display_file="$work/display-$size"
  mkdir -p "$folder"
  # The program folder: the program's libraries and helpers, its own files
  # made afresh.
  for file in "$bin"/lib*.so "$bin"/gnss_bridge "$bin"/Capture "$bin"/res; do
    if [[ -e "$file" ]]; then ln -s "$file" "$folder/"; fi
  done
  : >"$display_file"
  # -displayfd picks a free display number and writes it once it serves.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$display_file" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [[ -s "$display_file" ]] && break
    sleep 0.1
  done
  [[ -s "$display_file" ]] || { echo "command_tour: Xvfb did not start" >&2; exit 1; }
  rm -rf "${pictures:?}/$size"
  local status=0
  # About two minutes on two busy cores: the bound only ends a tour that
  # hangs.
  DISPLAY=":$(head -n1 "$display_file")" QT_QPA_PLATFORM=xcb OMBRIX_PROGRAM_DIR="$folder" \
    OMBRIX_GNSS_BRIDGE_PORT="$(free_port)" \
    timeout 600 "$program" "$pictures/$size" "$@" || status=$?
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  if [[ $status -ne 0 ]]; then
    echo "command_tour: the tour $* at $size ended with status $status" >&2
    exit 1
  fi
  ls "$pictures/$size" | grep -q -- '-exit-question\.png$' || {
    echo "command_tour: no picture of the exit question at $size" >&2
    exit 1
  }
  echo "command_tour: $size: $(ls "$pictures/$size" | wc -l) pictures in $pictures/$size"
}

case "$size" in
  480x640) tour 480x640 ;;
  240x320) tour 240x320 --screen 240x320 ;;
  *)
    echo "command_tour: no screen of size $size" >&2
    exit 2
    ;;
esac
