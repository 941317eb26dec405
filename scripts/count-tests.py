#!/usr/bin/env python3
"""Counts the test cases of one ctest run: prints "PASSED FAILED".

Usage: count-tests.py CTEST_LOG RESULTS_DIR

Each test executable wrote its GoogleTest results to RESULTS_DIR/<name>.xml; the ctest
log tells how each executable ended. A case counts once: passed, or failed when it has a
failure. Skipped and disabled cases count as neither. An executable that failed without
a failing case (a crash, a timeout, a leak report at exit) counts as one failure; one
that passed but left no results counts as one pass.
"""

import os
import re
import sys
import xml.etree.ElementTree as ElementTree

CTEST_RESULT = re.compile(r"Test\s+#\d+: (\S+) \.*\s*(Passed|\*\*\*.*?)\s+[\d.]+ sec")
XML_DECLARATION = re.compile(r"^\s*<\?xml[^>]*\?>")


def executables(log_path):
    """Name -> True when ctest reported the executable as passed."""
    ended = {}
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for line in log:
            match = CTEST_RESULT.search(line)
            if match:
                ended[match.group(1)] = match.group(2) == "Passed"
    return ended


def cases(xml_path):
    """(passed, failed) cases of one results file, or None when it cannot be read."""
    # GoogleTest copies parameter texts byte for byte, so a file need not be valid UTF-8:
    # read every byte as one character and drop the declaration that says UTF-8.
    try:
        with open(xml_path, "rb") as results:
            text = results.read().decode("latin-1")
        root = ElementTree.fromstring(XML_DECLARATION.sub("", text, count=1))
    except (OSError, ElementTree.ParseError):
        return None
    passed = failed = 0
    for case in root.iter("testcase"):
        if case.get("status", "run") != "run" or case.get("result") == "skipped":
            continue
        if case.find("failure") is not None:
            failed += 1
        else:
            passed += 1
    return passed, failed


def main(log_path, results_dir):
    total_passed = total_failed = 0
    for name, ok in sorted(executables(log_path).items()):
        counted = cases(os.path.join(results_dir, name + ".xml"))
        if counted is None:
            print(f"count-tests: {name} left no results", file=sys.stderr)
            counted = (1, 0) if ok else (0, 1)
        passed, failed = counted
        if not ok and failed == 0:
            print(f"count-tests: {name} failed outside its test cases", file=sys.stderr)
            failed = 1
        total_passed += passed
        total_failed += failed
    print(total_passed, total_failed)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
