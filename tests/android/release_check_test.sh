#!/usr/bin/env bash
# scripts/android-release-check.sh on small packages made here with Debian's aapt: one that
# passes, and one for each fault the check must refuse.
#
# aapt cannot build a package whose manifest uses android: attributes without the SDK's
# android.jar, which Debian does not ship. The test therefore first makes a stand-in framework
# package of its own (`aapt package -x`, package id 0x01) that declares just the manifest
# attributes used below, at the public resource ids aapt's dump commands look them up by.
# The native library is a real ELF shared object built with the host's compiler; the check
# reads only its load-segment alignment, so its architecture does not matter.
#
# Usage: tests/android/release_check_test.sh REPO   (exit 77: a tool is missing, skipped)
set -euo pipefail

repo="$(cd "${1:-.}" && pwd)"
check="$repo/scripts/android-release-check.sh"
for tool in aapt zipalign unzip readelf cc; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# The stand-in framework: the attributes and their public ids.
mkdir -p fw/res/values
echo '<manifest package="android"/>' >fw/AndroidManifest.xml
{
  echo '<resources>'
  while read -r name format id; do
    echo "  <attr name=\"$name\" format=\"$format\"/>"
    echo "  <public type=\"attr\" name=\"$name\" id=\"$id\"/>"
  done <<'EOF'
label string 0x01010001
name string 0x01010003
value string 0x01010024
minSdkVersion integer 0x0101020c
versionCode integer 0x0101021b
versionName string 0x0101021c
targetSdkVersion integer 0x01010270
EOF
  echo '</resources>'
} >fw/res/values/attrs.xml
aapt package -f -x -M fw/AndroidManifest.xml -S fw/res -F fw.apk >/dev/null

echo 'int wg_entry(void) { return 0; }' >lib.c
cc -shared -fPIC -Wl,-z,max-page-size=16384 -o lib16k.so lib.c
cc -shared -fPIC -Wl,-z,max-page-size=4096 -Wl,-z,common-page-size=4096 -o lib4k.so lib.c

good_ids='{"banner_id": "ca-app-pub-1111111111111111/2222222222",
 "interstitial_id": "ca-app-pub-1111111111111111/3333333333"}'
test_ids='{"banner_id": "ca-app-pub-3940256099942544/6300978111",
 "interstitial_id": "ca-app-pub-3940256099942544/1033173712"}'

# make NAME [target=36] [ad_id=no] [app_id=ID] [settings=JSON] [lib=lib16k.so|none]
#      [store=yes] [align=yes|4k|no]: writes NAME.apk.
make() {
  local name="$1"
  shift
  local target=36 ad_id=no app_id="ca-app-pub-1111111111111111~4444444444"
  local settings="$good_ids" lib=lib16k.so store=yes align=yes
  local kv
  for kv in "$@"; do
    case "$kv" in
      target=*) target="${kv#*=}" ;;
      ad_id=*) ad_id="${kv#*=}" ;;
      app_id=*) app_id="${kv#*=}" ;;
      settings=*) settings="${kv#*=}" ;;
      lib=*) lib="${kv#*=}" ;;
      store=*) store="${kv#*=}" ;;
      align=*) align="${kv#*=}" ;;
    esac
  done
  local dir="$name.d"
  mkdir -p "$dir/assets" "$dir/raw"
  {
    echo '<manifest xmlns:android="http://schemas.android.com/apk/res/android"'
    echo '    package="org.wordgarden.app" android:versionCode="1" android:versionName="1.0">'
    echo "  <uses-sdk android:minSdkVersion=\"23\" android:targetSdkVersion=\"$target\"/>"
    [ "$ad_id" = yes ] &&
      echo '  <uses-permission android:name="com.google.android.gms.permission.AD_ID"/>'
    echo '  <application android:label="Word Garden">'
    echo '    <meta-data android:name="com.google.android.gms.ads.APPLICATION_ID"'
    echo "        android:value=\"$app_id\"/>"
    echo '  </application>'
    echo '</manifest>'
  } >"$dir/AndroidManifest.xml"
  printf '%s\n' "$settings" >"$dir/assets/settings.json"
  if [ "$lib" != none ]; then
    mkdir -p "$dir/raw/lib/arm64-v8a"
    cp "$lib" "$dir/raw/lib/arm64-v8a/libmain.so"
  fi
  local stored=()
  [ "$store" = yes ] && stored=(-0 so)
  aapt package -f -M "$dir/AndroidManifest.xml" -I fw.apk -A "$dir/assets" "${stored[@]}" \
    -F "$name.raw.apk" "$dir/raw" >/dev/null
  case "$align" in
    yes) align16 "$name.raw.apk" "$name.apk" 16384 ;;
    4k) zipalign -f -p 4 "$name.raw.apk" "$name.apk" ;;
    no) mv "$name.raw.apk" "$name.apk" ;;
  esac
}

# align16 IN OUT ALIGN: IN written again with every stored .so's data at a multiple of ALIGN
# and every other stored entry's at a multiple of 4, as a zipalign with -P 16 writes it
# (Debian's zipalign aligns libraries to 4 KB only). The padding is an extra field of its own.
align16() {
  python3 - "$@" <<'PY'
import struct, sys, zipfile
src, dst, page = sys.argv[1], sys.argv[2], int(sys.argv[3])
with zipfile.ZipFile(src) as zin, zipfile.ZipFile(dst, "w") as zout:
    for info in zin.infolist():
        data = zin.read(info)
        out = zipfile.ZipInfo(info.filename, info.date_time)
        out.compress_type = info.compress_type
        out.external_attr = info.external_attr
        if info.compress_type == zipfile.ZIP_STORED:
            align = page if info.filename.endswith(".so") else 4
            start = zout.fp.tell() + 30 + len(info.filename.encode())
            pad = -start % align
            if 0 < pad < 4:
                pad += align
            if pad:
                out.extra = struct.pack("<HH", 0xD935, pad - 4) + bytes(pad - 4)
        zout.writestr(out, data)
PY
}

failures=0
# expect NAME STATUS TEXT [OPTIONS...]: the check of NAME.apk exits STATUS and prints TEXT.
expect() {
  local name="$1" status="$2" text="$3"
  shift 3
  local out got=0
  out="$("$check" "$name.apk" "$@" 2>&1)" || got=$?
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAILED: $name $*: wanted status $status and \"$text\", got status $got:"
    while IFS= read -r line; do echo "    $line"; done <<<"$out"
    failures=$((failures + 1))
  else
    echo "ok: $name $*"
  fi
}

make good
expect good 0 "ok: good.apk (targetSdkVersion 36)"

make target35 target=35
expect target35 1 "FAIL: targetSdkVersion 35, below 36"
expect target35 0 "ok:" --min-target-sdk 35

make ad_id ad_id=yes
expect ad_id 1 "FAIL: the package asks for com.google.android.gms.permission.AD_ID"

make test_app_id app_id="ca-app-pub-3940256099942544~3347511713"
expect test_app_id 1 "FAIL: the manifest names the test publisher"

make test_units settings="$test_ids"
expect test_units 1 "FAIL: assets/settings.json names the test publisher"

make no_lib lib=none
expect no_lib 1 "FAIL: no lib/arm64-v8a/libmain.so"

make compressed store=no
expect compressed 1 "FAIL: lib/arm64-v8a/libmain.so is compressed"

make pages4k lib=lib4k.so
expect pages4k 1 "FAIL: lib/arm64-v8a/libmain.so is not built for 16 KB pages"

# Straight from aapt, not aligned at all.
make unaligned align=no
expect unaligned 1 "FAIL: not zip-aligned for 16 KB pages: lib/arm64-v8a/libmain.so"

# Aligned by Debian's zipalign -p: 4 KB pages only.
make aligned4k align=4k
expect aligned4k 1 "FAIL: not zip-aligned for 16 KB pages: lib/arm64-v8a/libmain.so"

# Several faults at once: each is reported.
make many target=30 ad_id=yes lib=lib4k.so
expect many 1 "FAIL: targetSdkVersion 30, below 36"
expect many 1 "FAIL: the package asks for com.google.android.gms.permission.AD_ID"
expect many 1 "FAIL: lib/arm64-v8a/libmain.so is not built for 16 KB pages"

# Usage errors.
expect good 2 "usage:" --min-target-sdk
expect missing 2 "no such package"

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "all passed"
