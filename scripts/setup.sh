#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building and testing need
# and that this machine lacks. Safe to run again: it installs only what is
# missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-private-dev qt6-svg-dev libgl-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  # llvm-symbolizer, at the path that the sanitizer runs name: their leak
  # suppressions match function names, which only it supplies.
  llvm-14
  fontconfig fonts-dejavu-core fonts-urw-base35 fonts-liberation fonts-noto-core
  librsvg2-bin poppler-utils
  desktop-file-utils appstream
  dbus-daemon dbus-bin xfconf
  xvfb xfwm4 python3 python3-xlib
  # The screen-reader tests: the accessibility bus and its registry, read
  # through pyatspi as a screen reader reads it.
  at-spi2-core python3-pyatspi
  # The Debian package: dpkg-shlibdeps works out its dependencies, cpack's
  # DEB generator needs file, CI checks the package with lintian.
  dpkg-dev file lintian
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
