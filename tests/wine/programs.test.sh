# The two programs as Windows sees them: version information, icon group 101, manifest.
source "$(dirname "$0")/lib.sh"

use_prefix "$MAIN_PREFIX"
for program in Tavrix UnInstall; do
    out=$(run_wine 60 "$TAVRIX_PROBE" program-resources "$(win_path "$TAVRIX_BIN/$program.exe")" |
        tr -d '\r') || fail "$program: resources: $out"
    expected="fixed=2.6.6.1
translation=040904b0
CompanyName=Nuvaro Communication Equipment Co. Ltd.
FileDescription=NuVARO USB Driver Setup
FileVersion=2.6.6.1
InternalName=$program.exe
OriginalFilename=$program.exe
ProductName=NuVARO USB Driver Setup
ProductVersion=2.6.6.1
icon101=yes
manifest.requireAdministrator=yes
manifest.commonControls6=yes
manifest.dpiAware=yes
manifest.perMonitorV2=yes"
    expect_eq "$out" "$expected" "$program resources"
done
