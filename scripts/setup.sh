#!/usr/bin/env bash
# Installs the Debian packages Kolva builds with, when any is missing. As root it runs apt-get itself;
# otherwise it prints the one line to run and stops.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libbox2d-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libpugixml-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libthai-dev
  fonts-dejavu-core fonts-noto-cjk fonts-thai-tlwg
  python3-numpy vorbis-tools
  clang libclang-rt-14-dev
  clang-format
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  echo "kolva: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "kolva: some packages are missing; install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
