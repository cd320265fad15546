#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: core, in-process window tests and
# end-to-end tests of the real executable under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
ctest --test-dir build --output-on-failure "$@"
