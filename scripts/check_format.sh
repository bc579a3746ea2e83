#!/usr/bin/env bash
# Checks that every tracked C and C++ file is as clang-format-14 (with the
# repository's .clang-format) would write it. Lists the files that are not
# and exits 1; fix them with: clang-format-14 -i FILE..., or git clang-format
# on staged changes. Outside a git checkout there is nothing to list: skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$format" >/dev/null; then
  echo "format check: $format not found (scripts/setup.sh installs it)" >&2
  exit 2
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "format check: not a git checkout, skipped"
  exit 0
fi
mapfile -d '' files < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  "$format" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'format check: not formatted: %s\n' "${bad[@]}"
  echo "format check: ${#bad[@]} of ${#files[@]} file(s) differ from $format's output"
  exit 1
fi
echo "format check: all ${#files[@]} C/C++ files are formatted"
