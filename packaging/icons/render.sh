#!/usr/bin/env bash
# Renders the PNG icons and the Windows .ico from number-race.svg. They are kept
# in git, so the build never needs this; run it again only after changing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")"

# At 16 and 32 px the digits are only grey noise, so those sizes leave them out.
no_digits=$(mktemp --suffix=.css)
trap 'rm -f "$no_digits"' EXIT
echo '#digits { display: none; }' >"$no_digits"

pngs=()
for n in 16 32 48 64 128 256; do
    style=()
    ((n > 32)) || style=(--stylesheet "$no_digits")
    png=hicolor/${n}x${n}/apps/number-race.png
    mkdir -p "$(dirname "$png")"
    rsvg-convert "${style[@]}" -w "$n" -h "$n" number-race.svg -o "$png"
    pngs+=("$png")
done

convert "${pngs[@]}" ../number-race.ico
