#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary prefix lays out the
# files a desktop game has, and the installed program, run headless from
# another folder without --assets, finds its assets under the prefix (or in
# an XDG data folder) and reaches the home screen. Without any asset folder
# it stops with exit code 2, naming where it looked.
#   installed_program.sh CMAKE BUILD_DIR [SHARED_LIBRARY_FILE_NAME]
set -euo pipefail
cmake=$1
build=$2
shared_library=${3:-}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tmp=$(cd "$tmp" && pwd -P)  # the program sees its folder with links resolved
prefix=$tmp/prefix
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }

# The files.
for f in games/tovrana share/tovrana/ImageFileMapping.plist share/applications/tovrana.desktop \
         share/doc/tovrana/README.md; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for junk in CMakeFiles cmake_install.cmake .baked; do
  [ ! -e "$prefix/share/tovrana/$junk" ] || fail "the build's $junk is installed with the assets"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/tovrana.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # PNG width and height, big-endian, at bytes 16..23.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')
  want="0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))"
  [ "$dims" = "$want" ] || fail "$icon is not ${size}x${size} ($dims)"
done
if [ -n "$shared_library" ]; then
  [ -n "$(find "$prefix"/lib* -name "$shared_library" -type f 2>/dev/null)" ] ||
    fail "$shared_library is not installed"
fi

# Runs the installed program from an unrelated folder, with an environment
# that points at no asset set of this machine's.
mkdir -p "$tmp/elsewhere" "$tmp/home"
printf 'wait 5\ndump home.json\nquit\n' >"$tmp/elsewhere/home.script"
play() {
  (cd "$tmp/elsewhere" && env -u XDG_DATA_HOME HOME="$tmp/home" XDG_DATA_DIRS="${xdg_dirs:-$tmp/none}" \
    timeout 60 "$prefix/games/tovrana" --headless --script home.script --data-dir "$tmp/data" \
    >"$tmp/run.log" 2>&1)
}
reaches_home() {
  local code=0
  play || code=$?
  [ "$code" -eq 0 ] || { cat "$tmp/run.log"; fail "the installed program stopped with exit code $code ($1)"; }
  grep -q "DESKTOP: assets from $2\$" "$tmp/run.log" || { cat "$tmp/run.log"; fail "assets not from $2 ($1)"; }
  grep -Eq '"name":[[:space:]]*"TVRMainScene"' "$tmp/elsewhere/home.json" ||
    fail "no home screen (TVRMainScene) in the dump ($1)"
  rm -f "$tmp/elsewhere/home.json"
}

reaches_home "installed" "$prefix/share/tovrana"

# The same set in an XDG data folder, with none under the prefix.
mkdir -p "$tmp/xdg"
mv "$prefix/share/tovrana" "$tmp/xdg/tovrana"
xdg_dirs="$tmp/nothing:$tmp/xdg" reaches_home "XDG data folder" "$tmp/xdg/tovrana"

# No asset set anywhere: one clear line and exit code 2.
code=0
play || code=$?
[ "$code" -eq 2 ] || { cat "$tmp/run.log"; fail "without assets the exit code is $code, not 2"; }
grep -q "tovrana: no asset folder found" "$tmp/run.log" || { cat "$tmp/run.log"; fail "no clear error"; }
grep -q "$prefix/share/tovrana" "$tmp/run.log" || { cat "$tmp/run.log"; fail "the error names no install folder"; }
[ ! -e "$tmp/elsewhere/home.json" ] || fail "the program ran without assets"
echo "installed program: files, home screen from the prefix and from XDG, exit 2 without assets"
