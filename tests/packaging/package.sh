#!/usr/bin/env bash
# The Debian package: built by CPack from the build folder, with computed library dependencies,
# the program, DATA, the desktop entry, icons, metainfo, record types and manual pages in
# Debian's places, each desktop file accepted by its validator, and no lintian error.
# Usage: package.sh BUILD_FOLDER APP_ID
set -euo pipefail
build="$1" app_id="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || fail "cpack: $(cat "$scratch/cpack.log")"
deb=$(ls "$scratch"/out/kesuramo_*.deb)

fields=$(dpkg-deb -f "$deb")
grep -q '^Depends:.*libqt6widgets6' <<<"$fields" || fail "library dependencies not computed: $fields"
grep -q '^Depends:.*fonts-ipafont-gothic' <<<"$fields" || fail "no font dependency: $fields"
grep -q '^Depends:.*qt6-translations-l10n' <<<"$fields" || fail "no dependency on Qt's translations: $fields"
grep -qx 'Recommends: fairy-stockfish' <<<"$fields" || fail "no recommended engine: $fields"
grep -qx 'Suggests: gpsshogi' <<<"$fields" || fail "no suggested engine: $fields"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/games/kesuramo ./usr/bin/usi-replay ./usr/bin/kesuramo-match ./usr/bin/kesuramo-csa \
    ./usr/share/kesuramo/DATA/BAN.3ds ./usr/share/kesuramo/DATA/SOUND/kankyou/uguisu2.wav \
    "./usr/share/applications/$app_id.desktop" "./usr/share/metainfo/$app_id.metainfo.xml" \
    ./usr/share/mime/packages/kesuramo.xml ./usr/share/icons/hicolor/scalable/apps/kesuramo.svg \
    ./usr/share/doc/kesuramo/copyright ./usr/share/doc/kesuramo/changelog.gz \
    ./usr/share/man/man6/kesuramo.6.gz ./usr/share/man/man1/usi-replay.1.gz \
    ./usr/share/man/man1/kesuramo-match.1.gz ./usr/share/man/man1/kesuramo-csa.1.gz; do
  grep -qxF "$path" <<<"$contents" || fail "$path is not in the package"
done
grep -q '/Config/\?$' <<<"$contents" && fail "a settings folder is packaged"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
file "$root/usr/games/kesuramo" | grep -q ', stripped' || fail "the program is not stripped"
for size in 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/kesuramo.png"
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "icon ${size}: $(file "$icon")"
done
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$scratch/appstream.log" 2>&1 \
  || fail "metainfo: $(cat "$scratch/appstream.log")"
mkdir -p "$scratch/mime/packages"
cp "$root/usr/share/mime/packages/kesuramo.xml" "$scratch/mime/packages/"
update-mime-database "$scratch/mime" >"$scratch/mime.log" 2>&1 || fail "record types: $(cat "$scratch/mime.log")"
for type_and_glob in 'kif:*.kif' 'kif:*.kifu' 'csa:*.csa' 'ki2:*.ki2' 'ki2:*.ki2u' 'jkf:*.jkf'; do
  grep -qxF "50:application/x-shogi-$type_and_glob" "$scratch/mime/globs2" || fail "no type for $type_and_glob"
done
grep -q "application/x-shogi-kif;application/x-shogi-csa;application/x-shogi-ki2;application/x-shogi-jkf;" "$root/usr/share/applications/$app_id.desktop" \
  || fail "the desktop entry does not open records"
lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 || fail "lintian: $(cat "$scratch/lintian.log")"
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB, $(wc -l <<<"$contents") entries"
