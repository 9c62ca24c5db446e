#!/usr/bin/env bash
# Installs the package made by check_package.sh as a person does (apt, as root), starts the
# installed program from another folder, asks the desktop's tools what a notebook file is and
# what opens it, and removes the package again. Skipped (77) when not run as root.
# Usage: install_package.sh BUILD_DIR PACKAGE_DIR SOURCE_DIR
set -euo pipefail
build="$1"
packages="$2"
source="$3"
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package is not installed"
  exit 77
fi
package=$(ls "$packages"/kestrin_*_amd64.deb)
apt=(apt-get -o DPkg::Lock::Timeout=900 -y -qq)
export DEBIAN_FRONTEND=noninteractive
home=$(mktemp -d)
allowing="/etc/chromium/native-messaging-hosts/kestrin-package-test.json"
cleanUp() {
  cd /
  rm -rf "$home" "$allowing"
  "${apt[@]}" purge kestrin > /dev/null
}
trap cleanUp EXIT
"${apt[@]}" install --no-install-recommends "$package" > /dev/null

# The browsers' manifests name the installed relay.
for manifest in /etc/chromium/native-messaging-hosts/com.ostrane.kestrin.json \
                /usr/lib/mozilla/native-messaging-hosts/com.ostrane.kestrin.json; do
  grep -q '"path": "/usr/bin/ClipperRelay"' "$manifest" ||
    { echo "$manifest does not name /usr/bin/ClipperRelay"; exit 1; }
done
# The installed relay takes a caller that a manifest in the system's folder allows, and only it.
printf '{"name": "test", "path": "/usr/bin/ClipperRelay", "type": "stdio",
  "allowed_origins": ["chrome-extension://allowed/"]}' > "$allowing"
relayRefuses() {
  printf '\002\000\000\000{}' | HOME="$home" /usr/bin/ClipperRelay "$1" 2>&1 >/dev/null |
    grep -q "no browser manifest lets"
}
relayRefuses chrome-extension://other/ || { echo "the relay took a caller no manifest allows"; exit 1; }
! relayRefuses chrome-extension://allowed/ ||
  { echo "the relay refused the caller the system's manifest allows"; exit 1; }

/usr/bin/python3 "$source/tests/journeys/packaged_start.py" --program "$(command -v kestrin)" \
  --output "$build/journeys/PackageInstalled"

# A fresh home, so no one's own choices answer; the desktop's generic tools.
cd "$home"
python3 -c 'import sqlite3, sys
for name in sys.argv[1:]: sqlite3.connect(name).execute("CREATE TABLE t (x)")' x.knb other.db
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
expect() {
  local answer
  answer=$(xdg-mime query "$1" "$2")
  [ "$answer" = "$3" ] || { echo "xdg-mime query $1 $2: \"$answer\", not \"$3\""; exit 1; }
}
expect filetype x.knb application/x-kestrin-notebook
# Other SQLite files stay what they are.
expect filetype other.db application/vnd.sqlite3
expect default application/x-kestrin-notebook Kestrin.desktop
echo "installed, started, and the notebook type opens with Kestrin.desktop"
