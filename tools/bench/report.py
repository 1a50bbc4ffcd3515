#!/usr/bin/env python3
"""Summarises the benchmark's raw lines: medians with min and max, and the ratios."""

import statistics
import sys


def parse(path):
    sizes = {}
    current = None
    for line in open(path):
        words = line.split()
        if not words:
            continue
        if words[0] == '==':
            current = sizes.setdefault(words[1], {'floor': [], 'once': [], 'scan': [], 'regedit': [], 'rows': {}, 'info': {}})
            continue
        kind = words[0]
        fields = dict(w.split('=', 1) for w in words if '=' in w)
        if kind == 'rows':
            current['rows'][int(words[1])] = float(fields['us/row'])
        else:
            current[kind].append(float(words[1]))
            for k, v in fields.items():
                current['info'].setdefault(f'{kind}.{k}', []).append(float(v))
    return sizes


def spread(values):
    return f'median {statistics.median(values):.3f} s (min {min(values):.3f}, max {max(values):.3f}, n={len(values)})'


def main():
    for name, s in parse(sys.argv[1]).items():
        info = s['info']
        keys = int(statistics.median(info['floor.keys']))
        values = int(statistics.median(info['floor.values']))
        listed = int(statistics.median(info['scan.listed']))
        peak = max(info['scan.peakMB'])
        exported = int(statistics.median(info['regedit.keys']))
        floor, once, scan, regedit = (statistics.median(s[k]) for k in ('floor', 'once', 'scan', 'regedit'))
        stored = int(statistics.median(info['once.keys']))
        print(f'--- {name}: {keys} keys, {values} values, {listed} rows listed; scan peak {peak:.1f} MB')
        print(f'floor    {spread(s["floor"])}')
        print(f'once     {spread(s["once"])}  ({stored} stored keys, each once)')
        print(f'scan     {spread(s["scan"])}')
        print(f'regedit  {spread(s["regedit"])}  ({exported} keys exported)')
        for count, us in sorted(s['rows'].items()):
            print(f'rows     {count} appended: {us:.2f} us/row')
        perkey = (scan / keys) / (regedit / exported)
        rowus = s['rows'].get(100000, float('nan'))
        print(f'scan/once={scan / once:.2f} scan/floor={scan / floor:.2f} perkey/regedit={perkey:.2f} '
              f'scan/regedit={scan / regedit:.2f} rowus={rowus:.1f} keys={keys} values={values} listed={listed} '
              f'peakMB={peak:.1f}')


if __name__ == '__main__':
    main()
