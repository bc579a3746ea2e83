# Sourced by the package tests: `fail MESSAGE` and `package_deb CPACK BUILD_DIR`,
# which builds the Debian package into a temporary folder (removed at exit)
# and sets $deb to it.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

package_deb() {
  local cpack=$1 build=$2
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  (cd "$tmp" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
    { cat "$tmp/cpack.log"; fail "cpack -G DEB"; }
  local debs=("$tmp"/out/tovrana_*.deb)
  [ -f "${debs[0]}" ] || { ls "$tmp/out"; fail "no tovrana_*.deb"; }
  deb=${debs[0]}
}
