#!/usr/bin/env python3
"""Keeps form names and form-type numbers out of the shared code.

The form window (formkit/), the electronic files (efile/), the reports
(report/), client management (clients/) and the shell (shell/) run every
form from its description; what one form does apart from the others belongs
in that form's description or hooks under forms/, not in an `if` on its
name. This check scans the C++ sources of those directories and counts as a
hit any line of code (comments do not count) that holds

  - a form's name in a string literal ("1099-MISC", "W-2", "1095-C", "1096",
    "W2C", "5498SA" ...);
  - a form-type constant of the registry (kFormTypeW3, kFormType1095B ...;
    kFormTypeCount, the size of the registry, is not a form) or a row of
    the registry by number (FormTypes[27]);
  - a bare number compared with a form type or form index
    (`FormIndex == 27`, `formType != 1`, `28 == form.FormIndex`; not
    `formType < 0` or `formType >= 0`, which ask whether there is a form).

Include lines do not count: a file's name is not code, nor does a web
address in a text ("http://www.w3.org/2001/XMLSchema-instance").

The directories of STRICT_DIRS take no exceptions: any hit there fails, and
the baseline may not list them. The hits of the other directories of today
are listed in the baseline file (form_names_baseline.txt,
one `path:line text` a line, the line's text stripped of its surrounding
blanks; a text that occurs n times is listed n times). The check fails on a
hit the baseline does not list, and on a baseline entry that no longer
occurs, so that the list only shrinks as the forms' knowledge moves into
their descriptions: remove the entry in the change that removes the hit.

    check_form_names.py [--root DIR] [--baseline FILE] [--write-baseline]

--write-baseline rewrites the baseline from the sources (for the change that
introduces the check, and to review a shrinking list); never to accept a new
hit. Exit status 0: no finding; 1: findings, each printed; 2: bad usage.
"""

import argparse
import collections
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source_check"))
from source_lines import count_hits, listed_findings, read_listed, split_code  # noqa: E402,F401

SCANNED_DIRS = ("formkit", "efile", "report", "clients", "shell")
# The directories whose hits the baseline may not list; formkit/ and efile/
# join them once the baseline lists none of their lines.
STRICT_DIRS = ("report",)

# The forms' names as the registry and the forms print them, with or
# without the dash.
_FORM_NAME = (
    r"1099-?(?:MISC|NEC|DIV|INT|OID|PATR|CAP|LTC|SA|K|A|B|C|G|Q|R|S)"
    r"|1098-?(?:C|E|F|T)|1098"
    r"|5498-?(?:ESA|SA)|5498"
    r"|W-?2(?:C|G)?|W-?3(?:C)?"
    r"|1095-?(?:B|C)|1096|3921|3922"
)
# A web address in a text, which may hold what reads as a form name.
WEB_ADDRESS = re.compile(r"[A-Za-z][A-Za-z0-9+.-]*://[^\s\"']*")
FORM_NAME_IN_TEXT = re.compile(r"(?<![A-Za-z0-9])(?:" + _FORM_NAME + r")(?![A-Za-z0-9])", re.IGNORECASE)
FORM_TYPE_CONSTANT = re.compile(r"\bkFormType(?:\d|W)\w*|\bFormTypes\s*\[\s*\d+\s*\]")
_FORM_TYPE_OPERAND = r"[\w.>\-]*(?:[Ff]orm_?[Tt]ype|[Ff]orm_?[Ii]ndex|FORM_?TYPE)\w*(?:\(\))?"
TYPE_NUMBER_COMPARED = re.compile(
    r"(?:" + _FORM_TYPE_OPERAND + r"\s*(?P<op1>==|!=|<=|>=|<|>)\s*(?P<n1>\d+)\b)"
    r"|(?:\b(?P<n2>\d+)\s*(?P<op2>==|!=|<=|>=|<|>)\s*" + _FORM_TYPE_OPERAND + r")"
)
# `formType < 0` and `formType >= 0` ask whether there is a form at all.
_NO_FORM_TESTS = {("<", "0"), (">=", "0"), (">", "0", "reversed"), ("<=", "0", "reversed")}


def compares_a_form_number(code):
    for match in TYPE_NUMBER_COMPARED.finditer(code):
        if match.group("n1") is not None:
            if (match.group("op1"), match.group("n1")) not in _NO_FORM_TESTS:
                return True
        elif (match.group("op2"), match.group("n2"), "reversed") not in _NO_FORM_TESTS:
            return True
    return False


def is_hit(code, literals):
    """Whether a line of code (as split_code answers it) names a form."""
    if code.lstrip().startswith("#include"):
        return False
    if any(FORM_NAME_IN_TEXT.search(WEB_ADDRESS.sub(" ", text)) for text in literals):
        return True
    return bool(FORM_TYPE_CONSTANT.search(code)) or compares_a_form_number(code)


def hits_of_text(text):
    """The stripped texts of the lines of `text` (a source file) that are
    hits, in order."""
    found = []
    in_block = False
    for line in text.splitlines():
        code, literals, in_block_after = split_code(line, in_block)
        if is_hit(code, literals):
            found.append(line.strip())
        in_block = in_block_after
    return found


def scan(root):
    """A counter of `path:text` over the scanned directories under `root`."""
    return count_hits(root, SCANNED_DIRS, hits_of_text)


def read_baseline(path):
    return read_listed(path)


def is_strict(entry):
    """Whether a `path:text` entry lies in a directory without exceptions."""
    return entry.split("/", 1)[0] in STRICT_DIRS


BASELINE_HEADER = (
    "# Lines of formkit/, efile/, clients/ and shell/ that still name a form or a form-type\n"
    "# number (tools/form_name_check/check_form_names.py). The list only shrinks:\n"
    "# remove an entry in the change that moves its form's knowledge into the\n"
    "# form's description; a new hit is never added here.\n"
)


def findings(current, baseline):
    """The findings of the check: the baseline's entries of the directories
    without exceptions, new hits, then stale baseline entries."""
    messages = ["no exceptions in %s: %s" % ("/, ".join(STRICT_DIRS) + "/", entry)
                for entry in sorted(baseline) if is_strict(entry)]
    allowed = collections.Counter({entry: count for entry, count in baseline.items() if not is_strict(entry)})
    return messages + listed_findings(current, allowed, "new form name or form-type number",
                                      "baseline entry no longer occurs")


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--baseline", default=os.path.join(here, "form_names_baseline.txt"))
    parser.add_argument("--write-baseline", action="store_true")
    arguments = parser.parse_args(argv)
    current = scan(arguments.root)
    if arguments.write_baseline:
        with open(arguments.baseline, "w", encoding="utf-8", newline="\n") as baseline:
            baseline.write(BASELINE_HEADER)
            written = [entry for entry in sorted(current.elements()) if not is_strict(entry)]
            for entry in written:
                baseline.write(entry + "\n")
        print("%d entries written to %s" % (len(written), arguments.baseline))
        return 0
    messages = findings(current, read_baseline(arguments.baseline))
    for message in messages:
        print(message)
    if messages:
        print("%d finding(s): keep form names and form-type numbers in the forms' descriptions" % len(messages))
        return 1
    print("no new form names: %d known lines" % sum(current.values()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
