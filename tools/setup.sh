#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent and non-interactive; run as root (or through sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libbz2-dev libjpeg-dev
  libssl-dev libcurl4-openssl-dev
  qt6-base-dev breeze-icon-theme librsvg2-bin
  libcrypto++-dev libcrypto++-utils python3-cryptography-vectors libsqlite3-dev
  libcairo2-dev fonts-liberation fonts-ocr-a poppler-utils libzint-dev
  libqpdf-dev libcups2-dev libzip-dev zip unzip
  # The integrated browser's control (platform/browser/webengine); the build
  # leaves it out where the package is missing.
  qt6-webengine-dev
  libxml2-dev
  # The desktop's opener (xdg-open) for documents, web pages and folders.
  xdg-utils
  # The source checks run by ctest (tools/form_name_check).
  python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
