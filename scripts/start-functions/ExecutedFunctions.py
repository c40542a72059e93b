"""Prints the functions of a program that ran in a callgrind profile of it (made with
--compress-strings=no --demangle=no), by their linkage names, sorted, one a line, after a comment
saying where the list comes from. A function that shares its code with others (a constructor's
complete and base variants, functions the compiler found identical) is in the section of one of
their names, and callgrind names one of them: every name of the code is printed.
Usage: ExecutedFunctions.py PROFILE PROGRAM"""
import collections
import re
import subprocess
import sys


def executed_functions(profile, program_ending):
    """The names of the functions of the program (or of no object valgrind could name: it names
    none for the code of a program linked with an earlier list, whose code lies in two sections;
    only the program's own names are kept later) that ran."""
    functions = set()
    in_program = False
    with open(profile, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            if line.startswith("ob="):
                name = line[3:].strip()
                in_program = name.endswith(program_ending) or name == "???"
            elif line.startswith("fn=") and in_program:
                # Callgrind marks the levels of a recursion with 'N.
                functions.add(re.sub(r"'\d+$", "", line[3:].strip()))
    return functions


def code_names(program):
    """The names of each function's code in the program, by address, and the address of each name."""
    names_at = collections.defaultdict(set)
    address_of = {}
    listing = subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True, check=True)
    for line in listing.stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "tTwW":
            address = int(fields[0], 16)
            names_at[address].add(fields[2])
            address_of[fields[2]] = address
    return names_at, address_of


def main():
    profile, program = sys.argv[1], sys.argv[2]
    names_at, address_of = code_names(program)
    listed = set()
    for name in executed_functions(profile, "/" + program.rsplit("/", 1)[-1]):
        if name in address_of:
            listed |= names_at[address_of[name]]
    # The static initialisers and main lie together already (the link script takes them whole).
    # (GCC's local aliases name no section.)
    listed = {name for name in listed
              if not name.startswith("_GLOBAL__sub_I_") and name != "main" and not name.endswith(".localalias")}
    print("# Written by scripts/start-functions.sh: the program's functions that run from its start to the")
    print("# main window after the login, laid side by side by the program's link (app/CMakeLists.txt).")
    for name in sorted(listed):
        print(name)


if __name__ == "__main__":
    main()
