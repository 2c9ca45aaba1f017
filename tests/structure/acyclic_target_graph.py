#!/usr/bin/env python3
"""Fails when the build's targets depend on each other in a cycle: a library that needs another
library which needs it back is one piece cut in two, and a static link of such a pair works only
by the order of the link line.

    acyclic_target_graph.py GRAPH.dot    (written by cmake --graphviz=GRAPH.dot)

Reads the graph of every target's link dependencies that CMake writes and prints each cycle.
"""
import re
import sys

NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]*)"')
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')


def read_graph(path):
    names = {}
    edges = {}
    with open(path, encoding="utf-8") as dot:
        for line in dot:
            node = NODE.match(line)
            if node:
                names[node.group(1)] = node.group(2)
                edges.setdefault(node.group(1), set())
                continue
            edge = EDGE.match(line)
            if edge:
                edges.setdefault(edge.group(1), set()).add(edge.group(2))
    return names, edges


def strongly_connected(edges):
    """Tarjan's components, without recursion (the graph may be deep)."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    components = []
    counter = 0
    for root in edges:
        if root in index:
            continue
        work = [(root, iter(sorted(edges.get(root, ()))))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = counter
                    counter += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(edges.get(successor, ())))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            if advanced:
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
                components.append(component)
    return components


def main():
    names, edges = read_graph(sys.argv[1])
    if not names:
        print(f"{sys.argv[1]}: no targets in the graph", file=sys.stderr)
        return 2
    # CMake draws a test program that runs itself after its link (gtest_discover_tests) as an edge
    # to itself; a library cannot link itself, so only cycles through two or more targets count.
    cycles = [c for c in strongly_connected(edges) if len(c) > 1]
    for cycle in cycles:
        print("a cycle: " + " <-> ".join(sorted(names.get(n, n) for n in cycle)))
    print(f"{len(names)} targets: {len(cycles) or 'no'} cycle{'s' if len(cycles) != 1 else ''}")
    return 1 if cycles else 0


if __name__ == "__main__":
    sys.exit(main())
