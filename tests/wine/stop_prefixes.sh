# Ends the wineservers of the test prefixes.
source "$(dirname "$0")/lib.sh"

for kind in win32 win64; do
    (use_prefix "$kind" && stop_prefix)
done
