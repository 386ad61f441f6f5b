#!/usr/bin/env python3
"""Keeps the user's input out of the event loop passes of long runs.

A run that lets pending events through (QCoreApplication::processEvents)
while it works must not let a click, a key or a close request of the user's
start another command inside it. Each such call in the checked directories
either leaves the user's input out (QEventLoop::ExcludeUserInputEvents
among its arguments) or runs while an InputGate (platform/widgets/
input_gate.h) declared earlier in the same block, or a block around it,
lives. Any other call is a finding, printed with its file and line.

Comments and string literals do not count. Exit status 0: no finding;
1: findings, each printed.

    check_process_events.py [--root DIR]
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source_check"))
from source_lines import read_source, run_root_check, source_files, split_code  # noqa: E402

CHECKED_DIRS = ("shell", "clients", "formkit", "forms", "platform/widgets")
CALL = re.compile(r"\bprocessEvents\s*\(")
GATE = re.compile(r"\bInputGate\s+\w+\s*[({]")
EXCLUDED = "ExcludeUserInputEvents"


def call_arguments(code_lines, row, column):
    """The text from the call's "(" at `column` of line `row` to its
    closing ")", over as many lines as it takes."""
    depth = 0
    text = []
    for line in code_lines[row:]:
        for c in line[column:]:
            text.append(c)
            if c == "(":
                depth += 1
            elif c == ")":
                depth -= 1
                if depth == 0:
                    return "".join(text)
        column = 0
    return "".join(text)


def findings_of_text(text):
    """The 1-based numbers of the lines whose processEvents call lets the
    user's input through."""
    code_lines = []
    in_block_comment = False
    for line in text.splitlines():
        code, _, in_block_comment = split_code(line, in_block_comment)
        code_lines.append(code)
    found = []
    depth = 0
    # The brace depths of the blocks that hold a live gate.
    gates = []
    for row, code in enumerate(code_lines):
        column = 0
        while column < len(code):
            gate = GATE.match(code, column)
            if gate:
                gates.append(depth)
                column = gate.end()
                continue
            call = CALL.match(code, column)
            if call:
                arguments = call_arguments(code_lines, row, call.end() - 1)
                if EXCLUDED not in arguments and not gates:
                    found.append(row + 1)
                column = call.end()
                continue
            c = code[column]
            if c == "{":
                depth += 1
            elif c == "}":
                depth -= 1
                while gates and gates[-1] > depth:
                    gates.pop()
            column += 1
    return found


def findings(root):
    messages = []
    for relative, full in source_files(root, CHECKED_DIRS):
        for row in findings_of_text(read_source(full)):
            messages.append("%s:%d: processEvents lets the user's input through" % (relative, row))
    return messages


def main(argv):
    return run_root_check(argv, __doc__, __file__, "formkit", findings,
                          "%d call(s) let input through; pass QEventLoop::ExcludeUserInputEvents, or run the pass "
                          "behind platform::ui::InputGate (LetEventsThrough of platform/widgets/input_gate.h)")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
