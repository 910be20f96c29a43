#!/usr/bin/env bash
# The manual page and `brawler --help` name the same flags: one added to the game and not to the
# page (or the other way round) fails here.
# Usage: man_matches_help.sh BRAWLER MANPAGE
set -euo pipefail
game="$1"
page="$2"
help=$("$game" --help) || { echo "brawler --help failed" >&2; exit 1; }
flags() { grep -oE '(^|[^a-zA-Z0-9-])--?[a-z][a-z-]*' | sed -E 's/^[^-]*//' | sort -u; }
# The page's flags are those of its synopsis and options (its other sections may name another
# program's, as "cmake --install"). In its source a dash is written \-.
from_page=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH FILES/p' "$page" | sed 's/\\-/-/g; s/\\f[BIRP]//g' | flags)
from_help=$(printf '%s\n' "$help" | flags)
if [ "$from_page" != "$from_help" ]; then
  echo "the manual page and --help differ in their flags (< page only, > --help only):" >&2
  diff <(printf '%s\n' "$from_page") <(printf '%s\n' "$from_help") | grep '^[<>]' >&2
  exit 1
fi
[ -n "$from_help" ] || { echo "no flags found in --help" >&2; exit 1; }
echo "$(printf '%s\n' "$from_help" | wc -l) flags in both"
