# Sourced by the Windows scripts: finds the kit (Qt and SQLite built for MinGW-w64) and the
# tools that build and run the Windows programs on this Debian machine.
#
# The kit is looked for, in this order, in the folder named by TEVRA_WINDOWS_KIT, in
# ../shared/windows-kit beside the checkout, and in the cache folder (KIT_CACHE). A kit
# folder holds qt6.4.2-sqlite3.40.1-mingw64.tar.xz and xlsxwriter1.1.4-mingw64.tar.xz
# (libxlsxwriter, unpacked into the same mingw64/ after Qt), or those archives already
# unpacked (mingw64/); the archives are unpacked once into the cache, so a later clone of
# the project that has no kit beside it finds it there. The kit never goes into the
# repository.
#   find_kit        sets KIT (the mingw64 prefix in the cache); false when there is none
#   kit_missing     says how to make one
#   windows_deps    installs the Debian packages the Windows scripts need
#   wine_env PREFIX sets up the Wine environment of a prefix (WINEPREFIX, WINEPATH, ...)
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
KIT_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/tevra-windows-kit
KIT_ARCHIVE=qt6.4.2-sqlite3.40.1-mingw64.tar.xz
XLSXWRITER_ARCHIVE=xlsxwriter1.1.4-mingw64.tar.xz
MINGW_RUNTIME_DIRS=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
WINDOWS_BUILD=$top/build-windows

windows_deps() {
  local packages=(cmake ninja-build qt6-base-dev-tools qt6-translations-l10n
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
    wine wine64 fonts-wine xvfb xdotool x11-utils imagemagick zip unzip xz-utils python3 python3-openpyxl sqlite3
    ccache nsis)
  local missing=() p sudo=
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# Unpacks (or copies) the kit of folder $1 into the cache unless the cache already holds it.
kit_from_folder() {
  local folder=$1 stamp
  if [ -f "$folder/$KIT_ARCHIVE" ]; then
    # The stamp names every archive unpacked, so a new or changed one unpacks them all again.
    local archives=("$KIT_ARCHIVE") a
    [ -f "$folder/$XLSXWRITER_ARCHIVE" ] && archives+=("$XLSXWRITER_ARCHIVE")
    stamp=$(for a in "${archives[@]}"; do echo "$(stat -c '%s %Y' "$folder/$a") $a"; done)
    if [ ! -f "$KIT_CACHE/mingw64/toolchain-mingw.cmake" ] || [ "$(cat "$KIT_CACHE/kit.stamp" 2>/dev/null)" != "$stamp" ]; then
      echo "Kit: $folder/{${archives[*]}} -> $KIT_CACHE"
      rm -rf "$KIT_CACHE/mingw64"
      mkdir -p "$KIT_CACHE"
      for a in "${archives[@]}"; do tar -xJf "$folder/$a" -C "$KIT_CACHE"; done
      echo "$stamp" >"$KIT_CACHE/kit.stamp"
    fi
  elif [ -f "$folder/mingw64/toolchain-mingw.cmake" ] && [ "$(cd "$folder" && pwd)" != "$(cd "$KIT_CACHE" 2>/dev/null && pwd)" ]; then
    echo "Kit: $folder/mingw64 -> $KIT_CACHE"
    rm -rf "$KIT_CACHE/mingw64"
    mkdir -p "$KIT_CACHE"
    cp -a "$folder/mingw64" "$KIT_CACHE/"
    echo "copied from $folder" >"$KIT_CACHE/kit.stamp"
  else
    return 1
  fi
}

find_kit() {
  kit_tried=()
  if [ -n "${TEVRA_WINDOWS_KIT:-}" ]; then
    # Named on purpose: no other place stands in for it.
    kit_from_folder "$TEVRA_WINDOWS_KIT" || {
      kit_tried=("TEVRA_WINDOWS_KIT=$TEVRA_WINDOWS_KIT holds neither $KIT_ARCHIVE nor mingw64/")
      return 1
    }
  elif [ -d "$top/../shared/windows-kit" ]; then
    kit_from_folder "$top/../shared/windows-kit" ||
      kit_tried+=("$top/../shared/windows-kit holds no $KIT_ARCHIVE")
  else
    kit_tried+=("TEVRA_WINDOWS_KIT is not set and $top/../shared/windows-kit does not exist")
  fi
  if [ ! -f "$KIT_CACHE/mingw64/toolchain-mingw.cmake" ]; then
    kit_tried+=("the cache $KIT_CACHE/mingw64 is empty")
    return 1
  fi
  KIT=$KIT_CACHE/mingw64
  # Qt's own Portuguese texts: the translation files are the same on every system.
  if [ ! -f "$KIT/translations/qtbase_pt_BR.qm" ] && [ -f /usr/share/qt6/translations/qtbase_pt_BR.qm ]; then
    mkdir -p "$KIT/translations"
    cp /usr/share/qt6/translations/qtbase_pt_BR.qm "$KIT/translations/"
  fi
}

kit_missing() {
  echo "No Windows kit (Qt 6.4.2 and SQLite 3.40.1 built for MinGW-w64) was found:"
  printf '  - %s\n' "${kit_tried[@]}"
  cat <<MSG
Make one (about an hour on 2 cores; needs root and Debian's source packages):
  bash scripts/windows/make-kit
or point TEVRA_WINDOWS_KIT at a folder that holds $KIT_ARCHIVE.
MSG
}

# The Wine loader for 64-bit programs, without the launcher's notice about 32-bit Wine.
wine_loader() {
  if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64; else command -v wine; fi
}

# wine_env PREFIX [DLL_DIR...]: a Wine prefix of our own (made on first use), quiet, with
# the kit's and the MinGW runtime's DLLs on the search path.
wine_env() {
  export WINEPREFIX=$1
  shift
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  local dirs=("$@") d path=
  for d in "${dirs[@]}"; do path+="${path:+;}$(winepath_of "$d")"; done
  export WINEPATH=$path
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$(wine_loader)" wineboot --init >/dev/null 2>&1 || true
    wineserver_wait
  fi
  # The prefix's server and services, started here apart from the caller's output (a
  # moment when they already run): started by a program instead, they would hold that
  # program's output open as long as they serve others, and a test runner would wait.
  "$(wine_loader)" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# A Linux path as Wine sees it (drive Z: is the root of the file system).
winepath_of() { echo "Z:${1//\//\\}"; }

wineserver_path() {
  if [ -x /usr/lib/wine/wineserver64 ]; then echo /usr/lib/wine/wineserver64; else command -v wineserver; fi
}

# Waits until the prefix's server and its programs have ended; wineserver_kill ends them.
wineserver_wait() { "$(wineserver_path)" -w 2>/dev/null || true; }
wineserver_kill() { "$(wineserver_path)" -k 2>/dev/null || true; }
