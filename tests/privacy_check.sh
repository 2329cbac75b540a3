#!/usr/bin/env bash
# Runs the app for a few seconds under strace (dummy video and audio drivers) and fails if it
# opens a network socket or opens any file for writing.
set -euo pipefail
app=$1
log=$(mktemp)
trap 'rm -f "$log"' EXIT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s INT 4 \
  strace -f -qq -e trace=socket,connect,open,openat,creat,rename,renameat,unlink,unlinkat,mkdir \
  -o "$log" "$app" >/dev/null 2>&1 || true
grep -q 'openat' "$log" || { echo "strace saw nothing: $log"; exit 1; }
bad=0
if grep -E 'socket\((AF_INET|AF_INET6|AF_PACKET)' "$log"; then
  echo "the app opened a network socket"; bad=1
fi
if grep -E 'open(at)?\(.*O_(WRONLY|RDWR|CREAT)' "$log" | grep -vE '"/dev/|"/proc/|"/sys/'; then
  echo "the app opened a file for writing"; bad=1
fi
if grep -E '^[0-9]+ +(creat|rename|renameat|unlink|unlinkat|mkdir)\(' "$log"; then
  echo "the app created, renamed or removed a file"; bad=1
fi
exit $bad
