#!/usr/bin/env python3
"""The check that formkit's rooms stay layered as formkit/README.md says.

formkit/ keeps its sources in rooms, one folder each. The README's table
names the rooms from the bottom up; a file may include the headers of its
own room and of the rooms above it in the table (lower rooms), never of a
room below it, so that no two rooms include each other. No source lies at
formkit's top, and every folder there is a room of the table.
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source_check"))
from source_lines import read_source, run_root_check, source_files, split_code  # noqa: E402

CHECKED_DIR = "formkit"
README = os.path.join(CHECKED_DIR, "README.md")
# A row of the README's table of rooms: | `name` | what it holds |
ROOM_ROW = re.compile(r"^\|\s*`([a-z_]+)`\s*\|")
INCLUDE = re.compile(r'^\s*#\s*include\s+""')
ROOM_INCLUDE = re.compile(r"^formkit/([^/]+)/")


def rooms_of_readme(text):
    """The rooms the README's table names, from the bottom up."""
    return [match.group(1) for match in map(ROOM_ROW.match, text.splitlines()) if match]


def includes_of_text(text):
    """The quoted includes of `text`; lines inside a comment do not count."""
    found = []
    in_block_comment = False
    for line in text.splitlines():
        code, literals, in_block_comment = split_code(line, in_block_comment)
        if INCLUDE.match(code) and literals:
            found.append(literals[0])
    return found


def findings(root):
    try:
        with open(os.path.join(root, README), encoding="utf-8") as readme:
            rooms = rooms_of_readme(readme.read())
    except OSError:
        return ["%s is missing: it names the rooms and their order" % README]
    if not rooms:
        return ["%s names no room (rows such as | `window` | ... |)" % README]
    rank = {room: index for index, room in enumerate(rooms)}
    messages = []
    top = os.path.join(root, CHECKED_DIR)
    for name in sorted(os.listdir(top)):
        if os.path.isdir(os.path.join(top, name)):
            if name not in rank:
                messages.append("%s/%s/ is not a room of %s" % (CHECKED_DIR, name, README))
        elif name.endswith((".h", ".cpp")):
            messages.append("%s/%s lies at the top of %s/; it belongs in a room" % (CHECKED_DIR, name, CHECKED_DIR))
    for relative, full in source_files(root, (CHECKED_DIR,)):
        parts = relative.split("/")
        if len(parts) < 3 or parts[1] not in rank:
            continue
        own = parts[1]
        for name in includes_of_text(read_source(full)):
            match = ROOM_INCLUDE.match(name)
            if match and match.group(1) in rank and rank[match.group(1)] > rank[own]:
                messages.append("%s (room %s) includes %s, of room %s above it" %
                                (relative, own, name, match.group(1)))
    return messages


def main(argv):
    return run_root_check(argv, __doc__, __file__, CHECKED_DIR, findings,
                          "%d finding(s): a room includes only its own and lower rooms (formkit/README.md)")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
