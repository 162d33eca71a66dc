#!/usr/bin/env python3
"""Checks the include order of the game's folders.

Every file under game/<folder>/ may include its own folder and the floors below it; engine/ never
includes game/. Two folders may share a floor (none does today): either may include the other, but
no cycle may run between any folders. Lines listed in the known-exceptions file
("<file>: <included header>") are accepted while they are being taken out; a listed line that no
longer occurs is printed so it can be struck off, without failing the check.

Exit code 0 when the tree keeps the order, 1 when it does not, 2 on bad arguments or a bad list.
"""
import argparse
import os
import re
import sys

# From the ground up; folders on one floor share a number.
FLOORS = {
    "engine": -1,
    "defs": 0,
    "frame": 1,
    "data": 2,
    "online": 3,
    "units": 4,
    "abilities": 5,
    "panels": 6,
    "battle": 7,
    "quests": 8,
    "ui": 9,
    "devtools": 10,
}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]((?:game|engine)/[^">]+)[">]')


def folder_of(path):
    """The game folder a path under game/ belongs to ("units" for game/units/x/Y.h), or "engine"."""
    parts = path.split("/")
    if parts[0] == "engine":
        return "engine"
    if parts[0] == "game" and len(parts) >= 3:
        return parts[1]
    return None


def read_exceptions(path):
    """(file, header) pairs of the known-exceptions list; blank lines and # comments are skipped."""
    pairs = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            source, sep, header = line.partition(":")
            if not sep or not source.strip() or not header.strip():
                print(f"{path}:{number}: expected \"<file>: <included header>\", got \"{line}\"", file=sys.stderr)
                sys.exit(2)
            pairs.append((source.strip(), header.strip()))
    return pairs


def scan(root):
    """Every include of a game or engine header in the sources under root/game and root/engine:
    a list of (file, line number, included header), paths relative to root."""
    found = []
    for top in ("engine", "game"):
        for base, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(base, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            found.append((rel, number, m.group(1)))
    return found


def cycles(edges):
    """The folder groups that reach each other through includes (strongly connected, more than
    one folder), each as a sorted list, in a fixed order."""
    graph = {}
    for (src, dst) in edges:
        graph.setdefault(src, set()).add(dst)
        graph.setdefault(dst, set())
    index = {}
    low = {}
    stack = []
    on_stack = set()
    groups = []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                group.append(top)
                if top == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(groups)


def check(root, exceptions):
    known = set(exceptions)
    used = set()
    faults = []
    edges = {}  # (from folder, to folder) -> first line that makes it

    for source, number, header in scan(root):
        src = folder_of(source)
        dst = folder_of(header)
        where = f"{source}:{number}"
        if src is None or dst is None:
            if header.startswith("game/") and dst is None:
                faults.append(f"{where}: includes \"{header}\", which lies in no folder of game/")
            continue
        if src == dst:
            continue
        if (source, header) in known:
            used.add((source, header))
            continue
        if src == "engine":
            faults.append(f"{where}: the engine includes the game's \"{header}\"")
            continue
        if src not in FLOORS:
            faults.append(f"{where}: game/{src}/ is on no floor of the include order")
            continue
        if dst not in FLOORS:
            faults.append(f"{where}: includes \"{header}\" from game/{dst}/, which is on no floor")
            continue
        if FLOORS[dst] > FLOORS[src]:
            faults.append(f"{where}: upward include of \"{header}\" (game/{src}/ is below game/{dst}/)")
        edges.setdefault((src, dst), where)

    for group in cycles(edges):
        # The arrows that go up or sideways close the cycle; the downward ones are the order.
        inside = [(a, b) for (a, b) in sorted(edges) if a in group and b in group]
        closing = [(a, b) for (a, b) in inside if FLOORS[b] >= FLOORS[a]] or inside
        steps = "".join(f"\n  {a} -> {b} (first at {edges[(a, b)]})" for (a, b) in closing)
        faults.append(f"cycle between folders {', '.join(group)}, closed by:{steps}")

    stale = [e for e in exceptions if e not in used]
    return faults, stale


def main():
    parser = argparse.ArgumentParser(description="Checks the include order of game/ and engine/.")
    parser.add_argument("--root", required=True, help="the source tree holding game/ and engine/")
    parser.add_argument("--exceptions", help="the list of known exceptions (\"<file>: <included header>\")")
    args = parser.parse_args()
    if not os.path.isdir(os.path.join(args.root, "game")):
        print(f"{args.root}: no game/ folder to check", file=sys.stderr)
        return 2
    exceptions = read_exceptions(args.exceptions) if args.exceptions else []

    faults, stale = check(args.root, exceptions)
    for source, header in stale:
        print(f"known exception no longer occurs, strike it off the list: {source}: {header}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the order")
        return 1
    print(f"include order holds ({len(exceptions) - len(stale)} known exception(s) left)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
