# The single-instance marker: a named semaphore seen by a second process.
source "$(dirname "$0")/lib.sh"

for kind in $PREFIXES; do
    use_prefix "$kind"
    out=$(run_wine 60 "$TAVRIX_PROBE" semaphore OrbelInstallDlg | tr -d '\r') ||
        fail "$kind: semaphore: $out"
done
