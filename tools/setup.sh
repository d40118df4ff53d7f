#!/usr/bin/env bash
# Installs the system packages the build needs (only the missing ones), then
# configures and builds into build/. Safe to run again; quiet when all is there.
# Works as root and through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

# package            why (README lists the same)
packages=(
  g++                # the compiler (C++20, GB18030 literals)
  cmake              # build configuration
  ninja-build        # build tool
  pkg-config         # finds the libraries below
  libgtest-dev       # unit tests
  libgmock-dev       # test doubles
  libbenchmark-dev   # benchmarks in bench/
  qt6-base-dev       # Qt 6 Widgets: windows, controls, dialogs, menus
  libgl-dev          # OpenGL headers that Qt 6 Gui's CMake package asks for
  libxcb1-dev        # X11 window class and taskbar state, which Qt has no API for
  libpng-dev         # decoding PNG pictures (the picture buttons' images, skins)
  libjpeg-dev        # decoding JPEG pictures (window backgrounds, picture boxes)
  fonts-noto-cjk     # Chinese serif and sans faces for 宋体 and 微软雅黑
  xvfb               # X server for the tests that need a real one (skipped without)
  x11-utils          # xwininfo, with which the whole-program test finds the start window
  libespeak-ng-dev   # the speech engine (Mandarin voice) behind the speech object
  libpulse-dev       # sound out through a PulseAudio or PipeWire server
  pulseaudio         # a server with a null sink, for the test of the real sound path
  libfluidsynth-dev  # MIDI background music
  timgm6mb-soundfont # a small General MIDI sound font, so that MIDI music plays (and is tested)
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
