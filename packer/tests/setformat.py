#!/usr/bin/env python3
"""Settings files (*.set) from the outside, written from the file format alone.

A settings file is a 4-byte tag followed by one gzip stream. Its payload starts with a 32-bit
little-endian header (bits 0-29 the number of file records, bit 30 set when the source was a single
file, bit 31 zero) followed by 784-byte records: size (u32 LE), type (i8: 0 file, 1 directory
begin, -1 directory end), 3 filler bytes, the entry name (128 UTF-16LE units, zero-terminated) and
the path relative to the packed root (260 units, backslash separators, zero-terminated). A file
record is followed directly by its content bytes.

  setformat.py dump FILE TAG             prints the header and records as JSON
  setformat.py fixtures DIR              writes normal and hostile settings files and DIR/cases.txt
  setformat.py check-pack EXE WORKDIR    packs trees with the real program under Wine and reads
                                         what it wrote (exit status 0 when everything matches)
"""
import gzip
import hashlib
import json
import os
import random
import shutil
import struct
import subprocess
import sys
import zlib

RECORD = 784
NAME_UNITS = 128
PATH_UNITS = 260
FILE, DIR_BEGIN, DIR_END = 0, 1, -1
SINGLE = 1 << 30
TAG = b"FXLK"


# ---- reading -------------------------------------------------------------------------------

def text_field(raw, units):
    for i in range(units):
        if raw[2 * i] == 0 and raw[2 * i + 1] == 0:
            return raw[:2 * i].decode("utf-16-le", "surrogatepass")
    raise ValueError("text field without terminator")


def read_payload(payload):
    if len(payload) < 4:
        raise ValueError("payload shorter than its header")
    header = struct.unpack_from("<I", payload, 0)[0]
    count, single = header & (SINGLE - 1), bool(header & SINGLE)
    if header >> 31:
        raise ValueError("reserved header bit set")
    pos, files, entries = 4, 0, []
    while pos + RECORD <= len(payload):
        rec = payload[pos:pos + RECORD]
        size, kind = struct.unpack_from("<Ib", rec, 0)
        if kind not in (FILE, DIR_BEGIN, DIR_END):
            if files == count:
                break  # trailing data
            raise ValueError("record type %d" % kind)
        entry = {"type": kind, "size": size, "name": text_field(rec[8:264], NAME_UNITS),
                 "path": text_field(rec[264:784], PATH_UNITS)}
        pos += RECORD
        if kind == FILE:
            if files == count:
                break
            if pos + size > len(payload):
                raise ValueError("content runs past the payload")
            entry["content"] = payload[pos:pos + size]
            pos += size
            files += 1
        entries.append(entry)
    if files != count:
        raise ValueError("header promises %d file records, payload holds %d" % (count, files))
    return {"count": count, "single": single, "entries": entries, "trailing": len(payload) - pos}


def read_set(path, tag=TAG):
    data = open(path, "rb").read()
    if data[:4] != tag:
        raise ValueError("tag %r" % data[:4])
    stream = data[4:]
    if stream[:3] != b"\x1f\x8b\x08":
        raise ValueError("no gzip stream after the tag")
    payload = gzip.decompress(stream)
    result = read_payload(payload)
    result["gzip"] = stream
    return result


# ---- writing -------------------------------------------------------------------------------

def utf16_field(text, units, rng):
    raw = text.encode("utf-16-le", "surrogatepass") + b"\0\0"
    if len(raw) > units * 2:
        raw = raw[:units * 2]  # hostile: no terminator
    return raw + bytes(rng.getrandbits(8) for _ in range(units * 2 - len(raw)))


def record(kind, path, size=0, name=None, rng=None, raw_name=None):
    rng = rng or random.Random(7)
    if name is None:
        name = path.split("\\")[-1]
    out = struct.pack("<Ib", size, kind) + bytes(rng.getrandbits(8) for _ in range(3))
    out += raw_name if raw_name is not None else utf16_field(name, NAME_UNITS, rng)
    out += utf16_field(path, PATH_UNITS, rng)
    assert len(out) == RECORD
    return out


def header(count, single=False, extra=0):
    return struct.pack("<I", count | (SINGLE if single else 0) | extra)


def tree_payload(entries, count=None, single=False):
    """entries: ("d", path) begins a folder, ("e", path) ends it, ("f", path, bytes) is a file."""
    body, files = b"", 0
    for e in entries:
        if e[0] == "d":
            body += record(DIR_BEGIN, e[1])
        elif e[0] == "e":
            body += record(DIR_END, e[1])
        else:
            body += record(FILE, e[1], len(e[2])) + e[2]
            files += 1
    return header(files if count is None else count, single) + body


def settings_file(payload, tag=TAG):
    return tag + gzip.compress(payload, compresslevel=6, mtime=0)


NORMAL_TREE = [
    ("f", "top.txt", b"top level\r\n"),
    ("d", "\u30bd"),
    ("f", "\u30bd\\\u8868.txt", "\u8868\u30bd".encode("utf-8")),
    ("d", "\u30bd\\inner"),
    ("f", "\u30bd\\inner\\zero.bin", b""),
    ("e", "\u30bd\\inner"),
    ("e", "\u30bd"),
    ("d", "after"),
    ("d", "after\\empty"),
    ("e", "after\\empty"),
    ("e", "after"),
]


def fixtures(folder):
    """Each case: the file's name, what the destination is before the unpack (an existing folder
    or file) and the exit code unpack must give."""
    os.makedirs(folder, exist_ok=True)
    cases = []

    def put(name, data, code, onto="folder"):
        with open(os.path.join(folder, name + ".set"), "wb") as f:
            f.write(data)
        cases.append((name, onto, code))

    one = lambda path, content=b"evil": tree_payload([("f", path, content)])
    evil = "fxevil.txt"
    put("normal_tree", settings_file(tree_payload(NORMAL_TREE)), 0)
    single = settings_file(header(1, True) + record(FILE, "alone.txt", 5) + b"alone")
    put("normal_single", single, 0, "file")
    put("single_onto_folder", single, -1)
    put("tree_onto_file", settings_file(tree_payload(NORMAL_TREE)), -1, "file")
    put("trailing_payload", settings_file(tree_payload(NORMAL_TREE) + b"\xff" * 999), 0)
    put("garbage_after_stream", settings_file(tree_payload(NORMAL_TREE)) + b"not gzip at all", 0)
    put("empty_tree", settings_file(header(0)), 0)
    for name, path in [("absolute_drive", "C:\\" + evil), ("drive_relative", "C:" + evil),
                       ("rooted", "\\" + evil), ("unc", "\\\\server\\share\\" + evil),
                       ("device_prefix", "\\\\.\\C:\\" + evil), ("dotdot", "..\\" + evil),
                       ("dotdot_inner", "a\\..\\..\\" + evil), ("dot_step", "a\\.\\" + evil),
                       ("empty_step", "a\\\\" + evil), ("trailing_sep", "a\\"), ("empty_path", ""),
                       ("forward_slash", "../" + evil), ("stream", evil + ":hidden"),
                       ("device_nul", "NUL"), ("device_con_ext", "a\\con.txt"), ("device_com1", "COM1"),
                       ("device_lpt", "lpt9.log"), ("wildcard", "a*b"), ("question", "a?b"),
                       ("angle", "a<b"), ("pipe", "a|b"), ("quote", "a\"b"), ("control_char", "a\x01b"),
                       ("trailing_dot", "a."), ("trailing_blank", "a ")]:
        put("path_" + name, settings_file(one(path)), -1)
    put("name_dotdot", settings_file(header(1) + record(FILE, "ok.txt", 1, name="..") + b"x"), -1)
    put("name_absolute", settings_file(header(1) + record(FILE, "ok.txt", 1, name="C:\\x") + b"x"), -1)
    put("name_unterminated", settings_file(header(1) + record(FILE, "ok.txt", 1, raw_name=b"a\0" * NAME_UNITS) + b"x"), -1)
    put("path_unterminated", settings_file(header(1) + record(FILE, "b" * PATH_UNITS, 1) + b"x"), -1)
    put("size_past_payload", settings_file(header(1) + record(FILE, "big.txt", 1000) + b"short"), -1)
    put("size_negative", settings_file(header(1) + record(FILE, "neg.txt", 0x80000000) + b"x"), -1)
    put("count_too_high", settings_file(tree_payload([("f", "a.txt", b"a")], count=3)), -1)
    put("count_no_records", settings_file(header(5)), -1)
    for kind in (2, -2, 127, -128):
        put("type_%d" % kind if kind >= 0 else "type_minus%d" % -kind,
            settings_file(header(1) + struct.pack("<Ib", 0, kind) + record(FILE, "t.txt")[5:] + b""), -1)
    put("reserved_bit", settings_file(header(0, extra=1 << 31)), -1)
    put("more_ends_than_begins", settings_file(tree_payload([("e", "x"), ("f", "a.txt", b"a")])), -1)
    put("file_over_folder", settings_file(tree_payload([("d", "same"), ("e", "same"), ("f", "same", b"x")])), -1)
    put("duplicate_file", settings_file(tree_payload([("f", "twice.txt", b"1"), ("f", "twice.txt", b"2")])), -1)
    put("single_two_records", settings_file(header(2, True) + record(FILE, "a", 1) + b"a" + record(FILE, "b", 1) + b"b"), -1)
    put("single_folder_record", settings_file(header(1, True) + record(DIR_BEGIN, "d") + record(FILE, "d\\a", 1) + b"a"), -1)
    put("not_gzip", TAG + b"plain bytes, not a gzip stream" * 10, -1)
    put("empty_stream", TAG, -1)
    good = settings_file(tree_payload(NORMAL_TREE + [("f", "last.bin", bytes(range(256)) * 64)]))
    put("truncated_stream", good[: len(good) // 2], -1)
    put("truncated_trailer", good[:-3], -1)
    corrupt = bytearray(good)
    corrupt[len(corrupt) // 2] ^= 0xFF
    put("corrupt_stream", bytes(corrupt), -1)
    for n in range(4):
        put("short_%d" % n, TAG[:n], -2)
    put("wrong_tag", b"XXXX" + good[4:], -2)
    with open(os.path.join(folder, "cases.txt"), "w", encoding="ascii") as f:
        for name, onto, code in cases:
            f.write("%s %s %d\n" % (name, onto, code))


# ---- checking what the program writes ------------------------------------------------------

def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run(exe, *args):
    return subprocess.run(["wine", exe] + list(args), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode


def listing(root, exclusions=()):
    """What a pack of root must hold: relative paths of folders and files (exclusions applied)."""
    folders, files = set(), {}
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if d not in exclusions]
        rel = os.path.relpath(dirpath, root)
        for d in dirnames:
            folders.add(os.path.normpath(os.path.join(rel, d)).replace("/", "\\"))
        for n in filenames:
            with open(os.path.join(dirpath, n), "rb") as f:
                files[os.path.normpath(os.path.join(rel, n)).replace("/", "\\")] = f.read()
    return folders, files


def check_stream(result):
    """One gzip member, deflate at zlib's default level: the body is what zlib makes of the payload."""
    stream, problems = result["gzip"], []
    if stream[2] != 8 or stream[3] & 0xE0 or stream[8] not in (0,):
        problems.append("gzip header: method %d, flags %#x, extra flags %d" % (stream[2], stream[3], stream[8]))
    payload = zlib.decompressobj(31)
    plain = payload.decompress(stream)
    if payload.unused_data:
        problems.append("%d bytes after the gzip stream" % len(payload.unused_data))
    deflater = zlib.compressobj(6, zlib.DEFLATED, -15, 8)
    body = deflater.compress(plain) + deflater.flush()
    header_length = 10  # no name, comment or extra field: checked by the flags above
    if stream[header_length:-8] != body:
        problems.append("deflate body differs from zlib's default level (zlib %s here)" % zlib.ZLIB_RUNTIME_VERSION)
    return problems


def check_tree_pack(result, root, exclusions=()):
    problems = []
    folders, files = listing(root, exclusions)
    problems += check_stream(result)
    if result["single"]:
        problems.append("single-file flag set for a tree")
    if result["count"] != len(files):
        problems.append("count %d, tree has %d files" % (result["count"], len(files)))
    seen_dirs, seen_files, stack = set(), {}, []
    for e in result["entries"]:
        if e["name"] != e["path"].split("\\")[-1]:
            problems.append("name %r does not end path %r" % (e["name"], e["path"]))
        parent = e["path"].rsplit("\\", 1)[0] if "\\" in e["path"] else ""
        if e["type"] == DIR_BEGIN:
            if parent != (stack[-1] if stack else ""):
                problems.append("folder %r outside its parent" % e["path"])
            stack.append(e["path"])
            seen_dirs.add(e["path"])
        elif e["type"] == DIR_END:
            if not stack or stack.pop() != e["path"]:
                problems.append("unbalanced end %r" % e["path"])
        else:
            if parent != (stack[-1] if stack else ""):
                problems.append("file %r outside its folder" % e["path"])
            seen_files[e["path"]] = e["content"]
            if e["size"] != len(e["content"]):
                problems.append("size of %r" % e["path"])
    if stack:
        problems.append("folders left open: %r" % stack)
    if seen_dirs != folders:
        problems.append("folders differ: %r vs %r" % (sorted(seen_dirs ^ folders), ""))
    if set(seen_files) != set(files):
        problems.append("files differ: %r" % sorted(set(seen_files) ^ set(files)))
    for path, content in files.items():
        if seen_files.get(path) != content:
            problems.append("content of %r differs" % path)
    if result["trailing"]:
        problems.append("%d bytes after the last record" % result["trailing"])
    return problems


def check_pack(exe, work):
    shutil.rmtree(work, ignore_errors=True)
    src = os.path.join(work, "src")
    rng = random.Random(12)
    layout = {
        "a.txt": b"plain text\r\n" * 100,
        "\u30bd\\\u8868.dat": bytes(rng.getrandbits(8) for _ in range(70000)),
        "\u30bd\\deep\\zero.bin": b"",
        "cache\\left_out.txt": b"excluded",
        "sub\\tmp\\also_out.txt": b"excluded",
        "sub\\Cache\\kept.txt": b"kept, exclusions are case-sensitive",
        "sub\\n.txt": b"n" * 33,
    }
    for rel, content in layout.items():
        path = os.path.join(src, *rel.split("\\"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
    os.makedirs(os.path.join(src, "empty", "nested"))
    problems = []
    for command in ("pack", "spack"):
        out = os.path.join(work, command + ".set")
        code = run(exe, command, "FXLK", wine_path(src), wine_path(out), "cache,tmp")
        if code != 0:
            problems.append("%s exit code %d" % (command, code))
            continue
        try:
            problems += ["%s: %s" % (command, p) for p in check_tree_pack(read_set(out), src, ("cache", "tmp"))]
        except ValueError as e:
            problems.append("%s: unreadable: %s" % (command, e))
    empty = os.path.join(work, "empty")
    os.makedirs(empty)
    out = os.path.join(work, "empty.set")
    code = run(exe, "spack", "FXLK", wine_path(empty), wine_path(out))
    try:
        r = read_set(out)
        if code != 0 or r["count"] != 0 or r["single"] or r["entries"] or r["trailing"]:
            problems.append("empty folder: code %d, %r" % (code, {k: r[k] for k in ("count", "single", "entries")}))
        problems += check_stream(r)
    except (ValueError, OSError) as err:
        problems.append("empty folder: %s" % err)
    single = os.path.join(src, "a.txt")
    out = os.path.join(work, "single.set")
    code = run(exe, "spack", "FXLK", wine_path(single), wine_path(out))
    try:
        r = read_set(out)
        e = r["entries"]
        if code != 0 or not r["single"] or r["count"] != 1 or len(e) != 1 or e[0]["name"] != "a.txt" \
                or e[0]["path"] != "a.txt" or e[0]["content"] != layout["a.txt"] or r["trailing"]:
            problems.append("single-file settings file is not as the format says (code %d)" % code)
        problems += check_stream(r)
    except (ValueError, OSError) as err:
        problems.append("single: %s" % err)
    # Another writer's file (made here) unpacks to the same tree.
    fixtures(os.path.join(work, "fx"))
    dst = os.path.join(work, "dst")
    code = run(exe, "unpack", "FXLK", wine_path(os.path.join(work, "fx", "normal_tree.set")), wine_path(dst))
    expected = {e[1]: e[2] for e in NORMAL_TREE if e[0] == "f"}
    got_folders, got_files = listing(dst)
    if code != 0 or got_files != expected or "after\\empty" not in got_folders:
        problems.append("unpack of a foreign file: code %d, files %r" % (code, sorted(got_files)))
    shutil.rmtree(work, ignore_errors=True)
    return problems


def main(argv):
    if len(argv) == 4 and argv[1] == "dump":
        r = read_set(argv[2], argv[3].encode())
        for e in r["entries"]:
            if "content" in e:
                e["content"] = hashlib.sha256(e["content"]).hexdigest()
        del r["gzip"]
        print(json.dumps(r, ensure_ascii=False, indent=1))
        return 0
    if len(argv) == 3 and argv[1] == "fixtures":
        fixtures(argv[2])
        return 0
    if len(argv) == 4 and argv[1] == "check-pack":
        problems = check_pack(argv[2], argv[3])
        for p in problems:
            print("FAIL:", p)
        print("check-pack: %s" % ("ok" if not problems else "%d problem(s)" % len(problems)))
        return 1 if problems else 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
