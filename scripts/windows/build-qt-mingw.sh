#!/bin/bash
# Builds Qt 6.4.2's qtbase (Core, Gui, Widgets, Test; the windows and offscreen platform
# plugins) for 64-bit Windows with Debian's MinGW-w64 cross compiler, from Debian's own
# source package, against the host Qt of Debian 12 for moc/rcc/uic.
#   build-qt-mingw.sh WORK PREFIX      (root; needs the deb-src line it adds for a moment)
set -euo pipefail
work=$(realpath -m "${1:?usage: build-qt-mingw.sh WORK PREFIX}")
prefix=$(realpath -m "${2:?usage: build-qt-mingw.sh WORK PREFIX}")
mkdir -p "$work" && cd "$work"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools \
  qt6-base-private-dev ninja-build cmake >/dev/null
if ! ls qt6-base_6.4.2*.orig.tar.xz >/dev/null 2>&1; then
  src_list=/etc/apt/sources.list.d/qt-mingw-src.sources
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' >"$src_list"
  apt-get update -q >/dev/null
  apt-get source --download-only qt6-base >/dev/null 2>&1
  rm -f "$src_list"
fi
if [ ! -d qtbase-everywhere-src-6.4.2 ]; then
  tar -xJf qt6-base_6.4.2*.orig.tar.xz
  # Debian's source leaves out src/3rdparty/wintab: build the windows platform plugin without
  # pen-tablet (Wintab) support; everything else of tablet events stays.
  python3 - qtbase-everywhere-src-6.4.2/src/plugins/platforms/windows <<'PY'
import sys
d = sys.argv[1]
p = d + "/qwindowscontext.cpp"; s = open(p).read()
open(p, "w").write(s.replace("QT_CONFIG(tabletevent)", "0 /* no wintab.h in this source */"))
p = d + "/qwindowspointerhandler.cpp"; s = open(p).read()
open(p, "w").write(s.replace('#if QT_CONFIG(tabletevent)\n#  include "qwindowstabletsupport.h"\n#endif\n', ""))
p = d + "/CMakeLists.txt"; s = open(p).read()
open(p, "w").write(s.replace("CONDITION QT_FEATURE_tabletevent\n",
                             "CONDITION QT_FEATURE_tabletevent AND EXISTS ${QtBase_SOURCE_DIR}/src/3rdparty/wintab/wintab.h\n"))
p = d + "/../direct2d/CMakeLists.txt"; s = open(p).read()
open(p, "w").write(s.replace("(QWindowsDirect2DIntegrationPlugin CONDITION QT_FEATURE_tabletevent\n",
                             "(QWindowsDirect2DIntegrationPlugin CONDITION QT_FEATURE_tabletevent AND EXISTS ${QtBase_SOURCE_DIR}/src/3rdparty/wintab/wintab.h\n"))
# With OpenGL off, 6.4.2 still takes the dynamic-GL branch of the window code.
p = d + "/qwindowswindow.cpp"; s = open(p).read()
open(p, "w").write(s.replace("#if QT_CONFIG(dynamicgl)\n", "#if QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)\n"))
PY
fi
cat >toolchain-mingw.cmake <<'TC'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The kit's own prefix (this file's folder) holds Qt and SQLite for MinGW.
list(APPEND CMAKE_FIND_ROOT_PATH "${CMAKE_CURRENT_LIST_DIR}")
TC
cmake -S qtbase-everywhere-src-6.4.2 -B build -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain-mingw.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=ON \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
  -DFEATURE_vulkan=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_openssl=OFF -DFEATURE_icu=OFF -DFEATURE_system_zlib=OFF \
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF \
  >configure.log 2>&1
cmake --build build -j2 >build.log 2>&1
cmake --install build >install.log 2>&1
cp toolchain-mingw.cmake "$prefix/"
echo "Qt for MinGW-w64 installed in $prefix"
