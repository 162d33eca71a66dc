#!/usr/bin/env python3
"""Runs the include check over one case of tests/fixtures/includecheck/: the shared tree "base"
with the case's files laid over it, and the case's "exceptions.txt" when it has one. The case's
"expected.txt" gives the exit code on its first line and, below, text the report must hold (a
regular expression)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

checker, case = sys.argv[1], sys.argv[2]
base = os.path.join(os.path.dirname(case.rstrip("/")), "base")
with open(os.path.join(case, "expected.txt"), encoding="utf-8") as f:
    code, _, expected = f.read().partition("\n")
expected = expected.rstrip("\n")

with tempfile.TemporaryDirectory() as tree:
    shutil.copytree(base, tree, dirs_exist_ok=True)
    shutil.copytree(case, tree, dirs_exist_ok=True)
    command = [sys.executable, checker, "--root", tree]
    if os.path.exists(os.path.join(case, "exceptions.txt")):
        command += ["--exceptions", os.path.join(case, "exceptions.txt")]
    run = subprocess.run(command, capture_output=True, text=True)

report = run.stdout + run.stderr
print(report, end="")
if run.returncode != int(code):
    sys.exit(f"the check should end with {code}, ended with {run.returncode}")
if not re.search(expected, report):
    sys.exit(f"the report lacks:\n{expected}")
