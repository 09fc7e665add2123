#!/usr/bin/env python3
"""Tool for the localisation table content/local/localStr.csv.

The table has one column per text code and one line per language: the first line holds the codes, then
thirteen language lines in language-number order (0 Korean ... 12 Vietnamese). It is read by the game's
comma-separated table reader, so this tool parses it the same way:

  - lines split on CR LF, LF CR, LF or CR;
  - cells split on commas outside double quotes (a comma followed by an even number of quotes up to the
    end of the line);
  - leading and trailing double quotes of a cell are trimmed, every backslash is dropped;
  - a cell that reads as a number becomes a number.

Hence the rules for texts: "/n" stands for a line break, a text holding a comma is written in double quotes,
no text may hold a double quote or a backslash, and a text should never read as a number.

Usage:
  strings.py show CODE            the thirteen texts of CODE
  strings.py export FILE.tsv      one line per code: code and its thirteen texts, tab-separated
  strings.py import FILE.tsv      rebuild the table from such a file (lines starting with # are skipped)
  strings.py check                report problems in the table, and codes that the content names but the
                                  table lacks; exit status 1 when there is any

  --table FILE (before the command) works on another copy of the table; --content DIR checks the codes
  that another content folder names.
"""

import json
import re
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal, InvalidOperation
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
TABLE = CONTENT / "local" / "localStr.csv"

# Language number → (short name, name shown by the language button).
LANGS = [
    ("ko", "한국어"),
    ("en", "English"),
    ("es", "Español"),
    ("fr", "Français"),
    ("de", "Deutsch"),
    ("ja", "日本語"),
    ("zh-Hans", "中文(简体)"),
    ("zh-Hant", "中文(台灣)"),
    ("ru", "Русский"),
    ("id", "Bahasa Indonesia"),
    ("pt", "Português"),
    ("th", "ภาษาไทย"),
    ("vi", "Tiếng Việt"),
]

SPLIT_RE = re.compile(r',(?=(?:[^"]*"[^"]*")*(?![^"]*"))')
LINE_SPLIT_RE = re.compile(r"\r\n|\n\r|\n|\r")
PLACEHOLDER_RE = re.compile(r"\{\d+(?::[^}]*)?\}")
TAG_RE = re.compile(r"</?(?:color|sprite|translate)[^>]*>")
CODE_RE = re.compile(r"^[A-Za-z0-9_.-]+$")

# Codes the game itself asks for; the table must carry every one of them.
REQUIRED = (
    "area arena_tut attackType cantAd combine continue coolTime craft dungeon duration enemyInfo equip "
    "equipDropPer grade1 grade2 grade3 grade4 immune killCount loading msg_arenaVictory "
    "msg_arenaVictoryReward msg_noDia msg_noEquipXp msg_noGold msg_wantExit ok reinforce say_needArenaTier "
    "stat_attackRange stat_attackSpeed stat_avoid stat_critChance_elimental stat_critChance_phy "
    "stat_critPer_elimental stat_critPer_phy stat_dmg_air stat_dmg_all stat_dmg_fire stat_dmg_phy "
    "stat_dmg_water stat_hp stat_hpRegen stat_lifeSteal_elimental stat_lifeSteal_phy stat_moveSpeed "
    "stat_resist_air stat_resist_all stat_resist_fire stat_resist_phy stat_resist_water tip_combine toLobby "
    "town unequip type_phy type_fire type_water type_air equipType_weapon equipType_head equipType_body "
    "equipType_hand equipType_foot equipType_acc"
).split()


# Components whose "code" is a text code, and fields of any component that hold one.
LABEL_TYPES = {"local_ui_tx", "local_3d_tx", "local_ui_tm"}
CODE_FIELDS = {"btLabel", "rewardName"}
# Components whose "name" is the code of a display name (heroes carry their player's or a nickname).
NAME_EXEMPT_TYPES = {"hero"}
TRANSLATE_RE = re.compile(r"<translate=([^>]*)>")


def definition_codes(content):
    """{code: where} of every definition's name: its labelName, else its defName."""
    found = {}
    for path in sorted((content / "data").glob("*.xml")):
        root = ET.parse(path).getroot()  # comments are dropped
        for record in root:
            label = (record.findtext("labelName") or "").strip()
            code = label or (record.findtext("defName") or "").strip()
            if code:
                found.setdefault(code, f"{path.relative_to(content)}")
    return found


def template_codes(content):
    """{code: where} of the codes that templates, scenes and screens name."""
    found = {}

    def note(code, where):
        if isinstance(code, str) and code:
            found.setdefault(code, where)

    def walk(node, where):
        if isinstance(node, dict):
            for c in node.get("components") or []:
                if not isinstance(c, dict):
                    continue
                kind = c.get("type")
                if kind in LABEL_TYPES:
                    note(c.get("code"), f"{where} ({kind})")
                if kind == "item_adReward":
                    note(c.get("title"), f"{where} ({kind})")
                if "name" in c and kind not in NAME_EXEMPT_TYPES:
                    note(c.get("name"), f"{where} ({kind} name)")
            for key, value in node.items():
                if key in CODE_FIELDS:
                    note(value, f"{where} ({key})")
                walk(value, where)
        elif isinstance(node, list):
            for value in node:
                walk(value, where)
        elif isinstance(node, str):
            for code in TRANSLATE_RE.findall(node):
                note(code, f"{where} (translate tag)")

    for path in sorted(content.rglob("*.json")):
        rel = path.relative_to(content)
        if rel.parts[0] in ("anim", "settings"):
            continue
        try:
            walk(json.loads(path.read_text(encoding="utf-8")), str(rel))
        except (OSError, ValueError) as e:
            print(f"{rel}: not read ({e})", file=sys.stderr)
    return found


SOURCE_CODE_RE = re.compile(r'\b(?:getStr|Translate)\(\s*"([^"\\]+)"\s*\)')


def source_codes(game):
    """{code: where} of the codes that the game's sources ask for by literal."""
    found = {}
    for path in sorted(list(game.rglob("*.cpp")) + list(game.rglob("*.h"))):
        text = path.read_text(encoding="utf-8", errors="replace")
        for m in SOURCE_CODE_RE.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            found.setdefault(m.group(1), f"{path.relative_to(game.parent)}:{line}")
    return found


def clean(piece):
    """A cell as the reader stores it (before the number conversion)."""
    return piece.strip('"').replace("\\", "")


def reads_as_number(text):
    if re.fullmatch(r"\s*[+-]?\d+\s*", text):
        return True
    try:
        Decimal(text.strip())
    except InvalidOperation:
        return False
    return bool(re.search(r"\d", text))


def load_raw(path=None):
    """(header pieces, list of row pieces) of the table, split as the reader splits it."""
    path = path or TABLE
    data = path.read_bytes()
    if data.startswith(b"\xef\xbb\xbf"):
        raise SystemExit(f"{path}: starts with a byte-order mark, which would become part of the first code")
    lines = LINE_SPLIT_RE.split(data.decode("utf-8"))
    header = SPLIT_RE.split(lines[0])
    rows = [SPLIT_RE.split(line) for line in lines[1:]]
    return header, rows


def load(path=None):
    """{code: [text per language]} in header order, texts as the reader stores them."""
    header, rows = load_raw(path)
    table = {}
    for j, code in enumerate(header):
        table[code] = [clean(r[j]) if j < len(r) else "" for r in rows[: len(LANGS)]]
    return table


def quote_cell(text):
    return f'"{text}"' if "," in text else text


def text_problems(text):
    """What makes a text unwritable or unsafe for the reader."""
    found = []
    if text == "":
        found.append("empty")
    if "\\" in text:
        found.append("holds a backslash (the reader drops it)")
    if '"' in text:
        found.append("holds a double quote (breaks the comma split)")
    if "\t" in text or "\n" in text or "\r" in text:
        found.append("holds a tab or a line break (write /n)")
    if text != text.strip():
        found.append("starts or ends with blank space")
    if text and reads_as_number(text):
        found.append("reads as a number")
    return found


def cmd_show(code):
    table = load()
    if code not in table:
        print(f"no code {code!r} in the table", file=sys.stderr)
        return 1
    for n, ((short, name), text) in enumerate(zip(LANGS, table[code])):
        print(f"{n:2} {short:8} {text}")
    return 0


def cmd_export(out):
    table = load()
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for code, texts in table.items():
            f.write("\t".join([code] + texts) + "\n")
    print(f"{out}: {len(table)} codes")
    return 0


def cmd_import(src):
    codes, columns, errors = [], [], []
    with open(src, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            where = f"{src}:{lineno}"
            if len(fields) != 1 + len(LANGS):
                errors.append(f"{where}: {len(fields) - 1} texts, expected {len(LANGS)}")
                continue
            code, texts = fields[0], fields[1:]
            if not CODE_RE.match(code):
                errors.append(f"{where}: code {code!r} may hold only letters, digits and _ . -")
            if code in codes:
                errors.append(f"{where}: code {code} appears twice")
            for n, text in enumerate(texts):
                for p in text_problems(text):
                    errors.append(f"{where}: {code} [{n} {LANGS[n][0]}] {p}")
            codes.append(code)
            columns.append(texts)
    if errors:
        print("\n".join(errors), file=sys.stderr)
        print(f"{len(errors)} problem(s); the table was not written", file=sys.stderr)
        return 1
    lines = [",".join(codes)]
    for n in range(len(LANGS)):
        lines.append(",".join(quote_cell(texts[n]) for texts in columns))
    TABLE.parent.mkdir(parents=True, exist_ok=True)
    # No line break after the last language line: the reader would make a fourteenth row of it.
    TABLE.write_bytes("\n".join(lines).encode("utf-8"))
    print(f"{TABLE.name}: {len(codes)} codes, {len(LANGS)} languages")
    return 0


def cmd_check():
    problems = []
    header, rows = load_raw()
    if len(rows) != len(LANGS):
        problems.append(f"{len(rows)} language lines, expected {len(LANGS)} (a trailing line break adds one)")
    seen = set()
    for code in header:
        if not CODE_RE.match(code):
            problems.append(f"header: code {code!r} is not a plain code (quotes or blanks are not trimmed)")
        if code in seen:
            problems.append(f"header: code {code} appears twice (the later column wins)")
        seen.add(code)
    for code in REQUIRED:
        if code not in seen:
            problems.append(f"header: the game's code {code} is missing")
    named = {}
    if CONTENT.is_dir():
        named.update(definition_codes(CONTENT))
        named.update(template_codes(CONTENT))
    if (ROOT / "game").is_dir():
        named.update(source_codes(ROOT / "game"))
    for code, where in named.items():
        if code not in seen:
            problems.append(f"header: {where} names the code {code}, which the table lacks")
    for n, pieces in enumerate(rows[: len(LANGS)]):
        lang = f"line {n + 2} ({n} {LANGS[n][0]})"
        if len(pieces) != len(header):
            problems.append(f"{lang}: {len(pieces)} cells, expected {len(header)}")
        for j, raw in enumerate(pieces[: len(header)]):
            code = header[j]
            if "\\" in raw:
                problems.append(f"{lang}: {code} holds a backslash")
            inner = raw[1:-1] if len(raw) >= 2 and raw[0] == '"' and raw[-1] == '"' else raw
            if '"' in inner:
                problems.append(f"{lang}: {code} has unbalanced or inner double quotes: {raw}")
            text = clean(raw)
            if text == "":
                problems.append(f"{lang}: {code} is empty")
            elif reads_as_number(text):
                problems.append(f"{lang}: {code} reads as a number: {text}")
            elif text != text.strip():
                problems.append(f"{lang}: {code} starts or ends with blank space")
    table = load()
    for code, texts in table.items():
        marks = [(sorted(set(PLACEHOLDER_RE.findall(t))), sorted(TAG_RE.findall(t))) for t in texts]
        if any(m[0] != marks[1][0] for m in marks):
            detail = ", ".join(f"{LANGS[n][0]} {m[0]}" for n, m in enumerate(marks) if m[0] != marks[1][0])
            problems.append(f"{code}: placeholders differ from English {marks[1][0]}: {detail}")
        if any(m[1] != marks[1][1] for m in marks):
            detail = ", ".join(f"{LANGS[n][0]}" for n, m in enumerate(marks) if m[1] != marks[1][1])
            problems.append(f"{code}: rich-text tags differ from English {marks[1][1]}: {detail}")
    for p in problems:
        print(p)
    print(f"{TABLE.name}: {len(header)} codes, {len(rows)} language lines, {len(problems)} problem(s)")
    return 1 if problems else 0


def main(argv):
    global TABLE, CONTENT
    while len(argv) >= 3 and argv[1] in ("--table", "--content"):
        if argv[1] == "--table":
            TABLE = Path(argv[2])
        else:
            CONTENT = Path(argv[2])
        argv = argv[:1] + argv[3:]
    if len(argv) == 2 and argv[1] == "check":
        return cmd_check()
    if len(argv) == 3 and argv[1] in ("show", "export", "import"):
        return {"show": cmd_show, "export": cmd_export, "import": cmd_import}[argv[1]](argv[2])
    print(__doc__.strip().split("Usage:")[1].rstrip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
