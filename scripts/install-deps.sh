#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Zuna need.
set -euo pipefail

# fonts-dejavu-core: the widest and tallest fonts the fonts dialog offers, in
# which the captions test looks at every window.
packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev
          qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev qt6-translations-l10n
          qt6-wayland fonts-liberation2 fonts-dejavu-core locales xvfb xauth x11-utils)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A desktop with "," as decimal separator, for the tests that prove files keep ".".
if ! locale -a 2>/dev/null | grep -qi '^ru_RU.utf-\?8$'; then
  localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
