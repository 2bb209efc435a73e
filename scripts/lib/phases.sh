# Phase timing shared by the scripts: `phase NAME command...` runs the command,
# prints its wall time, and `phase_summary` prints every phase at the end.
_phase_names=()
_phase_secs=()

phase() {
  local name=$1
  shift
  local start=$SECONDS status=0
  echo "== $name"
  "$@" || status=$?
  local took=$((SECONDS - start))
  _phase_names+=("$name")
  _phase_secs+=("$took")
  printf '== %s: %d s%s\n' "$name" "$took" "$( ((status)) && echo " (failed, status $status)")"
  return $status
}

phase_summary() {
  local i total=0
  echo "== phase times"
  for i in "${!_phase_names[@]}"; do
    printf '  %-24s %5d s\n' "${_phase_names[$i]}" "${_phase_secs[$i]}"
    total=$((total + _phase_secs[i]))
  done
  printf '  %-24s %5d s\n' "total" "$total"
}
