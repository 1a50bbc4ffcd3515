#!/usr/bin/env python3
"""Plants a synthetic registry into a Wine prefix by appending to its system.reg
(the wineserver must be stopped): keys under HKLM\\Software\\ZarnexBench, a tree both
deep and wide, with a realistic mix of values: REG_SZ paths (most naming files that
exist, some libraries in a folder that is gone), REG_DWORD, REG_BINARY and REG_MULTI_SZ.
    plant.py PREFIX KEYS VALUES
"""

import random
import sys


def main():
    prefix, keys, values = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    random.seed(7)
    per_key = values / max(keys, 1)
    existing = ['C:\\\\windows\\\\notepad.exe', 'C:\\\\windows\\\\regedit.exe', 'C:\\\\windows\\\\system32\\\\kernel32.dll',
                'C:\\\\windows\\\\win.ini']
    lines = []
    # A tree of depth 4: wide at the top, deeper below.
    fan = max(2, round(keys ** 0.25))
    made = 0
    planted = 0
    stack = [('Software\\\\ZarnexBench', 0)]
    order = []
    while stack and made < keys:
        path, depth = stack.pop(0)
        for i in range(fan if depth < 3 else fan * 2):
            if made >= keys:
                break
            child = f'{path}\\\\K{depth}_{i:03d}'
            order.append(child)
            made += 1
            if depth < 5:
                stack.append((child, depth + 1))
    for index, key in enumerate(order):
        lines.append(f'\n[{key}] 1700000000\n')
        target = round(per_key * (index + 1)) - planted
        for v in range(target):
            kind = random.random()
            name = f'v{v}'
            if kind < 0.30:
                path = random.choice(existing)
                lines.append(f'"{name}"="{path}"\n')
            elif kind < 0.33:
                lines.append(f'"{name}"="C:\\\\ZarnexBench\\\\missing{index}_{v}.dll"\n')
            elif kind < 0.40:
                lines.append(f'"{name}"="C:\\\\windows\\\\notepad.exe /p readme.txt"\n')
            elif kind < 0.60:
                lines.append(f'"{name}"=dword:{random.getrandbits(32):08x}\n')
            elif kind < 0.75:
                data = ','.join(f'{random.getrandbits(8):02x}' for _ in range(random.randint(1, 24)))
                lines.append(f'"{name}"=hex:{data}\n')
            elif kind < 0.85:
                text = 'first\0C:\\second.txt\0\0'
                data = ','.join(f'{b:02x}' for b in text.encode('utf-16-le'))
                lines.append(f'"{name}"=hex(7):{data}\n')
            else:
                lines.append(f'"{name}"="plain text {index} {v}"\n')
            planted += 1
    with open(f'{prefix}/system.reg', 'a', encoding='ascii') as reg:
        reg.write(''.join(lines))
    print(f'planted {made} keys and {planted} values', file=sys.stderr)


if __name__ == '__main__':
    main()
