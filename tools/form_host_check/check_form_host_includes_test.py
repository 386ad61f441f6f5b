#!/usr/bin/env python3
"""Self-test of check_form_host_includes.py: which include lines count,
the verdict over small trees (a direct include, one through another
header, a cycle of headers, a commented-out include) and over the
program's own tree (passes)."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_form_host_includes as check  # noqa: E402

# (text, includes it counts)
TEXTS = [
    ('#include "shell/main_window/main_window.h"\n', ["shell/main_window/main_window.h"]),
    ('  #  include "shell/hint_text.h"  // hints\n', ["shell/hint_text.h"]),
    ('#include <QMainWindow>\n', []),
    ('// #include "shell/main_window/main_window.h"\n', []),
    ('/*\n#include "shell/main_window/main_window.h"\n*/\n#include "a.h"\n', ["a.h"]),
]


def make_tree(root, files):
    for relative, text in files.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


class IncludeLines(unittest.TestCase):
    def test_each_text_counts_the_includes_the_table_says(self):
        for text, expected in TEXTS:
            with self.subTest(text=text):
                self.assertEqual(check.includes_of_text(text), expected)


class Verdict(unittest.TestCase):
    BASE = {
        "shell/main_window/main_window.h": '#include "shell/help_menu.h"\n',
        "shell/help_menu.h": "",
        "shell/program_start.h": '#include "shell/main_window/main_window.h"\n',
        "shell/hint_text.h": "",
        "formkit/window/form_host.h": '#include "shell/hint_text.h"\n',
    }

    def run_tree(self, extra):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {**self.BASE, **extra})
            return check.findings(root)

    def test_a_clean_tree_passes(self):
        self.assertEqual(self.run_tree({"formkit/a.cpp": '#include "formkit/window/form_host.h"\n'}), [])

    def test_a_direct_include_fails(self):
        found = self.run_tree({"formkit/a.cpp": '#include "shell/main_window/main_window.h"\n'})
        self.assertEqual(len(found), 1)
        self.assertIn("formkit/a.cpp", found[0])

    def test_an_include_through_another_header_fails_with_its_chain(self):
        found = self.run_tree({"formkit/b.h": '#include "shell/program_start.h"\n',
                               "formkit/b.cpp": '#include "formkit/b.h"\n'})
        self.assertEqual(found, [
            "formkit/b.cpp reaches shell/main_window/main_window.h: formkit/b.cpp -> formkit/b.h -> shell/program_start.h"
            " -> shell/main_window/main_window.h",
            "formkit/b.h reaches shell/main_window/main_window.h: formkit/b.h -> shell/program_start.h -> shell/main_window/main_window.h",
        ])

    def test_a_cycle_of_headers_ends(self):
        found = self.run_tree({"formkit/x.h": '#include "formkit/y.h"\n',
                               "formkit/y.h": '#include "formkit/x.h"\n#include "shell/program_start.h"\n'})
        self.assertEqual(sorted(f.split(" ")[0] for f in found), ["formkit/x.h", "formkit/y.h"])

    def test_a_commented_include_passes(self):
        self.assertEqual(self.run_tree({"formkit/a.cpp": '// #include "shell/main_window/main_window.h"\n'}), [])


class ProgramTree(unittest.TestCase):
    def test_the_programs_form_windows_pass(self):
        root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
        self.assertEqual(check.findings(root), [])


if __name__ == "__main__":
    unittest.main()
