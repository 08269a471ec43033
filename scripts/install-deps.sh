#!/usr/bin/env bash
# Installs what MokorinBuilder needs, and only what is missing. Safe to run
# again and again.
#   install-deps.sh run    building and running the editor and mkctool
#   install-deps.sh test   that, and the tests, benchmarks and fuzzing (default)
#   install-deps.sh package that, and what building the Debian package needs
set -euo pipefail

set_name=${1:-test}
run_packages=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-qpa-plugins libgl-dev
  qt6-svg-dev qt6-wayland
  libgif-dev libgif7 libpng-dev libx11-dev libxcb1-dev
  graphviz
  fonts-ipafont-gothic
)
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-format cmake-format
  desktop-file-utils appstream shared-mime-info xdg-utils
  xvfb python3 imagemagick
  chromium poppler-utils
  weston wl-clipboard xdotool
)
case $set_name in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  package) packages=("${run_packages[@]}" dpkg-dev file) ;;
  *) echo "usage: install-deps.sh [run|test|package]" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  cat <<MSG
This script installs with apt-get (Debian, Ubuntu). On another system install:
  a C++20 compiler, CMake >= 3.25, Ninja, Qt 6 (Core, Gui, Widgets, Concurrent,
  PrintSupport, Test) >= 6.4 with its Japanese translations and Qt SVG, giflib 5, libpng 1.6,
  Xlib and xcb (their headers too), a Japanese Gothic font (IPAPGothic),
  Graphviz (its dot program, which lays out the evolution graph),
  GoogleTest/GoogleMock, Google Benchmark, Xvfb (the clipboard tests and the
  start-up benchmark), Python 3 (the start-up benchmark), ImageMagick (the
  GIF test reads our GIFs back with its identify), Chromium (the catalogue's
  HTML drawn by a browser), Poppler's tools pdfinfo, pdftotext and pdffonts
  (the catalogue's PDF), Weston and wl-clipboard (the Wayland test), xdotool,
  and clang with libFuzzer (optional). Qt's Wayland platform plugin lets the
  editor run natively on a Wayland desktop.
Debian package names: ${packages[*]}
MSG
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
