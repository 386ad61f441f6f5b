#!/usr/bin/env python3
"""Self-test of check_form_names.py: a table of source lines that must and
must not count as naming a form, and the check's verdict over a small tree
against its baseline (a new hit fails, a stale entry fails, the baseline's
own hits pass)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source_check"))
import check_form_names as check  # noqa: E402
from source_tree_case import SourceTreeCase  # noqa: E402

# (line, counts as a hit)
LINES = [
    # Form names in string literals, with and without the dash, any case.
    ('if (formName == "1099-MISC") return;', True),
    ('return name == "W-2" || name == "W-2C";', True),
    ('{"1095-C", kRf1095C},', True),
    ('constexpr std::string_view kName = "1098-T";', True),
    ('label->setText(QStringLiteral("&Summary W-3c"));', True),
    ('printer.StartJob("1096 " + id);', True),
    ('figures.W2 = form("W2");', True),
    ('Hint(box, "printed only on Form 1099-INT|");', True),
    ('{"3921", kRf3921},', True),
    ('{"5498-ESA", kRf5498Esa},', True),
    ('auto s = R"(a 1099-NEC line)";', True),
    # Registry constants and rows by number.
    ('if (form == datamodel::kFormType1095B) return kAca;', True),
    ('if (type != kFormTypeW3) Draw();', True),
    ('const auto& row = datamodel::FormTypes[27];', True),
    # Bare numbers compared with a form type or index, either side.
    ('if (window.FormIndex == 27) ShowW2();', True),
    ('return formType != 1;', True),
    ('if (28 == form.FormIndex) return;', True),
    ('if (info->formType() > 29) return;', True),
    # Comments, include lines and names that only look like forms.
    ('// Prints the 1099-MISC copies.', False),
    ('/* the W-2 margin */ int margin = 0;', False),
    ('#include "formkit/select_drive_w2_dialog.h"', False),
    ('TfmSelectDriveW2 dialog(main);', False),
    ('return std::make_unique<TfmSelectDriveW2c>(main);', False),
    ('constexpr std::string_view kFormTypeColumn = "FormType";', False),
    ('if (formType < 0 || formType >= datamodel::kFormTypeCount) return;', False),
    ('if (formType >= 0) Select(formType);', False),
    ('std::string text = "Box 10990 of 2024";', False),
    ('const char* id = "MW2C1";', False),
    ('if (count == 1096) return;', False),
    ('std::string url = "http://example.com/1099"; // 1099-NEC', False),
    ("char c = '\"'; int x = 1099;", False),
    # A web address is not a form's name, whatever it holds.
    ('constexpr std::string_view kNs = "http://www.w3.org/2001/XMLSchema-instance";', False),
    ('open("https://example.com/W-2/help"); // W-2', False),
    ('auto u = "see http://example.com for the W-2";', True),
]


class LineTable(unittest.TestCase):
    def test_each_line_counts_as_the_table_says(self):
        for line, expected in LINES:
            with self.subTest(line=line):
                self.assertEqual(check.hits_of_text(line) == [line.strip()], expected)

    def test_a_block_comment_hides_the_lines_it_spans(self):
        text = '/* before\n   "1099-NEC" in the comment\n*/ x = "W-2";\n'
        self.assertEqual(check.hits_of_text(text), ['*/ x = "W-2";'])


class Verdict(SourceTreeCase):
    DIRECTORIES = ("formkit", "efile", "report", "shell", "forms")

    def setUp(self):
        super().setUp()
        self.write("shell/a.cpp", 'if (n == "1099-NEC") Go();\nint x = 0;\nif (n == "1099-NEC") Go();\n')
        self.write("shell/b.h", "// W-2 only in a comment\n")
        # Outside the scanned directories: never a hit.
        self.write("forms/c.cpp", 'constexpr auto kName = "1099-NEC";\n')
        self.baseline = os.path.join(self.root, "baseline.txt")
        self.assertEqual(check.main(["--root", self.root, "--baseline", self.baseline, "--write-baseline"]), 0)

    def run_check(self):
        return check.main(["--root", self.root, "--baseline", self.baseline])

    def test_the_baseline_lists_each_hit_as_often_as_it_occurs(self):
        entries = check.read_baseline(self.baseline)
        self.assertEqual(dict(entries), {'shell/a.cpp:if (n == "1099-NEC") Go();': 2})
        self.assertEqual(self.run_check(), 0)

    def test_a_new_hit_fails(self):
        self.write("shell/b.h", '// W-2 only in a comment\nauto k = "W-2";\n')
        self.assertEqual(self.run_check(), 1)

    def test_a_third_copy_of_a_known_line_fails(self):
        self.write("shell/a.cpp", 'if (n == "1099-NEC") Go();\n' * 3)
        self.assertEqual(self.run_check(), 1)

    def test_a_hit_that_went_away_fails_until_its_entry_goes(self):
        self.write("shell/a.cpp", 'if (n == "1099-NEC") Go();\n')
        self.assertEqual(self.run_check(), 1)
        with open(self.baseline, "w", encoding="utf-8") as baseline:
            baseline.write('shell/a.cpp:if (n == "1099-NEC") Go();\n')
        self.assertEqual(self.run_check(), 0)

    def test_a_moved_line_still_matches(self):
        self.write("shell/a.cpp", '\n\nint y = 1;\n  if (n == "1099-NEC") Go();\nif (n == "1099-NEC") Go();\n')
        self.assertEqual(self.run_check(), 0)

    def test_the_strict_directories_take_no_exceptions(self):
        for path in [directory + "/c.cpp" for directory in check.STRICT_DIRS]:
            with self.subTest(path=path):
                self.write(path, 'auto k = "W-2C";\n')
                # Writing the baseline does not list the hit, and the check fails.
                self.assertEqual(check.main(["--root", self.root, "--baseline", self.baseline, "--write-baseline"]), 0)
                self.assertNotIn(path, "".join(check.read_baseline(self.baseline)))
                self.assertEqual(self.run_check(), 1)
                # Nor does listing it by hand let it pass.
                with open(self.baseline, "a", encoding="utf-8") as baseline:
                    baseline.write(path + ':auto k = "W-2C";\n')
                self.assertEqual(self.run_check(), 1)
                os.remove(os.path.join(self.root, path))
                self.assertEqual(check.main(["--root", self.root, "--baseline", self.baseline, "--write-baseline"]), 0)
                self.assertEqual(self.run_check(), 0)


if __name__ == "__main__":
    unittest.main()
