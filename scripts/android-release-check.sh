#!/usr/bin/env bash
# Checks a built Android package before it goes to the store, with Debian's aapt, zipalign,
# unzip and readelf (docs/android.md, "Release checklist"):
#   - targetSdkVersion at least the store's minimum (36; --min-target-sdk N to ask for another);
#   - no com.google.android.gms.permission.AD_ID permission (a child-directed app sends no
#     advertising identifier; without Gradle's manifest merger the removal does not happen);
#   - no test advert identifiers (the public test publisher) in the manifest or the settings;
#   - lib/arm64-v8a/libmain.so present; every native library stored uncompressed and
#     zip-aligned to 16 KB (its data offset from `zipalign -c -v`, and `zipalign -c -P 16`
#     where the zipalign has it), and every 64-bit one with 16 KB ELF segment alignment.
# Prints one line per failed point and exits 1 if any failed, 2 on a usage error.
#
# Usage: scripts/android-release-check.sh APK [--min-target-sdk N]
set -euo pipefail

usage() {
  echo "usage: $0 APK [--min-target-sdk N]" >&2
  exit 2
}

apk=""
min_target=36
while [ $# -gt 0 ]; do
  case "$1" in
    --min-target-sdk)
      [ $# -ge 2 ] || usage
      min_target="$2"
      shift 2
      ;;
    -h | --help) usage ;;
    *)
      [ -z "$apk" ] || usage
      apk="$1"
      shift
      ;;
  esac
done
[ -n "$apk" ] || usage
[[ "$min_target" =~ ^[0-9]+$ ]] || { echo "--min-target-sdk takes a number" >&2; exit 2; }
[ -f "$apk" ] || { echo "no such package: $apk" >&2; exit 2; }
for tool in aapt zipalign unzip readelf; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian: aapt zipalign unzip binutils)" >&2; exit 2; }
done
# A name that starts with a dash would read as an option to the tools.
case "$apk" in -*) apk="./$apk" ;; esac

test_publisher="ca-app-pub-3940256099942544"
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

aapt dump badging "$apk" >"$work/badging" 2>&1 || fail "aapt cannot read the package: $(head -n 1 "$work/badging")"
target="$(sed -n "s/^targetSdkVersion:'\([0-9]*\)'.*/\1/p" "$work/badging")"
if [ -z "$target" ]; then
  fail "no targetSdkVersion"
elif [ "$target" -lt "$min_target" ]; then
  fail "targetSdkVersion $target, below $min_target"
fi

aapt dump permissions "$apk" >"$work/permissions" 2>&1 || true
if grep -q "name='com.google.android.gms.permission.AD_ID'" "$work/permissions"; then
  fail "the package asks for com.google.android.gms.permission.AD_ID"
fi

aapt dump xmltree "$apk" AndroidManifest.xml >"$work/manifest" 2>&1 || true
if grep -qF "$test_publisher" "$work/manifest"; then
  fail "the manifest names the test publisher $test_publisher"
fi
if unzip -p "$apk" assets/settings.json >"$work/settings" 2>/dev/null &&
  grep -qF "$test_publisher" "$work/settings"; then
  fail "assets/settings.json names the test publisher $test_publisher"
fi

# The native libraries: "Length Method Size Cmpr Date Time CRC-32 Name" per entry. Only plain
# names are taken: a library's name is then no pattern to unzip.
unzip -v "$apk" 2>/dev/null |
  awk '$8 ~ /^lib\/[A-Za-z0-9_-]+\/[A-Za-z0-9._+-]+\.so$/ { print $2, $8 }' >"$work/libs"
grep -q " lib/arm64-v8a/libmain.so$" "$work/libs" || fail "no lib/arm64-v8a/libmain.so"
while read -r method name; do
  [ "$method" = "Stored" ] || fail "$name is compressed ($method); it must be stored to load from the package"
  case "$name" in
    lib/arm64-v8a/* | lib/x86_64/*)
      unzip -p "$apk" "$name" >"$work/lib.so"
      # Every LOAD segment's alignment, readelf's last column, at least 16 KB.
      aligns="$(readelf -lW "$work/lib.so" 2>/dev/null | awk '$1 == "LOAD" { print $NF }')"
      aligned=1
      [ -n "$aligns" ] || aligned=0
      for a in $aligns; do
        [[ "$a" =~ ^0x[0-9a-fA-F]{1,8}$ ]] && [ $((a)) -ge 16384 ] || aligned=0
      done
      [ "$aligned" -eq 1 ] ||
        fail "$name is not built for 16 KB pages (an ELF LOAD segment aligned below 0x4000)"
      ;;
  esac
done <"$work/libs"
# Zip alignment: every stored entry 4-byte aligned, and each native library's data at a multiple
# of 16 KB, so that it is mapped straight from the package on a 16 KB-page device. Debian's
# zipalign (10.0) knows only 4 KB pages (-p), so the 16 KB offsets are read from its verbose
# listing, which gives each entry's data offset; a newer zipalign's own -P 16 check runs too.
if ! zipalign -c -v 4 "$apk" >"$work/zipalign" 2>&1; then
  fail "not zip-aligned: $(grep -v -e '^Verif' -e '(OK' "$work/zipalign" | head -n 1)"
fi
misaligned="$(awk '$2 ~ /^lib\/.*\.so$/ && $3 == "(OK)" && $1 % 16384 != 0 { print $2 }' "$work/zipalign")"
for name in $misaligned; do
  fail "not zip-aligned for 16 KB pages: $name"
done
if zipalign 2>&1 | grep -q -- '-P '; then
  zipalign -c -P 16 4 "$apk" >/dev/null 2>&1 || fail "not zip-aligned for 16 KB pages (zipalign -c -P 16)"
fi

if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "ok: $apk (targetSdkVersion $target)"
