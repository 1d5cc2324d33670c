#!/usr/bin/env bash
# Checks the layers of the tree from its #include lines (CI runs it through tools/run-tests.sh):
#  1. no include cycle between folders (a folder is a top folder of the system's code, or one
#     facility of platform/: platform/sdl, platform/forms …);
#  2. every include of another folder's header is declared in the including folder's USES (its
#     CMakeLists.txt), and every USES arrow runs down the rank order below: platform/ never reaches
#     the system's code, the show's folders never reach the dialog's;
#     No include climbs out of its file's folder ("../engine/Engine.h"): every include of another
#     folder names it, so that the rules above and the build's include roots see it;
#  3. the system's folders (locations app engine sprites scene gadgets feeds settings config controls)
#     include no header of SDL, X11, Wayland, xkbcommon, FreeType, ALSA, libcurl, HarfBuzz, toml++,
#     nlohmann-json or Qt: they reach
#     those libraries through platform/. The dialog's widgets (config/, controls/) may include Qt.
# The build enforces the same from the other side (cmake/SorvantaModule.cmake); this script names
# the offending line and shows a cycle as a path. Exit status 1 when a rule is broken.
# Usage: tools/check-layers.sh [source dir]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
exec python3 - "$root" <<'PY'
import os, re, sys

root = sys.argv[1]
SYSTEM = ["locations", "app", "engine", "sprites", "scene", "gadgets", "feeds", "settings", "config", "controls"]
QT_OK = {"config", "controls"}
TOP = SYSTEM + ["platform", "assets"]
THIRD_PARTY = re.compile(
    r"^(SDL[\w.]*|SDL2/.*|X11/.*|ft2build\.h|freetype2?/.*|alsa/.*|curl/.*|hb[\w.-]*\.h|harfbuzz/.*|"
    r"toml\+\+/.*|fribidi/.*|fontconfig/.*|nlohmann/.*|wayland-[\w-]*\.h|xkbcommon/.*)$")
QT = re.compile(r"^(Q[A-Z]\w*|Qt\w*/.*|qt6/.*|q\w+\.h)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Rank order, lowest first: a folder may use only folders of a lower rank (inside platform/, the
# facilities use one another as their USES say, without a cycle).
RANKS = [
    ["assets", "locations"],          # built-in data: pictures and sounds, the location table
    ["platform"],                     # every platform/<facility>
    ["settings", "controls"],         # the settings store; the dialog's custom widgets
    ["engine"],
    ["sprites"],
    ["gadgets", "feeds"],
    ["scene"],
    ["app", "config"],                # the show's program; the settings dialog's program
]
def rank_of(folder):
    key = "platform" if folder.startswith("platform/") else folder
    for r, names in enumerate(RANKS):
        if key in names:
            return r
    return None

USES = re.compile(r"sorvanta_module\((.*?)\)", re.S)
def declared_uses(folder):
    cml = os.path.join(root, folder, "CMakeLists.txt")
    if not os.path.exists(cml):
        return None
    with open(cml, encoding="utf-8") as f:
        m = USES.search(f.read())
    if not m:
        return None
    out, excluded, on = set(), set(), None
    for w in m.group(1).split():
        if w in ("USES", "LIBS", "EXCLUDE"):
            on = w
        elif on == "USES":
            out.add(w)
        elif on == "EXCLUDE":
            excluded.add(w)
    return out, excluded

MODULES = sorted(os.path.relpath(d, root) for top in TOP for d, _, fs in os.walk(os.path.join(root, top))
                 if "CMakeLists.txt" in fs)

def folder_of(path):
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]

edges, where, problems = {}, {}, []
for top in TOP:
    for dirpath, _, files in os.walk(os.path.join(root, top)):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                continue
            rel = os.path.relpath(os.path.join(dirpath, name), root)
            src = folder_of(rel)
            # A program's entry point (a module's EXCLUDE) is linked by the top-level CMakeLists.txt.
            decl = declared_uses(src)
            entry = decl is not None and os.path.relpath(rel, src) in decl[1]
            with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                for lineno, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    kind, target = m.groups()
                    # A path that climbs out of the file's folder would slip past both the build's
                    # include roots and the check below.
                    if kind == '"' and ".." in target.split("/"):
                        problems.append(f"{rel}:{lineno}: includes \"{target}\" by a path that climbs "
                                        "out of its folder; name the folder (\"engine/Engine.h\")")
                    if kind == '"' and "/" in target and target.split("/")[0] in TOP:
                        dst = folder_of(target)
                        if dst != src and not entry:
                            edges.setdefault(src, set()).add(dst)
                            where.setdefault((src, dst), f"{rel}:{lineno}")
                    top_folder = rel.split("/")[0]
                    if top_folder in SYSTEM:
                        if THIRD_PARTY.match(target) or (QT.match(target) and top_folder not in QT_OK):
                            problems.append(f"{rel}:{lineno}: the system's code includes <{target}>; "
                                            "reach that library through platform/")

# Declared and ranked arrows.
for src in sorted(edges):
    decl = declared_uses(src)
    for dst in sorted(edges[src]):
        if decl is not None and dst not in decl[0]:
            problems.append(f"{where[(src, dst)]}: {src} includes {dst} without naming it in USES "
                            f"({src}/CMakeLists.txt)")
for src in MODULES:
    decl = declared_uses(src)
    for dst in sorted(decl[0] if decl else ()):
        rs, rd = rank_of(src), rank_of(dst)
        if rs is None or rd is None:
            continue
        if rd > rs or (rd == rs and not (src.startswith("platform/") and dst.startswith("platform/"))):
            problems.append(f"{src}/CMakeLists.txt: {src} uses {dst}, which is not below it "
                            "(the arrow runs up or sideways)")

# Cycles: strongly connected components of more than one folder (Tarjan).
index, low, stack, on, sccs, counter = {}, {}, [], set(), [], [0]
def visit(v):
    index[v] = low[v] = counter[0]; counter[0] += 1
    stack.append(v); on.add(v)
    for w in sorted(edges.get(v, ())):
        if w not in index:
            visit(w); low[v] = min(low[v], low[w])
        elif w in on:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        comp = []
        while True:
            w = stack.pop(); on.discard(w); comp.append(w)
            if w == v:
                break
        if len(comp) > 1:
            sccs.append(sorted(comp))
sys.setrecursionlimit(10000)
for v in sorted(set(edges) | {d for ds in edges.values() for d in ds}):
    if v not in index:
        visit(v)

def cycle_in(comp):
    # A shortest way back to the first folder, through the component only.
    start, members = comp[0], set(comp)
    prev, frontier = {start: None}, [start]
    while frontier:
        nxt = []
        for v in frontier:
            for w in sorted(edges.get(v, ())):
                if w == start:
                    path = [v]
                    while prev[path[-1]] is not None:
                        path.append(prev[path[-1]])
                    return list(reversed(path)) + [start]
                if w in members and w not in prev:
                    prev[w] = v; nxt.append(w)
        frontier = nxt
    return comp

for comp in sccs:
    path = cycle_in(comp)
    steps = [f"  {a} -> {b}  ({where[(a, b)]})" for a, b in zip(path, path[1:])]
    problems.append("folder include cycle:\n" + "\n".join(steps))

for p in problems:
    print(p, file=sys.stderr)
if problems:
    sys.exit(1)
print(f"layers: {len(edges)} folders with includes, no cycle, no third-party header in the system's code")
PY
