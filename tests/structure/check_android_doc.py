#!/usr/bin/env python3
"""The platform class's methods as docs/android.md lists them, made from the
code: the game's platform calls (src/platform/TVRPlatformMethods.h), the
phone library's own calls (sound, log, the process's end: jni/*.cpp and
jni/PlatformLog.h) and the native methods it binds (jni/TVRJniEntryPoints.cpp,
jni/TVRJniCallbacks.cpp). The tables sit between the markers
"<!-- platform-methods:begin -->" and "<!-- platform-methods:end -->".

Usage: check_android_doc.py ROOT           exit 1 (with a diff) when the
                                            document's tables are not the code's
       check_android_doc.py ROOT --write   write them into the document
"""
import difflib
import pathlib
import re
import sys

BEGIN = "<!-- platform-methods:begin -->"
END = "<!-- platform-methods:end -->"

JAVA_TYPES = {"V": "void", "I": "int", "F": "float", "J": "long", "Z": "boolean", "D": "double"}


def java_type(sig, at):
    """The Java type at sig[at:] and where the next one starts."""
    dims = 0
    while sig[at] == "[":
        dims += 1
        at += 1
    if sig[at] == "L":
        end = sig.index(";", at)
        name = sig[at + 1:end].split("/")[-1]
        at = end + 1
    else:
        name = JAVA_TYPES[sig[at]]
        at += 1
    return name + "[]" * dims, at


def java_declaration(name, sig):
    params = []
    at = 1
    while sig[at] != ")":
        t, at = java_type(sig, at)
        params.append(t)
    returns, _ = java_type(sig, at + 1)
    return "static %s %s(%s)" % (returns, name, ", ".join(params))


def game_calls(root):
    text = (root / "src/platform/TVRPlatformMethods.h").read_text()
    return re.findall(r'inline constexpr Method \w+\{"(\w+)", "([^"]+)"\};', text)


def library_calls(root):
    """(name, signature, what) of the calls the phone library makes itself."""
    found = []
    audio = (root / "jni/PlatformAudioBackend.cpp").read_text()
    consts = dict(re.findall(r'const char (k\w+)\[\] = "([^"]+)";', audio))
    for name, const in re.findall(r'call\("(\w+)", (k\w+)', audio):
        found.append((name, consts[const], "sound"))
    play = re.search(r'const char signature\[\] =\s*((?:"[^"]*"\s*)+);', audio)
    if play and '"playEffect", signature' in audio:
        found.append(("playEffect", "".join(re.findall(r'"([^"]*)"', play.group(1))), "sound"))
    for path in sorted((root / "jni").glob("*.cpp")):
        text = path.read_text()
        for name, sig in re.findall(
                r'callStatic(?:Void|Int|String)\(\s*TVRPlatformBridge::kPlatformClass,\s*"(\w+)",\s*"([^"]+)"', text):
            found.append((name, sig, "sound" if path.name == "PlatformAudioBackend.cpp" else "the quit"))
    log = (root / "jni/PlatformLog.h").read_text()
    name = re.search(r'kLogMethod = "(\w+)"', log)
    sig = re.search(r'kLogSignature = "([^"]+)"', log)
    if name and sig:
        found.append((name.group(1), sig.group(1), "log"))
    seen = set()
    unique = []
    for entry in found:
        if entry[0] not in seen:
            seen.add(entry[0])
            unique.append(entry)
    return unique


def natives(root):
    found = []
    for file in ("jni/TVRJniCallbacks.cpp", "jni/TVRJniEntryPoints.cpp"):
        text = (root / file).read_text()
        found += re.findall(r'\{const_cast<char\*>\("(\w+)"\), const_cast<char\*>\("([^"]+)"\)', text)
    return found


def tables(root):
    lines = ["The game's calls (`src/platform/TVRPlatformMethods.h`); each has a fallback when missing:", "",
             "| Method | JNI signature | Java |", "|---|---|---|"]
    for name, sig in game_calls(root):
        lines.append("| `%s` | `%s` | `public %s` |" % (name, sig, java_declaration(name, sig)))
    lines += ["", "The phone library's own calls (`jni/`); each is optional (a missing one is skipped, logged once):",
              "", "| Method | JNI signature | Java | For |", "|---|---|---|---|"]
    for name, sig, what in library_calls(root):
        lines.append("| `%s` | `%s` | `public %s` | %s |" % (name, sig, java_declaration(name, sig), what))
    lines += ["", "The native methods the class declares (`static native`); the library binds those it finds:", "",
              "| Native | JNI signature | Java |", "|---|---|---|"]
    for name, sig in natives(root):
        lines.append("| `%s` | `%s` | `%s` |" % (name, sig, java_declaration(name, sig).replace("static ", "static native ", 1)))
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    doc_path = root / "docs/android.md"
    doc = doc_path.read_text()
    if BEGIN not in doc or END not in doc:
        print("%s: no %s ... %s block" % (doc_path, BEGIN, END), file=sys.stderr)
        return 1
    head, rest = doc.split(BEGIN, 1)
    old, tail = rest.split(END, 1)
    new = "\n" + tables(root)
    if len(argv) > 2 and argv[2] == "--write":
        doc_path.write_text(head + BEGIN + new + END + tail)
        return 0
    if old != new:
        sys.stdout.writelines(difflib.unified_diff(old.splitlines(True), new.splitlines(True),
                                                   "docs/android.md", "from the code"))
        print("docs/android.md: the platform methods differ from the code; "
              "regenerate with: python3 tests/structure/check_android_doc.py . --write")
        return 1
    print("docs/android.md: %d game calls, %d library calls, %d natives, as the code has them"
          % (len(game_calls(root)), len(library_calls(root)), len(natives(root))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
