#!/usr/bin/env bash
# Writes film.tcv: a film-like S-shaped response as a tone-curve table. Row r holds, for each
# channel, the natural-log energy at which the display level passes from (r-1)/255 to r/255:
# the inverse of level = 1 / (1 + exp(-slope * (ln E - toe))), taken at level (r - 0.5) / 255.
# The three dye layers differ a little in speed, as film's do. Row 0 is never read.
set -euo pipefail
cd "$(dirname "$0")"
awk 'BEGIN {
    slope = 1.6
    split("-0.10 0.00 0.12", toe, " ")
    for (r = 0; r < 256; r++) {
        level = (r < 1 ? 0.25 : r - 0.5) / 255
        line = ""
        for (c = 1; c <= 3; c++) {
            v = toe[c] + log(level / (1 - level)) / slope
            line = line (c > 1 ? " " : "") sprintf("%.6f", v)
        }
        print line
    }
}' > film.tcv
