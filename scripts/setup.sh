#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # engine libraries
  libglm-dev nlohmann-json3-dev libfmt-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libstb-dev
  libfreetype-dev fonts-dejavu-core glslang-dev glslang-tools
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libvorbis-dev libogg-dev
  liblo-dev
  # visit records
  libsqlite3-dev
  # regular expressions typed at the console: linear time, bounded memory
  libre2-dev
  # TUIO senders for the touch-frame tests and for trying a frame by hand
  python3-liblo liblo-tools
  # peers measured by the benchmarks only
  libtweeny-dev libasio-dev
  # windowed tests: a virtual display and a software OpenGL driver
  xvfb xauth libgl1-mesa-dri libegl-mesa0 mesa-utils
  # windowed tests: clicks sent through the X server
  libxtst-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  echo "setup: installing needs root; asking sudo"
  sudo_cmd=(sudo)
else
  echo "setup: cannot install packages: run this script as root (sudo is not available)." >&2
  echo "setup: missing packages: ${missing[*]}" >&2
  exit 1
fi

if ! command -v apt-get >/dev/null 2>&1; then
  echo "setup: apt-get not found; this script needs Debian 12 or a close relative." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q || { echo "setup: apt-get update failed; check the network and the package sources." >&2; exit 1; }
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" || { echo "setup: apt-get install failed for: ${missing[*]}" >&2; exit 1; }
echo "setup: done"
