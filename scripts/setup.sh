#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing, then configures and
# builds the project. Sourced by run.sh and test.sh; quiet when everything is already there.
set -euo pipefail
ORV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# orv_install_packages [list]: the list defaults to scripts/packages.txt (the fuzz script passes
# scripts/packages-fuzz.txt as well).
orv_install_packages() {
  local list="${1:-$ORV_ROOT/scripts/packages.txt}"
  local missing=() pkg
  while read -r pkg; do
    pkg="${pkg%%#*}"; pkg="${pkg//[[:space:]]/}"
    [ -z "$pkg" ] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$list"
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The one build folder and type of both commands: the tests' build holds the program too, so
# ./run.sh after ./test.sh builds nothing more. The program runs fast enough at -O2; debug
# information is kept small (see the top CMakeLists.txt).
ORV_BUILD_DIR="$ORV_ROOT/build"
ORV_BUILD_TYPE=RelWithDebInfo

# ccache rewrites paths under the checkout to relative ones, so a clone in any folder finds what
# another clone of the same sources compiled (unless the user chose a base folder).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ORV_ROOT}"
# With debug information ccache also hashes the build folder, which differs in every clone; left
# out, a clone's objects name the first clone's folder as where they were compiled, which only a
# debugger looking for sources by that folder would notice (their paths are relative).
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# The C library's allocator asks for huge pages for its heap where the system gives them on request
# (transparent huge pages in "madvise" mode, Debian's default; elsewhere nothing changes). Every
# process started from here inherits it: the compilers, the tests and what they start (the
# program, the office that reads exports back, the tests' servers). A page's first touch is
# costly on a virtual machine; with pages of 2 MB a process touches a few hundred times fewer.
# Measured on such a machine: a LibreOffice conversion 10.4 -> 1.9 CPU s, eight test entries of
# exports, collections and windows 332 -> 231 CPU s, a compile of the report library's batch
# about a tenth less.
case ":${GLIBC_TUNABLES:-}:" in
  *:glibc.malloc.hugetlb=*) ;;
  *) export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1" ;;
esac

# The compiler: clang when installed (scripts/packages.txt), GCC otherwise, unless CC and CXX name
# others. Clang compiles the default target in a sixth less processor time than GCC (the test code
# in a third less), and the tests run as fast (docs/BUILD.md).
orv_compilers() {
  if [ -n "${CXX:-}" ]; then
    ORV_CC="${CC:-cc}" ORV_CXX="$CXX"
  elif command -v clang >/dev/null && command -v clang++ >/dev/null; then
    ORV_CC=clang ORV_CXX=clang++
  else
    ORV_CC="${CC:-cc}" ORV_CXX=c++
  fi
}

# orv_build [cmake --build options...]: configures the build folder when it is new, holds another
# build type or was configured with another compiler (CMake keeps a folder's compiler, so its
# cache is removed first), then builds (the default target: the program and every test).
orv_build() {
  local jobs; jobs="$(nproc 2>/dev/null || echo 2)"
  orv_compilers
  local cache="$ORV_BUILD_DIR/CMakeCache.txt" cached wanted
  wanted="$(readlink -f "$(command -v "$ORV_CXX")" 2>/dev/null || true)"
  cached="$(sed -n 's/^CMAKE_CXX_COMPILER:FILEPATH=//p' "$cache" 2>/dev/null || true)"
  [ -n "$cached" ] && cached="$(readlink -f "$cached" 2>/dev/null || true)"
  if [ -f "$cache" ] && [ "$cached" != "$wanted" ]; then
    rm -rf "$cache" "$ORV_BUILD_DIR/CMakeFiles"
  fi
  if [ ! -f "$ORV_BUILD_DIR/build.ninja" ] || [ ! -f "$cache" ] ||
     ! grep -qx "CMAKE_BUILD_TYPE:STRING=$ORV_BUILD_TYPE" "$cache"; then
    CC="$ORV_CC" CXX="$ORV_CXX" \
      cmake -S "$ORV_ROOT" -B "$ORV_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$ORV_BUILD_TYPE" >/dev/null
  fi
  cmake --build "$ORV_BUILD_DIR" --parallel "$jobs" "$@"
}
