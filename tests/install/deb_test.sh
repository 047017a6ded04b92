#!/usr/bin/env bash
# deb_test.sh <build folder>: makes the Debian package of the build with
# cpack and checks what dpkg-deb reads from it: the files, and dependencies
# that come from the linked libraries.
set -euo pipefail
build=$(cd "$1" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-architecture file; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "no single package: ${debs[*]}"
deb=${debs[0]}

contents=$(dpkg-deb --contents "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }')
# The package installs into /usr: the library goes to the multiarch folder
# whatever prefix the build was configured for.
lib=./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for want in \
  "$lib/libtivrel.so.1.0.0" \
  "$lib/libtivrel.so.1 -> libtivrel.so.1.0.0" \
  "$lib/libtivrel.so -> libtivrel.so.1" \
  "./usr/include/tivrel.h" \
  "./usr/include/tivrel_cxx.h" \
  "$lib/pkgconfig/tivrel.pc" \
  "$lib/cmake/Tivrel/TivrelConfig.cmake" \
  "$lib/cmake/Tivrel/TivrelConfigVersion.cmake" \
  "$lib/cmake/Tivrel/TivrelTargets.cmake" \
  "./usr/bin/orvane" \
  "./usr/bin/orvane-update" \
  "./usr/bin/orvane_xlsreader" \
  "./usr/share/applications/orvane.desktop" \
  "./usr/share/mime/packages/orvane.xml" \
  "./usr/share/icons/hicolor/48x48/apps/orvane.png" \
  "./usr/share/icons/hicolor/48x48/mimetypes/application-x-kxprj.png" \
  "./usr/share/orvane/language/english.ini" \
  "./usr/share/orvane/language/chinese.ini" \
  "./usr/share/orvane/routes/0.zx" \
  "./usr/share/orvane/data/skin/default.skin" \
  "./usr/share/orvane/data/kxprj.ico" \
  "./usr/share/orvane/Fonts/" \
  "./usr/share/orvane/update.cfg"; do
  grep -qxF -- "$want" <<<"$contents" || { echo "$contents"; fail "the package lacks $want"; }
done
if grep -q '\.py$' <<<"$contents"; then fail "the package carries the resource scripts"; fi
if grep -q '^\./usr/bin/update$' <<<"$contents"; then fail "the package claims /usr/bin/update"; fi
# The Flash host, when it was built: the helper, the runtime and its
# licences, no source maps; the helper needs Qt WebEngine.
if grep -qxF "./usr/bin/orvane_flashhost" <<<"$contents"; then
  for want in "./usr/share/orvane/flashruntime/ruffle.js" "./usr/share/orvane/flashruntime/LICENSE_MIT" \
    "./usr/share/orvane/flashruntime/LICENSE_APACHE"; do
    grep -qxF -- "$want" <<<"$contents" || fail "the package lacks $want"
  done
  if grep -q '\.map$' <<<"$contents"; then fail "the package carries source maps"; fi
  # grep -q on a pipe would end dpkg-deb early and fail the pipe under pipefail.
  grep -q libqt6webenginecore6 <<<"$(dpkg-deb --info "$deb")" || fail "no dependency on Qt WebEngine"
fi
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "$lib/pkgconfig/tivrel.pc" | grep -qx 'prefix=/usr' ||
  fail "tivrel.pc does not name /usr"

info=$(dpkg-deb --info "$deb")
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libavcodec libavformat libswscale libavutil \
  libpugixml1v5 libminizip1 qt6-qpa-plugins; do
  grep -q "\b$lib" <<<"$depends" || { echo "$info"; fail "no dependency on $lib"; }
done
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; installed size $(sed -n 's/^ Installed-Size: //p' <<<"$info") KiB"
echo "Depends: $depends"
