#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds and tests with. Idempotent.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config ccache git
    juce-modules-source fst-dev libfftw3-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth
    libcurl4 ca-certificates openssl
    libasound2-dev libjack-jackd2-dev jackd2
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
