#!/usr/bin/env python3
"""Finds include cycles among the sources under a folder, a header and its
source counted as one unit: a.cpp including b.h and b.cpp including a.h is a
cycle even though neither header includes the other.

A source with no header of its own belongs to the class it spreads over: the
unit of the header in its folder whose name is the longest start of its own
(LayerZoppel/LayerZoppelHud.cpp is part of LayerZoppel/LayerZoppel). Quoted
includes are looked up from the folder (the include root) and then beside the
including file; the others (engine, system) are not followed.

usage: include_cycles.py ROOT [--known UNIT,UNIT,...]...
Prints each cycle with the units in it and one way round it, and exits 1 when
there is one; 0 and a line saying how many units it read otherwise. A cycle
whose units all belong to a known one (--known, repeated for each) is named as
known and does not fail; a known cycle that is gone is named too, so that its
line can go.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
HEADERS = (".h", ".hpp")
SOURCES = (".cpp", ".cc")


def read_files(root):
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(HEADERS + SOURCES):
                path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                files[path] = os.path.join(folder, name)
    return files


def unit_of(path, headers):
    stem, ext = os.path.splitext(path)
    if ext in HEADERS or stem in headers:
        return stem
    folder, name = os.path.split(stem)
    owners = [h for h in headers if os.path.dirname(h) == folder and name.startswith(os.path.basename(h))]
    return max(owners, key=len) if owners else stem


def include_graph(root):
    files = read_files(root)
    headers = {os.path.splitext(p)[0] for p in files if p.endswith(HEADERS)}
    graph = {}
    for path, full in sorted(files.items()):
        unit = unit_of(path, headers)
        edges = graph.setdefault(unit, set())
        with open(full, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for name in INCLUDE.findall(text):
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
            target = name if name in files else beside if beside in files else None
            if target:
                other = unit_of(target, headers)
                if other != unit:
                    edges.add(other)
    return graph


def cycles(graph):
    """The strongly connected parts of more than one unit (Tarjan, without recursion)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    part.append(top)
                    if top == node:
                        break
                if len(part) > 1:
                    found.append(sorted(part))
    return found


def way_round(graph, part):
    """One path from the first unit of `part` back to it, inside the part."""
    members = set(part)
    start = part[0]
    came_from = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for child in sorted(graph[node] & members):
            if child == start:
                path = [node]
                while came_from[path[-1]] is not None:
                    path.append(came_from[path[-1]])
                return path[::-1] + [start]
            if child not in came_from:
                came_from[child] = node
                queue.append(child)
    return part


def parse_arguments(argv):
    root, known = None, []
    rest = list(argv)
    while rest:
        arg = rest.pop(0)
        if arg == "--known" and rest:
            known.append(set(rest.pop(0).split(",")))
        elif root is None and not arg.startswith("-"):
            root = arg
        else:
            return None, None
    return root, known


def main():
    root, known = parse_arguments(sys.argv[1:])
    if root is None or not os.path.isdir(root):
        print("usage: include_cycles.py ROOT [--known UNIT,UNIT,...]...", file=sys.stderr)
        return 2
    graph = include_graph(root)
    found = cycles(graph)
    failed = False
    for part in found:
        allowed = any(set(part) <= k for k in known)
        failed = failed or not allowed
        print(f"{'known ' if allowed else ''}include cycle among {len(part)} units: {', '.join(part)}")
        print("  for example " + " -> ".join(way_round(graph, part)))
    for k in known:
        if not any(set(part) <= k for part in found):
            print(f"the known cycle among {', '.join(sorted(k))} is gone: its --known can go")
    if failed:
        return 1
    print(f"no new include cycle among the {len(graph)} units under {root}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
