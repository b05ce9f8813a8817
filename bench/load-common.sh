# Shared by the load and analysis benchmarks (bench/nmea-load, bench/xml-load, bench/binary-load,
# bench/analysis-speed); sourced, not run. The caller sets `name` (for messages) and works from the
# top of the repository.

scenario=bench/day-10hz.scenario
out=bench/out
gen=build/bin/velarun-gen
cli=build/bin/velarun-cli

# [--runs N] [--generate-only] [--help]: sets `runs` and `generate_only`.
read_arguments() {
  runs=1
  generate_only=0
  while (($#)); do
    case "$1" in
      --runs) runs="${2:?--runs needs a number}"; shift 2 ;;
      --generate-only) generate_only=1; shift ;;
      -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
      *) echo "$name: unknown argument $1" >&2; exit 2 ;;
    esac
  done
  [[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "$name: --runs needs a whole number above 0" >&2; exit 2; }
}

# [extra-target...]: release programs: a first configure and build through scripts/build,
# later only the programs the benchmark runs, so that they are always up to date.
build_programs() {
  local targets=(velarun-gen) jobs
  ((generate_only)) || targets+=(velarun-cli "$@")
  jobs=$(nproc 2>/dev/null || echo 2)
  if [[ ! -f build/CMakeCache.txt ]]; then
    scripts/build
  else
    # configure again first: a program added since the last configure is not a target yet
    cmake -S . -B build >/dev/null
    cmake --build build -j "$jobs" --target "${targets[@]}" >/dev/null
  fi
  for program in "${targets[@]}"; do
    [[ -x build/bin/$program ]] || { echo "$name: build/bin/$program was not built" >&2; exit 1; }
  done
  mkdir -p "$out"
}

# file generator-arguments...: writes the session unless it is newer than the scenario and
# the generator.
generate() {
  local file="$1"
  shift
  if [[ -s "$file" && "$file" -nt "$scenario" && "$file" -nt "$gen" ]]; then
    return
  fi
  local start end
  start=$(date +%s.%N)
  "$gen" "$scenario" "$@" -o "$file" 2>/dev/null
  end=$(date +%s.%N)
  awk -v n="$(basename "$file")" -v s="$start" -v e="$end" 'BEGIN { printf "generated %s in %.1f s\n", n, e - s }'
}

# Runs a command $runs times under /usr/bin/time; prints "wall_seconds cpu_seconds peak_rss_kb":
# the shortest wall time, the shortest processor time (user + system) and the highest peak
# RSS of all runs. Both programs are single threaded, so on a quiet machine wall and
# processor time agree; on a busy one the processor time is the figure to trust. Fails when
# the command fails.
measure() {
  local record best_wall="" best_cpu="" max_rss=0 wall user sys rss cpu
  record=$(mktemp)
  for ((i = 0; i < runs; i++)); do
    if ! /usr/bin/time -f '%e %U %S %M' -o "$record" "$@" >/dev/null 2>"$record.err"; then
      echo "$name: failed: $*" >&2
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
