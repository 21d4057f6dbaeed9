#!/bin/bash
# Prints, in one line, why this machine cannot run 32-bit Windows programs under Wine; prints
# nothing (exit 0) when it can. With --kernel, looks at the kernel only (before wine32 is
# installed).
set -u

# The smallest 32-bit Linux program: one ELF header, one program header, exit(0) through int 0x80.
# A kernel without IA-32 emulation refuses it ("Exec format error") whatever is installed.
kernel_runs_32bit() {
    local probe status
    if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then return 0; fi
    probe=$(mktemp "${TMPDIR:-/tmp}/elf32.XXXXXX") || return 1
    printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >"$probe"
    chmod +x "$probe"
    "$probe" 2>/dev/null
    status=$?
    rm -f "$probe"
    [ $status -eq 0 ]
}

if ! kernel_runs_32bit; then
    echo "this machine's kernel does not run 32-bit programs (IA-32 emulation is off), which 32-bit Wine needs"
    exit 0
fi
[ "${1:-}" = --kernel ] && exit 0
if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1 || ! dpkg -s wine32:i386 >/dev/null 2>&1; then
    echo "32-bit Wine (wine32:i386) is not installed"
fi
