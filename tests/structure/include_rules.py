#!/usr/bin/env python3
"""Fails when a source includes a folder that stands above it, against the direction of use:

    include_rules.py SOURCE_DIR    (the project's root; its src/ is checked)

The platform (src/platform/) is the machine as the programs see it and knows none of them; the
front-ends under it know nothing of the selection that chooses between them (platform/select/).
The DOS machine (src/dos/) knows disks, files and commands, not the course; the engine knows
neither the programs nor part 1's DOS.
Each rule: the folder whose files are checked (with everything under it), the folders they may not
include, the folders under it that the rule leaves out, and what stands above.
"""
import pathlib
import re
import sys

RULES = [
    ("src/platform", ["engine", "dos", "course_data", "part1", "part2", "launcher", "command", "web"], [],
     "a program or the engine, above the platform"),
    ("src/dos", ["engine", "course_data", "part1", "part2", "launcher", "command", "web"], [],
     "the course, above the DOS machine it practises on"),
    ("src/engine", ["dos", "part1", "part2", "launcher", "command", "web"], [],
     "a program or the DOS machine of part 1, beside or above the engine"),
    ("src/platform", ["platform/select"], ["src/platform/select"],
     "the front-end selection, above the front-ends"),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".c"}


def main():
    root = pathlib.Path(sys.argv[1])
    faults = 0
    checked = set()
    for folder, forbidden, left_out, above in RULES:
        for path in sorted((root / folder).rglob("*")):
            relative = path.relative_to(root).as_posix()
            if path.suffix not in SOURCES or any(relative.startswith(f + "/") for f in left_out):
                continue
            checked.add(relative)
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if match and any(match.group(1).startswith(f + "/") for f in forbidden):
                    faults += 1
                    print(f"{relative}:{number}: includes {match.group(1)}: {above}")
    print(f"{len(checked)} files checked: {faults or 'no'} include{'s' if faults != 1 else ''} against the direction of use")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
