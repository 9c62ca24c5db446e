#!/usr/bin/env bash
# Makes the Debian package from the build's installation and checks it as the distribution's
# tools do, then unpacks it into a folder that is not /usr and starts the program from there,
# which must find its libraries, helper and data relative to itself.
# Usage: check_package.sh BUILD_DIR OUTPUT_DIR SOURCE_DIR
set -euo pipefail
build="$1"
output="$2"
source="$3"
rm -rf "$output"
mkdir -p "$output"

cpack --config "$build/CPackConfig.cmake" -B "$output" > "$output/cpack.log" 2>&1 ||
  { cat "$output/cpack.log"; exit 1; }
packages=("$output"/kestrin_*_amd64.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
  echo "no single package in $output"
  exit 1
fi
package="${packages[0]}"
echo "package: $package"

# Warnings kept, each for its reason:
# - no-manual-page: the program starts from the desktop's menu and the relays from the
#   browsers; none of them has a manual page yet.
# - absolute-symlink-in-top-level-folder: the engine helper's "locales" is the engine's own
#   locale folder of the system; a relative link would point into a copy unpacked elsewhere,
#   where it is missing.
suppressed=no-manual-page,absolute-symlink-in-top-level-folder
lintian --fail-on error,warning --suppress-tags "$suppressed" --tag-display-limit 0 "$package"

root="$output/root"
dpkg-deb -x "$package" "$root"
usr="$root/usr"
desktop-file-validate "$usr/share/applications/Kestrin.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/io.kestrin.Kestrin.metainfo.xml"
xmllint --noout "$usr/share/mime/packages/kestrin.xml"
for size in 16 24 32 48 64 128 256; do
  picture="$usr/share/icons/hicolor/${size}x${size}/apps/kestrin.png"
  file -b "$picture" | grep -q "PNG image data, $size x $size," ||
    { echo "$picture is not a $size x $size picture: $(file -b "$picture")"; exit 1; }
done
[ "$(find "$root" -name 'libKestrin*' -not -path "$usr/lib/*/kestrin/*" | wc -l)" -eq 0 ] ||
  { echo "libraries outside their folder"; exit 1; }

/usr/bin/python3 "$source/tests/journeys/packaged_start.py" --program "$usr/bin/kestrin" \
  --output "$build/journeys/PackageUnpacked"
