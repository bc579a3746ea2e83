#!/usr/bin/env bash
# The browser tests of the web build (web/test/web_test.mjs): builds it with
# scripts/web.sh, installs puppeteer-core and pngjs from the npm registry into
# build-web/node (once; no browser download: Debian's chromium drives the
# page), then plays the page headless. Needs the host build's desktop program
# for the reference picture (TOVRANA_BUILD_DIR, default build). Its last line
# is "web: N passed, M failed"; the exit code is non-zero when a test failed.
set -euo pipefail
cd "$(dirname "$0")/.."
host_build=${TOVRANA_BUILD_DIR:-build}
site=$(bash scripts/web.sh | tail -1)
modules=build-web/node
if ! cmp -s web/test/package.json "$modules/package.json" || [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  mkdir -p "$modules"
  cp web/test/package.json "$modules/package.json"
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error >&2)
fi
if [ ! -x "$host_build/desktop/tovrana" ]; then
  cmake --build "$host_build" -j "$(nproc)" --target tovrana >&2
fi
app_id=$(sed -n 's/^TOVRANA_APP_ID:STRING=//p' build-web/game/CMakeCache.txt)
mkdir -p build-web/test
node web/test/web_test.mjs --site "$site" --modules "$modules" --desktop "$host_build/desktop/tovrana" \
  --assets "$host_build/assets" --out build-web/test --app-id "${app_id:-846208154}" 2>&1 | tee build-web/test/web_test.log
exit "${PIPESTATUS[0]}"
