#!/usr/bin/env bash
# Long play: SPINS spins (default 100000) of the headless game across the four
# machines in one run, with a screen change, the settings dialog, background
# and foreground and a purchase on the way, on a fresh data folder. Prints the
# run's time and its peak memory after warm-up (the first tenth of the spins)
# and at the end, with the largest single rise of the peak after warm-up and
# when it came, then checks the record it leaves: every spin counted, and
# the balance equal to the first-run coins plus the purchases plus the
# all-time win/lose sum. Exit 1 when the record does not add up, or when the
# program fails (under ASan, a leak is such a failure).
#   scripts/long_play.sh [SPINS] [PROGRAM] [WORK_DIR]
set -euo pipefail
spins=${1:-100000}
exe=${2:-build/desktop/tovrana}
work=${3:-$(mktemp -d)}
mkdir -p "$work"
script="$work/long_play.script"
data="$work/data"
rm -rf "$data"

# The session: blocks of 50 spins, each block on the next machine, 7 s per
# spin (a free-spin award's effects take longer than the reels); between
# blocks a screen change, every 4th block the settings dialog, every 5th
# background and foreground, every 20th a purchase of 20000 coins.
awk -v spins="$spins" 'BEGIN {
  split("classic fruit animal pirates", prefix, " ")
  print "frames 2"
  print "purchase 50000 LP-0 long_play"; print "wait 0.2"
  bought = 50000; block = 0
  for (done = 0; done < spins; block++) {
    m = block % 4 + 1
    # Experience back to 0 before each block: a level-up would open the
    # congratulation dialog, which takes the presses of the rest of the block.
    print "record exp_current 0"
    print "machine " (m + 1); print "wait 0.5"
    if (m >= 3) print "tap-item " prefix[m] "_btn_line"
    if (block % 3 == 0) print "tap-item " prefix[m] "_btn_coin"
    if (block % 4 == 1) {
      print "tap-item " prefix[m] "_btn_setting"; print "wait 0.5"; print "key back"; print "wait 0.5"
    }
    for (i = 0; i < 50 && done < spins; i++) {
      print "tap-item " prefix[m] "_btn_spin"; print "wait 7"; done++
    }
    if (block % 5 == 2) { print "background"; print "frames 3"; print "foreground"; print "wait 0.2" }
    if (block % 20 == 19) { print "purchase 20000 LP-" block " long_play"; print "wait 0.2"; bought += 20000 }
    print "key back"; print "wait 0.5"
  }
  print "quit"
  print bought > "/dev/stderr"
}' > "$script" 2> "$work/bought"
bought=$(cat "$work/bought")

# Run it, noting the peak memory (VmHWM) as the spins go.
start=$(date +%s.%N)
"$exe" --headless --script "$script" --data-dir "$data" --shots "$work" --seed 11 --clock 1800000000 \
  > "$work/run.log" 2>&1 &
pid=$!
samples=()
total_frames=$(awk '/^wait/ {f += $2 * 60} /^frames/ {f += $2} END {printf "%d", f}' "$script")
while kill -0 "$pid" 2>/dev/null; do
  mem=$(awk '/VmHWM/ {h = $2} /VmRSS/ {r = $2} END {if (h) print h, r}' /proc/$pid/status 2>/dev/null || true)
  [ -n "$mem" ] && last=$mem
  samples+=("$(date +%s.%N) ${last:-0 0}")
  sleep 0.2
done
status=0
wait "$pid" || status=$?
end=$(date +%s.%N)
if [ "$status" -ne 0 ]; then
  echo "long play: the program failed ($status); see $work/run.log"
  tail -n 20 "$work/run.log"
  exit 1
fi
elapsed=$(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.1f", e - s}')
# Warm-up: the peak reached in the first tenth of the run's time.
warm=$(printf '%s\n' "${samples[@]}" | awk -v s="$start" -v e="$end" '$1 - s <= (e - s) / 10 {w = $2} END {print w + 0}')
peak=$(printf '%s\n' "${samples[@]}" | awk '{p = $2} END {print p + 0}')
# The largest single rise of the peak after warm-up (between two samples 0.2 s
# apart) and when it came: a late allocation shows here even when the growth
# from warm-up to the end is small.
step=$(printf '%s\n' "${samples[@]}" | awk -v s="$start" -v e="$end" -v w="$warm" '
  {if ($1 - s > (e - s) / 10 && p && $2 - p > m) {m = $2 - p; at = int(($1 - s) * 100 / (e - s))} p = $2}
  END {printf "%d kB at %d %%", m, at}')
# The resident size at each tenth of the run, for the trend.
trend=$(printf '%s\n' "${samples[@]}" | awk -v s="$start" -v e="$end" '{k = int(($1 - s) * 10 / (e - s)); if (k < 10) r[k] = $3} END {for (k = 0; k < 10; k++) printf "%s%d", (k ? " " : ""), r[k]}')

# The record it left, read by the game itself on a second start.
printf 'record-trace final.txt\nquit\n' > "$work/read.script"
rm -f "$work/final.txt"
"$exe" --headless --script "$work/read.script" --data-dir "$data" --shots "$work" --clock 1800000000 \
  > "$work/read.log" 2>&1
value() { grep -o "<$1>[-0-9]*" "$work/final.txt" | head -1 | grep -o '[-0-9]*$'; }
played=$(value play_count_history)
coins=$(value coin_current_today)
winlose=$(value coin_losewin_history)
expected=$((800 + bought + winlose))
echo "long play: $spins spins in ${elapsed} s ($total_frames frames); peak memory ${warm} kB after warm-up," \
  "${peak} kB at the end (growth $((peak - warm)) kB, largest step $step of the run);" \
  "resident kB at each tenth: $trend"
echo "long play: record: $played spins, balance $coins = 800 + $bought bought + $winlose won/lost: $expected"
[ "$played" = "$spins" ] && [ "$coins" = "$expected" ] || { echo "long play: the record does not add up"; exit 1; }
