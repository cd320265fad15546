#!/usr/bin/env bash
# Builds the Debian package, checks it, installs it with apt-get and runs the end-to-end tests
# against the installed /usr/bin/tessery-ruler, started as an ordinary user. Installs a system
# package, so it is meant for CI and throw-away machines; run as root (or with sudo at hand).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

rm -f build/tessery-ruler_*.deb
cmake --build build --target package
deb=$(ls build/tessery-ruler_*.deb)
lintian --fail-on error "$deb"
desktop-file-validate data/*.desktop
appstreamcli validate --no-net data/*.metainfo.xml

# Reinstalled even when the same version is there already, from an earlier build of it.
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y --reinstall "./$deb"
export TESSERY_INSTALLED_PROGRAM=/usr/bin/tessery-ruler
status=0
for script in tests/e2e/test_*.py; do
    echo "== $script against the installed program"
    # The other groups copy the installed executable into folders of their own.
    python3 "$script" "$(readlink -f "$TESSERY_INSTALLED_PROGRAM")" || status=1
done
exit $status
