#!/usr/bin/env bash
# scripts/install-deps as a user without sudo: with every package there it
# asks for nothing and succeeds; with one missing it says what is needed and
# ends with 1, not with "sudo: command not found".
set -uo pipefail
fail() { echo "FAILED: $*"; exit 1; }

# A copy the unprivileged user can read, and a PATH without sudo whose
# dpkg-query and locale answer as the test wants.
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
chmod 755 "$place"
mkdir -p "$place/scripts" "$place/bin"
cp "$1/scripts/install-deps" "$place/scripts/"
for tool in bash env grep id; do ln -s "$(command -v "$tool")" "$place/bin/$tool"; done
printf '#!/bin/sh\necho de_DE.utf8\n' >"$place/bin/locale"
chmod -R a+rX "$place"
chmod 755 "$place/bin/locale"

as_user() { # as_user MISSING: install-deps as a user; dpkg-query finds all but MISSING
  printf '#!/bin/sh\nfor package; do :; done\n[ "$package" = "%s" ] && exit 1\necho "install ok installed"\n' \
    "$1" >"$place/bin/dpkg-query"
  chmod 755 "$place/bin/dpkg-query"
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- env PATH="$place/bin" bash "$place/scripts/install-deps" run
  else
    env PATH="$place/bin" bash "$place/scripts/install-deps" run
  fi
}

out=$(as_user none 2>&1)
status=$?
[ $status -eq 0 ] || fail "every package there: exit $status ($out)"
[ -z "$out" ] || fail "every package there: said '$out'"

out=$(as_user cmake 2>&1)
status=$?
[ $status -eq 1 ] || fail "cmake missing: exit $status ($out)"
expected="scripts/install-deps: these Debian packages are missing: cmake
scripts/install-deps: run as root, or install sudo and be in the sudo group"
[ "$out" = "$expected" ] || fail "cmake missing: said '$out'"
echo "install-deps without sudo: passed"
