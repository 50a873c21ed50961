# The Debian packages the project builds, tests and runs with.
QX_PACKAGES=(zlib1g-dev libpng-dev libsquish-dev libogg-dev libvorbis-dev libvpx-dev libwebm-dev
  libcurl4-openssl-dev libglew-dev libsdl2-dev libopenal-dev libssl-dev libgl-dev libegl-dev
  libgl1-mesa-dri xvfb xauth pkg-config vpx-tools vorbis-tools ccache rapidjson-dev
  openssl curl libbox2d-dev liblua5.4-dev libfreetype-dev fonts-dejavu-core fonts-droid-fallback
  cmake g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev sox x11-utils)

qx_install_deps() {
  local missing=()
  for p in "${QX_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
