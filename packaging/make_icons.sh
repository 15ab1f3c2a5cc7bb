#!/bin/sh
# Renders the PNG sizes of the program icon from icons/marlowen.svg (ImageMagick).
# The PNGs are kept in the tree so that building needs no image tools.
set -eu
cd "$(dirname "$0")/icons"
for size in 16 24 32 48 64 128 256; do
    convert -background none -density 96 marlowen.svg -resize "${size}x${size}" \
        -depth 8 -strip "marlowen-$size.png"
done
