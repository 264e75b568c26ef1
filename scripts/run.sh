#!/usr/bin/env bash
# Builds the program with the default preset and opens its window.
# Installs the missing Debian packages first. The program runs in the
# folder this script is started from, where it writes its Quillpad.INI.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

(
  cd "$root"
  scripts/setup.sh
  cmake --preset default
  cmake --build --preset default --target metadraw-demo
)
exec "$root/build/default/bin/metadraw-demo"
