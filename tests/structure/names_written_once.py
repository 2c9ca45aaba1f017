#!/usr/bin/env python3
"""Fails when the name of a course program or data file is written anywhere but in its one home,
src/platform/course_files.h: in a string of a C or C++ source of src/ or tools/, or as a word of
a build file outside comments. Every other place takes the name from the header (the build through
src/platform/course_files.cmake), so that a copy cannot drift from it.

    names_written_once.py SOURCE_DIR
"""
import pathlib
import re
import sys

HOME = "src/platform/course_files.h"
STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"')
CODE = {".h", ".cpp", ".c"}
BUILD_FILES = ("CMakeLists.txt", ".cmake")
# Where C++ and build files are read; the tests and the fuzz harnesses may spell out the names of
# the files they make.
FOLDERS = ["src", "tools", "course", "packaging", "bench", "doc"]


def main():
    root = pathlib.Path(sys.argv[1])
    names = [m.group(0)[1:-1] for m in STRING.finditer((root / HOME).read_text(encoding="utf-8"))]
    if len(names) != 12:
        print(f"{HOME}: {len(names)} names read, not the three programs, eight data files and the learner file")
        return 2
    alternatives = "|".join(map(re.escape, sorted(names, key=len, reverse=True)))
    # A name stands alone: not inside a longer name (ZEFT in ZEFT-1, ZEFT_FOLDER_LOCK) or a DOS path.
    word = re.compile(r"(?<![\w\\-])(" + alternatives + r")(?![\w-])")
    files = [root / "CMakeLists.txt"]
    for folder in FOLDERS:
        files += sorted((root / folder).rglob("*"))
    faults = 0
    for path in files:
        relative = path.relative_to(root).as_posix()
        is_code = path.suffix in CODE
        is_build = path.name.endswith(BUILD_FILES)
        if relative == HOME or not (is_code or is_build) or not path.is_file():
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            stripped = line.lstrip()
            if is_code:
                if stripped.startswith(("//", "/*", "*")):
                    continue
                pieces = [m.group(0) for m in STRING.finditer(line)]
            else:
                if stripped.startswith("#"):
                    continue
                pieces = [line.split(" #", 1)[0]]
            for piece in pieces:
                for found in word.finditer(piece):
                    faults += 1
                    print(f"{relative}:{number}: {found.group(1)} is written here; take it from {HOME}")
    print(f"{len(files)} files read: {faults or 'no'} name{'s' if faults != 1 else ''} written outside {HOME}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
