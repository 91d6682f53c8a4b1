#!/usr/bin/env python3
"""Fails on a cycle of includes between the program's modules, and on an
include that climbs out of its folder ("../"). A module is a header with its
source (name.h and name.cpp); an include is followed where it leads in the
tree: beside the including file first, then as the include roots see it
("engine/..." in core/, "windows/..." in platform/, "conversion/..." and the
window's own headers in ui/, the command's in cli/)."""

import pathlib
import re
import sys

SOURCE_FOLDERS = ["core", "cli", "platform", "ui", "app", "resources"]
# Where an include that is not beside its file is looked for.
ROOTS = ["core", "platform", "ui", "cli", "app"]
# Files that are one module by design. The framework's module, application
# and window object know each other: the module runs a window object's
# dialog, the application is a module, and a window object leaves the
# application it is the main window of. An edit field installs what it tells
# assistive technology, which asks the field for its text.
GROUPS = [
    ["platform/framework/TModule", "platform/framework/TApplication", "platform/framework/TWindowsObject"],
    ["platform/windows/edit_control", "platform/windows/edit_accessibility"],
]
ONE_MODULE = {name: "+".join(group) for group in GROUPS for name in group}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def module_of(path, top):
    name = path.relative_to(top).with_suffix("").as_posix()
    return ONE_MODULE.get(name, name)


def resolve(included, including, top):
    for folder in [including.parent] + [top / root for root in ROOTS]:
        candidate = folder / included
        if candidate.is_file():
            return candidate
    return None


def include_graph(top):
    graph, climbing = {}, []
    for folder in SOURCE_FOLDERS:
        for path in sorted((top / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            module = module_of(path, top)
            edges = graph.setdefault(module, set())
            for included in INCLUDE.findall(path.read_text(errors="replace")):
                if ".." in pathlib.PurePosixPath(included).parts:
                    climbing.append(f"{path.relative_to(top)}: #include \"{included}\"")
                    continue
                target = resolve(included, path, top)
                if target is not None and module_of(target, top) != module:
                    edges.add(module_of(target, top))
    return graph, climbing


def cycles(graph):
    """The strongly connected components of more than one module (Tarjan's algorithm, without recursion)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(sorted(graph.get(start, ()))))]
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
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main():
    top = pathlib.Path(sys.argv[1]).resolve()
    graph, climbing = include_graph(top)
    failed = False
    for line in climbing:
        print(f"include climbs out of its folder: {line}")
        failed = True
    for component in cycles(graph):
        print("include cycle between modules: " + " <-> ".join(component))
        for module in component:
            inside = sorted(graph[module] & set(component))
            print(f"  {module} includes {', '.join(inside)}")
        failed = True
    print(f"{len(graph)} modules")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
