#!/usr/bin/env python3
"""Keeps the main window's header out of the form windows.

A form window reaches the window that hosts it through FormHost
(formkit/window/form_host.h) alone, so that it can be made and driven over any
host. This check reads every C++ source of formkit/ and follows the
project's own #include lines (quoted, from the source root) through the
headers they name; a formkit file whose includes reach
shell/main_window/main_window.h, directly or through other headers, is a finding,
printed with the chain of headers that leads there.

Exit status 0: no finding; 1: findings, each printed.

    check_form_host_includes.py [--root DIR]
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source_check"))
from source_lines import run_root_check, source_files, split_code  # noqa: E402

CHECKED_DIR = "formkit"
FORBIDDEN = "shell/main_window/main_window.h"
INCLUDE = re.compile(r'^\s*#\s*include\s+""')


def includes_of_text(text):
    """The quoted includes of `text`, in order; lines inside a comment do
    not count."""
    found = []
    in_block_comment = False
    for line in text.splitlines():
        code, literals, in_block_comment = split_code(line, in_block_comment)
        if INCLUDE.match(code) and literals:
            found.append(literals[0])
    return found


class IncludeGraph:
    """The project's headers reached from a file, read once each."""

    def __init__(self, root):
        self.root = root
        self.direct = {}
        self.paths = {}

    def includes(self, relative):
        if relative not in self.direct:
            path = os.path.join(self.root, relative)
            try:
                with open(path, encoding="utf-8", errors="replace") as source:
                    self.direct[relative] = [name for name in includes_of_text(source.read())
                                             if os.path.isfile(os.path.join(self.root, name))]
            except OSError:
                self.direct[relative] = []
        return self.direct[relative]

    def chain_to(self, relative, target, visiting=None):
        """The headers from `relative` (excluded) to `target` (included)
        along the first include path that reaches it; None when none does."""
        key = (relative, target)
        if key in self.paths:
            return self.paths[key]
        visiting = set() if visiting is None else visiting
        visiting.add(relative)
        answer = None
        for name in self.includes(relative):
            if name == target:
                answer = [name]
                break
            if name in visiting:
                continue
            below = self.chain_to(name, target, visiting)
            if below is not None:
                answer = [name] + below
                break
        visiting.discard(relative)
        self.paths[key] = answer
        return answer


def findings(root):
    graph = IncludeGraph(root)
    messages = []
    for relative, _ in source_files(root, (CHECKED_DIR,)):
        chain = graph.chain_to(relative, FORBIDDEN)
        if chain is not None:
            messages.append("%s reaches %s: %s" % (relative, FORBIDDEN, " -> ".join([relative] + chain)))
    return messages


def main(argv):
    return run_root_check(argv, __doc__, __file__, CHECKED_DIR, findings,
                          "%d formkit file(s) reach the main window's header; use FormHost (formkit/window/form_host.h)")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
