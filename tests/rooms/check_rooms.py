#!/usr/bin/env python3
"""Fails when a file of ours includes from a room it may not use, or when files include each
other in a circle.

The rooms and what each may include stand in ROOMS below, the same map as in
docs/architecture.md; a room may include itself and whatever the rooms it names may include.
A header and its source count as one piece in the search for circles: a.cpp including b.h
while b.cpp includes a.h is a circle of the two pieces, even though no header includes
itself.
"""
import pathlib
import re
import sys

# room: the rooms it includes directly. A room's name is the folder its files lie in; files
# directly in app/ other than main.cpp are the dialogs' shared helpers, "app/".
ROOMS = {
    "core/text": [],
    "core/arrays": [],
    "core/sorting": ["core/arrays"],
    "core/measuring": ["core/sorting", "core/text"],
    "core/watching": ["core/sorting"],
    "core/files": ["core/measuring", "core/text"],
    "platform": [],
    "cli": ["core/files", "core/watching"],
    "app": ["core/files", "core/watching", "platform"],
    "app/files": ["app"],
    "app/comparison": ["app/files"],
    "app/watch": ["app"],
    "app/window": ["app/comparison", "app/watch"],
    "app/main": ["app/window"],
}

SOURCE_FOLDERS = ["core", "platform", "cli", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def room_of(path):
    """The room of a file path relative to the top folder, or None for files outside them."""
    parts = pathlib.PurePosixPath(path).parts
    if parts[0] == "core":
        # core/sorting/detail/ belongs to core/sorting.
        return "core/" + parts[1] if len(parts) > 2 else None
    if parts[0] == "app":
        if len(parts) == 2:
            return "app/main" if parts[1] == "main.cpp" else "app"
        return "app/" + parts[1]
    if parts[0] in ("platform", "cli"):
        return parts[0]
    return None


def reachable():
    """Every room with the set of rooms it may include, itself among them."""
    closure = {}

    def visit(room, trail):
        if room in closure:
            return closure[room]
        if room in trail:
            sys.exit(f"the room map itself has a circle through {room}")
        allowed = {room}
        for below in ROOMS[room]:
            allowed |= visit(below, trail | {room})
        closure[room] = allowed
        return allowed

    for room in ROOMS:
        visit(room, frozenset())
    return closure


def circles(edges):
    """The strongly connected groups of more than one piece (Tarjan's algorithm)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def strong(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in edges.get(node, ()):
            if nxt not in index:
                strong(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    sys.setrecursionlimit(10000)
    for node in sorted(edges):
        if node not in index:
            strong(node)
    return found


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    allowed = reachable()
    faults = []
    edges = {}
    for folder in SOURCE_FOLDERS:
        for file in sorted((top / folder).rglob("*")):
            if file.suffix not in (".h", ".cpp"):
                continue
            path = file.relative_to(top).as_posix()
            room = room_of(path)
            if room is None or room not in ROOMS:
                faults.append(f"{path}: lies in no room; add its folder to the map")
                continue
            text = file.read_text(encoding="utf-8")
            piece = path.rsplit(".", 1)[0]
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                target_room = room_of(target)
                if target_room is None:
                    continue
                if target_room not in allowed[room]:
                    faults.append(f"{path}:{number}: {room} may not include {target} "
                                  f"({target_room})")
                target_piece = target.rsplit(".", 1)[0]
                if target_piece != piece:
                    edges.setdefault(piece, set()).add(target_piece)
    for group in circles(edges):
        faults.append("files include each other in a circle: " + " -> ".join(group))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
