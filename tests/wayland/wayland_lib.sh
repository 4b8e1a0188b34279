# Shared by the checks on a real Wayland desktop: a compositor without a screen and its
# Xwayland on a bus of their own, either sway (headless) with PipeWire and the desktop portal
# with its wlroots and GTK backends, or KDE's KWin (virtual). Source it from a script, call
# enter_private_world "$0" "$@" first and start_wayland_desktop after; the desktop goes away
# when the script exits.
#
# The desktop cannot meet anything of the machine's: the script runs again in mount, network
# and process namespaces of its own with a fresh /tmp, so that the X display number sway picks,
# the sockets and the buses are all private. sway refuses to run as root, so the script
# then runs once more in a user namespace where it is "nobody", who outside is still the
# one who started it and so reaches the build wherever it lies.

# shellcheck source=../x11/x11_lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../x11/x11_lib.sh"

bus_conf=$(readlink -f "$(dirname "${BASH_SOURCE[0]}")/../support/private_bus.conf")
wayland_needs=(sway Xwayland pipewire grim slurp wl-paste wl-copy xdotool dbus-daemon dbus-send
               unshare /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr
               /usr/libexec/xdg-desktop-portal-gtk wtype xkbcomp xwininfo swaymsg xev stdbuf)

# Runs the calling script again, whole, in the namespaces; returns once it runs there.
enter_private_world() { # "$0" "$@"
  case ${PIGMORA_PRIVATE_WORLD:-} in
  "")
    # A namespace of processes too: whatever the desktop leaves behind ends with the script.
    local need how=(--mount --net --propagation private --pid --fork --kill-child --mount-proc)
    for need in "${wayland_needs[@]}"; do
      command -v "$need" >/dev/null ||
        { echo "needs $need (sway, xwayland, xdg-desktop-portal-wlr, pipewire, wtype, ...)"; exit 77; }
    done
    [ "$(id -u)" -eq 0 ] || how+=(--map-root-user)
    unshare "${how[@]}" unshare --map-user=65534 --map-group=65534 true 2>/dev/null ||
      { echo "needs private user, mount and network namespaces (unshare)"; exit 77; }
    exec unshare "${how[@]}" env PIGMORA_PRIVATE_WORLD=mounts bash "$@"
    ;;
  mounts)
    # The checks' own files may lie under /tmp (a clone there): each top entry of /tmp that
    # holds one is put back into the fresh /tmp, reached through a descriptor of the old one.
    local path top tops=()
    for path in "$@"; do
      path=$(readlink -f "$path") || continue
      [[ $path == /tmp/?* ]] || continue
      top=${path#/tmp/}
      top=${top%%/*}
      [[ " ${tops[*]} " == *" $top "* ]] || tops+=("$top")
    done
    exec 9</tmp
    mount -t tmpfs -o mode=1777 tmpfs /tmp
    for top in "${tops[@]}"; do
      if [ -d "/proc/self/fd/9/$top" ]; then mkdir "/tmp/$top"; else touch "/tmp/$top"; fi
      # Not canonicalised: the descriptor's link reads /tmp, which is now the fresh one.
      mount --no-canonicalize --bind "/proc/self/fd/9/$top" "/tmp/$top"
    done
    exec 9<&-
    mkdir -m 1777 /tmp/.X11-unix
    exec unshare --map-user=65534 --map-group=65534 env PIGMORA_PRIVATE_WORLD=user bash "$@"
    ;;
  esac
}

bus_has() { # name
  dbus-send --session --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# Starts a service of the desktop; it joins the desktop's processes.
start_service() { # log name, command...
  local log=$runtime/$1.log
  shift
  "$@" >"$log" 2>&1 &
  desktop_pids+=($!)
}

# Without a screen, sway paints the pointer into the screenshots the portal reads a picked
# pixel from: the desktop's pointer is a theme "checks" of cursors whose hot spot is clear.
# Either all of a cursor is clear, or a dot beside the hot spot shows. Xwayland takes an
# all-clear pointer for a hidden one: it then stands in for a program's moves of the pointer
# with a lock, and follows the real pointer only by how far it moves, never by where it is,
# until a shape shows again. That is a hidden pointer's case, which the palette's rows are
# about; a desktop whose pointer shows gets no such stand-in.
make_cursor_theme() { # folder that gets the theme, clear or dot
  local dir=$1/checks/cursors name dot=0
  [ "$2" = dot ] && dot=0xff000000
  mkdir -p "$dir"
  le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) \
    $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
  # Xcursor: the file header and its one table entry (an image of nominal size 24 at byte
  # 28), then the image's header (2 x 2, hot spot 0,0) and its four ARGB pixels, the last
  # one (1,1) the dot.
  # shellcheck disable=SC2059
  printf "Xcur$(le32 16)$(le32 0x10000)$(le32 1)$(le32 0xfffd0002)$(le32 24)$(le32 28)$(
    le32 36)$(le32 0xfffd0002)$(le32 24)$(le32 1)$(le32 2)$(le32 2)$(le32 0)$(le32 0)$(
    le32 0)$(le32 0)$(le32 0)$(le32 0)$(le32 $dot)" >"$dir/default"
  for name in left_ptr crosshair cross tcross text xterm pointer hand2 grabbing; do
    ln -s default "$dir/$name"
  done
}

# Starts the desktop on a 1280x1024 output: sway with the given config and the portal with its
# wlroots backend unless told "no portal backend", or KWin. Exports WAYLAND_DISPLAY, DISPLAY
# (its Xwayland), SWAYSOCK on sway, and the session bus for what runs on it.
start_wayland_desktop() { # sway CONFIG [portal backend: wlr or none] [pointer: clear or dot] | kwin
  local compositor=$1
  desktop_pids=()
  trap stop_wayland_desktop EXIT
  runtime=/tmp/runtime
  rm -rf "$runtime" /tmp/home /tmp/icons /tmp/sway.config
  mkdir -m 0700 "$runtime" /tmp/home
  export HOME=/tmp/home XDG_RUNTIME_DIR=$runtime
  case $compositor in
  sway) export XDG_CURRENT_DESKTOP=sway ;;
  kwin) export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland ;;
  *) echo "start_wayland_desktop: no compositor '$compositor'" >&2; exit 2 ;;
  esac
  unset WAYLAND_DISPLAY DISPLAY SWAYSOCK DBUS_SESSION_BUS_ADDRESS XAUTHORITY
  local bus_pid
  read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --config-file="$bus_conf" \
    --fork --print-address=1 --print-pid=1 | tr '\n' ' ')
  export DBUS_SESSION_BUS_ADDRESS
  desktop_pids+=("$bus_pid")

  case $compositor in
  sway) start_sway "$2" "${4:-clear}" ;;
  kwin) start_kwin ;;
  esac
  within 30 xdpyinfo >/dev/null 2>&1 || { echo "Xwayland did not start" >&2; exit 1; }
  [ "$compositor" = sway ] && start_portal "${3:-wlr}"
  return 0
}

start_sway() { # config, pointer: clear or dot
  make_cursor_theme /tmp/icons "$2"
  export XCURSOR_PATH=/tmp/icons XCURSOR_THEME=checks XCURSOR_SIZE=24
  start_service pipewire pipewire
  within 10 test -S "$runtime/pipewire-0" || { echo "PipeWire did not start" >&2; exit 1; }

  # sway tells its children where it is: one of them writes that down for the checks.
  cp "$1" /tmp/sway.config
  echo "seat * xcursor_theme checks 24" >>/tmp/sway.config
  echo "exec env >$runtime/sway.env.new && mv $runtime/sway.env.new $runtime/sway.env" \
    >>/tmp/sway.config
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    start_service sway sway -c /tmp/sway.config
  within 30 test -s "$runtime/sway.env" || { echo "sway did not start" >&2; exit 1; }
  local name
  for name in WAYLAND_DISPLAY DISPLAY SWAYSOCK; do
    export "$(grep "^$name=" "$runtime/sway.env")"
  done
}

start_kwin() {
  # kwin_wayland carries a file capability that a container may not grant: a copy has none.
  mkdir "$runtime/bin"
  cp "$(command -v kwin_wayland)" "$runtime/bin/kwin_wayland"
  start_service kwin "$runtime/bin/kwin_wayland" --virtual --xwayland --no-lockscreen \
    --width 1280 --height 1024 --socket wayland-kde
  within 30 bus_has org.kde.KWin || { echo "KWin did not start" >&2; exit 1; }
  export WAYLAND_DISPLAY=wayland-kde
  within 30 x_socket_made || { echo "KWin started no Xwayland" >&2; exit 1; }
  export DISPLAY=:$(ls /tmp/.X11-unix | sed -n 's/^X//p' | head -n 1)
  local xauthority
  xauthority=$(ls "$runtime"/xauth_* 2>/dev/null | head -n 1)
  [ -z "$xauthority" ] || export XAUTHORITY=$xauthority
}
x_socket_made() { ls /tmp/.X11-unix/X* >/dev/null 2>&1; }

# The portal offers screenshots, colour picking among them, only beside a backend that
# grants access: the GTK one, as on a sway desktop of Debian's.
start_portal() { # backend: wlr or none
  if [ "$1" = wlr ]; then
    start_service portal-wlr /usr/libexec/xdg-desktop-portal-wlr
    start_service portal-gtk /usr/libexec/xdg-desktop-portal-gtk
    within 20 bus_has org.freedesktop.impl.portal.desktop.wlr ||
      { echo "the portal's wlroots backend did not start" >&2; exit 1; }
    within 20 bus_has org.freedesktop.impl.portal.desktop.gtk ||
      { echo "the portal's GTK backend did not start" >&2; exit 1; }
  fi
  start_service portal /usr/libexec/xdg-desktop-portal
  within 20 bus_has org.freedesktop.portal.Desktop ||
    { echo "the desktop portal did not start" >&2; exit 1; }
}

# Ends the desktop and all it started, Xwayland and the portal's helpers too: the script is
# the first process of its namespace, and everything else in there is the desktop's.
stop_wayland_desktop() {
  kill -- -1 2>/dev/null
  wait 2>/dev/null
  desktop_pids=()
}
