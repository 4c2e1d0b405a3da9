#!/usr/bin/env bash
# Formats every C++ file git knows of in place, or with --check names the
# files the formatter would change and fails if there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [[ "${1:-}" != "--check" ]]; then
  exec "$formatter" -i "${files[@]}"
fi
if ! report=$("$formatter" --dry-run --Werror "${files[@]}" 2>&1); then
  echo "not formatted (run make format):"
  grep -o '^[^:]*\.\(cpp\|h\)' <<<"$report" | sort -u
  exit 1
fi
