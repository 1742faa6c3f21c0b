#!/usr/bin/env bash
# Remakes the demo's icon images in demo/icons from the two drawings there, after one of them has
# changed: lumatip-demo-16.svg, drawn pixel by pixel, gives the 16-pixel image; lumatip-demo.svg
# (also installed as the scalable icon) gives the 32, 48 and 256-pixel ones, and the 32 x 32 image
# in 16 colours that the program carries as its own icon. Needs rsvg-convert (librsvg2-bin) and
# ImageMagick; scripts/setup.sh installs both.
set -euo pipefail
cd "$(dirname "$0")/../demo/icons"

for tool in rsvg-convert convert; do
  command -v "$tool" >/dev/null || { echo "make-icons: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done

rsvg-convert -w 16 -h 16 lumatip-demo-16.svg -o lumatip-demo-16.png
for size in 32 48 256; do
  rsvg-convert -w "$size" -h "$size" lumatip-demo.svg -o "lumatip-demo-$size.png"
done

# The 16 colours: one transparent (the key colour below), the frame, the header bar, the title,
# the text, nine steps of the body's gradient and two frame edges. The key colour stands for
# transparency while the picture is mapped to the palette, since the mapping keeps no alpha.
key='#ff00ff'
palette=("$key" '#1b2f4d' '#2d5a96' '#ffffff' '#4a6485'
  '#ebf2fb' '#e3edf9' '#dbe8f7' '#d2e2f5' '#caddf3' '#c2d8f1' '#bad3f0' '#b1cdee' '#a9c8ec'
  '#7b8fa8' '#243f66')
swatches=()
for colour in "${palette[@]}"; do swatches+=("xc:$colour"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert "${swatches[@]}" +append "$work/palette.png"
# A 16-colour icon has a one-bit mask: each pixel is opaque or transparent, with no dithering.
convert lumatip-demo-32.png -channel A -threshold 50% +channel -background "$key" -alpha remove \
  +dither -remap "$work/palette.png" -transparent "$key" -strip \
  -define png:bit-depth=4 PNG8:mainicon-16colours.png

identify -format '%f: %wx%h, %k colours, %[type]\n' lumatip-demo-*.png mainicon-16colours.png
