# Shared by the load benchmarks (sourced from the repository root, not run).

# build_release TARGET...: the release programs in build/; the first time through scripts/build,
# later only the named targets, so that the measured programs are always up to date.
build_release() {
  local jobs program
  jobs=$(nproc 2>/dev/null || echo 2)
  if [[ ! -f build/CMakeCache.txt ]]; then
    scripts/build
  else
    cmake --build build -j "$jobs" --target "$@" >/dev/null
  fi
  for program in "$@"; do
    [[ -x build/bin/$program ]] || { echo "build/bin/$program was not built" >&2; return 1; }
  done
}

# measure RUNS COMMAND...: runs the command RUNS times under /usr/bin/time and prints
# "wall_seconds cpu_seconds peak_rss_kb" of the fastest run (the peak RSS is the highest of all
# runs). The measured programs are single threaded, so on a quiet machine wall and processor
# time agree; on a busy one the processor time (user + system) is the figure to trust. Fails,
# with the command's last lines of error output, when the command fails.
measure() {
  local runs="$1" record best_wall="" best_cpu="" max_rss=0 wall user sys rss cpu
  shift
  record=$(mktemp)
  for ((i = 0; i < runs; i++)); do
    if ! /usr/bin/time -f '%e %U %S %M' -o "$record" "$@" >/dev/null 2>"$record.err"; then
      echo "failed: $*" >&2
      tail -n 5 "$record.err" >&2
      rm -f "$record" "$record.err"
      return 1
    fi
    read -r wall user sys rss < <(tail -n 1 "$record")
    if [[ -z "$best_wall" ]] || awk -v a="$wall" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then
      best_wall=$wall
    fi
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
    if [[ -z "$best_cpu" ]] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then
      best_cpu=$cpu
    fi
    ((rss > max_rss)) && max_rss=$rss
  done
  rm -f "$record" "$record.err"
  echo "$best_wall $best_cpu $max_rss"
}
