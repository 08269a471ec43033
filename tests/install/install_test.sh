#!/usr/bin/env bash
# install_test.sh BUILD_DIR
# Installs BUILD_DIR with prefix /usr into a scratch DESTDIR, then checks the
# installed files, the icons' sizes, the desktop entry and the metainfo (with
# their validators when installed), and that the file type's glob reaches the
# shared MIME database for both upper- and lower-case names, and its magic.
set -euo pipefail

build=$1
id=io.github.mokorin.MokorinBuilder
mime=application/x-mokorin-chara
sizes=(16 24 32 48 64 128 256)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
prefix=$root/usr

expected=(
  bin/mkctool
  bin/mokorin-builder
  share/applications/$id.desktop
  share/man/ja/man1/mkctool.1
  share/man/man1/mkctool.1
  share/metainfo/$id.metainfo.xml
  share/mime/packages/$id.xml
)
for side in "${sizes[@]}"; do
  expected+=(share/icons/hicolor/${side}x${side}/apps/$id.png
    share/icons/hicolor/${side}x${side}/mimetypes/${mime//\//-}.png)
done
diff -u <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) \
  <(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort) ||
  fail "installed files differ from the list above (- expected, + installed)"
for program in mokorin-builder mkctool; do
  [[ -x $prefix/bin/$program ]] || fail "bin/$program is not executable"
done

# A PNG's width and height are big-endian at bytes 16 and 20.
png_size() {
  local b
  read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}
for side in "${sizes[@]}"; do
  for icon in "$prefix/share/icons/hicolor/${side}x${side}"/*/*.png; do
    [[ $(png_size "$icon") == "${side}x${side}" ]] ||
      fail "$icon is $(png_size "$icon"), not ${side}x${side}"
  done
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
else
  echo "skipped: desktop-file-validate not installed (package desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
else
  echo "skipped: appstreamcli not installed (package appstream)"
fi

command -v update-mime-database >/dev/null ||
  fail "update-mime-database not found (package shared-mime-info)"
# Any complaint about our XML is a failure, not just a refused file. (With
# the scratch folder on XDG_DATA_DIRS it does not warn that it is off the path.)
complaints=$(XDG_DATA_DIRS=$prefix/share update-mime-database "$prefix/share/mime" 2>&1 >/dev/null) || true
[[ -z $complaints ]] || fail "update-mime-database: $complaints"
globs=$prefix/share/mime/globs2
[[ -f $globs ]] || fail "update-mime-database wrote no globs2"
[[ -f $prefix/share/mime/${mime}.xml ]] || fail "no ${mime}.xml in the database"
# globs2 lines are weight:type:pattern[:flags]. A case-sensitive glob is
# written with the flag "cs" (and once more without it, for old readers), so
# the names below must match with no "cs" line for the type at all.
line=$(grep -E "^[0-9]+:${mime}:" "$globs") || fail "no glob for $mime in globs2"
[[ $line != *:cs* ]] || fail "the glob for $mime is case-sensitive: $line"
for name in pets.MKC pets.mkc Pets.Mkc; do
  matched=no
  while IFS=: read -r _ _ pattern _; do
    # shellcheck disable=SC2053
    [[ ${name,,} == ${pattern,,} ]] && matched=yes
  done <<<"$line"
  [[ $matched == yes ]] || fail "$name does not map to $mime: $line"
done
grep -aq ":${mime}\]" "$prefix/share/mime/magic" || fail "no magic for $mime"

echo "installed ${#expected[@]} files"
