#!/usr/bin/env bash
# Checks the tree that `cmake --install` lays out, the way a desktop, a software centre and
# man(1) will read it.
#
#   check_install.sh install  ROOT APP_ID VERSION CMAKE BUILD_DIR
#   check_install.sh CHECK    ROOT APP_ID VERSION
#
# `install` installs the build into ROOT (DESTDIR, prefix /usr); CHECK is one of layout,
# desktop, metainfo and manpage. A check whose validator is missing exits 77 (skipped).
# The installed tree alone is read; the keys the manual page must list are checked against
# the program's own windows by documented_keys_test.
set -uo pipefail

check=$1 root=$2 app_id=$3 version=$4
usr=$root/usr
desktop_file=$usr/share/applications/$app_id.desktop
metainfo_file=$usr/share/metainfo/$app_id.metainfo.xml
man_page=$usr/share/man/man1/pigmora.1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
skip_without() { # tool package
  command -v "$1" >/dev/null || {
    echo "SKIP: needs $1 (Debian package $2)"
    exit 77
  }
}
# Runs a validator that must say nothing at all: any hint, warning or error fails.
must_be_silent() { # what command...
  local what=$1 output status
  shift
  output=$("$@" 2>&1)
  status=$?
  if [ "$status" -ne 0 ] || [ -n "$output" ]; then
    fail "$what (exit $status):"
    printf '%s\n' "$output"
  fi
}

# Width and height from a PNG's IHDR chunk, as "WxH".
png_size() {
  local b
  read -ra b < <(od -An -tu1 -j16 -N8 "$1")
  [ ${#b[@]} -eq 8 ] || return 1
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

check_layout() {
  [ -x "$usr/bin/pigmora" ] || fail "the program is not installed as usr/bin/pigmora"

  # One ID names the desktop file, the metadata and the icon; each finds the others by it.
  if [ -f "$desktop_file" ]; then
    local icon exec
    icon=$(sed -n 's/^Icon=//p' "$desktop_file" | head -1)
    [ "$icon" = "$app_id" ] || fail "the desktop file's Icon is '$icon', not '$app_id'"
    while read -r exec; do
      [ -x "$usr/bin/${exec%% *}" ] || fail "Exec=$exec names no installed program"
    done < <(sed -n 's/^Exec=//p' "$desktop_file")
  else
    fail "no desktop file at ${desktop_file#"$root"/}"
  fi
  if [ -f "$metainfo_file" ]; then
    grep -q "<id>$app_id</id>" "$metainfo_file" || fail "the metainfo's id is not $app_id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo_file" ||
      fail "the metainfo does not launch $app_id.desktop"
    # What software centres show and the validator does not ask for.
    grep -q "<release version=\"$version\"" "$metainfo_file" ||
      fail "the metainfo has no release entry for version $version"
    grep -q "<caption>" "$metainfo_file" || fail "the metainfo's screenshot has no caption"
    grep -q "<content_rating " "$metainfo_file" || fail "the metainfo has no content rating"
  else
    fail "no metainfo file at ${metainfo_file#"$root"/}"
  fi

  # The hicolor theme looks up an icon by its name in apps/ of each size folder; a PNG in a
  # folder of another size is scaled or skipped.
  local hicolor=$usr/share/icons/hicolor
  local svg=$hicolor/scalable/apps/$app_id.svg
  if [ -f "$svg" ]; then
    grep -q '<svg' "$svg" || fail "${svg#"$root"/} is not an SVG picture"
  else
    fail "no scalable icon at ${svg#"$root"/}"
  fi
  local size png
  for size in 32 48; do
    [ -f "$hicolor/${size}x$size/apps/$app_id.png" ] ||
      fail "no ${size}-pixel icon at hicolor/${size}x$size/apps/$app_id.png"
  done
  while IFS= read -r png; do
    size=${png#"$hicolor"/}
    size=${size%%/*}
    [ "$(png_size "$png")" = "$size" ] ||
      fail "${png#"$root"/} is $(png_size "$png" || echo 'not a PNG'), not $size"
  done < <(find "$hicolor" -path '*/apps/*.png' 2>/dev/null)

  [ -f "$man_page" ] || fail "no manual page at ${man_page#"$root"/}"
  grep -q '^\.TH PIGMORA 1 ' "$man_page" 2>/dev/null || fail "the manual page is not in section 1"

  # Test hooks live only in the checks' own builds.
  local hooked
  while IFS= read -r hooked; do
    fail "${hooked#"$root"/} reads a test hook"
  done < <(grep -rlaF PIGMORA_TEST_ "$usr/bin" "$usr/libexec" 2>/dev/null)
}

# What man(1) and groff warn of while rendering the page, as lintian renders it.
man_warnings() { # page
  { LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" >/dev/null; } 2>&1
}

check_manpage() {
  skip_without groff groff-base
  [ -f "$man_page" ] || {
    fail "no manual page at ${man_page#"$root"/}"
    return
  }
  must_be_silent "groff -ww -z -man" groff -ww -z -man "$man_page"
  if command -v man >/dev/null; then
    must_be_silent "man --warnings" man_warnings "$man_page"
  fi

  # Every argument is the program's: the synopsis offers the toolkit none.
  local synopsis
  synopsis=$(groff -man -Tutf8 -P-cbou "$man_page" 2>/dev/null |
    sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' | sed '1d;$d' | tr -s ' \n' ' ' | sed 's/^ //;s/ $//')
  [ "$synopsis" = "pigmora [argument ...]" ] ||
    fail "the manual page's synopsis reads '$synopsis', not 'pigmora [argument ...]'"
}

case $check in
install)
  cmake=$5 build_dir=$6
  rm -rf "$root"
  DESTDIR=$root "$cmake" --install "$build_dir" --prefix /usr >/dev/null || exit 1
  ;;
layout) check_layout ;;
desktop)
  skip_without desktop-file-validate desktop-file-utils
  must_be_silent "desktop-file-validate" desktop-file-validate "$desktop_file"
  ;;
metainfo)
  skip_without appstreamcli appstream
  # The tree, not the file alone: this also finds the desktop file the metadata launches.
  # Pedantic remarks (an upper-case letter in the ID) are allowed; anything else fails.
  output=$(appstreamcli validate-tree --no-net --no-color "$usr" 2>&1)
  status=$?
  if [ "$status" -ne 0 ] || grep -qE '^ *[EWI]: ' <<<"$output"; then
    fail "appstreamcli validate-tree (exit $status):"
    printf '%s\n' "$output"
  fi
  ;;
manpage) check_manpage ;;
*)
  echo "unknown check '$check'"
  exit 2
  ;;
esac

[ "$failures" -eq 0 ] || exit 1
echo "PASS: $check"
