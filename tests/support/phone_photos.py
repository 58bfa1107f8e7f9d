#!/usr/bin/python3
"""Writes the photos that phones, cameras and print shops produce, for the output tests.

Usage: phone_photos.py OUTDIR

Writes into OUTDIR:
  o1.jpg o3.jpg o6.jpg o8.jpg  the same upright portrait picture stored turned, with the EXIF
                               Orientation tag 1, 3, 6 or 8 saying how to show it upright
  cmyk.jpg                     the picture as a CMYK JPEG with an Adobe APP14 marker (inverted inks)
  grey.jpg                     the picture in greyscale
  progressive.jpg              the picture as a progressive JPEG
and for each <name>.jpg a <name>.png: the upright true-colour (RGB) picture as an image viewer
shows it, decoded by PIL with the orientation applied.

The picture is clearly asymmetric: four coloured quadrants (red, green / blue, yellow) and a black
bar along the top of the left half, so any turn, mirror or colour inversion changes it plainly.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageOps

WIDTH, HEIGHT = 240, 320  # upright size: portrait
ORIENTATION_TAG = 0x0112

# How the pixels are stored for each tag: the inverse of the turn a viewer applies.
STORED_TURN = {
    1: None,
    3: Image.Transpose.ROTATE_180,
    6: Image.Transpose.ROTATE_90,   # the viewer turns it 90 degrees clockwise
    8: Image.Transpose.ROTATE_270,  # the viewer turns it 90 degrees anticlockwise
}


def upright_picture():
    img = Image.new("RGB", (WIDTH, HEIGHT))
    d = ImageDraw.Draw(img)
    hw, hh = WIDTH // 2, HEIGHT // 2
    d.rectangle([0, 0, hw - 1, hh - 1], fill=(220, 30, 30))            # top left: red
    d.rectangle([hw, 0, WIDTH - 1, hh - 1], fill=(30, 180, 40))        # top right: green
    d.rectangle([0, hh, hw - 1, HEIGHT - 1], fill=(30, 50, 210))       # bottom left: blue
    d.rectangle([hw, hh, WIDTH - 1, HEIGHT - 1], fill=(240, 220, 40))  # bottom right: yellow
    d.rectangle([0, 0, hw - 1, HEIGHT // 10], fill=(0, 0, 0))          # bar: top of left half
    return img


def has_adobe_marker(path):
    """True when the JPEG carries an APP14 "Adobe" segment before its first frame."""
    with open(path, "rb") as f:
        data = f.read()
    pos = 2
    while pos + 4 <= len(data) and data[pos] == 0xFF:
        marker = data[pos + 1]
        length = (data[pos + 2] << 8) | data[pos + 3]
        if marker == 0xEE and data[pos + 4:pos + 9] == b"Adobe":
            return True
        if marker in (0xC0, 0xC1, 0xC2, 0xDA):
            return False
        pos += 2 + length
    return False


def mean_colour_difference(a, b):
    a, b = a.convert("RGB"), b.convert("RGB")
    if a.size != b.size:
        raise SystemExit("size differs: %s against %s" % (a.size, b.size))
    total = 0
    count = 0
    for pa, pb in zip(a.getdata(), b.getdata()):
        total += abs(pa[0] - pb[0]) + abs(pa[1] - pb[1]) + abs(pa[2] - pb[2])
        count += 3
    return total / count


def write_reference(jpg_path):
    with Image.open(jpg_path) as img:
        shown = ImageOps.exif_transpose(img).convert("RGB")
    shown.save(os.path.splitext(jpg_path)[0] + ".png")
    return shown


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: phone_photos.py OUTDIR\n")
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    upright = upright_picture()

    for tag, turn in STORED_TURN.items():
        stored = upright if turn is None else upright.transpose(turn)
        exif = Image.Exif()
        exif[ORIENTATION_TAG] = tag
        path = os.path.join(out, "o%d.jpg" % tag)
        stored.save(path, "JPEG", quality=92, exif=exif.tobytes())
        with Image.open(path) as check:
            if check.getexif().get(ORIENTATION_TAG) != tag:
                raise SystemExit("%s: the Orientation tag was not written" % path)
        shown = write_reference(path)
        if shown.size != (WIDTH, HEIGHT) or mean_colour_difference(shown, upright) > 6:
            raise SystemExit("%s does not show the upright picture" % path)

    cmyk_path = os.path.join(out, "cmyk.jpg")
    upright.convert("CMYK").save(cmyk_path, "JPEG", quality=92)
    if not has_adobe_marker(cmyk_path):
        raise SystemExit("%s has no Adobe marker" % cmyk_path)
    with Image.open(cmyk_path) as check:
        if check.mode != "CMYK":
            raise SystemExit("%s is not CMYK" % cmyk_path)
    shown = write_reference(cmyk_path)
    if mean_colour_difference(shown, upright) > 10:
        raise SystemExit("%s does not decode to the true colours" % cmyk_path)

    grey_path = os.path.join(out, "grey.jpg")
    upright.convert("L").save(grey_path, "JPEG", quality=92)
    write_reference(grey_path)

    progressive_path = os.path.join(out, "progressive.jpg")
    upright.save(progressive_path, "JPEG", quality=92, progressive=True)
    with open(progressive_path, "rb") as f:
        if b"\xff\xc2" not in f.read():
            raise SystemExit("%s is not progressive" % progressive_path)
    write_reference(progressive_path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
