#!/usr/bin/env python3
"""Prints what Orca said, from its debug log, from a byte offset of the log on.

Usage: accessibility_walk_said.py LOG START [--last]

Each spoken line is printed with its time in seconds from the first line of the part
(Orca's "SPEECH OUTPUT" lines; a key's echo is marked "(tecla)"). Below them, what kept
Orca from speaking: progress values it set aside and errors it met while handling the
program's events. With --last only the last spoken text is printed (the walk uses it to
find where the focus is).
"""
import re
import sys

OPEN = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '")
SPOKEN = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'( ?)(?:voice=\S+)?\{.*\}$")
BUSY = re.compile(r" - INFO: \[progress bar \| (.*)\] is busy indicator$")
PROGRESS = re.compile(r" - DEFAULT: Is progress bar update: (True|False), (.*)$")
ERROR = re.compile(r"^(\w+Error): (.*)$")


def main():
    path, start = sys.argv[1], int(sys.argv[2])
    last_only = "--last" in sys.argv[3:]
    with open(path, "rb") as f:
        f.seek(start)
        lines = f.read().decode("utf-8", "replace").splitlines()
    first = None
    said = []
    notes = {}
    # A text of several lines is logged over several lines, the later ones indented:
    # they are joined to their first line before it is read.
    joined = []
    for line in lines:
        if joined and OPEN.match(joined[-1]) and not SPOKEN.match(joined[-1]):
            joined[-1] += (" " + line.strip()) if line.strip() else ""
        else:
            joined.append(line)
    for line in joined:
        m = SPOKEN.match(line)
        if m:
            t = int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3))
            first = t if first is None else first
            # A key's echo is logged with a space before its voice settings.
            said.append((t - first, m.group(4).strip(), m.group(5) == " "))
            continue
        for pattern, note in ((BUSY, "progress values of '{0}' set aside: a bar whose minimum is its maximum "
                                     "is a busy indicator to Orca"),
                              (PROGRESS, "progress bar update: {0}, {1}"),
                              (ERROR, "Orca met {0}: {1}")):
            n = pattern.search(line)
            if n:
                key = note.format(*n.groups())
                notes[key] = notes.get(key, 0) + 1
    if last_only:
        print(said[-1][1] if said else "")
        return
    for t, text, key in said:
        print(f"  {t:6.2f} s  {text}{'  (tecla)' if key else ''}")
    if not said:
        print("  (nada dito)")
    for key, count in notes.items():
        if "Is not progress bar" in key:
            continue
        print(f"  [Orca log: {key}{f' (x{count})' if count > 1 else ''}]")


if __name__ == "__main__":
    main()
