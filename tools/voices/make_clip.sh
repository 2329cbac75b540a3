#!/usr/bin/env bash
# Makes one clip: OUT_DIR/<name>.ogg, 16 kHz mono Ogg Vorbis.
# Usage: make_clip.sh NAME KIND TEXT STRETCH
#   KIND: letter, word or click; STRETCH: flite duration_stretch for this clip, or "-"
# Environment (set by make_voices.sh): OUT_DIR, LEX (flite addenda without comments),
# VOICE, FLITE_OPTS, and optionally KEEP_WAV=1 to keep the WAV beside the Ogg.
set -euo pipefail

name=$1 kind=$2 text=$3 stretch=$4
: "${OUT_DIR:?}" "${LEX:?}" "${VOICE:?}" "${FLITE_OPTS?}"

# The clip starts LEAD s before flite's first phone and ends after its last one, both
# adjusted by the voice's phone_edges table (stop closures cut, ringing vowels kept).
LEAD=0.005
EDGES=$(dirname "${BASH_SOURCE[0]}")/phone_edges.$VOICE.tsv
TARGET_RMS=-18   # dBFS
MAX_PEAK=-4.5    # dBFS before encoding; Vorbis adds up to about 1 dB
PEAK_GUARD=0.3   # dB kept between a decoded clip's peak and -3 dBFS
LIMIT=-8         # dBFS where the limiter starts, when a clip needs it
QUALITY=1

# Prints "RMS peak" of a WAV in dBFS.
levels() {
  sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/{r=$4} /^Pk lev dB/{p=$4} END{print r, p}'
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A fixed Ogg serial number per clip keeps the files byte-identical from run to run.
serial=$(printf '%s' "$name" | cksum | cut -d' ' -f1)

if [[ $kind == click ]]; then
  # A 35 ms falling chirp, quarter-sine faded, 10 ms of tail: a soft click, not a beep.
  sox -R -D -n -r 16000 -c 1 -b 16 "$tmp/final.wav" \
    synth 0.035 sine 1400:700 fade q 0.002 0.035 0.03 norm -9 pad 0 0.01
else
  opts=$FLITE_OPTS
  if [[ $stretch != - ]]; then
    opts="$opts --setf duration_stretch=$stretch" # a later setting wins
  fi
  # shellcheck disable=SC2086  # opts holds several options
  seg=$(flite -voice "$VOICE" -add_lex "$LEX" $opts -psdur -t "$text" -o "$tmp/raw.wav")
  # seg: "pau:0.217 k:0.285 ae:0.400 t:0.446 pau:0.591" (phone:end time in seconds).
  # Speech starts where the leading pause ends and ends with the last phone before
  # the trailing pause; the phone_edges table moves both by the phones found there.
  read -r start end < <(awk -v lead=$LEAD -v seg="$seg" -F'\t' '
    /^#/ || NF < 3 { next }
    { skip[$1] = $2; tail[$1] = $3 }
    END {
      n = split(seg, f, " ")
      split(f[1], a, ":"); split(f[2], p, ":"); split(f[n - 1], b, ":"); split(f[n], c, ":")
      if (n < 3 || a[1] != "pau" || c[1] != "pau") { print "bad", "bad"; exit }
      k = (p[1] in skip && skip[p[1]] != "-") ? skip[p[1]] : skip["*"]
      t = (b[1] in tail && tail[b[1]] != "-") ? tail[b[1]] : tail["*"]
      s = a[2] - lead + k * (p[2] - a[2]); if (s < 0) s = 0
      e = b[2] + t; if (e > c[2]) e = c[2]
      printf "%.3f %.3f\n", s, e
    }' "$EDGES")
  if [[ $start == bad ]]; then
    echo "make_clip: $name: unexpected flite segments: $seg" >&2
    exit 1
  fi
  sox -R -D "$tmp/raw.wav" "$tmp/trim.wav" trim "$start" ="$end"

  # Loudness. flite's voicing is a train of sharp glottal pulses, so a clip's peaks can
  # stand 19 dB above its RMS. Four low all-pass stages rotate the phases and take 2-4 dB
  # off that without changing the spectrum. Where the peaks would still pass MAX_PEAK at
  # the target RMS, a limiter with 0.2 ms look-ahead holds them down (compand: 3:1 above
  # LIMIT, applied 6 dB low for headroom and made up by its gain argument).
  sox -R -D "$tmp/trim.wav" "$tmp/rot.wav" gain -3 \
    allpass 300 0.3q allpass 300 0.3q allpass 300 0.3q allpass 300 0.3q
  read -r rms peak < <(levels "$tmp/rot.wav")
  gain=$(echo "$TARGET_RMS - ($rms)" | bc -l)
  if (($(echo "$peak + $gain > $MAX_PEAK" | bc -l))); then
    sox -R -D "$tmp/rot.wav" "$tmp/lim.wav" gain "$(echo "$gain - 6" | bc -l)" \
      compand 0.00005,0.02 "$((LIMIT - 6)),$((LIMIT - 6)),-6,$(echo "2 * $LIMIT / 3 - 6" | bc -l)" \
      6 -90 0.0002 trim 0.0002
  else
    sox -R -D "$tmp/rot.wav" "$tmp/lim.wav" gain "$gain"
  fi
  # One last gain meets the target RMS unless that would push the peak past MAX_PEAK.
  read -r rms peak < <(levels "$tmp/lim.wav")
  gain=$(echo "g = $TARGET_RMS - ($rms); h = $MAX_PEAK - ($peak); if (h < g) g = h; g" | bc -l)
  sox -R -D "$tmp/lim.wav" "$tmp/final.wav" gain "$gain" fade t 0.005 -0 0.030
fi

oggenc -Q -q "$QUALITY" --serial "$serial" -o "$tmp/out.ogg" "$tmp/final.wav"
# Vorbis can overshoot a noisy clip's peaks by 2 dB; while the decoded peak comes within
# PEAK_GUARD of -3 dBFS, lower the clip by the overshoot and encode it again.
for _ in 1 2 3 4; do
  read -r _ decoded < <(levels "$tmp/out.ogg")
  if (($(echo "$decoded <= -3 - $PEAK_GUARD" | bc -l))); then
    break
  fi
  sox -R -D "$tmp/final.wav" "$tmp/lower.wav" gain "$(echo "-3.1 - $PEAK_GUARD - ($decoded)" | bc -l)"
  mv "$tmp/lower.wav" "$tmp/final.wav"
  oggenc -Q -q "$QUALITY" --serial "$serial" -o "$tmp/out.ogg" "$tmp/final.wav"
done
mv "$tmp/out.ogg" "$OUT_DIR/$name.ogg"
if [[ ${KEEP_WAV:-0} == 1 ]]; then
  mv "$tmp/final.wav" "$OUT_DIR/$name.wav"
fi
