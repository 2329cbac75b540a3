#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Word Garden, if any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libvorbis-dev dpkg-dev
  nlohmann-json3-dev libsimdjson-dev libcli11-dev flatbuffers-compiler libflatbuffers-dev
)
if [ "${1:-}" = "--test" ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-apps clang libclang-rt-14-dev strace sox)
  packages+=(desktop-file-utils appstream dpkg-dev lintian)
  packages+=(aapt zipalign unzip)
  # The privacy test: a sound server to run beside, and clicks in the app's window.
  packages+=(pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus-daemon xdotool)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
