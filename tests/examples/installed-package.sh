#!/usr/bin/env bash
# Installs the build into a temporary prefix and moves it elsewhere, builds the examples against it
# from outside the source tree (three through find_package, hello through pkg-config), runs each
# headless and checks that its screenshot shows a window on the desktop.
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
  -DCMAKE_CXX_FLAGS=-g0 "${launcher[@]}" >/dev/null
cmake --build "$work/build" -j2 --target formfile components installer >/dev/null

flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs kapack)
# shellcheck disable=SC2086 # pkg-config's answer is a list of words
c++ -g0 -o "$work/hello" "$examples/hello/main.cpp" $flags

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
  # The bare desktop is one colour; a window with frame, caption and controls brings dozens.
  read -r width height colours < <(identify -format '%w %h %k\n' "$shot")
  if [[ $width != 1024 || $height != 768 || $colours -lt 30 ]]; then
    echo "$name: the screenshot is ${width}x${height} with $colours colours, not a window on the screen" >&2
    status=1
  fi
done
exit $status
