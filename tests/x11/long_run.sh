#!/usr/bin/env bash
# A long run of the real program on a private X server (Xvfb with openbox), driven by random
# xdotool input: keys, typed and pasted text, clicks, held arrows and drags in the main
# window, the sample window and the palette. Afterwards the program must still be alive,
# must still answer (Ctrl+C in the main window puts a #RRGGBB code on the clipboard that
# another program reads), and its resident memory (VmRSS) must not have grown by more than
# 5 % since the end of the warm-up.
#
#   tests/x11/long_run.sh PIGMORA [SECONDS [SEED]]     (default 600 s, seed from the clock)
#
# It takes minutes, so no test command runs it; run it by hand after changing the windows.
# The input never presses End in the main window nor any key of the keypad (keypad 1 with
# Num Lock off is End), never clicks outside the program's client areas (the title bar's
# close button, the desktop's menu) and closes every menu it opens with Esc, since each of
# those would end the program or leave the input somewhere else. Needs xvfb, xauth,
# openbox, xdotool, xclip and x11-utils.
# shellcheck disable=SC2046 # $(to x y) gives two words on purpose
set -u
pigmora=$(readlink -f "$1")
duration=${2:-600}
seed=${3:-$(date +%s)}
here=$(dirname "$(readlink -f "$0")")
. "$here/x11_lib.sh"
RANDOM=$seed
echo "long run: $duration s, seed $seed"

start_desktop
start_app "$main_title" "$pigmora"
main=$app_window
if [ -z "$main" ]; then
  echo "FAILED  the main window never came up"
  exit 1
fi
within 10 active "$main"

# Pointer moves stay on the screen even when a window hangs partly off it.
to() { # x y
  local x=$1 y=$2
  x=$((x < 0 ? 0 : x > 1023 ? 1023 : x)) y=$((y < 0 ? 0 : y > 767 ? 767 : y))
  echo "$x $y"
}
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$app_pid/status" 2>/dev/null; }
pick() { local a=("$@"); echo "${a[RANDOM % ${#a[@]}]}"; }
recent=()
did() {
  recent+=("$*")
  [ ${#recent[@]} -gt 30 ] && recent=("${recent[@]:1}")
  return 0
}

# Places of windows, refreshed now and then: sets the client origin of the main window and
# of the sample window (empty while it is hidden).
locate() {
  client_geometry "$main"
  main_x=$win_x main_y=$win_y
  frame_extents "$main" # the palette opens over the frame's corner
  frame_x=$((main_x - ${frame_l:-0})) frame_y=$((main_y - ${frame_t:-0}))
  sample=$(xdotool search --onlyvisible --name "$sample_title" 2>/dev/null | head -n 1)
  if [ -n "$sample" ]; then
    client_geometry "$sample"
    sample_x=$win_x sample_y=$win_y
  fi
}

keys=(0 1 2 5 7 9 a b c d e f x g q z space minus plus dollar BackSpace Delete Left Right Up
      Down Home Prior Next Tab shift+Tab Return Escape ctrl+a ctrl+z ctrl+v ctrl+c ctrl+n
      ctrl+r ctrl+t shift+s shift+w F1 alt+r alt+c alt+s alt+w alt+b alt+l alt+x Menu)
texts=("255" "0x1f" '$FF' "-5" "+3" "999" "x" "あ" "漢字" "５" "1 " " 7" "<b>" "Ω" "18" "22")

# The pauses in an action are a hand's pace, and random between actions: what the program
# meets is the point, not what it has done by then.
act() {
  local x y k t
  case $((RANDOM % 20)) in
  0 | 1 | 2 | 3 | 4 | 5) # a key to whatever has the keyboard
    k=$(pick "${keys[@]}")
    did "key $k"
    xdotool key --clearmodifiers "$k"
    [ "$k" = Menu ] && sleep 0.1 && xdotool key Escape
    ;;
  6 | 7) # typed text
    t=$(pick "${texts[@]}")
    did "type $t"
    xdotool type --delay 5 -- "$t"
    ;;
  8) # pasted text, long at times
    t=$(pick "${texts[@]}")
    [ $((RANDOM % 4)) -eq 0 ] && t=$(head -c $((RANDOM % 3000)) /dev/urandom | base64 -w 0)
    did "paste ${t:0:20}"
    printf '%s' "$t" | xclip -selection clipboard
    xdotool key --clearmodifiers ctrl+v
    ;;
  9 | 10 | 11 | 12) # a click in the main window's client area
    x=$((RANDOM % 348)) y=$((RANDOM % 232))
    did "click main $x,$y"
    xdotool mousemove $(to $((main_x + x)) $((main_y + y))) click 1
    ;;
  13) # a held spin arrow (the four arrows' columns) or a right click and Esc
    if [ $((RANDOM % 2)) -eq 0 ]; then
      x=$(pick 330 330 330 230) y=$(pick 46 58 74 86 102 114)
      [ "$x" = 230 ] && y=$(pick 144 156)
      did "hold arrow $x,$y"
      xdotool mousemove $(to $((main_x + x)) $((main_y + y))) mousedown 1
      sleep "0.$((3 + RANDOM % 6))"
      xdotool mouseup 1
    else
      x=$((RANDOM % 348)) y=$((RANDOM % 232))
      did "right click main $x,$y"
      xdotool mousemove $(to $((main_x + x)) $((main_y + y))) click 3
      sleep 0.1
      xdotool key Escape
    fi
    ;;
  14) # a slider drag: a component row or the gamma row
    y=$(pick 56 84 112 154)
    x=$((20 + RANDOM % 250))
    [ "$y" = 154 ] && x=$((20 + RANDOM % 170))
    did "drag slider at $x,$y"
    xdotool mousemove $(to $((main_x + x)) $((main_y + y))) mousedown 1 \
      mousemove $(to $((main_x + 20 + RANDOM % 250)) $((main_y + y))) mouseup 1
    ;;
  15) # the model tabs
    x=$((10 + RANDOM % 200))
    did "tab click $x"
    xdotool mousemove $(to $((main_x + x)) $((main_y + 10))) click 1
    ;;
  16 | 17) # the sample window: show it, or click or drag in it
    if [ -z "$sample" ]; then
      did "sample shown"
      xdotool mousemove $(to $((main_x + 250)) $((main_y + 215))) click 1
    else
      case $((RANDOM % 5)) in
      0) did "sample text target" && xdotool mousemove $(to $((sample_x + 40)) $((sample_y + 25))) click 1 ;;
      1) did "sample back target" && xdotool mousemove $(to $((sample_x + 140)) $((sample_y + 25))) click 1 ;;
      2) did "sample copy" && xdotool mousemove $(to $((sample_x + 248)) $((sample_y + 20))) click 1 ;;
      3) did "sample close" && xdotool mousemove $(to $((sample_x + 306)) $((sample_y + 14))) click 1 ;;
      *)
        x=$((sample_x + 20 + RANDOM % 280)) y=$((sample_y + 60 + RANDOM % 130))
        did "sample drag $x,$y"
        # to a place where the whole window is on the screen again
        xdotool mousemove $(to "$x" "$y") mousedown 1 \
          mousemove $((x - sample_x + RANDOM % 700)) $((y - sample_y + RANDOM % 560)) mouseup 1
        ;;
      esac
    fi
    ;;
  18) # the palette, opened and answered with a key or a swatch
    did "palette"
    xdotool key --clearmodifiers shift+w
    sleep 0.15
    if [ $((RANDOM % 2)) -eq 0 ]; then
      xdotool key "$(pick 0 3 7 9 a c f g Escape Return)"
    else
      xdotool mousemove $(to $((frame_x + 20 + 48 * (RANDOM % 4))) $((frame_y + 20 + 48 * (RANDOM % 4)))) \
        click 1
    fi
    ;;
  *) # the keyboard back to the main window, as a click on it gives it
    did "activate main"
    timeout 2 xdotool windowactivate "$main" >/dev/null 2>&1
    ;;
  esac
}

# The first use of each window and of each kind of text fills caches that stay for good:
# all of it once before the warm-up ends, and the random input until then.
locate
did "warm-up"
xdotool mousemove $(to $((main_x + 250)) $((main_y + 215))) click 1 # the sample window
within 10 shown "$sample_title"
for t in "${texts[@]}"; do
  xdotool mousemove $(to $((main_x + 300)) $((main_y + 80))) click 1 key ctrl+a
  xdotool type --delay 5 -- "$t"
done
more_windows_than() { [ "$(windows_of "$app_pid" | wc -l)" -gt "$1" ]; }
shown_before=$(windows_of "$app_pid" | wc -l)
xdotool key --clearmodifiers F1
within 10 more_windows_than "$shown_before" # the About box
xdotool key Return
within 10 not more_windows_than "$shown_before"
xdotool key shift+w
within 10 more_windows_than "$shown_before" # the palette
xdotool key 7
xdotool mousemove $(to $((main_x + 100)) $((main_y + 150))) click 3
until_deadline 10 menu_up
xdotool key Escape
warmup=$((duration / 10 > 60 ? 60 : duration / 10))
start=$SECONDS
baseline=""
next_report=$((start + 60))
actions=0
locate
while [ $((SECONDS - start)) -lt "$duration" ]; do
  act
  actions=$((actions + 1))
  sleep 0.0$((RANDOM % 5))
  if [ $((actions % 25)) -eq 0 ]; then
    if ! alive "$app_pid"; then
      echo "FAILED  the program ended after $actions actions; the last ones:"
      printf '  %s\n' "${recent[@]}"
      exit 1
    fi
    locate
  fi
  if [ -z "$baseline" ] && [ $((SECONDS - start)) -ge "$warmup" ]; then
    baseline=$(rss)
    echo "after warm-up ($warmup s, $actions actions): VmRSS $baseline kB"
  fi
  if [ "$SECONDS" -ge "$next_report" ]; then
    echo "$((SECONDS - start)) s, $actions actions: VmRSS $(rss) kB"
    next_report=$((next_report + 60))
  fi
done
echo "$actions actions in $((SECONDS - start)) s"

check "the program is still running" alive "$app_pid"
if ! alive "$app_pid"; then
  printf '  %s\n' "${recent[@]}"
  finish
  exit 1
fi

# Whatever is open is answered: a box with Return, the palette with a digit, a menu with Esc.
for _ in 1 2 3; do
  xdotool key Escape Return
  sleep 0.2
  xdotool key 0
  sleep 0.2
done
timeout 5 xdotool windowactivate --sync "$main" >/dev/null 2>&1
within 10 active "$main"
code=$(copied)
check "Ctrl+C in the main window still copies a code ($code)" \
  grep -Eqx '#[0-9A-F]{6}' <<<"$code"
final=$(rss)
echo "VmRSS after warm-up $baseline kB, at the end $final kB"
check "resident memory grew by at most 5 % after the warm-up" \
  [ "$((final * 100))" -le "$((baseline * 105))" ]
finish
