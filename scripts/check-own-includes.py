#!/usr/bin/env python3
"""Compiles source files one by one, syntax only, to show that each includes what it uses.

    scripts/check-own-includes.py <build folder> [--all] [-j jobs] [file.cpp...]

A unity batch compiles its files together, so a file that uses a name only another file of its
batch includes builds there and breaks the day the batches shift. This check compiles each file on
its own with the options of its target (read from <build folder>/compile_commands.json; a batched
file takes its batch's options), with the compiler the build does not use when it is installed
(g++ beside a clang build, clang++ beside a GCC build), so that a touched file also compiles with
the other one, and the build's compiler otherwise, warnings as errors.

The files: those named; with --all every source file of the build; by default the .cpp files a
change touched, and the .cpp of each touched header, relative to origin/main (or main) when the
branch has left it, else to the last commit (a merge: all it brought), with what is not committed
yet.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys


def run_git(root, *args):
    result = subprocess.run(["git", "-C", root, *args], capture_output=True, text=True)
    return result.stdout.split() if result.returncode == 0 else None


def touched_files(root):
    """The .cpp files a change touched (see the module's text), as absolute paths."""
    base = None
    head = run_git(root, "rev-parse", "HEAD")
    for main in ("origin/main", "main"):
        merge_base = run_git(root, "merge-base", main, "HEAD")
        if merge_base:
            break
    if merge_base and head and merge_base != head:
        base = merge_base[0]
    elif run_git(root, "rev-parse", "--verify", "--quiet", "HEAD~1"):
        base = "HEAD~1"
    names = set(run_git(root, "diff", "--name-only", "--diff-filter=d", base) or []) if base else set()
    names |= set(run_git(root, "diff", "--name-only", "--diff-filter=d", "HEAD") or [])
    names |= set(run_git(root, "ls-files", "--others", "--exclude-standard") or [])
    files = set()
    for name in names:
        stem, ext = os.path.splitext(name)
        if ext == ".cpp":
            files.add(os.path.join(root, name))
        elif ext == ".h" and os.path.exists(os.path.join(root, stem + ".cpp")):
            files.add(os.path.join(root, stem + ".cpp"))
    return files


def commands_by_file(build):
    """Each source file's compile command: its own, or its unity batch's."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    include = re.compile(r'^#include "(.+)"')
    commands = {}
    for entry in entries:
        name = entry["file"]
        sources = [name]
        if re.search(r"/Unity/unity_[0-9]+_cxx\.cxx$", name):
            with open(name) as batch:
                sources = [m.group(1) for m in map(include.match, batch) if m]
        for source in sources:
            commands.setdefault(os.path.realpath(source), entry)
    return commands


def command_args(entry):
    return shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])


def other_compiler(commands):
    """The C++ compiler the build does not use, when installed: g++ for a clang build, else clang++."""
    first = next(iter(commands.values()), None)
    build_compiler = os.path.basename(command_args(first)[0]) if first else ""
    return shutil.which("g++" if "clang" in build_compiler else "clang++")


def syntax_command(entry, source, compiler):
    args = command_args(entry)
    out = [compiler or args[0]]
    clang = "clang" in os.path.basename(out[0])
    skip = False
    for arg in args[1:]:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif arg in ("-c", "-MD", "-MMD") or arg == entry["file"]:
            pass
        elif clang and arg.startswith("-Wno-subobject-linkage"):
            pass  # GCC's only, for batched test files
        else:
            out.append(arg)
    if clang:
        out.append("-Wno-unknown-warning-option")
    return out + ["-fsyntax-only", "-Werror", source]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("files", nargs="*")
    parser.add_argument("--all", action="store_true", help="every source file of the build")
    parser.add_argument("-j", type=int, default=os.cpu_count() or 2, help="compiles at once")
    options = parser.parse_intermixed_args()
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    build = os.path.realpath(options.build)
    commands = commands_by_file(build)
    if options.all:
        files = {f for f in commands if not f.startswith(build + os.sep)}
    elif options.files:
        files = {os.path.realpath(f) for f in options.files}
    else:
        files = touched_files(root)
    unknown = sorted(f for f in files if f not in commands)
    files = sorted(f for f in files if f in commands)
    for f in unknown:
        if not f.startswith(os.path.join(root, "bench") + os.sep):
            print(f"not in the build, not checked: {os.path.relpath(f, root)}")
    compiler = other_compiler(commands)

    def check(source):
        entry = commands[source]
        result = subprocess.run(syntax_command(entry, source, compiler), cwd=entry["directory"],
                                capture_output=True, text=True)
        return source, result.returncode, result.stdout + result.stderr

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max(1, options.j)) as pool:
        for source, code, output in pool.map(check, files):
            if code != 0:
                failed += 1
                print(f"== {os.path.relpath(source, root)} does not compile on its own:\n{output}")
    name = os.path.basename(compiler) if compiler else "the build's compiler"
    print(f"{len(files) - failed} of {len(files)} files compile on their own ({name})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
