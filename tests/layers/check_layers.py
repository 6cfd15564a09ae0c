#!/usr/bin/env python3
"""Fails when a file under src/ includes a header it must not reach.

Every source folder is a unit; the table UNITS below is the one place where
the allowed arrows are written. A file may include:
  - any header of its own unit;
  - any header of a unit its unit depends on, when that unit is a layer
    (data/, ui/: everything in them is meant for the units above);
  - only the public headers of a subsystem its unit depends on (what the
    subsystem offers the others), never its internals, unless the table
    INSIDE lets a part of a subsystem see the rest of it.
Includes that resolve to no file under src/ (Qt, the standard library,
SQLite) are not the project's and are skipped.

Usage: check_layers.py SRC_DIR     check the tree, print each offence
       check_layers.py --self-test check the checker on a small made-up tree
"""

import os
import re
import sys
import tempfile

# unit: (units it may include, public headers or None when all are public)
# Arrows point down only:
#   data <- domain <- ui <- {reference, reservations, schedule, tools, reports/windows,
#                            reports/charts, reports} <- app
#   data <- reports/engine <- {every subsystem, app}
# A subsystem reaches another only through a typed interface in ui/ or the
# report engine's public headers; app sees each subsystem's registration
# header (Windows.h) and the report front (command line, preview).
SUBSYSTEM_NEEDS = {"data", "domain", "ui", "reports/engine"}
ENGINE_PUBLIC = {
    "FormulaText.h", "RenderedReport.h", "ReportDefinition.h", "ReportDocument.h",
    "ReportError.h", "ReportJob.h", "ReportPresenter.h", "SheetExport.h",
}
UNITS = {
    "data": (set(), None),
    "domain": ({"data"}, None),
    "ui": ({"data", "domain"}, None),
    "reports/engine": ({"data"}, ENGINE_PUBLIC),
    "reference": (SUBSYSTEM_NEEDS, {"Windows.h"}),
    "reservations": (SUBSYSTEM_NEEDS, {"Windows.h"}),
    "reservations/search": (SUBSYSTEM_NEEDS | {"reservations"}, {"Windows.h"}),
    "schedule": (SUBSYSTEM_NEEDS, {"Windows.h"}),
    # The statement command prints what the accounts window prints.
    "tools": (SUBSYSTEM_NEEDS, {"Windows.h", "StatementReport.h"}),
    "reports/windows": (SUBSYSTEM_NEEDS, {"Windows.h"}),
    "reports/charts": (SUBSYSTEM_NEEDS, {"Windows.h"}),
    "reports": (SUBSYSTEM_NEEDS, {"ReportCommand.h", "ReportPreview.h"}),
    "app": ({"data", "domain", "ui", "reports/engine", "reference", "reservations",
             "reservations/search", "schedule", "tools", "reports/windows", "reports/charts",
             "reports"},
            set()),
}
# (unit, unit whose internals it may see). The search windows belong to the
# reservation subsystem and work on the reservation window's own cursor.
INSIDE = {("reservations/search", "reservations")}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".cpp", ".h", ".hpp", ".cc")


def unit_of(rel):
    """The unit of a path relative to src/: its longest matching folder."""
    folder = os.path.dirname(rel)
    while folder:
        if folder in UNITS:
            return folder
        folder = os.path.dirname(folder)
    return None


def resolve(src, rel_file, name):
    """The included file relative to src/, or None when it is not the project's."""
    for base in (os.path.dirname(rel_file), ""):
        cand = os.path.normpath(os.path.join(base, name))
        if not cand.startswith("..") and os.path.isfile(os.path.join(src, cand)):
            return cand
    return None


def offence(rel_file, header):
    """Why rel_file must not include header (both relative to src/), or None."""
    a, b = unit_of(rel_file), unit_of(header)
    if a is None:
        return "the file lies in no unit: add its folder to the table in tests/layers"
    if b is None or a == b:
        return None
    needs, _ = UNITS[a]
    if b not in needs:
        return f"{a} -> {b} is no allowed arrow ({a} may include {', '.join(sorted(needs)) or 'nothing'})"
    public = UNITS[b][1]
    if (a, b) in INSIDE:
        return None
    if public is not None and os.path.basename(header) not in public and os.path.dirname(header) == b:
        shown = ", ".join(sorted(public)) or "none"
        return f"{a} -> {b} reaches its internals (public headers of {b}: {shown})"
    if public is not None and os.path.dirname(header) != b:
        return f"{a} -> {b} reaches its internals (a header in a sub-folder of {b})"
    return None


def check(src):
    found = []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for f in sorted(files):
            if not f.endswith(SOURCES):
                continue
            path = os.path.join(root, f)
            rel = os.path.relpath(path, src)
            with open(path, encoding="utf-8", errors="replace") as fh:
                for n, line in enumerate(fh, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    header = resolve(src, rel, m.group(1))
                    if header is None:
                        continue
                    why = offence(rel, header)
                    if why:
                        found.append(f"src/{rel}:{n}: includes {header}: {why}")
    return found


def self_test():
    # (file, include, header file that exists, must it fail?)
    cases = [
        ("ui/Window.cpp", "data/Cursor.h", "data/Cursor.h", False),
        ("ui/LeaveCheck.cpp", "domain/Values.h", "domain/Values.h", False),
        ("domain/Values.cpp", "data/Money.h", "data/Money.h", False),
        ("domain/Drafts.cpp", "ui/Window.h", "ui/Window.h", True),
        ("data/Cursor.cpp", "domain/Values.h", "domain/Values.h", True),
        ("ui/Window.cpp", "Window.h", "ui/Window.h", False),
        ("data/Cursor.cpp", "ui/Window.h", "ui/Window.h", True),
        ("reports/engine/ReportJob.cpp", "ui/Window.h", "ui/Window.h", True),
        ("reference/fAgent.cpp", "reservations/fRes.h", "reservations/fRes.h", True),
        ("reference/fAgent.cpp", "reservations/Windows.h", "reservations/Windows.h", True),
        ("reports/windows/fList.cpp", "reports/engine/ReportJob.h", "reports/engine/ReportJob.h", False),
        ("reports/windows/fList.cpp", "reports/engine/FormulaParser.h", "reports/engine/FormulaParser.h", True),
        ("reports/windows/fList.cpp", "app/fMainTour.h", "app/fMainTour.h", True),
        ("reservations/search/fResSearch.cpp", "reservations/fRes.h", "reservations/fRes.h", False),
        ("reservations/fRes.cpp", "reservations/search/fResSearch.h", "reservations/search/fResSearch.h", True),
        ("app/RegisterWindows.cpp", "tools/Windows.h", "tools/Windows.h", False),
        ("app/RegisterWindows.cpp", "tools/Archiver.h", "tools/Archiver.h", True),
        ("app/main.cpp", "reports/ReportCommand.h", "reports/ReportCommand.h", False),
        ("tools/fArchive.cpp", "QWidget", None, False),
        ("tools/fArchive.cpp", "../ui/Window.h", "ui/Window.h", False),
        ("tools/fArchive.cpp", "../schedule/fSchedWin.h", "schedule/fSchedWin.h", True),
        ("stray/x.cpp", "data/Cursor.h", "data/Cursor.h", True),
    ]
    failures = 0
    for i, (file, inc, header, must_fail) in enumerate(cases):
        with tempfile.TemporaryDirectory() as src:
            for p in filter(None, (file, header)):
                os.makedirs(os.path.join(src, os.path.dirname(p)), exist_ok=True)
            if header:
                open(os.path.join(src, header), "w").close()
            with open(os.path.join(src, file), "w") as fh:
                fh.write(f'// case {i}\n#include <vector>\n#include "{inc}"\n')
            found = check(src)
            want_line = f"src/{file}:3: includes "
            if must_fail != bool(found) or (found and not found[0].startswith(want_line)):
                failures += 1
                print(f"self-test case {i}: {file} including {inc}: "
                      f"expected {'an offence' if must_fail else 'none'}, got {found}")
    print(f"self-test: {len(cases) - failures} of {len(cases)} cases as expected")
    return failures == 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return 0 if self_test() else 1
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print(__doc__, file=sys.stderr)
        return 2
    found = check(argv[1])
    for line in found:
        print(line)
    if found:
        print(f"layers: {len(found)} include(s) break the allowed arrows", file=sys.stderr)
        return 1
    print("layers: every include follows the allowed arrows")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
