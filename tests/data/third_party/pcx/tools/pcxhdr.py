"""Print the PCX header fields that the picture viewer uses, and the layout code
that the viewer's selection rules (first rule that applies) give.

Reads only the first 128 bytes of each file (plus the file size from the
file system).  Standard library only.

usage: pcxhdr.py [--md] FILE...
  --md   print one Markdown table row per file instead of key=value lines
"""
import os
import struct
import sys


def read_header(path):
    with open(path, "rb") as f:
        h = f.read(128)
    if len(h) < 128:
        raise ValueError("short header (%d bytes)" % len(h))
    xmin, ymin, xmax, ymax, hres, vres = struct.unpack_from("<6H", h, 4)
    return {
        "manufacturer": h[0],
        "version": h[1],
        "encoding": h[2],
        "bpp": h[3],
        "xmin": xmin, "ymin": ymin, "xmax": xmax, "ymax": ymax,
        "hres": hres, "vres": vres,
        "planes": h[65],
        "bpl": struct.unpack_from("<H", h, 66)[0],
        "palette16": h[16:64],
        "size": os.path.getsize(path),
    }


def layout_code(hd):
    """The viewer's layout selection (first rule that applies)."""
    width = hd["xmax"] - hd["xmin"] + 1
    height = hd["ymax"] - hd["ymin"] + 1
    hres, vres, bpp, planes = hd["hres"], hd["vres"], hd["bpp"], hd["planes"]
    # 1. width 320 or horizontal resolution 320: 9 if 8 bits per pixel, else 4
    if width == 320 or hres == 320:
        return 9 if bpp == 8 else 4
    # 2. horizontal resolution 720 or width 720: 2
    if hres == 720 or width == 720:
        return 2
    # 3. horizontal resolution 640 or width 640
    if hres == 640 or width == 640:
        if vres == 200 or height == 200:
            return 6
        if vres == 350 or height <= 350:
            return 5
        if vres == 480 or height <= 480:
            return 8
    # 4. no code yet: 8 if more than one plane, else 6; then 4 if 2 bpp, 9 if 8 bpp
    code = 8 if planes > 1 else 6
    if bpp == 2:
        code = 4
    if bpp == 8:
        code = 9
    return code


def main(argv):
    md = False
    if argv and argv[0] == "--md":
        md = True
        argv = argv[1:]
    for path in argv:
        try:
            hd = read_header(path)
        except (OSError, ValueError) as e:
            print("%s: %s" % (path, e))
            continue
        w = hd["xmax"] - hd["xmin"] + 1
        h = hd["ymax"] - hd["ymin"] + 1
        code = layout_code(hd)
        shown = "yes" if hd["encoding"] == 1 else "no (encoding %d)" % hd["encoding"]
        if md:
            print("| %s | %d | %d | %d | %d,%d,%d,%d | %dx%d | %d,%d | %d | %d | %d | %s |" % (
                os.path.basename(path), hd["version"], hd["encoding"], hd["bpp"],
                hd["xmin"], hd["ymin"], hd["xmax"], hd["ymax"], w, h,
                hd["hres"], hd["vres"], hd["planes"], hd["bpl"], code, shown))
        else:
            print("%s: version=%d encoding=%d bpp=%d xmin=%d ymin=%d xmax=%d ymax=%d "
                  "width=%d height=%d hres=%d vres=%d planes=%d bpl=%d size=%d "
                  "layout=%d shown=%s" % (
                      path, hd["version"], hd["encoding"], hd["bpp"], hd["xmin"],
                      hd["ymin"], hd["xmax"], hd["ymax"], w, h, hd["hres"],
                      hd["vres"], hd["planes"], hd["bpl"], hd["size"], code, shown))


if __name__ == "__main__":
    main(sys.argv[1:])
