#!/usr/bin/env bash
# package-test.sh WORK: builds the Debian package with ./scripts/package, checks it with
# lintian, unpacks it (dpkg-deb -x) into WORK/root, checks the layout, the desktop entry and the
# metainfo, runs the unpacked programs' --version, and starts the unpacked program under a
# private X server against hives in an /etc-like folder and a store in a /var/lib-like folder,
# as an account without root's rights, using only the unpacked files.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$repo/scripts/lib/demo-x11.sh"

work=$1
out=$work/out root=$work/root machine=$work/machine
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

build_package() {
  mkdir -p "$work"
  rm -rf "$out" "$root" "$machine"
  if ! VH_PACKAGE_BUILD_DIR=$work/build "$repo/scripts/package" "$out" >"$work/package.log" 2>&1; then
    tail -n 60 "$work/package.log" >&2
    echo "FAILED: ./scripts/package" >&2
    exit 1
  fi
  deb=$(ls "$out"/*.deb)
  version=$(dpkg-deb -f "$deb" Version)
}

check_lintian() {
  lintian --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"
}

# path mode: a file of the package with its mode, owned by root.
expect_file() {
  local path=$root$1 mode
  if [ ! -f "$path" ] || [ -L "$path" ]; then
    fail "$1 is not in the package"
    return
  fi
  mode=$(stat -c %a "$path")
  [ "$mode" = "$2" ] || fail "$1 has mode $mode, not $2"
}

check_layout() {
  dpkg-deb -x "$deb" "$root"
  local product=/usr/lib/kestravue app=com.varnholt.Kestravue.WebAccessConfig
  while read -r path mode; do
    expect_file "$path" "$mode"
  done <<LAYOUT
/usr/bin/VhWeb20Cfg 755
/usr/bin/kvcfg 755
$product/VhKvCfg.dll 644
$product/Program/vhkvsecure.dll 644
$product/Program/VhIisControl.exe 755
$product/Help/manual.htm 644
/usr/libexec/kestravue/VhIisControl.exe 755
/etc/kestravue/HKLM.reg 644
/etc/kestravue/HKCR.reg 644
/usr/share/polkit-1/actions/com.varnholt.kestravue.iiscontrol.policy 644
/usr/share/applications/$app.desktop 644
/usr/share/metainfo/$app.metainfo.xml 644
/usr/share/icons/hicolor/scalable/apps/$app.svg 644
/usr/share/man/man1/VhWeb20Cfg.1.gz 644
/usr/share/man/man1/kvcfg.1.gz 644
/usr/share/man/man8/VhIisControl.exe.8.gz 644
/usr/share/doc/kestravue/copyright 644
/usr/share/doc/kestravue/changelog.gz 644
LAYOUT
  [ -z "$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')" ] ||
    fail "the package holds files not owned by root"
  [ "$(dpkg-deb -f "$deb" Package)" = kestravue ] || fail "the package is not named kestravue"
  [ "$(dpkg-deb -I "$deb" conffiles)" = $'/etc/kestravue/HKLM.reg\n/etc/kestravue/HKCR.reg' ] ||
    fail "the hives are not the package's configuration files"
  grep -qx '"ProgFilesFolder"="/usr/lib/kestravue\\\\"' "$root/etc/kestravue/HKLM.reg" ||
    fail "HKLM.reg does not name the program folder"
  grep -qx '"ProgDataFolder"="/var/lib/kestravue"' "$root/etc/kestravue/HKLM.reg" ||
    fail "HKLM.reg does not name the data folder"
  grep -qx '@="/usr/lib/kestravue/VhKvCfg.dll"' "$root/etc/kestravue/HKCR.reg" ||
    fail "HKCR.reg does not register the component"
  grep -qF '@="xdg-open \"%1\""' "$root/etc/kestravue/HKCR.reg" ||
    fail "HKCR.reg has no open command for .htm"
  grep -qF '>/usr/libexec/kestravue/VhIisControl.exe</annotate>' \
    "$root/usr/share/polkit-1/actions/com.varnholt.kestravue.iiscontrol.policy" ||
    fail "the polkit action does not name the control program"
  grep -qaF /usr/libexec/kestravue/VhIisControl.exe "$root$product/Program/VhIisControl.exe" ||
    fail "the launcher does not start the installed control program"
  [[ $(dpkg-deb -f "$deb" Depends) == *xdg-utils* ]] || fail "the package does not depend on xdg-utils"
}

# (Outputs are read whole before grep: grep -q ending early would fail the pipe.)
check_hardening() {
  local program dynamic headers symbols
  for program in usr/bin/VhWeb20Cfg usr/bin/kvcfg usr/libexec/kestravue/VhIisControl.exe \
    usr/lib/kestravue/Program/VhIisControl.exe; do
    dynamic=$(readelf -d "$root/$program")
    headers=$(readelf -hlW "$root/$program")
    symbols=$(nm -D "$root/$program")
    grep -q BIND_NOW <<<"$dynamic" || fail "$program is not linked with -z now"
    grep -q GNU_RELRO <<<"$headers" || fail "$program has no RELRO"
    grep -q 'DYN (Position-Independent' <<<"$headers" || fail "$program is no PIE"
    grep -q __stack_chk_fail <<<"$symbols" || fail "$program has no stack protector"
  done
  grep -q '_chk@' <<<"$(nm -D "$root/usr/libexec/kestravue/VhIisControl.exe")" ||
    fail "the control program is not built with _FORTIFY_SOURCE"
}

check_desktop_files() {
  desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
  appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
}

check_versions() {
  [ "$("$root/usr/bin/kvcfg" --version)" = "kvcfg $version" ] || fail "kvcfg --version"
  [ "$("$root/usr/bin/VhWeb20Cfg" --version)" = "VhWeb20Cfg $version" ] ||
    fail "VhWeb20Cfg --version"
  [ "$("$root/usr/libexec/kestravue/VhIisControl.exe" --version)" = "VhIisControl.exe $version" ] ||
    fail "VhIisControl.exe --version"
  [[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/VhWeb20Cfg" --help) == "Usage: VhWeb20Cfg"* ]] ||
    fail "VhWeb20Cfg --help"
}

# The account the program runs as: nobody when the test runs as root.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
  else
    "$@"
  fi
}

# The machine as the package's installation leaves it, below $machine: root's hives pointing
# into the unpacked root, and the data folder shared with the user's group holding a new store.
make_machine() {
  local etc=$machine/etc/kestravue data=$machine/var/lib/kestravue group
  group=$(if [ "$(id -u)" -eq 0 ]; then echo nogroup; else id -gn; fi)
  mkdir -p "$etc" "$data/Configuration" "$machine/home" "$machine/run"
  chmod 0755 "$machine" "$machine/etc" "$etc" "$machine/var" "$machine/var/lib"
  sed "s|/usr/lib/kestravue|$root/usr/lib/kestravue|; s|/var/lib/kestravue|$data|" \
    "$root/etc/kestravue/HKLM.reg" >"$etc/HKLM.reg"
  sed "s|/usr/lib/kestravue|$root/usr/lib/kestravue|" "$root/etc/kestravue/HKCR.reg" >"$etc/HKCR.reg"
  chmod 0644 "$etc/HKLM.reg" "$etc/HKCR.reg"
  "$root/usr/bin/kvcfg" --data-folder "$data" create >/dev/null
  chgrp -R "$group" "$data"
  chmod 2770 "$data" "$data/Configuration"
  chmod 0660 "$data/Configuration/Config.sdf"
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$machine/home" "$machine/run"
  fi
  chmod 0700 "$machine/home" "$machine/run"
}

check_program_starts() {
  make_machine
  local etc=$machine/etc/kestravue before program window status=0
  before=$(ls -l --time-style=full-iso "$etc"; md5sum "$etc"/*.reg)
  vh_x11_start
  trap vh_x11_stop EXIT
  chmod 0644 "$VH_X11_AUTH" # the private server's cookie, for the unprivileged account
  as_user env -i PATH=/usr/bin:/bin HOME="$machine/home" XDG_RUNTIME_DIR="$machine/run" \
    DISPLAY="$VH_X11_DISPLAY" XAUTHORITY="$VH_X11_AUTH" QT_QPA_PLATFORM=xcb \
    VH_SYSTEM_ROOT="$etc" "$root/usr/bin/VhWeb20Cfg" 2>"$work/program.log" &
  program=$!
  if window=$(vh_x11_wait_window "Varnholt Web Access Configuration Tool" 60); then
    vh_x11_screenshot "$window" "$work/main-dialog.png" || true
    local class
    class=$(sed -n 's/^StartupWMClass=//p' "$root"/usr/share/applications/*.desktop)
    [[ $(vh_x11_run xprop -id "$window" WM_CLASS) == *"\"$class\"" ]] ||
      fail "the window's class is not the desktop entry's StartupWMClass $class"
    vh_x11_run xdotool windowfocus --sync "$window" key Escape
    timeout 20 tail --pid="$program" -f /dev/null || fail "the program did not end after Escape"
    wait "$program" || status=$?
    [ $status -eq 0 ] || fail "the program ended with $status"
  else
    vh_x11_screenshot root "$work/start-failed.png" || true
    kill "$program" 2>/dev/null || true
    cat "$work/program.log" >&2
    fail "the main dialog of the unpacked program did not appear (see $work/start-failed.png)"
  fi
  [ "$before" = "$(ls -l --time-style=full-iso "$etc"; md5sum "$etc"/*.reg)" ] ||
    fail "starting the program changed the machine hives' folder"
}

build_package
check_lintian
check_layout
check_hardening
check_desktop_files
check_versions
check_program_starts
if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $deb: every check passed"
