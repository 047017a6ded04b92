#!/usr/bin/env bash
# install_test.sh <build folder> <this folder>: see CMakeLists.txt.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$2" && pwd)

tmp=$(mktemp -d)
xvfb_pid=
orvane_pid=
root=
# The installed updater that the installed Orvane started, found by its
# executable's path (inside this test's folder).
end_updater() {
  local p
  [[ -n $root ]] || return 0
  for p in /proc/[0-9]*; do
    [[ $(readlink "$p/exe" 2>/dev/null) == "$root/bin/orvane-update" ]] && { kill "${p#/proc/}" 2>/dev/null || true; }
  done
  return 0
}
cleanup() {
  [[ -n $orvane_pid ]] && kill "$orvane_pid" 2>/dev/null || true
  end_updater
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A prefix with a space and letters outside ASCII, inside a DESTDIR that has
# a space too.
prefix="/opt/Orvane Ünï 6"
dest="$tmp/dest dir"
root="$dest$prefix"
DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >"$tmp/install1.log"

# A second install over the first replaces what differs.
english="$root/share/orvane/language/english.ini"
echo "left by another version" >"$english"
DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >"$tmp/install2.log"
cmp -s "$english" "$build/bin/language/english.ini" || fail "the second install did not replace english.ini"

# The library folder as GNUInstallDirs gives it on Debian: lib/<multiarch>/
# under /usr, lib/ under any other prefix, whatever prefix the build was
# configured for.
multiarch=
if [[ -f /etc/debian_version ]]; then
  multiarch=$(gcc -print-multiarch 2>/dev/null || dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || true)
fi

# check_tree <installed prefix in DESTDIR> <prefix> <library folder>: the
# executables under their installed names and the SDK as installed.
check_tree() {
  local root=$1 prefix=$2 lib=$1/$3 f
  [[ -x $root/bin/orvane-update && ! -e $root/bin/update ]] || fail "the updater is not installed as orvane-update"
  [[ -f $lib/libtivrel.so.1.0.0 ]] || fail "libtivrel.so.1.0.0 is not in $lib"
  [[ $(readlink "$lib/libtivrel.so.1") == libtivrel.so.1.0.0 ]] || fail "libtivrel.so.1 is not the SONAME link"
  [[ $(readlink "$lib/libtivrel.so") == libtivrel.so.1 ]] || fail "libtivrel.so is not the link for linkers"
  readelf -d "$lib/libtivrel.so.1.0.0" | grep -q 'Library soname: \[libtivrel.so.1\]' || fail "SONAME"
  for f in "$lib/libtivrel.so.1.0.0" "$root/bin/orvane" "$root/bin/orvane-update" "$root/bin/orvane_xlsreader"; do
    if readelf -d "$f" | grep -Eq 'RUNPATH|RPATH'; then fail "$f keeps a RUNPATH"; fi
  done
  for f in "$root/include/tivrel.h" "$root/include/tivrel_cxx.h" "$lib/pkgconfig/tivrel.pc" \
    "$lib/cmake/Tivrel/TivrelConfig.cmake" "$lib/cmake/Tivrel/TivrelConfigVersion.cmake" \
    "$lib/cmake/Tivrel/TivrelTargets.cmake"; do
    [[ -f $f ]] || fail "$f missing"
  done
  # The Flash host, when it was built: the helper and the runtime with its
  # licences, no source maps.
  if [[ -e "$root/bin/orvane_flashhost" ]]; then
    for f in "$root/share/orvane/flashruntime/ruffle.js" "$root/share/orvane/flashruntime/LICENSE_MIT" \
      "$root/share/orvane/flashruntime/LICENSE_APACHE"; do
      [[ -f $f ]] || fail "$f missing"
    done
    ls "$root/share/orvane/flashruntime/"*.wasm >/dev/null 2>&1 || fail "the Flash runtime's WebAssembly is missing"
    ! ls "$root/share/orvane/flashruntime/"*.map >/dev/null 2>&1 || fail "source maps are installed"
  fi
  grep -qxF "prefix=$prefix" "$lib/pkgconfig/tivrel.pc" || fail "tivrel.pc does not name the prefix"
  grep -qxF "libdir=\${prefix}/${lib#"$root/"}" "$lib/pkgconfig/tivrel.pc" || fail "tivrel.pc does not name $lib"

  # The C99 client of the SDK's own tests: only tivrel.h and the library,
  # and a set whose program-data file it checks byte by byte.
  local client_dir client_src work=$tmp/client-${3//\//_}
  client_dir=$(cd "$here/../tivrel" && pwd)
  client_src="$client_dir/c_client.c"
  mkdir -p "$work"
  # Through pkg-config. tivrel.pc names the prefix; as the tree lies in a
  # DESTDIR, --define-prefix takes the prefix from where the file lies in
  # <prefix>/lib/pkgconfig (not under lib/<multiarch>/, where the prefix is
  # given). Its output escapes spaces and other bytes with '\', which eval
  # undoes.
  local pc_prefix=(--define-prefix)
  [[ $3 == lib ]] || pc_prefix=(--define-variable=prefix="$root")
  export PKG_CONFIG_PATH="$lib/pkgconfig"
  [[ $(pkg-config --modversion tivrel) == 1.0.0 ]] || fail "pkg-config version"
  eval "cc -std=c99 -pedantic -Wall -Wextra -Werror -I\"\$client_dir\" -o \"\$work/client_pc\" \"\$client_src\" \
    $(pkg-config "${pc_prefix[@]}" --cflags --libs tivrel)"

  # Through find_package(Tivrel).
  mkdir -p "$work/cmake_client"
  cat >"$work/cmake_client/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(c_client C)
find_package(Tivrel 1.0 REQUIRED)
add_executable(client_cmake "$client_src")
set_target_properties(client_cmake PROPERTIES C_STANDARD 99 C_EXTENSIONS OFF)
target_compile_options(client_cmake PRIVATE -pedantic -Werror)
target_include_directories(client_cmake PRIVATE "$client_dir")
target_link_libraries(client_cmake PRIVATE Tivrel::tivrel)
CMAKE
  cmake -S "$work/cmake_client" -B "$work/cmake_client/build" -DCMAKE_PREFIX_PATH="$root" \
    -DCMAKE_C_COMPILER_LAUNCHER= >"$work/cmake_client.log" || { cat "$work/cmake_client.log"; fail "find_package(Tivrel)"; }
  cmake --build "$work/cmake_client/build" >>"$work/cmake_client.log" || { cat "$work/cmake_client.log"; fail "build"; }

  # Each runs with the installed library only: no build folder on any path.
  local client name found
  for client in "$work/client_pc" "$work/cmake_client/build/client_cmake"; do
    name=$(basename "$client")
    found=$(env -u LD_LIBRARY_PATH LD_LIBRARY_PATH="$lib" ldd "$client" | grep libtivrel)
    [[ $found == *"$lib/libtivrel.so.1 "* ]] || fail "$name finds $found"
    [[ $found != *"$build"* ]] || fail "$name reaches the build folder"
    env -u LD_LIBRARY_PATH LD_LIBRARY_PATH="$lib" "$client" || fail "$name failed"
  done
}

check_tree "$root" "$prefix" lib
lib=$root/lib

# The same build installed for /usr puts the library into the multiarch folder.
usr_dest="$tmp/usr-dest"  # pkg-config leaves spaces in a prefix given to it unescaped
DESTDIR="$usr_dest" cmake --install "$build" --prefix /usr >"$tmp/install_usr.log"
check_tree "$usr_dest/usr" /usr "lib${multiarch:+/$multiarch}"

# ---- The installed Orvane under Xvfb with an empty HOME.
for tool in Xvfb xdotool xwd python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool for the installed Orvane"; exit 77; }
done
before=$(find "$dest" -printf '%p %s %T@\n' | sort)
home="$tmp/home"
runtime="$tmp/runtime"
mkdir -p "$home"
mkdir -m 700 "$runtime"

exec 3>"$tmp/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [[ -s $tmp/display ]] && break; sleep 0.1; done
[[ -s $tmp/display ]] || fail "Xvfb did not start"
display=":$(head -n1 "$tmp/display")"

# What a user's session gives; nothing that points at the build folder.
run_env=(env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$display" XDG_RUNTIME_DIR="$runtime"
  LD_LIBRARY_PATH="$lib" FONTCONFIG_FILE="${FONTCONFIG_FILE:-}" QT_QPA_PLATFORM=xcb LANG=C.UTF-8)
"${run_env[@]}" "$root/bin/orvane" >"$tmp/orvane.log" 2>&1 &
orvane_pid=$!

# What the display shows when the window does not come: the program's
# output, whether it still runs, and the names of the windows it did open.
no_window() {
  cat "$tmp/orvane.log"
  if kill -0 "$orvane_pid" 2>/dev/null; then
    echo "orvane still runs: $(ps -o stat=,etime=,time= -p "$orvane_pid")"
  else
    echo "orvane has ended"
  fi
  local w
  for w in $(DISPLAY=$display xdotool search --name '.' 2>/dev/null); do
    echo "window $w: $(DISPLAY=$display xdotool getwindowname "$w" 2>/dev/null)"
  done
  fail "no main window"
}
window=$(DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --name '^Orvane$' | head -n1) || no_window
sleep 3  # the splash goes; the skin is applied
DISPLAY=$display xwd -silent -id "$window" -out "$tmp/orvane.xwd"
mkdir -p "$build/screenshots"
python3 "$here/window_shot.py" "$tmp/orvane.xwd" "$build/screenshots/installed_orvane.png" 14 ||
  fail "the menu bar has no texts (see $build/screenshots/installed_orvane.png)"

# Orvane and the updater it started are told to end (as Update asks Orvane
# to end before an install): Orvane saves its project first.
post() {
  python3 - "$runtime/orvane/$1.sock" "$2" <<'PY'
import socket, struct, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
try:
    s.connect(sys.argv[1])
    s.send(b"KXWM" + struct.pack("<IQq", int(sys.argv[2]), 0, 0))
except OSError:
    pass
PY
}
[[ -S $runtime/orvane/Orvane6\ Update.sock ]] || fail "Orvane did not start the installed updater"
post Orvane6 1057
for _ in $(seq 300); do kill -0 "$orvane_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$orvane_pid" 2>/dev/null && fail "Orvane did not end"
orvane_pid=
post "Orvane6 Update" 1060
for _ in $(seq 100); do
  [[ -S $runtime/orvane/Orvane6\ Update.sock ]] || break
  python3 -c 'import socket,sys; s=socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM); s.connect(sys.argv[1])' \
    "$runtime/orvane/Orvane6 Update.sock" 2>/dev/null || break
  sleep 0.1
done
end_updater

data="$home/.local/share/Orvane"
compgen -G "$data/project/*.kxprj" >/dev/null || { cat "$tmp/orvane.log"; fail "no project in $data/project"; }
[[ -f $data/language/english.ini && -d $data/data/skin ]] || fail "the per-user folder lacks the resources"
[[ -d $data/UserData && -d $data/Temp ]] || fail "the per-user folder lacks its working folders"
[[ ! -e $home/.local/share/mime && ! -e $home/.local/share/applications ]] ||
  fail "the association was written although the installation brings one"
after=$(find "$dest" -printf '%p %s %T@\n' | sort)
[[ $before == "$after" ]] || { diff <(echo "$before") <(echo "$after") >&2; fail "something was written under the prefix"; }
echo "install_test: ok"
