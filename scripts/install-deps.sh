#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Idempotent: installs only what is missing, and refreshes the package lists only then.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  qt6-base-dev libqt6opengl6-dev qt6-base-dev-tools qt6-charts-dev qt6-tools-dev qt6-l10n-tools
  libassimp-dev assimp-utils
  libopenal-dev libsndfile1-dev
  nlohmann-json3-dev qt6-translations-l10n qtkeychain-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 xdotool openbox
  fonts-ipafont fonts-ipafont-gothic fonts-ipafont-mincho fonts-kouzan-mouhitsu
  fairy-stockfish gpsshogi gpsshogi-data sjaakii
  sox nodejs clang-format
  dpkg-dev desktop-file-utils appstream shared-mime-info lintian libxcb1-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
