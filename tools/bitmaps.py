"""Tiny raster helpers for the picture generator: a canvas, shapes drawn with 4x
supersampling, and writers for 8-bit and 24-bit BMP, ICO and CUR files."""

import struct


def hex_colour(text):
    text = text.lstrip('#')
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16))


class Canvas:
    """RGBA pixels, rows from the top."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [[fill for _ in range(width)] for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            if len(colour) == 3:
                colour = colour + (255,)
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]


class Drawing:
    """Shapes drawn at 4x and averaged down, for smooth edges."""

    SCALE = 4

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        s = self.SCALE
        self.big = Canvas(width * s, height * s, background)

    def _fill(self, inside, colour):
        s = self.SCALE
        c = colour + (255,) if len(colour) == 3 else colour
        for y in range(self.big.height):
            fy = (y + 0.5) / s
            row = self.big.pixels[y]
            for x in range(self.big.width):
                if inside((x + 0.5) / s, fy):
                    row[x] = c

    def rect(self, x0, y0, x1, y1, colour, radius=0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
        self._fill(inside, colour)

    def circle(self, cx, cy, r, colour):
        self._fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def ring(self, cx, cy, r, width, colour):
        self._fill(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            px, py = x0 + t * dx, y0 + t * dy
            return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
        self._fill(inside, colour)

    def polygon(self, points, colour):
        def inside(x, y):
            result = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    result = not result
                j = i
            return result
        self._fill(inside, colour)

    def canvas(self):
        s = self.SCALE
        out = Canvas(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                acc = [0, 0, 0, 0]
                for sy in range(s):
                    for sx in range(s):
                        r, g, b, a = self.big.pixels[y * s + sy][x * s + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                alpha = acc[3] / (s * s)
                if acc[3]:
                    out.pixels[y][x] = (round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                                        round(alpha))
        return out


def flatten(canvas, background):
    """Blends every pixel over an opaque background colour."""
    out = Canvas(canvas.width, canvas.height)
    for y in range(canvas.height):
        for x in range(canvas.width):
            r, g, b, a = canvas.pixels[y][x]
            out.pixels[y][x] = tuple(round((c * a + bg * (255 - a)) / 255) for c, bg in zip((r, g, b), background)) + (255,)
    return out


def _bmp_rows(canvas, bytes_per_pixel, encode):
    rows = []
    for y in reversed(range(canvas.height)):
        row = b''.join(encode(canvas.pixels[y][x]) for x in range(canvas.width))
        row += b'\0' * ((4 - len(row) % 4) % 4)
        rows.append(row)
    return b''.join(rows)


def write_bmp8(path, canvas):
    """8 bits per pixel with a palette of the colours used (at most 256)."""
    colours = sorted({canvas.pixels[y][x][:3] for y in range(canvas.height) for x in range(canvas.width)})
    if len(colours) > 256:
        raise ValueError(f'{path}: {len(colours)} colours do not fit a palette')
    index = {c: i for i, c in enumerate(colours)}
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in colours)
    palette += b'\0' * (4 * (256 - len(colours)))
    data = _bmp_rows(canvas, 1, lambda p: bytes([index[p[:3]]]))
    info = struct.pack('<IiiHHIIiiII', 40, canvas.width, canvas.height, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    offset = 14 + len(info) + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(header + info + palette + data)


def write_bmp24(path, canvas):
    data = _bmp_rows(canvas, 3, lambda p: bytes([p[2], p[1], p[0]]))
    info = struct.pack('<IiiHHIIiiII', 40, canvas.width, canvas.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 14 + 40)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def _icon_image(canvas):
    """A 32-bit DIB with its AND mask, as icon and cursor files hold them."""
    w, h = canvas.width, canvas.height
    xor = b''.join(bytes([p[2], p[1], p[0], p[3]]) for y in reversed(range(h)) for p in canvas.pixels[y])
    mask_row = ((w + 31) // 32) * 4
    and_mask = b''
    for y in reversed(range(h)):
        bits = 0
        row = bytearray(mask_row)
        for x in range(w):
            if canvas.pixels[y][x][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        and_mask += bytes(row)
    info = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return info + xor + and_mask


def write_icon(path, canvases, hotspot=None):
    """An .ico file, or a .cur file when a hotspot is given."""
    kind = 2 if hotspot else 1
    images = [_icon_image(c) for c in canvases]
    header = struct.pack('<HHH', 0, kind, len(images))
    offset = 6 + 16 * len(images)
    entries = b''
    for canvas, image in zip(canvases, images):
        planes, bits = (hotspot if hotspot else (1, 32))
        entries += struct.pack('<BBBBHHII', canvas.width % 256, canvas.height % 256, 0, 0, planes, bits,
                               len(image), offset)
        offset += len(image)
    with open(path, 'wb') as f:
        f.write(header + entries + b''.join(images))


def write_avi8(path, frames, frame_ms):
    """An uncompressed 8-bit AVI clip of equal frames, one palette for all of them: the
    kind the animation control plays everywhere. The first pixel's colour is what the
    control takes for transparent."""
    width, height = frames[0].width, frames[0].height
    colours = sorted({f.pixels[y][x][:3] for f in frames for y in range(height) for x in range(width)})
    if len(colours) > 256:
        raise ValueError(f'{path}: {len(colours)} colours do not fit a palette')
    index = {c: i for i, c in enumerate(colours)}
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in colours)
    images = [_bmp_rows(f, 1, lambda p: bytes([index[p[:3]]])) for f in frames]
    size = len(images[0])

    def chunk(fourcc, data):
        return fourcc + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')

    def riff_list(kind, fourcc, body):
        return kind + struct.pack('<I', len(body) + 4) + fourcc + body

    avih = struct.pack('<IIIIIIIIII4I', frame_ms * 1000, size * 1000 // frame_ms, 0, 0x10, len(frames), 0, 1,
                       size, width, height, 0, 0, 0, 0)
    strh = struct.pack('<4s4sIHHIIIIIIIIhhhh', b'vids', b'DIB ', 0, 0, 0, 0, frame_ms, 1000, 0, len(frames), size,
                       0xFFFFFFFF, 0, 0, 0, width, height)
    strf = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, size, 0, 0, len(colours), 0) + palette
    header = riff_list(b'LIST', b'hdrl', chunk(b'avih', avih) + riff_list(b'LIST', b'strl', chunk(b'strh', strh) +
                                                                             chunk(b'strf', strf)))
    movi_body = b''.join(chunk(b'00db', image) for image in images)
    movi = riff_list(b'LIST', b'movi', movi_body)
    # Each frame's chunk, from the 'movi' fourcc on.
    index_entries = b''
    offset = 4
    for image in images:
        index_entries += struct.pack('<4sIII', b'00db', 0x10, offset, len(image))
        offset += 8 + len(image) + (len(image) % 2)
    body = header + movi + chunk(b'idx1', index_entries)
    with open(path, 'wb') as f:
        f.write(riff_list(b'RIFF', b'AVI ', body))
