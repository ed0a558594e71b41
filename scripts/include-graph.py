#!/usr/bin/env python3
"""Prints src/'s include graph by folder and the includes that run from a lower layer up to a
higher one (the layering tests refuse the worst of them; this shows the rest).

    scripts/include-graph.py [CHECKOUT] [--edges]
"""
import collections
import os
import re
import sys

# Lowest first. A folder may include its own layer and any layer below; an include of a layer
# above is counted as running upward. The game's folders form one layer: they call each other.
LAYERS = [
    ["platform/math", "platform/base"],
    ["platform/input", "platform/audio", "platform/ads", "platform/links", "platform/net", "platform/store",
     "platform/resource"],
    ["platform/scene", "platform/loop", "platform/physics"],
    ["platform/ui", "platform/anim"],
    ["platform/engine"],
    ["render", "backend"],
    ["core", "data", "puzzle", "level", "factory", "camera", "ui", "services", "content", "server"],
    ["app"],
]


def folder(path):
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def layer(name):
    for i, names in enumerate(LAYERS):
        if name in names:
            return i
    return None


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    root = os.path.join(args[0] if args else ".", "src")
    include = re.compile(r'#\s*include\s*"([^"]+/[^"]+)"')
    edges = collections.Counter()
    for d, _, files in os.walk(root):
        for f in files:
            if not f.endswith((".h", ".cpp")):
                continue
            me = folder(os.path.relpath(os.path.join(d, f), root))
            with open(os.path.join(d, f), encoding="utf-8", errors="replace") as text:
                for line in text:
                    m = include.search(line)
                    if m and folder(m.group(1)) != me:
                        edges[(me, folder(m.group(1)))] += 1
    upward = {e: n for e, n in edges.items() if None not in (layer(e[0]), layer(e[1])) and layer(e[1]) > layer(e[0])}
    if "--edges" in sys.argv:
        for (a, b), n in sorted(edges.items()):
            print(f"{a:18s} -> {b:18s} {n:3d}{'  upward' if (a, b) in upward else ''}")
    unknown = sorted({f for e in edges for f in e if layer(f) is None})
    print(f"{len(edges)} folder edges, {sum(edges.values())} includes across folders")
    print(f"{len(upward)} upward edges, {sum(upward.values())} includes:")
    for (a, b), n in sorted(upward.items()):
        print(f"  {a} -> {b}: {n}")
    if unknown:
        print("folders in no layer: " + ", ".join(unknown))


main()
