#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
set -euo pipefail

PACKAGES=(
  libsdl2-dev libcairo2-dev libpango1.0-dev libicu-dev fonts-ipafont-gothic
  libsqlite3-dev libcurl4-openssl-dev libjpeg-dev nlohmann-json3-dev
  googletest libgtest-dev libbenchmark-dev libcpp-httplib-dev
  cmake ninja-build pkg-config g++ clang libclang-rt-14-dev python3
  xvfb xauth ca-certificates
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
