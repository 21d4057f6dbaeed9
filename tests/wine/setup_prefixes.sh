# Fresh Wine prefixes for this test run (PREFIXES), made side by side.
source "$(dirname "$0")/lib.sh"

mkdir -p "$TAVRIX_WINE_ROOT"
prepare_chinese_locale
makers=()
for kind in $PREFIXES; do
    (use_prefix "$kind" && make_prefix) &
    makers+=("$!:$kind")
done
for maker in "${makers[@]}"; do
    wait "${maker%%:*}" || fail "${maker#*:} prefix"
done
