#!/usr/bin/env python3
"""Keeps process-wide state out of the application layers.

The shell (shell/), client management (clients/), the form window
(formkit/) and the e-file layer (efile/) keep what a run changes in the
object that owns it: the main window, a window, or the run's own object;
a second main window in the same process (tests make several) must not see
the first one's. The clock they read is the one in the services they were
handed. This check scans the C++ sources of those directories and counts as
a hit any line of code (comments do not count) that

  - reads the installed clock: platform::CurrentClock(), SetCurrentClock,
    or platform::Now() / Date() / Time() without a clock;
  - defines a mutable static local (`static std::string host;`; static
    const and constexpr ones are fine);
  - defines a mutable variable at namespace scope (`bool running = false;`,
    `Window* g_window = nullptr;`).

The few lines that must stay are listed in ALLOWED below, each with the
reason. Exit status 0: no finding; 1: findings, each printed.

    check_process_state.py [--root DIR]
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source_check"))
from source_lines import read_source, source_files  # noqa: E402

SCANNED_DIRS = ("shell", "clients", "formkit", "efile")

# path: text of the line (stripped) -> why it stays.
ALLOWED = {
    ("efile/fire_writer.cpp", ': platform::FormatDateTime("yyyymmddhhnn", platform::Now());'):
        "the writer's own time stamp when its caller hands none in",
    ("efile/efw2_writer.cpp", ': platform::FormatDateTime("yyyymmddhhnnss", platform::Now());'):
        "the writer's own time stamp when its caller hands none in",
    ("clients/client_activation.cpp", 'users.FieldByName("LogonDate").SetAsDateTime(platform::Now());'):
        "the session row's logon time, written as the data module writes it",
    ("shell/version_check.cpp", "static std::string host(kDefaultVersionCheckHost);"):
        "the update server's address, set once for the process (tests point it elsewhere)",
    ("shell/background_version_check.cpp", "static std::mutex mutex;"):
        "guards the update server's address against the checks' threads",
    ("formkit/window/tax_panel_editors.cpp", "static std::vector<const platform::TDataSet*> walked;"):
        "the state lists being walked by a combo at this moment: empty again when the walk returns",
}

CLOCK_READ = re.compile(r"\bCurrentClock\s*\(|\bSetCurrentClock\b|\bplatform::(?:Now|Date|Time)\s*\(\s*\)")
STATIC_LOCAL = re.compile(r"^\s+static\s+(?!const\b|constexpr\b|inline\b|void\b|std::unique_ptr<)[\w:<>,\s*&]+?\s\*?\w+\s*(?:[=;{(])")
# A name followed by a parameter list (empty, or with a "type name" pair):
# a static member function, not a variable made with constructor arguments.
FUNCTION_DECLARATION = re.compile(r"\w\s*\((?:\s*\)|[^)]*\w[\s*&]+\w)")
NAMESPACE_VARIABLE = re.compile(
    r"^(?!const\b|constexpr\b|using\b|namespace\b|template\b|class\b|struct\b|enum\b|typedef\b|extern\b|"
    r"static_assert\b|return\b|inline\b|friend\b)[A-Za-z_][\w:<>,]*(?:\s*[*&])?\s+\*?[A-Za-z_]\w*\s*(?:=[^=;][^;]*)?;\s*$"
)


def code_of(line):
    """The line without its // comment (string literals are not parsed: a
    "//" inside one ends the code early, which only hides text)."""
    at = line.find("//")
    return line if at < 0 else line[:at]


def hits_of_file(path, text):
    hits = []
    in_block_comment = False
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw
        if in_block_comment:
            end = line.find("*/")
            if end < 0:
                continue
            line = line[end + 2:]
            in_block_comment = False
        start = line.find("/*")
        if start >= 0 and line.find("*/", start) < 0:
            in_block_comment = True
            line = line[:start]
        code = code_of(line)
        if not code.strip() or code.lstrip().startswith("#"):
            continue
        why = None
        if CLOCK_READ.search(code):
            why = "reads the installed clock"
        elif path.endswith(".cpp") and STATIC_LOCAL.match(code) and not FUNCTION_DECLARATION.search(code):
            why = "mutable static"
        elif NAMESPACE_VARIABLE.match(code):
            why = "mutable variable at namespace scope"
        if why is not None and (path, raw.strip()) not in ALLOWED:
            hits.append((path, number, why, raw.strip()))
    return hits


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    args = parser.parse_args(argv)
    hits = []
    for path, full in source_files(args.root, SCANNED_DIRS):
        hits.extend(hits_of_file(path, read_source(full)))
    for path, number, why, text in hits:
        print(f"{path}:{number}: {why}: {text}")
    return 1 if hits else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
