#!/usr/bin/env python3
"""Fails when a program of the build links two of the project's static libraries that both define
the same symbol: the linker would take whichever it meets first, and which one a program gets
would depend on the order of its link line rather than on what it asked for.

    one_definition_per_program.py BUILD_DIR    (a Ninja build, built)
    NM=llvm-nm one_definition_per_program.py build/web-build    (the browser build's libraries)

Reads each program's and module's link line from build.ninja and the defined symbols of the
project's libraries (the ones inside the build folder) from nm. Weak and unique symbols (inline
functions, templates, their static data) may be defined in many libraries and are not counted.
"""
import collections
import os
import pathlib
import re
import subprocess
import sys

LINKERS = re.compile(r"^build ([^:]+): CXX_(EXECUTABLE|MODULE_LIBRARY|SHARED_LIBRARY)_LINKER__")
STRONG = set("TDBRG")


def link_lines(build):
    """Program (its output path) -> the project's static libraries on its link line."""
    programs = {}
    current = None
    for line in (build / "build.ninja").read_text().splitlines():
        match = LINKERS.match(line)
        if match:
            current = match.group(1)
            continue
        if current and line.startswith("  LINK_LIBRARIES = "):
            libraries = [word for word in line.split("=", 1)[1].split()
                         if word.endswith(".a") and not word.startswith("/")]
            programs[current] = libraries
            current = None
        elif current and not line.startswith("  "):
            current = None
    return programs


def strong_symbols(library):
    listed = subprocess.run([os.environ.get("NM", "nm"), "--defined-only", "--no-sort", str(library)], check=True,
                            capture_output=True, text=True).stdout
    symbols = set()
    for line in listed.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in STRONG:
            symbols.add(parts[2])
    return symbols


def main():
    build = pathlib.Path(sys.argv[1])
    programs = link_lines(build)
    if not programs:
        print(f"no program found in {build}/build.ninja", file=sys.stderr)
        return 2
    defined = {}
    faults = 0
    for program, libraries in sorted(programs.items()):
        where = collections.defaultdict(list)
        for library in dict.fromkeys(libraries):
            if library not in defined:
                defined[library] = strong_symbols(build / library)
            for symbol in defined[library]:
                where[symbol].append(library)
        for symbol, libraries_of_symbol in sorted(where.items()):
            if len(libraries_of_symbol) > 1:
                faults += 1
                demangled = subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout.strip()
                print(f"{program}: {demangled} is defined in {' and '.join(libraries_of_symbol)}")
    print(f"{len(programs)} programs, {len(defined)} libraries: "
          f"{faults or 'no'} symbol{'s' if faults != 1 else ''} defined twice")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
