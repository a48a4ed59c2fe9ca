#!/usr/bin/env python3
"""The notices of the third-party code in the Windows bundle's DLLs.

  windows-notices.py gather BUNDLE QT_SOURCE QT_BUILD [--component LINE]...
      writes BUNDLE/licences/qt-<id>.txt for every component that qtbase's qt_attribution.json
      files name and that was compiled into a DLL or plugin of the bundle, and the index
      BUNDLE/licences/INDEX.txt: one line per component, tab-separated, with its name, version,
      licence, the DLLs it is in and its notice file. Each --component line ("name|version|
      licence|dll dll...|notice") adds one more, for code that is not Qt's 3rdparty (the tool,
      Qt itself, MinGW's runtime, QCustomPlot), whose notice the caller has put there.
  windows-notices.py check BUNDLE [QT_SOURCE QT_BUILD]
      lists every DLL's and program's components from the index and fails when a DLL or program
      of the bundle is in no line, a notice is missing or empty, or, given the Qt build, when a
      component compiled into a DLL has no line for that DLL or its notice lacks its licence.

What was compiled into a DLL comes from the Qt build itself: the objects its link step took
(through the static libraries built beside it, such as the bundled FreeType) and every file
each object's compilation read, as ninja recorded them. So only the features that this
configuration enabled count, and code that Qt includes into its own files (tinycbor, easing)
is found too.
"""
import json
import os
import subprocess
import sys
from pathlib import Path

INDEX = "INDEX.txt"


def ninja_edges(build):
    """The build statements of build.ninja: {output: (rule, inputs)}, inputs explicit and
    implicit, paths as written."""
    edges = {}
    text = (build / "build.ninja").read_text(errors="replace").replace("$\n", "")
    for line in text.splitlines():
        if not line.startswith("build "):
            continue
        # Words split at unescaped blanks; the first unescaped colon ends the outputs.
        words = []
        word = ""
        line = line[len("build "):]
        i = 0
        while i < len(line):
            c = line[i]
            if c == "$" and i + 1 < len(line):
                word += line[i + 1]
                i += 1
            elif c == " " or (c == ":" and ":" not in words):
                if word:
                    words.append(word)
                word = ""
                if c == ":":
                    words.append(":")
            else:
                word += c
            i += 1
        if word:
            words.append(word)
        colon = words.index(":")
        outputs = [w for w in words[:colon] if w != "|"]
        rule = words[colon + 1]
        inputs = []
        for w in words[colon + 2:]:
            if w == "||":
                break
            if w != "|":
                inputs.append(w)
        for out in outputs:
            edges[out] = (rule, inputs)
    return edges


def ninja_deps(build):
    """{object: [files its compilation read]} as ninja recorded them."""
    deps = {}
    listing = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], check=True,
                             capture_output=True, text=True).stdout
    current = None
    for line in listing.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            current = deps.setdefault(line.split(": #deps")[0], [])
        elif current is not None:
            current.append(line.strip())
    return deps


def compiled_files(build, source, target):
    """The files under source that went into target (a path in build.ninja), relative to
    source."""
    edges = ninja_edges(build)
    deps = ninja_deps(build)
    objects = []
    pending = [target]
    seen = set()
    while pending:
        rule, inputs = edges[pending.pop()]
        for item in inputs:
            if item in seen:
                continue
            seen.add(item)
            if item.endswith((".obj", ".o")):
                objects.append(item)
            elif item.endswith(".a") and item in edges and "STATIC_LIBRARY" in edges[item][0]:
                pending.append(item)
    root = source.resolve()
    files = set()
    for obj in objects:
        for name in deps.get(obj, []) + edges.get(obj, ("", []))[1]:
            path = Path(os.path.normpath(build / name))
            try:
                files.add(path.relative_to(root).as_posix())
            except ValueError:
                pass
    return files


def attributions(source):
    """Every component of qtbase's qt_attribution.json files outside tests, each with the
    folder of its file ("folder"), the files it names ("files") and the file or folder that
    holds it ("path"), relative to the source."""
    found = []
    for path in sorted(source.glob("src/**/qt_attribution.json")):
        if "tests" in path.relative_to(source).parts:
            continue
        entries = json.loads(path.read_text(), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            folder = path.parent.relative_to(source)
            names = entry.get("Files", "").replace(",", " ").split()
            found.append(dict(entry, folder=path.parent,
                              files={(folder / n).as_posix() for n in names},
                              path=(folder / entry.get("Path", ".")).as_posix()))
    return found


HEADERS = (".h", ".hh", ".hpp", ".hxx")


def is_in(component, files):
    """Whether a compilation read the component's code: a file it names, or a file that is no
    header under its path. Headers alone do not count: every DLL reads qhash.h, and Qt GUI
    reads zlib's and PCRE2's headers, without their code."""
    if component["files"]:
        return bool(component["files"] & files)
    prefix = component["path"] + "/"
    return any(f == component["path"] or (f.startswith(prefix) and not f.endswith(HEADERS))
               for f in files)


def licence_texts(component):
    names = component.get("LicenseFiles") or [component.get("LicenseFile")]
    return [(component["folder"] / n).read_text(errors="replace") for n in names if n]


def notice(component, dlls):
    lines = [f"{component['Name']} {component.get('Version', '')}".rstrip()]
    if "Homepage" in component:
        lines.append(component["Homepage"])
    lines.append(f"Em (in): {' '.join(dlls)}")
    lines.append(f"Licença (licence): {component.get('License', '')} "
                 f"({component.get('LicenseId', component.get('License', ''))})")
    lines.append("")
    if "CopyrightFile" in component:
        lines.append((component["folder"] / component["CopyrightFile"]).read_text(
            errors="replace").strip())
    else:
        lines.append(component.get("Copyright", "").strip())
    for text in licence_texts(component):
        lines += ["", "-" * 72, "", text.strip()]
    return "\n".join(lines) + "\n"


def qt_dlls(bundle, build):
    """{name of a DLL of the bundle: its path in build.ninja}, for those Qt built."""
    outputs = {Path(out).name: out for out, (rule, _) in ninja_edges(build).items()
               if out.endswith(".dll") and rule != "phony"}
    return {dll.name: outputs[dll.name] for dll in sorted(bundle.rglob("*.dll"))
            if dll.name in outputs}


def components_by_dll(bundle, source, build):
    """{component id: (component, [DLLs it is in])}."""
    components = attributions(source)
    found = {}
    for dll, target in qt_dlls(bundle, build).items():
        files = compiled_files(build, source, target)
        for component in components:
            if is_in(component, files):
                found.setdefault(component["Id"], (component, []))[1].append(dll)
    return found


def read_index(bundle):
    lines = (bundle / "licences" / INDEX).read_text().splitlines()
    return [line.split("\t") for line in lines if line and not line.startswith("#")]


def gather(bundle, source, build, extra):
    licences = bundle / "licences"
    licences.mkdir(exist_ok=True)
    rows = [line.split("|") for line in extra]
    for cid, (component, dlls) in sorted(components_by_dll(bundle, source, build).items()):
        name = f"qt-{cid}.txt"
        (licences / name).write_text(notice(component, dlls))
        rows.append([component["Name"], component.get("Version", "-"),
                     component.get("LicenseId", component.get("License", "-")),
                     " ".join(dlls), name])
    header = ("# Componentes deste pacote e as suas licenças; o aviso de cada um está no arquivo "
              "da última coluna.\n# Components of this bundle and their licences; each one's "
              "notice is in the file of the last column.\n"
              "# componente\tversão\tlicença\tDLL\taviso\n")
    (licences / INDEX).write_text(header + "".join("\t".join(r) + "\n" for r in rows))


def check(bundle, source=None, build=None):
    problems = []
    rows = read_index(bundle)
    for row in rows:
        if len(row) != 5:
            problems.append(f"index line with {len(row)} fields: {row}")
            continue
        path = bundle / "licences" / row[4]
        if not path.is_file() or path.stat().st_size == 0:
            problems.append(f"{row[0]}: notice {row[4]} missing or empty")
    rows = [r for r in rows if len(r) == 5]
    for program in sorted(list(bundle.rglob("*.dll")) + list(bundle.rglob("*.exe"))):
        mine = [f"{r[0]} {r[1]} ({r[2]})" for r in rows if program.name in r[3].split()]
        print(f"{program.relative_to(bundle)}: {'; '.join(mine) or 'NOTHING'}")
        if not mine:
            problems.append(f"{program.name} is in no line of the index")
    if build is not None:
        for cid, (component, dlls) in sorted(components_by_dll(bundle, source, build).items()):
            notice_name = f"qt-{cid}.txt"
            for dll in dlls:
                if not any(r[4] == notice_name and dll in r[3].split() for r in rows):
                    problems.append(f"{component['Name']} is compiled into {dll}: no line says so")
            path = bundle / "licences" / notice_name
            text = " ".join(path.read_text(errors="replace").split()) if path.is_file() else ""
            for licence in licence_texts(component):
                if " ".join(licence.split()) not in text:
                    problems.append(f"{notice_name} lacks {component['Name']}'s licence text")
    for problem in problems:
        print("MISSING: " + problem, file=sys.stderr)
    return 1 if problems else 0


def main(args):
    if len(args) >= 4 and args[0] == "gather":
        extra = [args[i + 1] for i, a in enumerate(args) if a == "--component"]
        gather(Path(args[1]), Path(args[2]), Path(args[3]), extra)
        return 0
    if len(args) in (2, 4) and args[0] == "check":
        paths = [Path(a) for a in args[1:]]
        return check(*paths)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
