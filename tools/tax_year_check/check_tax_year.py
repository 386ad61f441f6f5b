#!/usr/bin/env python3
"""Keeps the tax year's name in the one generated header.

The tax year is the major number of the project's version in the top
CMakeLists.txt; CMake writes it, and every name made from it, into the
generated header quillory/tax_year.h (cmake/tax_year.h.in). Code builds
each year text from that header's constants (kTaxYear, kPriorTaxYear,
kYearDatabaseAlias, quillory::kJoined ...), so that the next year's build
changes one number. This check scans the C++ sources of the program's
libraries and counts as a hit any line of code (comments and include lines
do not count) that writes the tax year, the year before it or the year
after it

  - as a number (`2024`, `kTaxYearNumber == 2025`), or
  - as digits inside a string literal ("RA2024", "2024/2023",
    "_2024.txt"), digits on either side making another number.

A year that is not the tax year though it has the same digits (a form's
revision date, a date a publication's rule names) is listed in the allowed
file (allowed_years.txt, one `path:line text` a line, the line's text
stripped of its surrounding blanks, under a comment saying why). The check
fails on a hit the list does not allow, and on a listed line that no longer
occurs, so the list holds only what is there.

    check_tax_year.py [--root DIR] [--allowed FILE]

Exit status 0: no finding; 1: findings, each printed; 2: bad usage or no
tax year in the top CMakeLists.txt.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source_check"))
from source_lines import count_hits, listed_findings, read_listed, split_code  # noqa: E402

SCANNED_DIRS = ("app", "shell", "clients", "aca", "formkit", "forms", "efile", "datamodel", "report", "platform", "engine")
PROJECT_VERSION = re.compile(r"\bproject\s*\([^)]*\bVERSION\s+(\d{4})\b", re.IGNORECASE | re.DOTALL)


class NoTaxYear(Exception):
    pass


def tax_year(root):
    """The tax year: the major number of the project's version in `root`'s
    CMakeLists.txt. Raises NoTaxYear when there is none."""
    path = os.path.join(root, "CMakeLists.txt")
    try:
        with open(path, encoding="utf-8") as lists:
            match = PROJECT_VERSION.search(lists.read())
    except OSError as error:
        raise NoTaxYear("cannot read %s: %s" % (path, error)) from error
    if match is None:
        raise NoTaxYear("no project(... VERSION yyyy) in " + path)
    return int(match.group(1))


class YearLines:
    """Tells the lines of code that write the tax year or the year on
    either side of it."""

    def __init__(self, year):
        names = "|".join(str(y) for y in (year - 1, year, year + 1))
        self.in_code = re.compile(r"(?<![\w.])(?:" + names + r")(?![\w])")
        self.in_text = re.compile(r"(?<!\d)(?:" + names + r")(?!\d)")
        self.digits = [str(y) for y in (year - 1, year, year + 1)]

    def is_hit(self, code, literals):
        if code.lstrip().startswith("#include"):
            return False
        return bool(self.in_code.search(code)) or any(self.in_text.search(text) for text in literals)

    def hits_of_text(self, text):
        """The stripped texts of the lines of `text` (a source file) that
        write a year, in order."""
        found = []
        if not any(digits in text for digits in self.digits):
            return found
        in_block = False
        for line in text.splitlines():
            code, literals, in_block_after = split_code(line, in_block)
            if self.is_hit(code, literals):
                found.append(line.strip())
            in_block = in_block_after
        return found


def scan(root, year):
    """A counter of `path:text` over the scanned directories under `root`."""
    return count_hits(root, SCANNED_DIRS, YearLines(year).hits_of_text)


def findings(current, allowed):
    """The findings of the check: lines that write a year, then allowed
    lines that no longer occur."""
    return listed_findings(current, allowed, "tax year written as a literal", "allowed line no longer occurs")


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--allowed", default=os.path.join(here, "allowed_years.txt"))
    arguments = parser.parse_args(argv)
    try:
        year = tax_year(arguments.root)
    except NoTaxYear as error:
        print(error)
        return 2
    current = scan(arguments.root, year)
    messages = findings(current, read_listed(arguments.allowed))
    for message in messages:
        print(message)
    if messages:
        print("%d finding(s): build the year from quillory/tax_year.h (kTaxYear, kTaxYearNumber - 1 ...)" % len(messages))
        return 1
    print("tax year %d written only in the generated header (%d allowed lines)" % (year, sum(current.values())))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
