#!/usr/bin/env bash
# cpack -G DEB from the build folder: the package holds what cmake --install
# lays out, under /usr (the binary, the desktop entry, the icons, the
# metainfo and every asset), and declares the libraries and the run-time
# pieces (GL drivers, a font) the program needs.
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

if ! (cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >cpack.out 2>&1); then
  cat "$work/cpack.out"
  echo "FAIL cpack -G DEB"
  exit 1
fi
shopt -s nullglob
debs=("$work"/out/tintora_*.deb)
[[ ${#debs[@]} -eq 1 ]] || { echo "FAIL expected one tintora_*.deb, found ${#debs[@]}"; exit 1; }
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./|/|' | sort >"$work/package.txt"
cmake --install "$build" --prefix "$work/prefix" >/dev/null 2>&1 || fail "cmake --install"
(cd "$work/prefix" && find . -type f | sed 's|^\.|/usr|' | sort) >"$work/install.txt"
diff "$work/install.txt" "$work/package.txt" >"$work/diff.txt" || { cat "$work/diff.txt"; fail "the package's files differ from the install"; }
for f in /usr/bin/tintora /usr/share/applications/com.veltra.tintora.desktop \
         /usr/share/icons/hicolor/48x48/apps/com.veltra.tintora.png \
         /usr/share/icons/hicolor/256x256/apps/com.veltra.tintora.png \
         /usr/share/icons/hicolor/scalable/apps/com.veltra.tintora.svg \
         /usr/share/metainfo/com.veltra.tintora.metainfo.xml \
         /usr/share/tintora/scenes/Main.json /usr/share/tintora/shaders/painting/stroke.shader; do
  grep -qx "$f" "$work/package.txt" || fail "the package has no $f"
done
pictures=$(grep -c '^/usr/share/tintora/pictures/.*\.png$' "$work/package.txt")
[[ $pictures -eq $(ls "$(dirname "$0")"/../../assets/pictures/*.png | wc -l) ]] || fail "the package has $pictures pictures"

depends=$(dpkg-deb -f "$deb" Depends)
for d in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 libspng0 libdeflate0 libgles2 \
         libgl1-mesa-dri libegl1 "fonts-comic-neue | fonts-dejavu-core"; do
  [[ $depends == *"$d"* ]] || fail "Depends lacks $d: $depends"
done
[[ $(dpkg-deb -f "$deb" Package) == tintora ]] || fail "the package is not named tintora"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "package: $(basename "$deb"), $(wc -l <"$work/package.txt") files, all checks passed"
