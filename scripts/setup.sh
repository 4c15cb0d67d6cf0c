# Sourced by the project's scripts: installs the Debian packages the build
# and the tests need when they are missing.
TQ_PACKAGES="g++ cmake ninja-build pkg-config libqpdf-dev libdeflate-dev libpng-dev libgif-dev libjpeg-dev
libfreetype-dev libharfbuzz-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev poppler-utils qpdf fonts-urw-base35 fonts-dejavu-core"

tq_install_packages() {
  local missing=()
  local pkg
  for pkg in $TQ_PACKAGES; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}" >&2
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# tq_build DIR [cmake options...]: configures DIR once, then builds it.
tq_build() {
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$TQ_ROOT" -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir"
}
