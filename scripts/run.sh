#!/usr/bin/env bash
# Sets up, builds and runs the game. With a display it opens the window;
# without one it plays the built-in demo script headless and says where the
# screenshots went. Arguments go to the program (--script FILE, --seed N …).
# TOVRANA_BUILD_DIR names the build folder (default build). --web [PORT]
# builds the browser version instead and serves it (8080 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
# --web [PORT]: the browser build (scripts/web.sh), served on 127.0.0.1.
if [ "${1:-}" = "--web" ]; then
  port=${2:-8080}
  site=$(bash scripts/web.sh | tail -1)
  echo "run: serving the web build on http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec node web/serve.mjs "$site" "$port"
fi
bash scripts/setup.sh
build=${TOVRANA_BUILD_DIR:-build}
gen=()
command -v ninja >/dev/null && [ ! -f "$build/CMakeCache.txt" ] && gen=(-G Ninja)
cmake -S . -B "$build" "${gen[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target tovrana tovrana_assets 2>/dev/null || cmake --build "$build" -j "$(nproc)"
exe=$build/desktop/tovrana
if [ ! -x "$exe" ]; then
  echo "run: the desktop program is not built yet; the engine and its tests are (see scripts/test.sh)."
  exit 0
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  code=0
  "$exe" --assets "$build/assets" "$@" || code=$?
  # 2: the display did not answer (or a bad argument, already explained).
  [ "$code" -ne 2 ] && exit "$code"
  echo "run: the window did not open; playing the demo headless instead"
fi
out=${TOVRANA_DEMO_OUT:-$build/demo}
mkdir -p "$out"
"$exe" --headless --assets "$build/assets" --data-dir "$out/data" --script desktop/demo.script --shots "$out" "$@"
echo "run: no display, so the demo ran headless; screenshots are in $out (all in one: $out/contact_sheet.png)"
