#!/usr/bin/env bash
# The system as a person installs it: one executable under seven names, each
# with --version; SDL loaded only by the window (a headless run never needs
# it, and a missing SDL is one clear line); the manual page, the desktop
# entry, the metainfo and the icons valid; cmake --install giving the
# stripped executable, its links, the module, the data and the rest.
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
src=$2
build=$(dirname "$bin")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A run of the person's own left unfinished would add its note to the lines checked.
export XDG_STATE_HOME="$work/state"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the cache"

# ---- One executable, seven names; --version names the licence on its second line.
licence="Copyright 2026 KAVALUNA developers; MIT licence (the LICENSE file)"
programs=(KAVALUNA VELMORI VOVEZU EIGHT ZUDOR SKORVATE TOWERS)
[ -x "$bin/kavaluna" ] || fail "no $bin/kavaluna"
for program in "${programs[@]}"; do
  [ "$(readlink "$bin/$program")" = kavaluna ] || fail "$program is not a link to kavaluna"
  out=$("$bin/$program" --version); status=$?
  [ $status -eq 0 ] && [ "$out" = "$program $version"$'\n'"$licence" ] || fail "$program --version gave '$out' ($status)"
done
[ "$("$bin/kavaluna" towers --version | head -n 1)" = "TOWERS $version" ] || fail "kavaluna towers --version"
out=$("$bin/kavaluna" towers --frontend=headless --keys='2{Enter}' --dump-screen) || fail "kavaluna towers exit code"
grep -q 'Klart efter    3 förflyttningar' <<<"$out" || fail "kavaluna towers did not solve 2 discs"
out=$(cd / && "$bin/kavaluna" --frontend=headless --keys=0 --idle=1 --dump-screen)
grep -q '│ │1 Spela' <<<"$out" || fail "kavaluna alone is not the menu"
err=$("$bin/kavaluna" tetris 2>&1 >/dev/null); status=$?
[ $status -eq 2 ] && [ "$(wc -l <<<"$err")" -eq 1 ] && grep -q 'no program tetris' <<<"$err" ||
  fail "an unknown program: '$err' ($status)"
grep -q -- '--version' <<<"$("$bin/TOWERS" --help)" || fail "--help does not list --version"

# ---- SDL only where the window runs.
module=$(find "$build" -name kavaluna-sdl.so -not -path '*/_CPack_Packages/*' | head -n 1)
if grep -q '^KAVALUNA_WINDOW:BOOL=ON' "$build/CMakeCache.txt"; then
  [ -n "$module" ] || fail "no kavaluna-sdl.so in the build"
  needed=$(readelf -d "$bin/kavaluna" | grep NEEDED)
  grep -qi sdl <<<"$needed" && fail "kavaluna itself needs SDL:"$'\n'"$needed"
  nm -D "$module" --defined-only | grep -q ' T kavaluna_sdl_make_window' || fail "the module lacks its entry point"
  [ "$(nm -D "$module" --defined-only | grep -c ' T ')" -le 4 ] || fail "the module shows more than its entry points"
  # Missing SDL: one clear line, and the headless run does not notice.
  err=$(DISPLAY=:0 KAVALUNA_SDL_MODULE="$work/none.so" "$bin/TOWERS" --frontend=window 2>&1 >/dev/null); status=$?
  [ $status -ne 0 ] && [ "$(wc -l <<<"$err")" -eq 1 ] && grep -q 'needs SDL 2' <<<"$err" ||
    fail "a missing module: '$err' ($status)"
  printf 'not a library' >"$work/broken.so"
  err=$(DISPLAY=:0 KAVALUNA_SDL_MODULE="$work/broken.so" "$bin/TOWERS" --frontend=window 2>&1 >/dev/null); status=$?
  [ $status -ne 0 ] && [ "$(wc -l <<<"$err")" -eq 1 ] && grep -q 'broken.so' <<<"$err" ||
    fail "a broken module: '$err' ($status)"
  KAVALUNA_SDL_MODULE="$work/none.so" "$bin/TOWERS" --frontend=headless --keys='1{Enter}' >/dev/null ||
    fail "a headless run without the module"
  # A headless run never opens it (the loader would map it into the process).
  if command -v strace >/dev/null; then
    strace -f -e trace=openat -o "$work/trace" "$bin/TOWERS" --frontend=headless --keys='1{Enter}' >/dev/null
    grep -qi 'sdl' "$work/trace" && fail "a headless run opened SDL"
  fi
fi

# ---- The manual page, the desktop entry, the metainfo, the icons.
mandoc -T lint -W warning "$src/dist/kavaluna.6" || fail "mandoc -T lint finds faults in kavaluna.6"
[ -z "$(LC_ALL=C.UTF-8 groff -ww -man -Tutf8 "$src/dist/kavaluna.6" 2>&1 >/dev/null)" ] ||
  fail "groff -ww warns about kavaluna.6"
desktop-file-validate "$src/dist/kavaluna.desktop" || fail "desktop-file-validate"
metainfo="$build/dist/se.kavaluna.kavaluna.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/as" 2>&1 || { cat "$work/as"; fail "appstreamcli validate"; }
grep -q "version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
for size in 48 128 256; do
  icon="$build/icons/kavaluna-$size.png"
  # The PNG's header: width and height as big-endian words at bytes 16 and 20.
  shape=$(od -An -tu1 -j16 -N8 "$icon" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$shape" = "${size}x${size}" ] || fail "icon $size is '$shape'"
done

# ---- Installed: stripped, seven links, the module, the data and the rest.
prefix="$work/prefix"
if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  [ -x "$prefix/bin/kavaluna" ] || fail "kavaluna is not installed"
  readelf -S "$prefix/bin/kavaluna" | grep -q '\.debug_info' && fail "the installed kavaluna is not stripped"
  readelf -S "$bin/kavaluna" | grep -q '\.debug_info' || fail "the built kavaluna lost its debug info"
  for program in "${programs[@]}"; do
    [ "$(readlink "$prefix/bin/$program")" = kavaluna ] || fail "$program is not installed as a link"
  done
  for file in share/kavaluna/GAMES.FIL share/man/man6/kavaluna.6.gz share/man/man6/TOWERS.6.gz share/doc/kavaluna/copyright share/applications/kavaluna.desktop \
    share/metainfo/se.kavaluna.kavaluna.metainfo.xml share/icons/hicolor/48x48/apps/kavaluna.png \
    share/icons/hicolor/128x128/apps/kavaluna.png share/icons/hicolor/256x256/apps/kavaluna.png; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
  done
  if [ -n "$module" ]; then
    installed_module=$(find "$prefix" -name kavaluna-sdl.so | head -n 1)
    [ -n "$installed_module" ] || fail "the module is not installed"
  fi
  out=$(cd / && "$prefix/bin/TOWERS" --frontend=headless --keys='1{Enter}' --dump-screen) || fail "installed TOWERS"
  grep -q 'Klart efter    1 förflyttningar' <<<"$out" || fail "installed TOWERS did not solve 1 disc"
else
  cat "$work/install.log"
  fail "cmake --install failed"
fi

[ $failures -eq 0 ] && echo "installed like a real game"
exit $failures
