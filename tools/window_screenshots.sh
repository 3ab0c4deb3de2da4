#!/usr/bin/env bash
# Regenerates docs/form1.png and docs/form5.png: the two windows of Lumisim-1 on
# a virtual X display (Xvfb, 96 dpi), grabbed from the screen, run in the
# working directory build/run/ (which must hold Mus2018.dat). With a Result.dat
# there, also docs/profile.png and docs/spr_map.png. Then docs/form1_en.png and
# docs/form5_en.png: the two windows in English.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default --target window_screenshots
xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" \
  env QT_QPA_PLATFORM=xcb build/gui/window_screenshots "${1:-build/run}" docs
xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" \
  env QT_QPA_PLATFORM=xcb build/gui/window_screenshots "${1:-build/run}" docs en
echo "wrote the screenshots into docs/"
