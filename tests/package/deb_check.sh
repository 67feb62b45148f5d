#!/usr/bin/env bash
# The .deb as a Debian machine gets it: unpacked into a scratch root (dpkg -x),
# the one executable and its seven names in /usr/games, the manual page, the
# desktop entry, the icons, GAMES.FIL in /usr/share/games/kavaluna; the
# installed TOWERS runs headless from there and the menu finds GAMES.FIL;
# SDL only recommended; lintian finds no error.
# Argument: the package build directory.
set -u
build=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deb=$(ls -t "$build"/kavaluna_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
  echo "FAIL: no .deb in $build"
  exit 1
fi
echo "== $deb"
root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x"
for file in usr/games/kavaluna usr/share/games/kavaluna/GAMES.FIL usr/share/man/man6/kavaluna.6.gz \
  usr/share/applications/kavaluna.desktop usr/share/metainfo/se.kavaluna.kavaluna.metainfo.xml \
  usr/share/icons/hicolor/48x48/apps/kavaluna.png usr/share/icons/hicolor/128x128/apps/kavaluna.png \
  usr/share/icons/hicolor/256x256/apps/kavaluna.png; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done
for program in KAVALUNA VELMORI VOVEZU EIGHT ZUDOR SKORVATE TOWERS; do
  [ "$(readlink "$root/usr/games/$program")" = kavaluna ] || fail "/usr/games/$program is not a link to kavaluna"
done
[ -n "$(find "$root/usr/lib" -name kavaluna-sdl.so 2>/dev/null)" ] || fail "the package lacks kavaluna-sdl.so"

out=$(cd / && "$root/usr/games/TOWERS" --frontend=headless --keys='1{Enter}' --dump-screen) || fail "the unpacked TOWERS"
grep -q 'Klart efter    1 förflyttningar' <<<"$out" || fail "the unpacked TOWERS did not solve 1 disc"
out=$(cd / && "$root/usr/games/KAVALUNA" --frontend=headless --keys=0 --idle=1 --dump-screen) ||
  fail "the unpacked menu did not find GAMES.FIL"
grep -q '│ │1 Spela' <<<"$out" || fail "the unpacked menu shows no labels"

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q 'libc6' <<<"$depends" || fail "Depends is not worked out: '$depends'"
grep -qi 'sdl' <<<"$depends" && fail "SDL is a dependency: '$depends'"
grep -q 'libsdl2' <<<"$recommends" || fail "SDL is not recommended: '$recommends'"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is not games"
dpkg-deb -f "$deb" Description | grep -q '^ ;' && fail "the description's lines begin with a list separator"

if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1
  cat "$work/lintian"
  grep -q '^E:' "$work/lintian" && fail "lintian reports errors"
else
  fail "lintian is not installed (make test installs it)"
fi

[ $failures -eq 0 ] && echo "the package installs like a real game"
exit $failures
