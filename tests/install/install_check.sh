#!/usr/bin/env bash
# The game as a player installs it, in a temporary folder of its own:
#   install_check.sh prefix  SRC BUILD   `cmake --install` into a DESTDIR
#   install_check.sh package SRC BUILD   scripts/package.sh, then the .deb's listing, lintian, and
#                                        the package unpacked with dpkg -x
# Either way the expected files must be there, nothing may land outside the game's own folders, and
# the installed game, started from a working folder outside the trees with a clean environment and
# an empty home folder, must win a fight, keep it in its default save and read it back when started
# again, while opening no file under the source or the build tree (strace lists every file call).
set -euo pipefail
mode="$1"
src=$(realpath "$2")
build=$(realpath "$3")
here="$src/tests/install"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/brawler-install.XXXXXX")
tmp=$(realpath "$tmp")
keep=1
trap '[ "$keep" = 0 ] && rm -rf "$tmp" || echo "install_check: kept $tmp"' EXIT

fail() {
  echo "install_check ($mode): $*" >&2
  exit 1
}

# check_listing FILE PREFIX BINDIR: FILE lists every installed path, absolute, folders without a
# slash; the game's executable is in PREFIX/BINDIR (bin, or games in the Debian package).
check_listing() {
  local listing="$1" prefix="$2" bindir="$3" want p parents=""
  while IFS= read -r want; do
    [[ -z "$want" || "$want" == \#* ]] && continue
    want="${want/#bin\//$bindir/}"
    grep -qxF "$prefix/${want%/}" "$listing" || fail "$prefix/$want is not installed"
  done <"$here/expected_files.txt"
  # The prefix's own parents and the shared folders the game's folders sit in are no strays.
  p="$prefix"
  while [ -n "$p" ]; do
    parents+="|$p"
    p="${p%/*}"
  done
  local stray
  stray=$(grep -vxE "(\.|/|$prefix/$bindir|$prefix/share|$prefix/share/(icons|man|doc)$parents)?" "$listing" |
    grep -vE "^$prefix/($bindir/brawler|share/(brawler|applications|metainfo|icons/hicolor|man/man6|doc/brawler)(/.*)?)$" ||
    true)
  [ -z "$stray" ] || fail "installed outside the game's folders: $stray"
  # The build's own inputs stay behind: the game reads what was made from them.
  ! grep -qE "^$prefix/share/brawler/(arenas|fighters)" "$listing" || fail "build inputs installed"
}

# play BRAWLER: the two sessions, each traced.
play() {
  local game="$1" data="$2"
  local home="$tmp/home" work="$tmp/work"
  mkdir -p "$home" "$work"
  cp "$here/first_session.script" "$here/later_session.script" "$work/"
  for s in first_session later_session; do
    if ! (cd "$work" && env -i PATH=/usr/bin:/bin HOME="$home" \
      strace -f -qq -e trace=%file -o "$work/$s.trace" "$game" --headless --script "$s.script" \
      >"$work/$s.out" 2>"$work/$s.err"); then
      paste -d'\t' <(grep -v -E '^\s*(#|$)' "$work/$s.script") "$work/$s.out" >&2 || true
      tail -n 20 "$work/$s.err" >&2
      fail "the installed game failed $s.script"
    fi
    grep -qF "\"$data/build.json\"" "$work/$s.trace" || fail "$s: the trace shows no read of $data/build.json"
    local seen
    seen=$(grep -F -e "\"$src/" -e "\"$src\"" -e "\"$build/" -e "\"$build\"" "$work/$s.trace" | head -n 5 || true)
    [ -z "$seen" ] || fail "$s: the installed game reached into the source or build tree:
$seen"
  done
  [ -s "$home/.local/share/brawler/progress.db" ] || fail "no save in the default place ($home/.local/share/brawler)"
}

# A tool the check needs and the machine lacks is named, not met as a puzzling failure later.
needs() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
  done
}

case "$mode" in
prefix)
  needs strace
  root="$tmp/root"
  DESTDIR="$root" cmake --install "$build" --prefix /opt/brawler >"$tmp/install.log" ||
    fail "cmake --install failed: $(cat "$tmp/install.log")"
  (cd "$root" && find . -mindepth 1 | sed 's|^\.||') >"$tmp/listing"
  check_listing "$tmp/listing" /opt/brawler bin
  play "$root/opt/brawler/bin/brawler" "$root/opt/brawler/share/brawler"
  ;;
package)
  needs strace dpkg-deb dpkg-shlibdeps lintian
  deb=$("$src/scripts/package.sh" --no-build "$build" "$tmp/package") || fail "scripts/package.sh failed"
  [ -f "$deb" ] || fail "scripts/package.sh made no package ($deb)"
  dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\.||; s|/$||' | grep . >"$tmp/listing"
  check_listing "$tmp/listing" /usr games
  depends=$(dpkg-deb --field "$deb" Depends)
  [[ "$depends" == *libsdl2* && "$depends" == *libc6* ]] || fail "dependencies not read off the libraries: '$depends'"
  dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qE 'preinst|postinst|prerm|postrm' &&
    fail "the package has maintainer scripts it does not need"
  lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 ||
    fail "lintian reports errors: $(grep -E '^E:' "$tmp/lintian.log" || cat "$tmp/lintian.log")"
  dpkg -x "$deb" "$tmp/root"
  play "$tmp/root/usr/games/brawler" "$tmp/root/usr/share/brawler"
  ;;
*)
  fail "unknown mode (prefix or package)"
  ;;
esac
keep=0
