#!/usr/bin/env bash
# The web build's figures beside their goals: the download (as served and gzip -9), start-up,
# frame times and memory in headless Chromium (bench/web.mjs), and the desktop's figures from
# docs/performance.md beside them.
#
#   bash bench/web.sh        QUICK=1: fewer start-ups and a short tour
#   WG_WEB_SITE=DIR          measure a site folder already built instead of building one
set -euo pipefail
web_what="bench/web"
# shellcheck source=tests/web/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/web/setup.sh"
here="$web_repo/bench"

rows=()
row() { rows+=("$1|$2|$3|$4"); }
mbytes() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1e6 }'; }

# The download: what the page fetches on a first visit (every file of the site, which the
# service worker caches whole), as python's server sends it (uncompressed) and gzip -9.
total=0
total_gz=0
for f in wordgarden.wasm wordgarden.data wordgarden.js; do
  raw=$(stat -c %s "$WG_WEB_SITE/$f")
  gz=$(gzip -9 -c "$WG_WEB_SITE/$f" | wc -c)
  row "Download: $f, as served / gzip -9" "$(mbytes "$raw") / $(mbytes "$gz")" "-" "-"
done
others=0
others_gz=0
while IFS= read -r -d '' f; do
  raw=$(stat -c %s "$f")
  gz=$(gzip -9 -c "$f" | wc -c)
  total=$((total + raw))
  total_gz=$((total_gz + gz))
  case "$(basename "$f")" in
  wordgarden.wasm | wordgarden.data | wordgarden.js) ;;
  *) others=$((others + raw)) others_gz=$((others_gz + gz)) ;;
  esac
done < <(find "$WG_WEB_SITE" -type f -print0)
row "Download: the rest (page, service worker, manifest, icons)" \
  "$(mbytes "$others") / $(mbytes "$others_gz")" "-" "-"
row "Download: the whole site, as served / gzip -9" "$(mbytes "$total") / $(mbytes "$total_gz")" \
  "< 8 MB compressed" "$(awk -v b="$total_gz" 'BEGIN { print (b < 8e6) ? "yes" : "NO" }')"

echo "bench/web: in headless Chromium ..." >&2
measured=$(node "$here/web.mjs" "$WG_WEB_SITE") || fail "the browser figures failed"
while IFS= read -r line; do rows+=("$line"); done <<<"$measured"

printf '%-100s %-44s %-20s %s\n' "Figure" "Measured" "Goal" "Meets"
for r in "${rows[@]}"; do
  IFS='|' read -r figure value goal meets <<<"$r"
  printf '%-100s %-44s %-20s %s\n' "$figure" "$value" "$goal" "$meets"
done
echo
echo "The desktop beside them (docs/performance.md, bench/run.sh's last recorded run):"
grep -E '^(App: start to its first frame|App: peak memory over a tour|  draw, present)' \
  "$web_repo/docs/performance.md" || echo "  (not found in docs/performance.md)"
