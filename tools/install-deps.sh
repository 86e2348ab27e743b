#!/usr/bin/env bash
# Installs the Debian packages of the named sets that are missing; installs nothing when all are present.
#   app   what building and running the application needs (tools/run.sh)
#   test  that and the rest of what tools/test.sh needs: the cross compiler, clang with its
#         sanitizer runtimes, GoogleTest, Google Benchmark, and the display, JACK server and input
#         tools of the end-to-end tests
# Without a set, both.
# Usage: tools/install-deps.sh [app|test]...
set -euo pipefail

# The compiler and the framework; the headers of the libraries the framework is built against,
# JACK's among them (the application opens the JACK client library at run time and lists JACK
# when a server runs, but starts without one); the fonts the editor falls back on.
app_packages=(
    build-essential cmake pkg-config
    juce-modules-source
    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libjack-jackd2-dev
    fonts-lato fonts-dejavu-core
)

test_packages=(
    git
    g++-aarch64-linux-gnu
    clang-14 libclang-rt-14-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth xdotool
    jackd2
)

[ $# -gt 0 ] || set -- test

packages=()
for set_name in "$@"; do
    case "$set_name" in
        app)  packages+=("${app_packages[@]}") ;;
        test) packages+=("${app_packages[@]}" "${test_packages[@]}") ;;
        *)    echo "usage: $0 [app|test]..." >&2; exit 2 ;;
    esac
done

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
