#!/usr/bin/env python3
"""Self-test of check_process_events.py: which calls count as letting the
user's input through (a table of small sources and the lines found), and
the verdict over the program's own tree (passes)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_process_events as check  # noqa: E402

# (name, source text, lines found)
TEXTS = [
    ("a bare call", "void f() {\n    QCoreApplication::processEvents();\n}\n", [2]),
    ("user input excluded", "void f() {\n    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);\n}\n", []),
    ("excluded on the next line",
     "void f() {\n    QCoreApplication::processEvents(\n        QEventLoop::ExcludeUserInputEvents);\n}\n", []),
    ("all events", "void f() {\n    QCoreApplication::processEvents(QEventLoop::AllEvents);\n}\n", [2]),
    ("behind a gate", "void f() {\n    const platform::ui::InputGate gate(*this);\n    QCoreApplication::processEvents();\n}\n",
     []),
    ("a gate of an enclosing block",
     "void f() {\n    InputGate gate(w);\n    if (x) {\n        QCoreApplication::processEvents();\n    }\n}\n", []),
    ("after the gate's block ended",
     "void f() {\n    {\n        InputGate gate(w);\n    }\n    QCoreApplication::processEvents();\n}\n", [5]),
    ("a gate in another function",
     "void f() {\n    InputGate gate(w);\n}\nvoid g() {\n    QCoreApplication::processEvents();\n}\n", [5]),
    ("a gate in a lambda on one line",
     "auto poll = [this] { const InputGate gate(*this); QCoreApplication::processEvents(); };\n", []),
    ("commented out", "void f() {\n    // QCoreApplication::processEvents();\n}\n", []),
    ("in a string", 'const char* hint = "processEvents();";\n', []),
    ("the gate named in a comment only",
     "void f() {\n    // InputGate gate(w);\n    QCoreApplication::processEvents();\n}\n", [3]),
]


class Calls(unittest.TestCase):
    def test_each_text_finds_the_lines_the_table_says(self):
        for name, text, expected in TEXTS:
            with self.subTest(name=name):
                self.assertEqual(check.findings_of_text(text), expected)


class ProgramTree(unittest.TestCase):
    def test_the_programs_sources_pass(self):
        root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
        self.assertEqual(check.findings(root), [])


if __name__ == "__main__":
    unittest.main()
