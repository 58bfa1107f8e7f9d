#!/usr/bin/python3
"""Finds one qualified name defined twice in a linked program (a one-definition-rule violation).

Two classes of one name in two files link without a word: the linker keeps one copy of each
inline member (a destructor, say) and every user of the other class then runs it on the wrong
layout. The debug information still holds each translation unit's own view, so this walks the
DWARF of the given executables or objects and gathers, outside anonymous namespaces and function
bodies:
  - every class, struct, union and enum definition, by qualified name;
  - every function definition with external linkage, by its demangled qualified name with its
    parameters (the linkage name read back, so that overloads stay apart, and the compiler's own
    variants of one constructor or destructor, such as GCC's unified "C4" and clang's complete and
    base "C1"/"C2", are one name whatever compiler built the program);
each with the file and line that define it. A name defined at two different places is reported,
when one of those places lies under a --root folder (the program's own sources and generated
files; the system's headers are not ours to judge).

Usage: odr_check.py [--root DIR]... [--expect NAME]... FILE...
  Exit status 0 when nothing is found, 1 when a name is defined twice, 2 on a usage error, a
  file without debug information, or debug information that names no file under the roots. With --expect, the run succeeds only when exactly the expected
  names are reported (the check's own test, over a fixture that holds deliberate duplicates).
"""
import argparse
import os
import subprocess
import sys
from collections import defaultdict

from elftools.elf.elffile import ELFFile

TYPE_TAGS = {"DW_TAG_class_type", "DW_TAG_structure_type", "DW_TAG_union_type", "DW_TAG_enumeration_type"}
REF_FORMS = {"DW_FORM_ref1", "DW_FORM_ref2", "DW_FORM_ref4", "DW_FORM_ref8", "DW_FORM_ref_udata"}


def text(die, name):
    a = die.attributes.get(name)
    if a is None:
        return None
    v = a.value
    return v.decode("utf-8", "replace") if isinstance(v, bytes) else v


class UnitFiles:
    """The file names of one compilation unit's line table, by DW_AT_decl_file index."""

    def __init__(self, dwarf, cu):
        self.names = {}
        prog = dwarf.line_program_for_CU(cu)
        if prog is None:
            return
        top = cu.get_top_DIE()
        comp_dir = text(top, "DW_AT_comp_dir") or ""
        version = prog.header["version"]
        dirs = [d.decode("utf-8", "replace") if isinstance(d, bytes) else d
                for d in prog.header["include_directory"]]
        for i, entry in enumerate(prog.header["file_entry"]):
            name = entry.name.decode("utf-8", "replace") if isinstance(entry.name, bytes) else entry.name
            di = entry.dir_index
            if version >= 5:
                folder = dirs[di] if di < len(dirs) else ""
                index = i
            else:
                folder = comp_dir if di == 0 else (dirs[di - 1] if di - 1 < len(dirs) else "")
                index = i + 1
            if name.startswith("<"):  # "<built-in>": the compiler's own types
                self.names[index] = name
            else:
                self.names[index] = os.path.realpath(os.path.join(comp_dir, folder, name))

    def place(self, die):
        f = die.attributes.get("DW_AT_decl_file")
        line = die.attributes.get("DW_AT_decl_line")
        if f is None:
            return None
        return (self.names.get(f.value, "?%d" % f.value), line.value if line else 0)


def ref_offset(die, name):
    a = die.attributes.get(name)
    if a is None:
        return None
    if a.form in REF_FORMS:
        return a.value + die.cu.cu_offset
    if a.form == "DW_FORM_ref_addr":
        return a.value
    return None


def scan(path, types, functions, roots):
    """Adds the definitions of one ELF file: name -> {place: set of unit names}. With roots, only
    the namespaces and classes opened or defined under them are searched (the system's libraries'
    are by far the most, and not ours to judge)."""
    with open(path, "rb") as f:
        elf = ELFFile(f)
        if not elf.has_dwarf_info():
            raise SystemExit("odr_check: %s has no debug information (build with -g)" % path)
        dwarf = elf.get_dwarf_info()
        units = 0
        for cu in dwarf.iter_CUs():
            units += 1
            top = cu.get_top_DIE()
            unit = "%s (%s)" % (text(top, "DW_AT_name") or "?", os.path.basename(path))
            files = UnitFiles(dwarf, cu)
            declared = {}  # offset of a function declaration -> (qualified name, linkage, external, place)
            pending = []   # definitions that point to their declaration

            def function(die, qual, linkage, external, place):
                if place is None:
                    return
                key = linkage or (qual if external else None)
                if key and external:
                    functions[key][place].add(unit)

            def ours(place):
                return not roots or (place is not None and place[0].startswith(roots))

            def walk(parent, scope):
                for die in parent.iter_children():
                    tag = die.tag
                    if tag == "DW_TAG_namespace":
                        name = text(die, "DW_AT_name")
                        # An anonymous namespace gives internal linkage: skipped. A namespace
                        # without a place (clang gives none) is searched: its definitions have theirs.
                        place = files.place(die)
                        if name and (place is None or ours(place)):
                            walk(die, scope + name + "::")
                    elif tag in TYPE_TAGS:
                        name = text(die, "DW_AT_name")
                        if not name or name[0] in "<.":  # unnamed types and closures
                            continue
                        qual = scope + name
                        place = files.place(die)
                        if "DW_AT_declaration" not in die.attributes and place is not None:
                            types[qual][place].add(unit)
                        if die.has_children and ours(place):
                            walk(die, qual + "::")
                    elif tag == "DW_TAG_subprogram":
                        name = text(die, "DW_AT_name")
                        linkage = text(die, "DW_AT_linkage_name") or text(die, "DW_AT_MIPS_linkage_name")
                        external = "DW_AT_external" in die.attributes
                        qual = scope + (name or "")
                        if "DW_AT_declaration" in die.attributes:
                            declared[die.offset] = (qual, linkage, external, files.place(die))
                        elif "DW_AT_specification" in die.attributes:
                            pending.append(die)
                        elif "DW_AT_abstract_origin" not in die.attributes and name:
                            if "DW_AT_artificial" not in die.attributes:
                                function(die, qual, linkage, external, files.place(die))

            walk(top, "")
            for die in pending:
                decl = declared.get(ref_offset(die, "DW_AT_specification"))
                if decl is None:  # declared in an anonymous namespace or a local class
                    continue
                qual, linkage, external, place = decl
                if "DW_AT_artificial" in die.attributes:
                    continue
                own = files.place(die)
                function(die, qual, text(die, "DW_AT_linkage_name") or linkage, external, own or place)
        if units == 0:
            raise SystemExit("odr_check: %s has no compilation units in its debug information" % path)


def demangle_all(names):
    """The demangled form of each name (one run of the demangler for them all); a name that is not
    mangled comes back as it is."""
    names = list(names)
    mangled = [n for n in names if n.startswith("_Z")]
    out = {n: n for n in names}
    if not mangled:
        return out
    for tool in ("c++filt", "llvm-cxxfilt"):
        try:
            run = subprocess.run([tool], input="\n".join(mangled) + "\n", capture_output=True, text=True, check=True)
        except (OSError, subprocess.CalledProcessError):
            continue
        lines = run.stdout.split("\n")
        if len(lines) >= len(mangled):
            out.update(zip(mangled, lines))
            return out
    raise SystemExit("odr_check: no demangler (c++filt or llvm-cxxfilt) could read the linkage names")


def by_demangled_name(functions):
    """The function table keyed by demangled names: the definitions of names that demangle alike
    (the variants of one constructor) are gathered under one."""
    names = demangle_all(functions.keys())
    merged = defaultdict(lambda: defaultdict(set))
    for name, places in functions.items():
        for place, units in places.items():
            merged[names[name]][place] |= units
    return merged


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", action="append", default=[], help="folder of the program's own files")
    parser.add_argument("--expect", action="append", default=[], help="a name the run must report")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    roots = [os.path.realpath(r) + os.sep for r in args.root]

    types = defaultdict(lambda: defaultdict(set))
    functions = defaultdict(lambda: defaultdict(set))
    for path in args.files:
        scan(path, types, functions, tuple(roots))
    functions = by_demangled_name(functions)

    def ours(places):
        return not roots or any(p[0].startswith(tuple(roots)) for p in places)

    # A search that saw nothing of the roots has checked nothing: the debug information names other
    # folders (objects reused by a compiler cache from another checkout, a moved build tree).
    if roots and not any(ours(places) for table in (types, functions) for places in table.values()):
        print("odr_check: no definition of the debug information lies under %s: its paths name other folders, "
              "so nothing could be checked (rebuild here without a shared compiler cache)" % ", ".join(args.root))
        return 2

    found = {}
    for kind, table in (("class", types), ("function", functions)):
        for name, places in table.items():
            if len(places) > 1 and ours(places):
                found[name] = (kind, places)
    for name in sorted(found):
        kind, places = found[name]
        print("%s %s is defined at %d places:" % (kind, name, len(places)))
        for (path, line), units in sorted(places.items()):
            print("  %s:%d  (in %s)" % (path, line, ", ".join(sorted(units)[:3])))
    if args.expect:
        if set(found) != set(args.expect):
            print("expected exactly: %s" % ", ".join(sorted(args.expect)))
            return 1
        print("the expected duplicates were found, and nothing else")
        return 0
    if found:
        print("%d names are defined more than once: give each its own name" % len(found))
        return 1
    print("no name is defined twice (%d classes, %d functions)" % (len(types), len(functions)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
