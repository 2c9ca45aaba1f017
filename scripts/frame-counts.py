#!/usr/bin/env python3
"""Counts the frames of the lesson sources: per type (type 0 by its mode), and the share of
read-only frames (pause frames with no task).

    python3 scripts/frame-counts.py [-l] [-t] [COURSE_FOLDER]

COURSE_FOLDER holds part1/ and part2/ with their .toml sources (by default the course/ folder of
this checkout). -l lists every frame (part, number, type, mode, source file); -t splits the shipped
course by the topics of its home menu (their frame ranges as course/README.md's frame map gives
them). Exit codes: 0 counted, 1 no frames or a source that cannot be read, 2 a wrong command line."""
import argparse
import collections
import glob
import os
import signal
import sys
import tomllib

DEFAULT_COURSE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "course")

# The topics of the shipped course's home menu, by the frame ranges of the frame map.
TOPICS = [("start, home, leave", lambda p, n: (p == "part1" and n <= 4) or n == 184),
          ("1 keyboard", lambda p, n: p == "part1" and 10 <= n <= 35),
          ("2 DOS prompt", lambda p, n: p == "part2" and 1 <= n <= 58),
          ("3 special keys", lambda p, n: p == "part1" and 40 <= n <= 66),
          ("4 TIME/DATE", lambda p, n: p == "part1" and 100 <= n <= 114),
          ("5 editing keys", lambda p, n: p == "part2" and 59 <= n <= 111),
          ("6 files", lambda p, n: p == "part1" and 120 <= n <= 139),
          ("7 directories", lambda p, n: p == "part1" and 140 <= n <= 159),
          ("8 starting", lambda p, n: p == "part1" and 160 <= n <= 169)]


def course_folder(text):
    if not os.path.isdir(text):
        raise argparse.ArgumentTypeError("%s is not a folder" % text)
    return text


def read_frames(root):
    """(part, number, type, mode, file) of every frame; raises ValueError for a bad source."""
    rows = []
    for path in sorted(glob.glob(os.path.join(root, "part*", "*.toml"))):
        if path.endswith("data_set.toml"):
            continue
        part = os.path.basename(os.path.dirname(path))
        try:
            with open(path, "rb") as f:
                source = tomllib.load(f)
            for frame in source.get("frame", []):
                t = frame.get("type", 0)
                mode = frame.get("mode", "answer")
                rows.append((part, frame["number"], t, mode if t == 0 else "", os.path.basename(path)))
        except (OSError, tomllib.TOMLDecodeError, KeyError, TypeError, AttributeError) as problem:
            raise ValueError("%s: %s" % (path, problem)) from problem
    return sorted(rows)


def is_read_only(row):
    return row[2] == 0 and row[3] == "pause"


def main(argv):
    parser = argparse.ArgumentParser(prog="frame-counts.py",
                                     description="Counts the frames of the lesson sources by type.")
    parser.add_argument("course", nargs="?", default=DEFAULT_COURSE, type=course_folder, metavar="COURSE_FOLDER",
                        help="the folder with part1/ and part2/ (default: this checkout's course/)")
    parser.add_argument("-l", "--list", action="store_true", help="list every frame")
    parser.add_argument("-t", "--topics", action="store_true", help="split the counts by the home menu's topics")
    args = parser.parse_args(argv)

    try:
        rows = read_frames(args.course)
    except ValueError as problem:
        print("frame-counts.py: %s" % problem, file=sys.stderr)
        return 1
    if not rows:
        print("frame-counts.py: %s holds no frames (no part*/*.toml lesson sources)" % args.course, file=sys.stderr)
        return 1

    if args.list:
        for row in rows:
            print(*row, sep="\t")
    by_type = collections.Counter((t, m) for _, _, t, m, _ in rows)
    print("frames:", len(rows), " part1:", sum(r[0] == "part1" for r in rows),
          " part2:", sum(r[0] == "part2" for r in rows))
    for t, m in sorted(by_type):
        print("type %2d %-7s %3d" % (t, m, by_type[(t, m)]))
    read_only = sum(1 for r in rows if is_read_only(r))
    print("read-only (type 0 pause): %d / %d = %.1f %%" % (read_only, len(rows), 100.0 * read_only / len(rows)))
    if args.topics:
        for name, belongs in TOPICS:
            chosen = [r for r in rows if belongs(r[0], r[1])]
            print("%-20s frames %3d  pause %3d  practice %3d" %
                  (name, len(chosen), sum(1 for r in chosen if is_read_only(r)), sum(1 for r in chosen if r[2] == 30)))
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # `| head` ends the listing quietly
    sys.exit(main(sys.argv[1:]))
