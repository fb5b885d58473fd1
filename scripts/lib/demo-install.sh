# The demo installation: one folder of the user's that holds the emulated machine state (registry
# hives), the product's program folder and its data folder. Sourced by scripts/demo and by the
# real-window test; needs bash.
#
#   <demo>/system          VH_SYSTEM_ROOT: HKLM.reg (product key), HKCR.reg (component, ".htm")
#   <demo>/user            VH_USER_ROOT: HKCU.reg (made by the program)
#   <demo>/Kestravue       program folder: VhKvCfg.dll, Help/manual.htm,
#                          Program/vhkvsecure.dll, Program/VhIisControl.exe
#   <demo>/KestravueData   data folder (owner and group only): Configuration/Config.sdf,
#                          WebRoot/index.html, Ipc/Ctrl, Ipc/Tmp

VH_DEMO_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
VH_DEMO_MARKER=.varnholt-demo
VH_DEMO_CLSID="{695EFFC6-A869-4917-86AA-4F94AC0597B8}"

# Sets the folder variables of the demo installation in $1.
vh_demo_layout() {
  VH_DEMO_DIR=$1
  VH_DEMO_SYSTEM=$VH_DEMO_DIR/system
  VH_DEMO_USER=$VH_DEMO_DIR/user
  VH_DEMO_PROGRAM=$VH_DEMO_DIR/Kestravue
  VH_DEMO_DATA=$VH_DEMO_DIR/KestravueData
}

# A text as a quoted value of a hive file.
vh_demo_reg_text() {
  local text=${1//\\/\\\\}
  printf '"%s"' "${text//\"/\\\"}"
}

vh_demo_write_hives() {
  mkdir -p "$VH_DEMO_SYSTEM" "$VH_DEMO_USER"
  chmod 0700 "$VH_DEMO_USER"
  if [ ! -e "$VH_DEMO_SYSTEM/HKLM.reg" ]; then
    {
      printf 'Windows Registry Editor Version 5.00\n\n'
      printf '[HKEY_LOCAL_MACHINE\\Software\\Varnholt\\Kestravue]\n'
      printf '"ProgFilesFolder"=%s\n' "$(vh_demo_reg_text "$VH_DEMO_PROGRAM")"
      printf '"ProgDataFolder"=%s\n' "$(vh_demo_reg_text "$VH_DEMO_DATA")"
    } >"$VH_DEMO_SYSTEM/HKLM.reg"
  fi
  if [ ! -e "$VH_DEMO_SYSTEM/HKCR.reg" ]; then
    {
      printf 'Windows Registry Editor Version 5.00\n\n'
      printf '[HKEY_CLASSES_ROOT\\.htm]\n@="htmlfile"\n\n'
      printf '[HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command]\n'
      printf '@=%s\n\n' "$(vh_demo_reg_text 'xdg-open "%1"')"
      printf '[HKEY_CLASSES_ROOT\\CLSID\\%s\\InprocServer32]\n' "$VH_DEMO_CLSID"
      printf '@=%s\n' "$(vh_demo_reg_text "$VH_DEMO_PROGRAM/VhKvCfg.dll")"
    } >"$VH_DEMO_SYSTEM/HKCR.reg"
  fi
}

# The programs and the manual are the build's: they are refreshed on every run.
vh_demo_copy_programs() {
  local bin=$1
  mkdir -p "$VH_DEMO_PROGRAM/Program" "$VH_DEMO_PROGRAM/Help"
  install -m 0755 "$bin/VhKvCfg.dll" "$VH_DEMO_PROGRAM/VhKvCfg.dll"
  install -m 0755 "$bin/vhkvsecure.dll" "$VH_DEMO_PROGRAM/Program/vhkvsecure.dll"
  if [ -e "$bin/VhIisControl.exe" ]; then
    install -m 0755 "$bin/VhIisControl.exe" "$VH_DEMO_PROGRAM/Program/VhIisControl.exe"
  fi
  install -m 0644 "$VH_DEMO_SOURCE/resources/help/manual.htm" "$VH_DEMO_PROGRAM/Help/manual.htm"
}

# The start page that the package installs too, until the engine writes the Web Views.
vh_demo_write_web_root() {
  local page=$VH_DEMO_DATA/WebRoot/index.html
  mkdir -p "$VH_DEMO_DATA/WebRoot" "$VH_DEMO_DATA/Ipc/Ctrl" "$VH_DEMO_DATA/Ipc/Tmp"
  [ -e "$page" ] && return 0
  install -m 0644 "$VH_DEMO_SOURCE/packaging/index.html" "$page"
}

# A store with the demo tree, Web Access switched on but not hosted yet, and the demo's Web Views.
# A store that could not be seeded completely is removed again, so that the next run retries.
vh_demo_make_store() {
  local bin=$1 store=$VH_DEMO_DATA/Configuration/Config.sdf
  [ -e "$store" ] && return 0
  if ! vh_demo_seed_store "$bin"; then
    rm -f -- "$store" "$store-wal" "$store-shm"
    echo "the demo store could not be made" >&2
    return 1
  fi
}

vh_demo_seed_store() {
  local bin=$1
  "$bin/kvcfg" --data-folder "$VH_DEMO_DATA" create >/dev/null || return 1
  "$bin/kvcfg" --data-folder "$VH_DEMO_DATA" import "$VH_DEMO_SOURCE/scripts/demo-tree.txt" \
    >/dev/null || return 1
  "$bin/kvcfg" --data-folder "$VH_DEMO_DATA" set-slot 10 \
    'Enabled:=1;;RefreshSecs:=60;;URL:=;;DefHtmlFile:=index.html' || return 1
  VH_SYSTEM_ROOT=$VH_DEMO_SYSTEM VH_USER_ROOT=$VH_DEMO_USER \
    "$bin/demoviews" "$VH_DEMO_SOURCE/scripts/demo-webviews.txt" >/dev/null || return 1
}

# vh_demo_install BIN_DIR DEMO_DIR: makes what is missing of the demo installation and refreshes
# its programs; hives, store and web root that exist already are kept as the user left them.
vh_demo_install() {
  local bin=$1
  vh_demo_layout "$2"
  mkdir -p "$VH_DEMO_DIR"
  touch "$VH_DEMO_DIR/$VH_DEMO_MARKER"
  (
    umask 007
    mkdir -p "$VH_DEMO_DATA"
    chmod 0770 "$VH_DEMO_DATA"
    vh_demo_write_hives
    vh_demo_copy_programs "$bin"
    vh_demo_write_web_root
    vh_demo_make_store "$bin"
  )
}

# vh_demo_host BIN_DIR URL: the demo store's Web Access is hosted at URL (the demo's web server),
# unless the user hosted it on a site that is not one of the demo's (http://127.0.0.1:PORT/).
vh_demo_host() {
  local bin=$1 url=$2 slot current
  slot=$("$bin/kvcfg" --data-folder "$VH_DEMO_DATA" get-slot 10) || return 1
  current=$(printf '%s' "$slot" | sed -n 's/.*URL:=\([^;]*\);;.*/\1/p')
  if [ -n "$current" ] && ! [[ $current =~ ^http://127\.0\.0\.1:[0-9]+/$ ]]; then
    return 0
  fi
  [ "$current" = "$url" ] && return 0
  "$bin/kvcfg" --data-folder "$VH_DEMO_DATA" set-slot 10 "${slot/"URL:=$current;;"/"URL:=$url;;"}"
}

# vh_demo_remove DEMO_DIR: deletes a demo installation; refuses a folder that is not one.
vh_demo_remove() {
  local dir=$1
  [ -e "$dir" ] || return 0
  if [ ! -e "$dir/$VH_DEMO_MARKER" ]; then
    echo "$dir is not a demo installation (no $VH_DEMO_MARKER); not removed" >&2
    return 1
  fi
  rm -rf -- "$dir"
}
