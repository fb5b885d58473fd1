# Shared by the README commands: installing what is missing, configuring and building.
set -euo pipefail

VH_REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Debian packages the build, the tests and the demo need.
VH_PACKAGES=(
  cmake ninja-build g++ pkg-config clang-format
  qt6-base-dev libgl-dev fonts-dejavu-core
  libsqlite3-dev sqlite3
  libpq-dev postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick
  nginx util-linux procps
  libssl-dev curl
  dpkg-dev fakeroot lintian desktop-file-utils appstream xdg-utils
  libyaml-cpp-dev
)

vh_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

vh_install_missing() {
  local missing=()
  local package
  for package in "${VH_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  vh_as_root apt-get update -q
  vh_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" </dev/null
}

vh_build() {
  local preset=$1
  cmake --preset "$preset" -S "$VH_REPO" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}
