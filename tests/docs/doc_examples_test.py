#!/usr/bin/env python3
"""Runs the examples of the README and of the manual pages against the tool
as built, in a folder laid out as after an install, and compares what they
print with what the documents say they print.

README: every line "$ COMMAND" of an indented block runs, and the lines after
it up to the next "$" are its output (standard output and standard error as
one). A block that starts with "[" is a part of the installed limits file and
must stand in it as written. Manual pages: every command of an EXAMPLES or
ARCHIVE display (.RS … .RE) runs and must succeed.

Not run: examples that need root, a KISS server, a TNC, a display or a
PostgreSQL server (lines of those kinds hold no "$" in the README).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

REPO, TOOL_DIR = sys.argv[1], sys.argv[2]
SAMPLES = ["pass-2026-10-14a.kss", "pass-2026-10-14b.kss", "pass-2026-10-15.txt",
           "passes-2026-10-16.kss"]
failures = []


def lay_out():
    """A working folder, a home, and the installed files where the package puts them."""
    root = tempfile.mkdtemp(prefix="orvinel-docs-")
    installed = os.path.join(root, "installed")
    os.makedirs(os.path.join(installed, "samples"))
    os.makedirs(os.path.join(root, "work", "captures"))
    os.makedirs(os.path.join(root, "home"))
    for name in SAMPLES:
        source = os.path.join(REPO, "samples", name)
        shutil.copy(source, os.path.join(installed, "samples", name))
        shutil.copy(source, os.path.join(root, "work", "captures", name))
    shutil.copy(os.path.join(REPO, "samples", SAMPLES[0]), os.path.join(root, "work", "pass.kss"))
    shutil.copy(os.path.join(REPO, "docs", "limits.ini"), os.path.join(installed, "limits.ini"))
    return root


def run(root, command, previous_status):
    command = command.replace("/usr/share/orvinel", os.path.join(root, "installed"))
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update(PATH=TOOL_DIR + os.pathsep + env.get("PATH", "/usr/bin:/bin"),
               HOME=os.path.join(root, "home"), LC_ALL="C.UTF-8")
    done = subprocess.run(["bash", "-c", f"(exit {previous_status}); {command}"],
                          cwd=os.path.join(root, "work"), env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=120)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def indented_blocks(text):
    """The README's indented code blocks, each a list of lines without the indent."""
    blocks, block = [], []
    for line in text.split("\n"):
        if line.startswith("    ") or (block and line == ""):
            block.append(line[4:])
        else:
            if block:
                blocks.append(block)
            block = []
    if block:
        blocks.append(block)
    return [[line for line in b] for b in blocks]


def check_readme():
    root = lay_out()
    text = open(os.path.join(REPO, "README.md"), encoding="utf-8").read()
    # The package is built in a folder of its own: the tests' build/ keeps its settings.
    for line in text.split("\n"):
        if "BUILD_TESTING=OFF" in line and re.search(r"-B build(\s|$)", line):
            failures.append("README: the package is configured into the tests' build/: " + line)
    limits = open(os.path.join(REPO, "docs", "limits.ini"), encoding="utf-8").read().split("\n")
    status = 0
    for block in indented_blocks(text):
        while block and block[-1] == "":
            block.pop()
        if block and block[0].startswith("["):
            at = 0
            for line in block:
                while at < len(limits) and limits[at] != line:
                    at += 1
                if at == len(limits):
                    failures.append(f"README: limits line not in docs/limits.ini in order: {line}")
                    break
            continue
        k = 0
        while k < len(block):
            if not block[k].startswith("$ "):
                k += 1
                continue
            command = block[k][2:]
            k += 1
            expected = []
            while k < len(block) and not block[k].startswith("$ "):
                expected.append(block[k])
                k += 1
            status, output = run(root, command, status)
            got = output.rstrip("\n").split("\n") if output else []
            if got != expected:
                failures.append(f"README: $ {command}\n  said:\n    " + "\n    ".join(expected) +
                                "\n  printed:\n    " + "\n    ".join(got))
    shutil.rmtree(root)


def manual_displays(text):
    """The commands of each section's displays (.RS … .RE), by section."""
    sections = {}
    section = None
    inside = False
    for line in text.split("\n"):
        if line.startswith(".SH "):
            section = line[4:].strip()
        elif line == ".RS":
            inside = True
        elif line == ".RE":
            inside = False
        elif inside and not line.startswith("."):
            sections.setdefault(section, []).append(line.replace("\\-", "-"))
    return sections


def check_manual(name):
    root = lay_out()
    sections = manual_displays(open(os.path.join(REPO, "docs", name), encoding="utf-8").read())
    # The queries of ARCHIVE read an archive such as the EXAMPLES make.
    for command in sections.get("EXAMPLES", []) + sections.get("ARCHIVE", []):
        if "--connect" in command or "--serial" in command:
            continue  # needs a KISS server or a TNC
        status, output = run(root, command, 0)
        # 3: a red limit was crossed, as --check-limits is meant to say.
        if status not in (0, 3) or (status == 3 and "--check-limits" not in command):
            failures.append(f"{name}: {command}\n  ended with {status}:\n{output}")
    shutil.rmtree(root)


check_readme()
for page in ("orvinel-export.1", "orvinel.1"):
    check_manual(page)
for failure in failures:
    print("FAILED: " + failure)
print(f"documents' examples: {'passed' if not failures else 'failed'}")
sys.exit(1 if failures else 0)
