#!/usr/bin/env bash
# Installs what the build needs, builds the plug-in in Release, installs the bundle into ~/.vst3
# and loads the installed bundle through JUCE's VST 3 host to show what a DAW sees.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh
scripts/configure.sh build/release Release
cmake --build build/release --target Corvelle_VST3 corvelle_probe

bundle="Brevane Corvelle.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/$bundle"
cp -R "build/release/Corvelle_artefacts/Release/VST3/$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/$bundle"

build/release/tests/corvelle_probe "$HOME/.vst3/$bundle"
