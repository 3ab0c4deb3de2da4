#!/usr/bin/env bash
# Rewrites the two gold references of the engine's regression tests from the
# built programs:
# - Result.dat: the run on the fixture water tables, P_Spectrum.dat of this
#   directory (the 100 kV / 12 deg / 2.5 mm Al spectrum, made with `lumispec
#   --kv 100 --angle 12 --inherent 2.5`) and history.dat of this directory,
#   single stream;
# - result_hash.txt: the hash of the short run in driver_test
#   (Dialogue.ResultMatchesTheGoldRun), written by that test itself.
# Run it only when a change is meant to alter the engine's results, and say so
# in the commit: the gold files pin every byte the engine writes.
#   tests/engine/gold/regenerate.sh [BUILD_DIR]     (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../../../build}")
engine=$build/run/Lumicore-1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../fixtures/Water.mix" "$here/../fixtures/Water.xfs" "$here/P_Spectrum.dat" \
   "$here/history.dat" "$work/"
(cd "$work" && "$engine" --batch < /dev/null > /dev/null)
cp "$work/Result.dat" "$here/Result.dat"
echo "wrote $here/Result.dat"
LUMORA_REGENERATE_GOLD=1 "$build/tests/engine/driver_test" \
  --gtest_filter=Dialogue.ResultMatchesTheGoldRun > /dev/null
echo "wrote $here/result_hash.txt"
