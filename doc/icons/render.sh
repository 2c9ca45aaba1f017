#!/usr/bin/env bash
# Renders the icon's PNGs from its SVGs with rsvg-convert (Debian's librsvg2-bin): zeft-16.svg for
# 16 pixels, zeft.svg for the other sizes. Run it after changing an SVG and commit the PNGs with it.
set -euo pipefail
cd "$(dirname "$0")"
rsvg-convert -w 16 -h 16 zeft-16.svg -o zeft-16.png
for size in 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" zeft.svg -o "zeft-$size.png"
done
