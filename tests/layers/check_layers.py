#!/usr/bin/env python3
"""Fails when an include under src/ runs from a lower folder to a higher one, or when files
include each other in a circle (a header and its source file count as one).

Usage: check_layers.py SRC_DIR
"""
import os
import re
import sys

# Lowest first; folders of one rank are peers and do not include each other.
RANKS = [["platform"], ["imaging", "history", "resources"], ["naming"], ["app"], ["engine"],
         ["sources"], ["cli", "progress"], ["ui"]]
RANK = {folder: rank for rank, folders in enumerate(RANKS) for folder in folders}
# Quoted and angle-bracket includes alike: src/ is on the include path, so <engine/x.h> names
# a file of ours just as "engine/x.h" does.
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]', re.MULTILINE)
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c")
# Circles of the window whose parts still call back into it (job_display.cpp, main_timers.cpp
# include main_window.h) or build each other; known until they are removed. Any other circle
# fails.
KNOWN_CIRCLES = [
    ["ui/control_factory", "ui/dialog_builder"],
    ["ui/job_display", "ui/main_timers", "ui/main_window"],
]


def unit(path):
    """A file's unit: its path without the extension (x.h and x.cpp are one)."""
    return os.path.splitext(path)[0]


def folder(path):
    return path.split("/", 1)[0]


def includes(src, relative):
    """The files under src that `relative` includes, as paths relative to src."""
    with open(os.path.join(src, relative), encoding="utf-8", errors="replace") as f:
        text = f.read()
    found = []
    for name in INCLUDE.findall(text):
        for candidate in (name, os.path.join(os.path.dirname(relative), name)):
            candidate = os.path.normpath(candidate)
            if os.path.isfile(os.path.join(src, candidate)):
                found.append(candidate)
                break
    return found


def circles(edges):
    """The strongly connected parts of more than one unit (Tarjan), each sorted."""
    index, low, on_stack, stack, parts = {}, {}, set(), [], []
    counter = [0]

    def visit(start):
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                if len(part) > 1:
                    parts.append(sorted(part))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return parts


def main():
    src = sys.argv[1]
    problems = []
    edges = {}
    unranked = set()
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            relative = os.path.relpath(os.path.join(root, name), src)
            here = folder(relative)
            if here not in RANK:
                # A folder with no rank would escape every rule: it must be given one.
                unranked.add(here)
            for included in includes(src, relative):
                there = folder(included)
                if here in RANK and there in RANK and here != there and \
                        RANK[there] >= RANK[here]:
                    kind = "a peer" if RANK[there] == RANK[here] else "a higher"
                    problems.append(f"{relative} includes {included}: {there} is {kind} "
                                    f"folder than {here}")
                if unit(included) != unit(relative):
                    edges.setdefault(unit(relative), set()).add(unit(included))
    for name in sorted(unranked):
        problems.append(f"{name} holds sources but has no rank: add it to RANKS")
    for part in circles(edges):
        if part in KNOWN_CIRCLES:
            print("known circle, to be removed: " + ", ".join(part))
        else:
            problems.append("files include each other in a circle: " + ", ".join(part))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
