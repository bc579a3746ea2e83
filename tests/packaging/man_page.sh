#!/usr/bin/env bash
# The manual page documents every option the program's --help lists, and
# lists none the program lacks.
#   man_page.sh PROGRAM MAN_PAGE
set -euo pipefail
program=$1
page=$2
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
help_options=$("$program" --help | grep -oE '^  --[a-z-]+' | sed 's/^ *//' | sort -u)
[ -n "$help_options" ] || fail "--help lists no options"
# Options in the page's option list: ".B \-\-name" or ".BI \-\-name ...".
page_options=$(grep -E '^\.BI? \\-\\-' "$page" | sed -E 's/^\.BI? //; s/ .*//; s/\\-/-/g' | sort -u)
missing=$(comm -23 <(echo "$help_options") <(echo "$page_options"))
extra=$(comm -13 <(echo "$help_options") <(echo "$page_options"))
[ -z "$missing" ] || fail "the manual page lacks $(echo $missing)"
[ -z "$extra" ] || fail "the manual page lists options --help does not: $(echo $extra)"
echo "man page: $(echo "$help_options" | wc -l) options, as --help lists them"
