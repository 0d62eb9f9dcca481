"""Walk the run-length stream of a PCX file (the viewer's "Run-length
decoding") and report facts about its layout; it produces no picture.

The stream starts at file offset 128 and is read in 512-byte blocks counted
from there.  A byte of 193 or more starts a run of (byte - 192) copies of the
next byte; any other byte (192 included) is one data byte.

Reported per file:
  need       bytes the decoders must produce: planes * bytes-per-line * rows,
             rows = Ymax + 1 (decoders number rows from 0) -- for the VGA 256
             decoder (layout 9) rows = Ymax - Ymin + 1
  used       stream bytes consumed to produce them (offset from 128)
  short      true if the file ends before 'need' bytes were produced
  block_end_runs  stream offsets p with p % 512 == 511 that hold a run
             byte, i.e. runs whose data byte is the first byte of the next
             512-byte block (an edge case); listed as p (file offset p+128)
  row_cross_runs  runs whose copies continue past the end of a plane row
  lit192     number of single data bytes equal to 192

usage: pcxrle.py FILE...
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pcxhdr import read_header, layout_code  # noqa: E402


def walk(path):
    hd = read_header(path)
    with open(path, "rb") as f:
        data = f.read()[128:]
    code = layout_code(hd)
    rowbytes = hd["planes"] * hd["bpl"]
    if code == 9:
        rows = hd["ymax"] - hd["ymin"] + 1
    else:
        rows = hd["ymax"] + 1
    need = rowbytes * rows
    plane_row = hd["bpl"]
    out = 0
    i = 0
    block_end_runs = []
    row_cross = 0
    lit192 = 0
    short = False
    while out < need:
        if i >= len(data):
            short = True
            break
        b = data[i]
        if b >= 193:
            if i % 512 == 511:
                block_end_runs.append(i)
            if i + 1 >= len(data):
                short = True
                break
            n = b - 192
            start_row = out // plane_row if plane_row else 0
            end_row = (out + n - 1) // plane_row if plane_row else 0
            if end_row != start_row:
                row_cross += 1
            out += n
            i += 2
        else:
            if b == 192:
                lit192 += 1
            out += 1
            i += 1
    return {
        "code": code, "rows": rows, "need": need, "produced": min(out, need),
        "used": i, "short": short, "block_end_runs": block_end_runs,
        "row_cross_runs": row_cross, "lit192": lit192,
        "complete_rows": min(out, need) // rowbytes if rowbytes else 0,
        "trailing": len(data) - i,
    }


def main(argv):
    for path in argv:
        r = walk(path)
        ber = ",".join("%d(@%d)" % (p, p + 128) for p in r["block_end_runs"]) or "none"
        print("%s: layout=%d rows=%d need=%d produced=%d used=%d short=%s "
              "complete_rows=%d trailing=%d block_end_runs=%s row_cross_runs=%d lit192=%d" % (
                  path, r["code"], r["rows"], r["need"], r["produced"], r["used"],
                  r["short"], r["complete_rows"], r["trailing"], ber,
                  r["row_cross_runs"], r["lit192"]))


if __name__ == "__main__":
    main(sys.argv[1:])
