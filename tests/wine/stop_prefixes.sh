# Ends the wineservers of the test prefixes.
source "$(dirname "$0")/lib.sh"

for kind in $PREFIXES; do
    (use_prefix "$kind" && stop_prefix)
done
