#!/usr/bin/env bash
# Writes the game folders the memory figures of bench/README.md are measured with, into OUT:
#   CellCut400   a plain generated 640 x 480 picture cut by "#DIV" into 20 x 20 cells of 32 x 24
#   CellCut4800  the same picture cut into 80 x 60 cells of 8 x 8
#   CellFile400  a 640 x 480 BMP file cut as CellCut400 (its cells share the file's pixels)
#   Cycle<N>     a loop that loads a 64 x 64 BMP on layer #i % N, shows it, clears the layer,
#                shows the empty layer and goes on with #i + 1 (N = 1, 10, 100, 1000)
#   CycleQuiet1000  the same loop on 1000 layers without "@LUD"
#   CycleHandles<N> the loop with a .qan of the picture given 1000 draw handles (N = 100, 1000)
#   CycleEmptyName1000  a loop that shows "<64*64:FF0000>" on layer #i % 1000, then loads the
#                empty name there (a black picture of the screen's size), 100,000 turns, then ends
# Each folder has Game.qls and Start.qsn (CP932 needs nothing here: every text is ASCII), CR LF.
#   bench/memory_games.sh OUT
set -euo pipefail
out=${1:?usage: bench/memory_games.sh OUT}
mkdir -p "$out"

crlf() { sed 's/$/\r/'; }

# A 24-bit BMP of width x height filled with one colour (blue green red bytes).
bmp() {
  python3 - "$1" "$2" "$3" "$4" <<'PY'
import struct, sys
path, w, h, bgr = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), bytes.fromhex(sys.argv[4])
row = (bgr * w).ljust((w * 3 + 3) & ~3, b"\0")
pixels = row * h
head = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(path, "wb").write(head + info + pixels)
PY
}

project() {  # folder
  mkdir -p "$out/$1"
  printf '%s\n' "\$GCP = \"$1\"" "\$GSS = \"$1\\Start.qsn\"" '#GWS = 640, 480' | crlf >"$out/$1/Game.qls"
}

cut() {  # folder, "$CGF" text, cell width, cell height, columns, rows
  project "$1"
  printf '%s\n' "\$CGF = \"$2\"" "#DIV = 0, 0, 0, 0, $3, $4, $5, $6" | crlf >"$out/$1/Cut.qan"
  # Every cell on screen once, by a handle each, then the game waits.
  {
    printf '%s\n' "@LLD 0, \"$1\\Cut.qan\""
    echo '@CDF #i'
    echo '@CSS #i, 0'
    echo ':L'
    printf '%s\n' "@ANC 0, #i, #i, (#i%$5)*$3, (#i\\$5)*$4"
    echo '@CSS #i, #i+1'
    echo "@CIF #i<$(($5 * $6)), \":L\""
    echo '@LUD'
    echo ':W'
    echo '@CWT 60000'
    echo '@CJP ":W"'
  } | crlf >"$out/$1/Start.qsn"
}

cut CellCut400 '<640*480:FFFFFF>' 32 24 20 20
cut CellCut4800 '<640*480:FFFFFF>' 8 8 80 60
cut CellFile400 'Plain.bmp' 32 24 20 20
bmp "$out/CellFile400/Plain.bmp" 640 480 FFFFFF

cycle() {  # folder, layers, update (1: with "@LUD"), file loaded (default Tile.bmp), a line after the load
  project "$1"
  bmp "$out/$1/Tile.bmp" 64 64 3060C0
  local update='@LUD'
  [ "$3" = 1 ] || update='; no update'
  {
    echo '@CDF #i'
    echo '@CSS #i, 0'
    echo ':L'
    printf '%s\n' "@LLP #i%$2, (#i%10)*64, (#i\\10%7)*64, \"$1\\${4:-Tile.bmp}\""
    [ -z "${5:-}" ] || echo "$5"
    echo "$update"
    echo "@LCL #i%$2"
    echo "$update"
    echo '@CSS #i, #i+1'
    echo '@CJP ":L"'
  } | crlf >"$out/$1/Start.qsn"
}

for n in 1 10 100 1000; do
  cycle "Cycle$n" "$n" 1
done
cycle CycleQuiet1000 1000 0

# The loop with an animation file of that picture given 1000 draw handles each turn ("@ANC" on
# handle 999), on 100 and on 1000 layers.
for n in 100 1000; do
  cycle "CycleHandles$n" "$n" 1 Tile.qan "@ANC #i%$n, 999, 0, 0, 0"
  printf '%s\n' "\$CGF = \"Tile.bmp\"" '#ALL = 0, 0' | crlf >"$out/CycleHandles$n/Tile.qan"
done

# Every layer keeps a black screen-sized picture until the loop comes round to it again.
project CycleEmptyName1000
{
  echo '@CDF #i'
  echo '@CSS #i, 0'
  echo ':LP'
  echo '@LLP #i%1000, 0, 0, "<64*64:FF0000>"'
  echo '@LUD'
  echo '@LLD #i%1000, ""'
  echo '@LUD'
  echo '@CSS #i, #i+1'
  echo '@CIF #i<100000, ":LP"'
  echo '@CED'
} | crlf >"$out/CycleEmptyName1000/Start.qsn"
