# Sourced by the project's scripts: installs the Debian packages the build
# and the tests need when they are missing.
TQ_PACKAGES="g++ cmake ninja-build pkg-config libqpdf-dev libdeflate-dev libpng-dev libgif-dev libjpeg-dev
libfreetype-dev libharfbuzz-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev poppler-utils qpdf fonts-urw-base35 fonts-dejavu-core
libzip-dev libcurl4-openssl-dev libhyphen-dev hyphen-de hyphen-en-us
librsvg2-dev libcairo2-dev librsvg2-bin"
# Rendering cards into pictures (PNG, Tabletop Simulator sheets, contact sheets).
TQ_PACKAGES="$TQ_PACKAGES libpoppler-cpp-dev"
# The live preview's loopback HTTP server, and the browser its tests drive.
TQ_PACKAGES="$TQ_PACKAGES libcpp-httplib-dev chromium"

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

# tq_build DIR [cmake options...]: configures DIR when it has not been
# configured yet or was configured with other options, then builds it (only
# the targets of TQ_TARGETS, a list separated by spaces, when it is set). The
# options of the last configuration are kept in DIR/tq_build.options; when
# they change the cache is started afresh, so that an option left out goes
# back to its default instead of keeping the value it had.
tq_build() {
  local dir=$1
  shift
  local options="$*"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/tq_build.options" 2>/dev/null)" != "$options" ]; then
    rm -f "$dir/CMakeCache.txt"
    cmake -S "$TQ_ROOT" -B "$dir" -G Ninja "$@"
    printf '%s\n' "$options" >"$dir/tq_build.options"
  fi
  # shellcheck disable=SC2086 # TQ_TARGETS is a list of words
  cmake --build "$dir" ${TQ_TARGETS:+--target $TQ_TARGETS}
}
