#!/usr/bin/env bash
# Usage: link-program-files.sh BIN FOLDER
# Makes FOLDER a program folder of the program built in BIN: the programs,
# the libraries they load by name and the resource folder are linked in
# (the program loads them from its program folder), and whatever FOLDER
# holds of its own (configuration, stores, projects) stays as it is.
set -euo pipefail
bin=$(cd "$1" && pwd)
mkdir -p "$2"
for entry in "$bin"/Ombrix "$bin"/gnss_bridge "$bin"/Capture "$bin"/lib*.so "$bin"/res; do
  [[ -e "$entry" ]] || continue
  target="$2/$(basename "$entry")"
  [[ -e "$target" || -L "$target" ]] || ln -s "$entry" "$target"
done
