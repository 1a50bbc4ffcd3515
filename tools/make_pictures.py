#!/usr/bin/env python3
"""Draws every picture of the program into res/pictures: the XP button strip, the
group box frame, the menu and panel pictures, the window icon and the hand pointer.
The files are committed; run this again only to change a picture:
    python3 tools/make_pictures.py
"""

import os

from bitmaps import Canvas, Drawing, flatten, hex_colour as C, write_avi8, write_bmp8, write_bmp24, write_icon

OUT = os.path.join(os.path.dirname(__file__), '..', 'res', 'pictures')


def blend(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def shade(stops, row):
    """The colour at a row between (row, colour) stops."""
    for (r0, c0), (r1, c1) in zip(stops, stops[1:]):
        if r0 <= row <= r1:
            return blend(c0, c1, 0 if r1 == r0 else (row - r0) / (r1 - r0))
    return stops[-1][1] if row > stops[-1][0] else stops[0][1]


OUTLINE = C('#003C74')
NORMAL_FACE = [(1, C('#FFFFFF')), (2, C('#FEFEFE')), (4, C('#FAFAF9')), (10, C('#F3F3EF')), (16, C('#F0F0EA')),
               (17, C('#ECEBE6')), (18, C('#E2DFD6')), (19, C('#D6D0C5'))]
NORMAL_RIGHT = [(1, C('#F6F4F2')), (19, C('#E4E2DA'))]
CORNERS = {  # 3 x 3 blends, by the corner's own row and column from the outside in
    'top-left': [['#DDD7C5', '#65869F', '#225583'], ['#65869F', None, None], ['#225583', None, None]],
    'top-right': [['#154C7D', '#577C99', '#E1DCCA'], [None, None, '#577C99'], [None, None, '#154C7D']],
    'bottom-left': [['#225583', None, None], ['#6A8BA3', None, None], ['#ECEAD9', '#6A8BA3', '#225583']],
    'bottom-right': [[None, None, '#154C7D'], [None, None, '#6184A0'], ['#154C7D', '#6184A0', '#F9F8F2']],
}


def outlined_cell(face, rim=None):
    """A cell with the dark blue outline; face(x, y) gives the inside, rim an
    optional 2-pixel frame (rows 1, 2, 18, 19 and columns 1, 2, 15, 16)."""
    cell = Canvas(18, 21)
    for y in range(21):
        for x in range(18):
            cell.set(x, y, face(x, y))
    if rim:
        top1, top2, side_top, side_bottom, bottom1, bottom2 = rim
        for x in range(1, 17):
            cell.set(x, 1, top1)
            cell.set(x, 2, top2)
            cell.set(x, 18, bottom1)
            cell.set(x, 19, bottom2)
        for y in range(3, 18):
            colour = shade([(3, side_top), (17, side_bottom)], y)
            for x in (1, 2, 15, 16):
                cell.set(x, y, colour)
    for x in range(3, 15):
        cell.set(x, 0, OUTLINE)
        cell.set(x, 20, OUTLINE)
    for y in range(3, 18):
        cell.set(0, y, OUTLINE)
        cell.set(17, y, OUTLINE)
    for name, (x0, y0) in {'top-left': (0, 0), 'top-right': (15, 0), 'bottom-left': (0, 18),
                           'bottom-right': (15, 18)}.items():
        for dy, row in enumerate(CORNERS[name]):
            for dx, colour in enumerate(row):
                if colour:
                    cell.set(x0 + dx, y0 + dy, C(colour))
    return cell


def normal_face(x, y):
    if x in (15, 16):
        return shade(NORMAL_RIGHT, y)
    return shade(NORMAL_FACE, y)


def pressed_face(x, y):
    if x == 1:
        return shade([(1, C('#D8D4CB')), (19, C('#D7D3CA'))], y)
    return shade([(1, C('#D1CCC1')), (2, C('#DCD8CF')), (3, C('#E5E4DD')), (17, C('#E0E0D7')),
                  (18, C('#EAE9E3')), (19, C('#F2F1EE'))], y)


def disabled_cell():
    cell = Canvas(18, 21)
    face, line = C('#F5F4EA'), C('#C9C7BA')
    for y in range(21):
        for x in range(18):
            edge = x in (0, 17) or y in (0, 20)
            cell.set(x, y, line if edge else face)
    for x, y in ((0, 0), (17, 0), (0, 20), (17, 20)):
        cell.set(x, y, (255, 255, 255))
    for (x, y), colour in {(1, 1): '#D8D6CA', (1, 19): '#D8D6CA', (16, 1): '#EEEDE2', (16, 19): '#EEEDE2',
                           (2, 1): '#EAE9DE', (1, 2): '#EAE9DE', (2, 19): '#EAE9DE', (1, 18): '#EAE9DE',
                           (15, 1): '#EEEDE2', (16, 2): '#EEEDE2', (15, 19): '#EEEDE2', (16, 18): '#EEEDE2'}.items():
        cell.set(x, y, C(colour))
    return cell


def button_strip():
    cells = [
        outlined_cell(normal_face),
        outlined_cell(pressed_face),
        disabled_cell(),
        outlined_cell(normal_face, (C('#FFF0CF'), C('#FDD889'), C('#FEDF9A'), C('#F9B435'), C('#F8B330'),
                                    C('#E59700'))),
        outlined_cell(normal_face, (C('#CEE7FF'), C('#BCD4F6'), C('#BAD3F5'), C('#89ADE4'), C('#89ADE4'),
                                    C('#6982EE'))),
    ]
    strip = Canvas(90, 21)
    for i, cell in enumerate(cells):
        for y in range(21):
            for x in range(18):
                strip.set(18 * i + x, y, cell.get(x, y))
    write_bmp8(os.path.join(OUT, 'xpcmdbutton.bmp'), strip)


def frame_picture():
    """22 x 20: a one-pixel rounded rectangle on magenta, the transparent colour."""
    A, Cc, T = C('#D0D0BF'), C('#D3D3C5'), (255, 0, 255)
    frame = Canvas(22, 20, T + (255,))
    for x in range(3, 19):
        frame.set(x, 0, A)
        frame.set(x, 19, A)
    for y in range(3, 17):
        frame.set(0, y, A)
        frame.set(21, y, A)
    corners = {
        (0, 0): ['--A', '-AA', 'AA-'],
        (19, 0): ['A--', 'CA-', '-CC'],
        (0, 17): ['AA-', '-AA', '--A'],
        (19, 17): ['-CC', 'CA-', 'A--'],
    }
    for (x0, y0), rows in corners.items():
        for dy, row in enumerate(rows):
            for dx, mark in enumerate(row):
                if mark != '-':
                    frame.set(x0 + dx, y0 + dy, A if mark == 'A' else Cc)
    write_bmp8(os.path.join(OUT, 'xpgroupbox.bmp'), frame)


# --- The pictures of the window: flat, in the blues of the buttons. ---

BLUE = C('#2F6DB5')
DARK = C('#1C4F8A')
LIGHT = C('#DCE8F7')
GREEN = C('#3A9A4B')
RED = C('#C8453B')
AMBER = C('#E8A317')
WHITE = (255, 255, 255)


def tile(d, w, h, colour=BLUE):
    d.rect(1, 1, w - 1, h - 1, colour, radius=min(w, h) * 0.2)


def scan_picture(w, h):
    d = Drawing(w, h)
    tile(d, w, h)
    d.ring(w * 0.43, h * 0.43, w * 0.26, w * 0.08, WHITE)
    d.line(w * 0.6, h * 0.6, w * 0.8, h * 0.8, w * 0.12, WHITE)
    return d.canvas()


def backup_picture(w, h):
    d = Drawing(w, h)
    tile(d, w, h)
    d.rect(w * 0.25, h * 0.2, w * 0.75, h * 0.8, WHITE, radius=w * 0.05)
    d.rect(w * 0.33, h * 0.2, w * 0.67, h * 0.42, LIGHT)
    d.rect(w * 0.33, h * 0.55, w * 0.67, h * 0.72, BLUE)
    return d.canvas()


def options_picture(w, h):
    d = Drawing(w, h)
    s = min(w, h)
    ox, oy = (w - s) / 2, (h - s) / 2
    d.rect(ox + 1, oy + 1, ox + s - 1, oy + s - 1, BLUE, radius=s * 0.2)
    cx, cy = w / 2, h / 2
    import math
    for i in range(8):
        a = i * math.pi / 4
        d.line(cx, cy, cx + math.cos(a) * s * 0.34, cy + math.sin(a) * s * 0.34, s * 0.14, WHITE)
    d.circle(cx, cy, s * 0.24, WHITE)
    d.circle(cx, cy, s * 0.1, BLUE)
    return d.canvas()


def about_picture(w, h):
    d = Drawing(w, h)
    s = min(w, h)
    cx, cy = w / 2, h / 2
    d.circle(cx, cy, s * 0.46, BLUE)
    d.circle(cx, cy - s * 0.22, s * 0.07, WHITE)
    d.rect(cx - s * 0.06, cy - s * 0.08, cx + s * 0.06, cy + s * 0.3, WHITE, radius=s * 0.03)
    return d.canvas()


def exit_picture(w, h):
    d = Drawing(w, h)
    tile(d, w, h, RED)
    d.line(w * 0.32, h * 0.32, w * 0.68, h * 0.68, w * 0.12, WHITE)
    d.line(w * 0.68, h * 0.32, w * 0.32, h * 0.68, w * 0.12, WHITE)
    return d.canvas()


def list_picture(w, h):
    d = Drawing(w, h)
    d.rect(w * 0.12, h * 0.08, w * 0.88, h * 0.92, WHITE, radius=w * 0.06)
    d.rect(w * 0.12, h * 0.08, w * 0.88, h * 0.92, DARK, radius=w * 0.06)
    d.rect(w * 0.16, h * 0.12, w * 0.84, h * 0.88, WHITE, radius=w * 0.04)
    for i in range(3):
        y = h * (0.28 + i * 0.22)
        d.line(w * 0.25, y, w * 0.33, y + h * 0.06, w * 0.06, GREEN)
        d.line(w * 0.33, y + h * 0.06, w * 0.45, y - h * 0.07, w * 0.06, GREEN)
        d.line(w * 0.52, y, w * 0.76, y, w * 0.06, C('#9FB6D3'))
    return d.canvas()


def folder_picture(w, h):
    d = Drawing(w, h)
    d.rect(w * 0.06, h * 0.18, w * 0.5, h * 0.4, AMBER, radius=w * 0.06)
    d.rect(w * 0.06, h * 0.3, w * 0.94, h * 0.86, AMBER, radius=w * 0.08)
    return d.canvas()


def restore_picture(w, h):
    d = Drawing(w, h)
    d.ring(w / 2, h / 2, min(w, h) * 0.42, min(w, h) * 0.16, GREEN)
    d.polygon([(w * 0.02, h * 0.45), (w * 0.34, h * 0.45), (w * 0.18, h * 0.72)], GREEN)
    d.rect(w * 0.0, h * 0.0, w * 0.5, h * 0.42, (0, 0, 0, 0))
    return d.canvas()


def delete_picture(w, h):
    d = Drawing(w, h)
    d.rect(w * 0.22, h * 0.3, w * 0.78, h * 0.94, RED, radius=w * 0.08)
    d.rect(w * 0.12, h * 0.14, w * 0.88, h * 0.26, RED, radius=w * 0.04)
    d.rect(w * 0.38, h * 0.04, w * 0.62, h * 0.16, RED)
    for x in (0.38, 0.5, 0.62):
        d.line(w * x, h * 0.42, w * x, h * 0.82, w * 0.06, WHITE)
    return d.canvas()


def shield_picture(w, h):
    d = Drawing(w, h)
    d.polygon([(w * 0.5, h * 0.04), (w * 0.94, h * 0.18), (w * 0.86, h * 0.62), (w * 0.5, h * 0.96),
               (w * 0.14, h * 0.62), (w * 0.06, h * 0.18)], BLUE)
    d.line(w * 0.3, h * 0.5, w * 0.45, h * 0.64, w * 0.1, WHITE)
    d.line(w * 0.45, h * 0.64, w * 0.72, h * 0.34, w * 0.1, WHITE)
    return d.canvas()


def banner_picture(w, h):
    """The menu's emblem: a registry tree being swept clean."""
    d = Drawing(w, h)
    d.rect(1, 1, w - 1, h - 1, LIGHT, radius=h * 0.2)
    x0 = w * 0.1
    d.line(x0, h * 0.22, x0, h * 0.78, h * 0.06, DARK)
    for i, y in enumerate((0.22, 0.5, 0.78)):
        d.line(x0, h * y, x0 + w * 0.1, h * y, h * 0.06, DARK)
        d.rect(x0 + w * 0.1, h * (y - 0.09), x0 + w * 0.22, h * (y + 0.09), AMBER, radius=h * 0.03)
    for i in range(3):
        y = h * (0.28 + i * 0.22)
        d.line(w * 0.46, y, w * 0.88, y, h * 0.08, BLUE if i != 1 else C('#9FB6D3'))
    d.line(w * 0.5, h * 0.86, w * 0.9, h * 0.86, h * 0.04, GREEN)
    return d.canvas()


def globe_picture(w, h):
    d = Drawing(w, h)
    s = min(w, h)
    cx, cy = w / 2, h / 2
    d.circle(cx, cy, s * 0.45, BLUE)
    d.ring(cx, cy, s * 0.45, s * 0.05, DARK)
    d.line(cx, cy - s * 0.43, cx, cy + s * 0.43, s * 0.05, WHITE)
    d.line(cx - s * 0.43, cy, cx + s * 0.43, cy, s * 0.05, WHITE)
    d.ring(cx, cy, s * 0.22, s * 0.05, WHITE)
    return d.canvas()


def tall_picture(w, h):
    """Beside the About text: the program's mark over a column of registry keys."""
    d = Drawing(w, h)
    d.rect(1, 1, w - 1, h - 1, LIGHT, radius=w * 0.15)
    d.circle(w / 2, w * 0.5, w * 0.32, BLUE)
    d.line(w * 0.36, w * 0.5, w * 0.47, w * 0.61, w * 0.08, WHITE)
    d.line(w * 0.47, w * 0.61, w * 0.66, w * 0.38, w * 0.08, WHITE)
    for i in range(4):
        y = w * 1.0 + i * (h - w * 1.1) / 4
        d.rect(w * 0.2, y, w * 0.32, y + w * 0.12, AMBER, radius=w * 0.02)
        d.line(w * 0.4, y + w * 0.06, w * 0.8, y + w * 0.06, w * 0.06, C('#9FB6D3'))
    return d.canvas()


def close_mark(w, h):
    d = Drawing(w, h)
    d.circle(w / 2, h / 2, min(w, h) * 0.45, C('#9FB6D3'))
    d.line(w * 0.33, h * 0.33, w * 0.67, h * 0.67, w * 0.12, WHITE)
    d.line(w * 0.67, h * 0.33, w * 0.33, h * 0.67, w * 0.12, WHITE)
    return d.canvas()


def busy_frames(w, h):
    """The busy animation of the results panel's Info box: four dots in a row, a light
    passing along them while a scan runs, a fainter one trailing it. Frame 0, every dot
    at rest, is what shows while the program is idle; the loop passes through it."""
    frames = []
    dots = 4
    r = min(h * 0.22, w / (dots * 2.6))
    gap = (w - 2 * r * dots) / (dots + 1)
    for frame in range(dots + 1):
        d = Drawing(w, h)
        for i in range(dots):
            lit = frame - 1 == i
            near = frame - 2 == i
            colour = BLUE if lit else blend(LIGHT, BLUE, 0.45) if near else LIGHT
            d.circle(gap + r + i * (2 * r + gap), h / 2, r * (1.15 if lit else 1.0), colour)
        frames.append(flatten(d.canvas(), WHITE))
    return frames


def hand_cursor():
    d = Drawing(32, 32)
    outline, fill = (0, 0, 0), WHITE
    for colour, grow in ((outline, 1.0), (fill, 0.0)):
        d.rect(10 - grow, 1 - grow, 14 + grow, 18, colour, radius=2 + grow)       # pointing finger
        for i, top in enumerate((9, 10, 12)):
            x = 14 + i * 4
            d.rect(x - grow, top - grow, x + 4 + grow, 20, colour, radius=2 + grow)
        d.rect(6 - grow, 15 - grow, 26 + grow, 27 + grow, colour, radius=5 + grow)  # palm
        d.polygon([(10, 17), (3 - grow, 13 - grow), (2 - grow, 16), (8, 24)], colour)  # thumb
    return d.canvas()


def main():
    os.makedirs(OUT, exist_ok=True)
    button_strip()
    frame_picture()
    # Each picture at its size for 96 dpi, and at twice that, from which the window
    # takes what a larger text size needs (drawn larger, never blown up).
    pictures = {
        'scan': (scan_picture, 32, 32),
        'backup': (backup_picture, 32, 32),
        'options': (options_picture, 42, 36),
        'about': (about_picture, 44, 35),
        'exit': (exit_picture, 32, 32),
        'list': (list_picture, 56, 54),
        'results': (list_picture, 32, 32),
        'folder': (folder_picture, 16, 16),
        'restore': (restore_picture, 18, 19),
        'delete': (delete_picture, 16, 16),
        'shield': (shield_picture, 49, 57),
        'banner': (banner_picture, 129, 57),
        'globe': (globe_picture, 41, 41),
        'tall': (tall_picture, 60, 104),
        'close': (close_mark, 21, 21),
        'info': (about_picture, 49, 49),
    }
    for name, (draw, w, h) in pictures.items():
        write_bmp24(os.path.join(OUT, name + '.bmp'), flatten(draw(w, h), WHITE))
        write_bmp24(os.path.join(OUT, name + '-2x.bmp'), flatten(draw(w * 2, h * 2), WHITE))
    # The busy animation at the Info box's size for 96 dpi, one and a half times and
    # twice that: the window plays the largest that fits.
    for suffix, scale in (('', 1), ('-15x', 1.5), ('-2x', 2)):
        write_avi8(os.path.join(OUT, 'busy' + suffix + '.avi'), busy_frames(round(24 * scale), round(16 * scale)), 120)
    write_icon(os.path.join(OUT, 'zarnex.ico'), [list_picture(32, 32), list_picture(16, 16)])
    write_icon(os.path.join(OUT, 'hand.cur'), [hand_cursor()], hotspot=(12, 1))


if __name__ == '__main__':
    main()
