# The demo's web server: a private nginx that the control program (VhIisControl.exe) manages, so
# that "Host on IIS..." of the demo really creates a site that serves the demo's web root.
# Sourced after demo-install.sh (uses vh_demo_layout and vh_demo_reg_text); needs bash.
#
#   vh_demo_nginx DEMO_DIR PROGRAM_DIR DATA_DIR
#
# - Makes the prefix DEMO_DIR/nginx: nginx.conf, sites-available, sites-enabled (what the control
#   program lists and adds to), logs/error.log, nginx.pid, temp.
#   When run as root, the workers run as the owner of DATA_DIR/WebRoot, so they can read it.
# - The default site serves the demo's web root (DATA_DIR/WebRoot), on 127.0.0.1 only, on the
#   port of the earlier run when that is still free, else on another free one.
# - Starts nginx when it is not running; a running copy is left as it is (no second copy).
# - Sets VH_DEMO_NGINX_URL to the default site's address.
# - Writes HKEY_LOCAL_MACHINE\Software\Varnholt\Kestravue\IisControl into DEMO_DIR/system/HKLM.reg
#   (replacing an earlier such section): this nginx's program, prefix, configuration and sites
#   folders, and ListenAddress 127.0.0.1, so that new sites are reachable from this machine only.
# - PROGRAM_DIR must hold Program/VhIisControl.exe (a warning otherwise).
# Prints the default site's address; returns non-zero when nginx could not be started.
#
#   vh_demo_nginx_stop DEMO_DIR   stops that nginx (call it before deleting the demo folder).

VH_NGINX_KEY='HKEY_LOCAL_MACHINE\Software\Varnholt\Kestravue\IisControl'

vh_demo_nginx() {
  local demo=$1 program=$2 data=$3
  local prefix=$demo/nginx nginx port
  nginx=$(command -v nginx || echo /usr/sbin/nginx)
  if [ ! -x "$nginx" ]; then
    echo "nginx is not installed; the demo cannot host its web root" >&2
    return 1
  fi
  if [ ! -x "$program/Program/VhIisControl.exe" ]; then
    echo "warning: $program/Program/VhIisControl.exe is missing" >&2
  fi
  vh_demo_layout "$demo"
  mkdir -p "$prefix"/{sites-available,sites-enabled,logs,temp} "$data/WebRoot"
  if vh_demo_nginx_running "$prefix" "$nginx"; then
    port=$(vh_demo_nginx_default_port "$prefix")
  else
    port=$(vh_demo_nginx_default_port "$prefix" 2>/dev/null || true)
    if [ -z "$port" ] || vh_demo_nginx_port_used "$port"; then
      port=$(vh_demo_nginx_free_port) || return 1
    fi
    vh_demo_nginx_write_config "$prefix" "$data/WebRoot" "$port"
    if ! "$nginx" -p "$prefix/" -c "$prefix/nginx.conf"; then
      echo "the demo's nginx did not start (see $prefix/logs/error.log)" >&2
      return 1
    fi
  fi
  vh_demo_nginx_write_registry "$prefix" "$nginx"
  VH_DEMO_NGINX_URL=http://127.0.0.1:$port/
  echo "Demo web server: nginx on $VH_DEMO_NGINX_URL (prefix $prefix)"
}

vh_demo_nginx_stop() {
  local prefix=$1/nginx nginx
  nginx=$(command -v nginx || echo /usr/sbin/nginx)
  vh_demo_nginx_running "$prefix" "$nginx" || return 0
  kill "$(cat "$prefix/nginx.pid")"
}

# True when the pid file names a live nginx.
vh_demo_nginx_running() {
  local prefix=$1 nginx=$2 pid
  pid=$(cat "$prefix/nginx.pid" 2>/dev/null) || return 1
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$nginx")" ]
}

vh_demo_nginx_default_port() {
  sed -n 's/^ *listen 127\.0\.0\.1:\([0-9]*\)[ ;].*/\1/p' "$1/sites-enabled/default" | head -n 1
}

vh_demo_nginx_port_used() {
  ss -Htln "sport = :$1" | grep -q .
}

# A loopback port in the dynamic range that nothing listens on.
vh_demo_nginx_free_port() {
  local port tries
  for tries in $(seq 1 200); do
    port=$((49152 + RANDOM % 16000))
    if ! vh_demo_nginx_port_used "$port"; then
      echo "$port"
      return 0
    fi
  done
  echo "no free port found for the demo's nginx" >&2
  return 1
}

vh_demo_nginx_write_config() {
  local prefix=$1 webroot=$2 port=$3 user=""
  # Without super-user rights nginx ignores the user line; as root, the web root's owner can read it.
  if [ "$(id -u)" -eq 0 ]; then
    user="user $(stat -c '%U %G' "$webroot");"
  fi
  cat >"$prefix/nginx.conf" <<CONF
$user
worker_processes 1;
error_log $prefix/logs/error.log;
pid $prefix/nginx.pid;
events { worker_connections 64; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log $prefix/logs/access.log;
    client_body_temp_path $prefix/temp/body;
    proxy_temp_path $prefix/temp/proxy;
    fastcgi_temp_path $prefix/temp/fastcgi;
    uwsgi_temp_path $prefix/temp/uwsgi;
    scgi_temp_path $prefix/temp/scgi;
    include $prefix/sites-enabled/*;
}
CONF
  cat >"$prefix/sites-enabled/default" <<SITE
server {
    listen 127.0.0.1:$port default_server;
    root $webroot;
}
SITE
}

# Replaces the IisControl section of the demo's HKLM hive.
vh_demo_nginx_write_registry() {
  local prefix=$1 nginx=$2 hive=$VH_DEMO_SYSTEM/HKLM.reg kept
  mkdir -p "$VH_DEMO_SYSTEM"
  [ -e "$hive" ] || printf 'Windows Registry Editor Version 5.00\n' >"$hive"
  kept=$(awk -v key="[$VH_NGINX_KEY]" '
    { line = $0; sub(/\r$/, "", line) }
    /^\[/ { skip = (tolower(line) == tolower(key)) }
    !skip { print }' "$hive")
  {
    printf '%s\n\n' "$kept"
    printf '[%s]\n' "$VH_NGINX_KEY"
    printf '"NginxBinary"=%s\n' "$(vh_demo_reg_text "$nginx")"
    printf '"NginxPrefix"=%s\n' "$(vh_demo_reg_text "$prefix/")"
    printf '"NginxConfig"=%s\n' "$(vh_demo_reg_text "$prefix/nginx.conf")"
    printf '"SitesAvailable"=%s\n' "$(vh_demo_reg_text "$prefix/sites-available")"
    printf '"SitesEnabled"=%s\n' "$(vh_demo_reg_text "$prefix/sites-enabled")"
    printf '"ListenAddress"="127.0.0.1"\n'
  } >"$hive.new" && mv -- "$hive.new" "$hive"
}
