#!/usr/bin/env bash
# Installs the Debian packages the voice tools need, only those that are missing.
# Usage: tools/voices/install-deps.sh [--check]   (--check: report missing ones, install nothing)
set -euo pipefail

packages=(
  flite              # the synthesiser and its slt voice
  sox                # trimming, loudness, the click, measurements
  libsox-fmt-all     # lets sox read and write Ogg Vorbis
  vorbis-tools       # oggenc, the encoder
  pocketsphinx       # recogniser for the intelligibility check
  pocketsphinx-en-us # its US English model and the CMU pronouncing dictionary
  bc                 # arithmetic in the shell scripts
  python3            # the helpers (standard library only)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi
if [[ "${1:-}" == "--check" ]]; then
  echo "missing Debian packages: ${missing[*]}" >&2
  exit 1
fi

echo "installing Debian packages: ${missing[*]}" >&2
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
