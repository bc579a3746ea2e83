#!/usr/bin/env bash
# The Debian package as a distribution takes it: lintian reports nothing on
# it (no error, no warning), it holds the manual page, the AppStream metainfo,
# the copyright notice and the changelog, and not the phone library.
#   lintian.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1
build=$2
if ! command -v lintian >/dev/null; then
  echo "lintian is not installed (scripts/setup.sh installs it): the package is not checked"
  exit 77
fi
. "$(dirname "$0")/package_deb.sh"
package_deb "$cpack" "$build"

files=$(dpkg-deb -c "$deb")
for f in ./usr/games/tovrana ./usr/share/man/man6/tovrana.6.gz ./usr/share/doc/tovrana/copyright \
         ./usr/share/doc/tovrana/changelog.gz ./usr/share/metainfo/com.quorbit.games.tovrana.metainfo.xml; do
  grep -q " $f\$" <<<"$files" || fail "$f is not in the package"
done
grep -q "libtovrana" <<<"$files" && fail "the phone library is in the desktop package"

# lintian refuses nothing for running as root here; its remark about it is no finding.
report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges" || true)
[ -z "$report" ] || { echo "$report"; fail "lintian reports findings on $(basename "$deb")"; }
echo "lintian: $(basename "$deb") has no findings"
