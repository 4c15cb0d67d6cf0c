#!/usr/bin/env bash
# Installs the DevTools-protocol client that drives Chromium in the live
# preview's browser tests: puppeteer-core from npm, at a pinned version, into
# the folder given (a folder of the build tree). It never downloads a browser:
# the tests use the Debian chromium package.
set -euo pipefail
dest=${1:?usage: setup_browser.sh FOLDER}
version=22.15.0
mkdir -p "$dest"
if [ -f "$dest/node_modules/puppeteer-core/package.json" ] &&
  grep -q "\"version\": \"$version\"" "$dest/node_modules/puppeteer-core/package.json"; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "npm not found: the browser tests of the live preview will be skipped" >&2
  exit 0
fi
cd "$dest"
[ -f package.json ] || echo '{"private": true}' >package.json
PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --ignore-scripts "puppeteer-core@$version" >&2 ||
  echo "puppeteer-core could not be installed: the browser tests of the live preview will be skipped" >&2
