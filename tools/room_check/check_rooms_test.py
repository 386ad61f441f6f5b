#!/usr/bin/env python3
"""Self-test of check_rooms.py: the rooms the README's table names, the
verdict over small trees (an include down, across to a room above, a
commented-out include, a stray source at the top, a folder no table names,
no README) and over the program's own tree (passes)."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_rooms as check  # noqa: E402

README = """# formkit
| Room | Holds |
|---|---|
| `description` | the vocabulary |
| `window` | the form window |
| `printing` | print runs |
"""


def make_tree(root, files):
    for relative, text in files.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


class Rooms(unittest.TestCase):
    def test_the_table_names_the_rooms_bottom_up(self):
        self.assertEqual(check.rooms_of_readme(README), ["description", "window", "printing"])

    def test_a_table_without_rooms_names_none(self):
        self.assertEqual(check.rooms_of_readme("| Room | Holds |\n|---|---|\n"), [])


class Verdict(unittest.TestCase):
    def run_tree(self, files, readme=README):
        with tempfile.TemporaryDirectory() as root:
            tree = dict(files)
            if readme is not None:
                tree["formkit/README.md"] = readme
            make_tree(root, tree)
            return check.findings(root)

    # (what, files, the findings' first words)
    CASES = [
        ("a room includes its own and lower rooms",
         {"formkit/window/a.cpp": '#include "formkit/window/a.h"\n#include "formkit/description/b.h"\n'}, []),
        ("a room includes a room above it",
         {"formkit/description/b.h": '#include "formkit/printing/p.h"\n'},
         ["formkit/description/b.h (room description) includes formkit/printing/p.h"]),
        ("a commented include does not count",
         {"formkit/description/b.h": '// #include "formkit/printing/p.h"\n'}, []),
        ("other libraries' headers do not count",
         {"formkit/description/b.h": '#include "shell/main_window.h"\n#include <QWidget>\n'}, []),
        ("a source at the top",
         {"formkit/stray.cpp": ""}, ["formkit/stray.cpp lies at the top"]),
        ("a folder the table does not name",
         {"formkit/misc/x.h": ""}, ["formkit/misc/ is not a room"]),
    ]

    def test_each_tree_gets_the_findings_the_table_says(self):
        for what, files, expected in self.CASES:
            with self.subTest(what=what):
                found = self.run_tree(files)
                self.assertEqual(len(found), len(expected), found)
                for message, start in zip(found, expected):
                    self.assertTrue(message.startswith(start), message)

    def test_no_readme_is_a_finding(self):
        found = self.run_tree({"formkit/window/a.h": ""}, readme=None)
        self.assertEqual(len(found), 1)
        self.assertIn("README.md is missing", found[0])


class ProgramTree(unittest.TestCase):
    def test_the_programs_rooms_are_layered(self):
        root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
        self.assertEqual(check.findings(root), [])


if __name__ == "__main__":
    unittest.main()
