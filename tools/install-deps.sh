#!/usr/bin/env bash
# Installs the Debian packages the build needs (the list is tools/debian-packages.txt).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
# shellcheck disable=SC2046
$SUDO apt-get install -y $(grep -v '^#' "$here/debian-packages.txt")
# The interoperability test and nothing else needs Node.js; install it only when missing.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  $SUDO apt-get install -y nodejs npm
fi
