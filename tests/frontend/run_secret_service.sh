#!/bin/sh
# Runs the secret-service cases of the credential-store tests against a throwaway keyring on
# the private session bus that dbus-run-session started: first unlocked, then with the default
# collection locked (nothing may prompt or hang). $1: the test program.
set -e
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
rm -rf "$XDG_DATA_HOME/keyrings"
printf 'throwaway' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
export TS_REQUIRE_SECRET_SERVICE=1
"$1" --gtest_filter='SecretServiceTest.*:CredentialStoreChoice.*'
unset TS_REQUIRE_SECRET_SERVICE
dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
  org.freedesktop.Secret.Service.Lock array:objpath:/org/freedesktop/secrets/aliases/default >/dev/null
export TS_SECRET_SERVICE_LOCKED=1
exec "$1" --gtest_filter='SecretServiceLocked.*'
