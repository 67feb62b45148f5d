#!/usr/bin/env bash
# What the way the executable is linked does to a headless start: the
# executable of BUILD_DIR linked again from the same objects in other ways,
# each timed as bench/start_time.py times a start (spawned and reaped, in
# turns with /bin/true), beside the executable as built. The ways:
#   relr      relative relocations packed (-z pack-relative-relocs), PIE kept
#   no-pie    a fixed-address executable (no ASLR for its own code)
#   static    everything linked in (-static): cannot load the SDL module, so
#             the floor of a start rather than a choice
#   hello     not the program: a C++ main that throws and catches one
#             exception, linked as the executable is (libstdc++ linked in;
#             libc, libm, zlib and libgcc_s shared): the cost of that set of
#             libraries alone
# usage: bash bench/start_link_variants.sh [BUILD_DIR [ROUNDS]]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-300}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The link command CMake uses, run again from the build directory with other flags.
link=$(cat "$build/CMakeFiles/kavaluna.dir/link.txt")
relink() {  # relink NAME COMMAND
  mkdir -p "$work/$1"
  (cd "$build" && eval "${2/ -o bin\/kavaluna / -o $work/$1/kavaluna }")
  ln -s kavaluna "$work/$1/TOWERS"
}
relink relr "${link/ -o / -Wl,-z,pack-relative-relocs -o }"
relink no-pie "${link/ -o / -no-pie -o }"
# Linked in whole: zlib's archive for its shared library, and glibc's warnings
# that dlopen and getpwnam need the shared one at run time kept quiet.
static=${link/ -o / -static -o }
relink static "${static//libz.so/libz.a} 2>/dev/null"
mkdir -p "$work/hello"
printf '#include <stdexcept>\nint main(int argc, char**) {\n  try { if (argc > 0) throw std::runtime_error("end"); } catch (const std::exception&) {}\n}\n' \
  >"$work/hello.cpp"
c++ -O2 -static-libstdc++ "$work/hello.cpp" -o "$work/hello/TOWERS" -Wl,--no-as-needed -lz -lm
for name in relr no-pie static hello; do
  echo "$name: $(ldd "$work/$name/TOWERS" 2>&1 | grep -c '=>') shared libraries"
done
python3 "$here/start_time.py" "$build/bin" "$rounds" "$work/relr" "$work/no-pie" "$work/static" "$work/hello"
