# Shared by tools/run and tools/test (sourced, not run): installs the Debian 12
# packages the build needs when any is missing, and configures a preset once.

# What the build, the tests and the window need.
DRIMO_PACKAGES=(
  cmake ninja-build g++            # build
  clang libclang-rt-14-dev         # sanitizer and fuzzing builds
  qt6-base-dev                     # Qt 6 Widgets, PrintSupport, Test; offscreen platform
  qt6-charts-dev libqt6opengl6-dev # Qt Charts: the records page's plots (needs Qt OpenGL's CMake files)
  qt6-translations-l10n            # Qt's own dialogs (file, print, message) in Japanese
  libjpeg62-turbo-dev              # JPEG decoding of the pictures
  libsqlite3-dev                   # the learning record (SQLite)
  sqlite3                          # tests look into record files with its shell
  libpq-dev                        # the school server (PostgreSQL's client library)
  libssl-dev                       # login cards' codes: random secrets and their hashes
  libcpp-httplib-dev               # drimo-server: HTTP and HTTPS
  libgtest-dev libgmock-dev        # tests
  fonts-morisawa-bizud-gothic      # BIZ UDPGothic, BIZ UDGothic: the window's Japanese text
  fonts-klee                       # Klee One: school-book digits on worksheets
  xvfb libxtst-dev                 # tests closing the real window on an X server
  poppler-utils                    # pdftotext: tests read back the text of the PDFs written
  libqrencode-dev                  # the QR codes of the login cards
  zbar-tools                       # zbarimg: tests read the printed QR codes back
  locales                          # localedef: a test makes a Japanese locale of its own
)

# What the browser version needs besides: Debian's emscripten (its optimiser
# runs under node with acorn), npm for SQLite's source from the npm registry,
# and chromium for the robot that plays it.
DRIMO_WEB_PACKAGES=(emscripten node-acorn chromium)

drimo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

drimo_install_packages() {
  drimo_install "${DRIMO_PACKAGES[@]}"
}

drimo_install_web_packages() {
  local packages=("${DRIMO_WEB_PACKAGES[@]}")
  # Node 20 (or Debian's nodejs) with npm; a machine that has node from
  # elsewhere keeps it.
  command -v node > /dev/null || packages+=(nodejs)
  command -v npm > /dev/null || packages+=(npm)
  drimo_install "${packages[@]}"
}

drimo_install() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing packages: ${missing[*]}; run this as root or install sudo." >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures a preset the first time (later builds re-run CMake on their own
# when a CMakeLists.txt changes), then builds the given targets, or all.
#   drimo_build <preset> [target...]
drimo_build() {
  local preset="$1"
  shift
  cd "$drimo_root"
  if [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset"
  fi
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" --target "$@"
  else
    cmake --build --preset "$preset"
  fi
}
