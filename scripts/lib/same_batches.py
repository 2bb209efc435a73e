#!/usr/bin/env python3
"""Checks that one build compiles every target of another in the same translation units.

    same_batches.py PROGRAM-BUILD TESTED-BUILD

For each target that PROGRAM-BUILD compiles, the translation units TESTED-BUILD compiles for the target of the
same folder and name must be the same: each batch (CMake's unity_<n>_cxx.cxx or unity_<n>_c.c) with the same
sources in the same order, and each source compiled on its own the same. Both builds are read from their
compile_commands.json, so that a batch file left over from an older configuration counts for nothing. Exits 1,
naming each target that differs, when one does.
"""
import json
import os
import re
import shlex
import sys

OBJECT_FOLDER = re.compile(r"^(.*/)?CMakeFiles/[^/]+\.dir/")


def units(build):
    """{target's object folder: [what it compiles]}: a batch by its name and text, another source by its path."""
    build = os.path.realpath(build)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as commands:
        entries = json.load(commands)
    targets = {}
    for entry in entries:
        arguments = shlex.split(entry["command"])
        output = arguments[arguments.index("-o") + 1]
        folder = OBJECT_FOLDER.match(output)
        if not folder:
            continue
        source = entry["file"]
        if "/Unity/unity_" in source:
            with open(source, encoding="utf-8") as batch:
                unit = os.path.basename(source) + "\n" + batch.read()
        else:
            unit = source
        targets.setdefault(folder.group(0), []).append(unit)
    return {target: sorted(found) for target, found in targets.items()}


def main(arguments):
    if len(arguments) != 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    program, tested = (units(build) for build in arguments)
    if not any(unit.startswith("unity_") for found in program.values() for unit in found):
        print(f"batches: the build in {arguments[0]} compiles no batches", file=sys.stderr)
        return 1
    differing = [target for target in sorted(program) if tested.get(target) != program[target]]
    for target in differing:
        print(f"batches: {target.rstrip('/')} compiles otherwise in {arguments[1]} than in {arguments[0]}"
              " (other batches or sources, or not at all)", file=sys.stderr)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
