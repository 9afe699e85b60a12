#!/bin/sh
# Runs the secret-service cases of the credential-store tests against a throwaway keyring on a
# private session bus: first unlocked, then with the default collection locked (nothing may
# prompt or hang).
#   run_secret_service.sh <dbus-run-session> <test program>
# HOME and the XDG data, config and cache folders come from the caller. The runtime folder is
# the script's own: the keyring binds a Unix socket at <runtime>/keyring/control, and a socket
# path holds at most 107 bytes, so it is a fresh, short folder under the temp directory
# (removed at the end), wherever the build tree lies. The folders exist before the bus starts;
# the script then runs itself again inside dbus-run-session.
set -e
if [ "${1:-}" != "--on-bus" ]; then
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
  rm -rf "$XDG_DATA_HOME/keyrings"
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/ts-keyring.XXXXXX")
  if [ $((${#runtime} + 16)) -gt 107 ]; then
    # A temp directory too deep for the socket: the system's own.
    rmdir "$runtime"
    runtime=$(mktemp -d /tmp/ts-keyring.XXXXXX)
  fi
  trap 'rm -rf "$runtime"' EXIT
  chmod 700 "$runtime"
  status=0
  XDG_RUNTIME_DIR=$runtime "$1" -- sh "$0" --on-bus "$2" || status=$?
  exit "$status"
fi
program=$2

printf 'throwaway' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
# The daemon may answer before it owns its name on the bus: wait for the name (10 s at most)
# rather than let the first case find no service.
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; do
  tries=$((tries + 1))
  if [ "$tries" -ge 100 ]; then
    echo "run_secret_service.sh: the keyring did not take org.freedesktop.secrets within 10 s" >&2
    exit 1
  fi
  sleep 0.1
done

export TS_REQUIRE_SECRET_SERVICE=1
"$program" --gtest_filter='SecretServiceTest.*:CredentialStoreChoice.*'
unset TS_REQUIRE_SECRET_SERVICE
dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
  org.freedesktop.Secret.Service.Lock array:objpath:/org/freedesktop/secrets/aliases/default >/dev/null
export TS_SECRET_SERVICE_LOCKED=1
exec "$program" --gtest_filter='SecretServiceLocked.*'
