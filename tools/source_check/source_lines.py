"""What the source checks under tools/ share: the C++ line splitter that
tells code from comments and string literals, the walk over the sources of
some top directories, and the comparison of the lines found with a list of
lines that may stay (a baseline or an allowed list).

Imported by the checks' scripts through their sys.path (no package).
"""

import argparse
import collections
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".cpp")


def split_code(line, in_block_comment):
    """Answers (code, literals, in_block_comment) for one line of C++: the
    line with its comments removed and its string and character literals
    blanked, the texts of its string literals, and whether a block comment
    runs on into the next line."""
    code = []
    literals = []
    i = 0
    n = len(line)
    while i < n:
        if in_block_comment:
            end = line.find("*/", i)
            if end < 0:
                return "".join(code), literals, True
            i = end + 2
            in_block_comment = False
            code.append(" ")
            continue
        c = line[i]
        if line.startswith("//", i):
            break
        if line.startswith("/*", i):
            in_block_comment = True
            i += 2
            continue
        raw = re.match(r'R"([^(\s]*)\(', line[i:])
        if raw and (i == 0 or not (line[i - 1].isalnum() or line[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            start = i + raw.end()
            end = line.find(close, start)
            end = n if end < 0 else end
            literals.append(line[start:end])
            code.append('""')
            i = end + len(close)
            continue
        if c in "\"'":
            j = i + 1
            text = []
            while j < n and line[j] != c:
                if line[j] == "\\" and j + 1 < n:
                    text.append(line[j : j + 2])
                    j += 2
                    continue
                text.append(line[j])
                j += 1
            if c == '"':
                literals.append("".join(text))
            code.append(c + c)
            i = j + 1
            continue
        code.append(c)
        i += 1
    return "".join(code), literals, in_block_comment


def source_files(root, directories, suffixes=SOURCE_SUFFIXES):
    """(relative path with "/", full path) of each source file under the
    named top directories of `root`, in a stable order."""
    for directory in directories:
        for folder, subfolders, files in os.walk(os.path.join(root, directory)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(suffixes):
                    full = os.path.join(folder, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/"), full


def read_source(path):
    """A source file's text: the program's sources are Windows-1252."""
    with open(path, encoding="cp1252", errors="replace") as source:
        return source.read()


def count_hits(root, directories, hits_of_text):
    """A counter of `path:text` over the sources under `directories`, where
    `hits_of_text` answers the stripped texts of a file's hit lines."""
    counts = collections.Counter()
    for relative, full in source_files(root, directories):
        for text in hits_of_text(read_source(full)):
            counts[relative + ":" + text] += 1
    return counts


def read_listed(path):
    """The entries of a list file (one `path:text` a line; blank lines and
    lines starting with "#" are comments), counted."""
    counts = collections.Counter()
    with open(path, encoding="utf-8") as listed:
        for line in listed:
            entry = line.rstrip("\n")
            if entry and not entry.startswith("#"):
                counts[entry] += 1
    return counts


def listed_findings(current, listed, new_text, stale_text):
    """The messages of a check whose list may only hold what is there: each
    hit beyond its listed count (`new_text`), then each listed entry that
    no longer occurs as often (`stale_text`), with the count and the entry."""
    messages = []
    for entry in sorted(current):
        extra = current[entry] - listed.get(entry, 0)
        if extra > 0:
            messages.append("%s (%d): %s" % (new_text, extra, entry))
    for entry in sorted(listed):
        missing = listed[entry] - current.get(entry, 0)
        if missing > 0:
            messages.append("%s (%d), remove it: %s" % (stale_text, missing, entry))
    return messages


def run_root_check(argv, doc, script, checked_dir, findings, advice):
    """The main of a check whose one option is --root (default: the source
    root two folders above `script`): prints each message `findings(root)`
    answers, then `advice` formatted with their count. Exit status 0: no
    finding; 1: findings; 2: no `checked_dir` under the root."""
    here = os.path.dirname(os.path.abspath(script))
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    args = parser.parse_args(argv)
    if not os.path.isdir(os.path.join(args.root, checked_dir)):
        print("no %s/ under %s" % (checked_dir, args.root), file=sys.stderr)
        return 2
    messages = findings(args.root)
    for message in messages:
        print(message)
    if messages:
        print(advice % len(messages))
        return 1
    return 0
