#!/usr/bin/env bash
# The Debian package (cpack -G DEB) holds the program under /usr with its
# asset set, desktop entry and icons, and names the runtime dependencies
# dpkg-shlibdeps worked out from what the program links.
#   debian_package.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1
build=$2
. "$(dirname "$0")/package_deb.sh"
package_deb "$cpack" "$build"

# Here-strings, not pipes, into grep: with pipefail a grep -q that stops at
# its first match breaks the pipe of a large echo (SIGPIPE), and the check
# then fails at random on a busy machine.
info=$(dpkg-deb -I "$deb")
grep -E '^ (Package|Version|Architecture|Section|Depends):' <<<"$info"
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
[ -n "$depends" ] || fail "the package names no dependencies"
# Package names without versions, one a line; a library's package name
# carries its soname's number (libtinyxml2-9), so a prefix is enough.
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for lib in libc6 libstdc++6 libsdl2-2.0 libsdl2-mixer-2.0 libcurl libzip libtinyxml2 libpng16 libcjson zlib1g; do
  awk -v lib="$lib" 'index($0, lib) == 1 { found = 1 } END { exit !found }' <<<"$names" ||
    fail "Depends lacks $lib: $depends"
done

files=$(dpkg-deb -c "$deb")
for f in ./usr/games/tovrana ./usr/share/tovrana/ImageFileMapping.plist ./usr/share/applications/tovrana.desktop \
         ./usr/share/icons/hicolor/48x48/apps/tovrana.png ./usr/share/doc/tovrana/README.md; do
  grep -q " $f\$" <<<"$files" || fail "$f is not in the package"
done
if grep -q "/CMakeFiles" <<<"$files"; then fail "build-system files in the package"; fi
echo "debian package: $(basename "$deb"), $(wc -l <<<"$files") entries"
