#!/usr/bin/env bash
# Installs the build into a temporary prefix and moves it elsewhere, builds the examples against it
# from outside the source tree (three through find_package, hello through pkg-config), runs each
# headless and checks that its screenshot shows a window on the desktop.
# Everything links with --as-needed, which drops a library nothing in the program names.
# Usage: installed-package.sh BUILD_DIR EXAMPLES_DIR
set -euo pipefail
build=$1 examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/installed" --component KAPack >/dev/null
# Wherever the tree lies: the CMake package and kapack.pc find the prefix from where they are.
mv "$work/installed" "$work/prefix"
prefix=$work/prefix

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$examples" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE= \
  -DCMAKE_CXX_FLAGS=-g0 -DCMAKE_EXE_LINKER_FLAGS=-Wl,--as-needed "${launcher[@]}" >/dev/null
cmake --build "$work/build" -j2 --target formfile components installer >/dev/null

flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs kapack)
# shellcheck disable=SC2086 # pkg-config's answer is a list of words
c++ -g0 -Wl,--as-needed -o "$work/hello" "$examples/hello/main.cpp" $flags

status=0
# The README's sample is the hello example, word for word, so what it shows compiles.
readme=$(dirname "$examples")/README.md
if ! diff <(sed -n '/^```cpp$/,/^```$/p' "$readme" | sed '1d;$d') "$examples/hello/main.cpp" >&2; then
  echo "README.md: the sample differs from examples/hello/main.cpp" >&2
  status=1
fi
for program in "$work/hello" "$work/build/formfile/formfile" "$work/build/components/components" \
               "$work/build/installer/installer"; do
  name=$(basename "$program")
  shot=$work/$name.png
  if ! KA_PREFIX=$work/windows "$program" --headless --run-for 200 --screenshot "$shot"; then
    echo "$name: failed" >&2
    status=1
    continue
  fi
  "$(dirname "$0")/../shows-window.sh" "$shot" "$name" || status=1
done
exit $status
