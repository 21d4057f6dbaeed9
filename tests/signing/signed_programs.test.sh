# A signed build in a tree of its own, with a self-signed code-signing certificate made now:
# - signing settings without a certificate fail the configuration;
# - a signing failure (wrong password, unreachable time-stamp server) fails the build, again when
#   built once more, and leaves no program in bin/;
# - then both programs verify against the certificate: SHA-256, the signer and the description;
# - the package carries that same signed uninstaller, and the signed installer that package;
# - the default build's programs carry no signature.
set -euo pipefail
: "${TAVRIX_SOURCE_DIR:?}" "${TAVRIX_SIGNED_TREE:?}" "${TAVRIX_SIGNING_WORK:?}" "${TAVRIX_CMAKE:?}"
: "${TAVRIX_GENERATOR:?}" "${TAVRIX_TOOLCHAIN:?}" "${TAVRIX_BUILD_TYPE:?}" "${TAVRIX_PACKAGE_DIR:?}"
: "${TAVRIX_OBJDUMP:?}" "${TAVRIX_OSSLSIGNCODE:?}" "${TAVRIX_BUILD_SIGNS:?}" "${TAVRIX_BIN:?}"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tree=$TAVRIX_SIGNED_TREE
work=$TAVRIX_SIGNING_WORK
subject="/CN=Tavrix Signing Test/O=Nuvaro Test"
rm -rf "$work"
mkdir -p "$work"

# The certificate, its key and password readable by this user only. The password holds a space
# and a quote: it must reach osslsigncode as the file holds it, not as shell words.
umask 077
printf '%s\n' "pass word \"$RANDOM$RANDOM" >"$work/password.right"
printf 'not the password\n' >"$work/password.wrong"
openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 2 -subj "$subject" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -keyout "$work/key.pem" -out "$work/cert.pem" 2>"$work/openssl.log" ||
    { cat "$work/openssl.log"; fail "no certificate made"; }
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" \
    -passout "file:$work/password.right" -out "$work/signer.p12"

# configure_with PKCS12 TIMESTAMP_URL: the signed tree, configured as the default build is.
configure_with() {
    "$TAVRIX_CMAKE" -S "$TAVRIX_SOURCE_DIR" -B "$tree" -G "$TAVRIX_GENERATOR" \
        -DCMAKE_TOOLCHAIN_FILE="$TAVRIX_TOOLCHAIN" -DCMAKE_BUILD_TYPE="$TAVRIX_BUILD_TYPE" \
        -DTAVRIX_PACKAGE_DIR="$TAVRIX_PACKAGE_DIR" -DTAVRIX_SIGN_PKCS12="$1" \
        -DTAVRIX_SIGN_PASSWORD_FILE="$work/password" -DTAVRIX_SIGN_TIMESTAMP_URL="$2" \
        >"$work/configure.log" 2>&1
}

# configure TIMESTAMP_URL: the signed tree with the test's certificate.
configure() {
    configure_with "$work/signer.p12" "$1" || { cat "$work/configure.log"; fail "configure failed"; }
}

# build TARGET: builds it, the output in build.log.
build() {
    "$TAVRIX_CMAKE" --build "$tree" -j 2 --target "$1" >"$work/build.log" 2>&1
}

# expect_signing_failure WHAT: building the signed uninstaller fails at its signing.
expect_signing_failure() {
    if build UnInstall_signed; then
        fail "the build succeeded $1"
    fi
    grep -q "Signing UnInstall.exe" "$work/build.log" || {
        tail -20 "$work/build.log"
        fail "the build failed before signing ($1)"
    }
    [ ! -e "$tree/bin/UnInstall.exe" ] || fail "bin/UnInstall.exe exists after a failure ($1)"
}

SECONDS=0
# A password file without a certificate is a mistake, not a request for an unsigned build.
if configure_with "" ""; then
    fail "configured unsigned with a password file given"
fi
rm -f "$tree/bin/UnInstall.exe" "$tree/bin/Tavrix.exe"
cp "$work/password.wrong" "$work/password"
configure ""
expect_signing_failure "with a wrong password"
expect_signing_failure "with a wrong password, built once more"

cp "$work/password.right" "$work/password"
configure "http://127.0.0.1:1/"
expect_signing_failure "without reaching the time-stamp server"

configure ""
build Tavrix_signed || {
    tail -30 "$work/build.log"
    fail "the signed build failed"
}
echo "signed build: ${SECONDS}s"

# verify FILE DESCRIPTION: FILE carries a valid SHA-256 signature of the test's certificate.
verify() {
    local report
    report=$("$TAVRIX_OSSLSIGNCODE" verify -CAfile "$work/cert.pem" -in "$1" 2>&1) || {
        echo "$report"
        fail "$1 does not verify"
    }
    grep -Eq 'digest algorithm *: *SHA256' <<<"$report" || fail "$1: not SHA-256"
    grep -Fq "Subject: $subject" <<<"$report" || fail "$1: signer not named"
    grep -Fq "Text description: $2" <<<"$report" || fail "$1: description not '$2'"
}
installer=$tree/bin/Tavrix.exe
uninstaller=$tree/bin/UnInstall.exe
package=$tree/package/driver_package.zip
verify "$installer" "NuVARO USB Driver Setup"
verify "$uninstaller" "NuVARO USB Driver Uninstall"

unzip -p "$package" UnInstall.exe >"$work/packed_UnInstall.exe"
cmp -s "$work/packed_UnInstall.exe" "$uninstaller" ||
    fail "the package's UnInstall.exe is not the signed one"
verify "$work/packed_UnInstall.exe" "NuVARO USB Driver Uninstall"

# The package is stored whole in the installer's resources: look for it at each local header.
package_size=$(stat -c %s "$package")
carried=no
while read -r offset; do
    if cmp -s -n "$package_size" -i "$offset:0" "$installer" "$package"; then
        carried=yes
        break
    fi
done < <(LC_ALL=C grep -obUaP 'PK\x03\x04' "$installer" | cut -d: -f1)
[ "$carried" = yes ] || fail "the signed installer does not carry the package built beside it"

if [ "$TAVRIX_BUILD_SIGNS" = 1 ]; then
    echo "the default build signs: its programs are not checked for carrying no signature"
    exit 0
fi
for program in Tavrix.exe UnInstall.exe; do
    file=$TAVRIX_BIN/$program
    [ -f "$file" ] || fail "no $file"
    if "$TAVRIX_OSSLSIGNCODE" verify -in "$file" >/dev/null 2>&1; then
        fail "the default build's $program verifies as signed"
    fi
    headers=$("$TAVRIX_OBJDUMP" -p "$file")
    grep -Eq '^Entry 4 0+ 0+ Security Directory' <<<"$headers" ||
        fail "the default build's $program has a certificate table"
done
