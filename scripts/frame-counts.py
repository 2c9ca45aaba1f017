#!/usr/bin/env python3
"""Counts the frames of the lesson sources: per type (type 0 by its mode), and the share of
read-only frames (pause frames with no task).

    python3 scripts/frame-counts.py [COURSE_FOLDER] [-l] [-t]

-l lists every frame (part, number, type, mode, source file); -t splits the shipped course by the
topics of its home menu (their frame ranges as course/README.md's frame map gives them)."""
import sys, tomllib, glob, os, collections
root = sys.argv[1] if len(sys.argv) > 1 else "course"
rows = []
for f in sorted(glob.glob(os.path.join(root, "part*", "*.toml"))):
    if f.endswith("data_set.toml"):
        continue
    part = os.path.basename(os.path.dirname(f))
    d = tomllib.load(open(f, "rb"))
    for fr in d.get("frame", []):
        t = fr.get("type", 0)
        mode = fr.get("mode", "answer")
        rows.append((part, fr["number"], t, mode if t == 0 else "", os.path.basename(f)))
rows.sort()
if "-l" in sys.argv:
    for r in rows:
        print(*r, sep="\t")
bytype = collections.Counter()
for p, n, t, m, f in rows:
    bytype[(t, m) if t == 0 else (t, "")] += 1
print("frames:", len(rows), " part1:", sum(r[0] == "part1" for r in rows), " part2:", sum(r[0] == "part2" for r in rows))
for k in sorted(bytype):
    print("type %2d %-7s %3d" % (k[0], k[1], bytype[k]))
ro = sum(1 for r in rows if r[2] == 0 and r[3] == "pause")
print("read-only (type 0 pause): %d / %d = %.1f %%" % (ro, len(rows), 100.0 * ro / len(rows)))
if "-t" in sys.argv:
    topics = [("start, home, leave", lambda p, n: (p == "part1" and n <= 4) or n == 184),
              ("1 keyboard", lambda p, n: p == "part1" and 10 <= n <= 35),
              ("2 DOS prompt", lambda p, n: p == "part2" and 1 <= n <= 58),
              ("3 special keys", lambda p, n: p == "part1" and 40 <= n <= 66),
              ("4 TIME/DATE", lambda p, n: p == "part1" and 100 <= n <= 114),
              ("5 editing keys", lambda p, n: p == "part2" and 59 <= n <= 111),
              ("6 files", lambda p, n: p == "part1" and 120 <= n <= 139),
              ("7 directories", lambda p, n: p == "part1" and 140 <= n <= 159),
              ("8 starting", lambda p, n: p == "part1" and 160 <= n <= 169)]
    for name, test in topics:
        sel = [r for r in rows if test(r[0], r[1])]
        ro = sum(1 for r in sel if r[2] == 0 and r[3] == "pause")
        pr = sum(1 for r in sel if r[2] == 30)
        print("%-20s frames %3d  pause %3d  practice %3d" % (name, len(sel), ro, pr))
