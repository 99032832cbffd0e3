#!/bin/sh
# Runs the real-keyring tests of the given test program inside a private D-Bus session with a
# throwaway, unlocked gnome-keyring and throwaway home folders. Exit 77 (skipped) where the
# programs are missing.
set -eu
program=$1
for tool in dbus-run-session gnome-keyring-daemon timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

root=$(mktemp -d "${TMPDIR:-/tmp}/quillory-keyring-XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/data" "$root/config" "$root/cache" "$root/runtime"
chmod 700 "$root/runtime"
export HOME="$root" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" \
    XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" QUILLORY_REAL_KEYCHAIN=1
# No display: a keyring that wants a password must fail, not open a prompt.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

timeout 60 dbus-run-session -- sh -c '
    echo throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 77
    exec "$0" --gtest_filter="KeychainReal*"' "$program"
