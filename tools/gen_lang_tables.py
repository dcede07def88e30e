#!/usr/bin/env python3
"""Generate the two user-interface language tables from their markdown source.

Usage: gen_lang_tables.py SOURCE.md [--out-dir DIR]

SOURCE.md holds one markdown table whose header row reads
"| Key line | English text | Simplified Chinese text | ... |". Its rows are, in table order:
  | comment "//..." | | | |                      a comment line (same in both tables)
  | `SID_NAME` ... | "english" | "chinese" | ... |  a key line and its text line
  | final empty line | | | |                     the table's last, empty line
Texts stand between double quotes and are copied exactly, blanks included.

The editor's own messages (EDITOR_PAIRS) follow the key they name, in both tables.

Writes DIR/english.txt and DIR/simplified.txt (default DIR: resources/lang beside this tool's
parent folder), UTF-8, one LF after every line, so each file has exactly as many LF as lines and
ends with the empty line followed by its LF. The output depends only on the input, so running the
tool again gives byte-identical files.
"""

import argparse
import pathlib
import re
import sys

HEADER = re.compile(r"^\|\s*Key line\s*\|\s*English text\s*\|\s*Simplified Chinese text\s*\|")
SEPARATOR = re.compile(r"^\|[\s\-:|]+\|\s*$")
COMMENT_ROW = re.compile(r'^\|\s*comment\s+"(//.*)"\s*\|(\s*\|)*\s*$')
# The first text is matched greedily up to the last '" | "' that still leaves a quoted second
# text and a final quote-free column; none of the texts holds that sequence.
KEY_ROW = re.compile(r'^\|\s*`(SID_[A-Z0-9_]+)`[^|]*\|\s"(.*)"\s\|\s"(.*)"\s\|[^"]*\|\s*$')
FINAL_ROW = re.compile(r"^\|\s*final empty line\s*\|(\s*\|)*\s*$")

FIRST_LINE = "//---------------------- Menu ------------------------"
EXPECTED_COMMENTS = 31
EXPECTED_PAIRS = 138

# Messages the editor shows beyond those of the source table: (after key, key, English, Chinese).
EDITOR_PAIRS = [
    (
        "SID_LINK_BROKEN",
        "SID_INFO_LOST_IN_FILE",
        "The link was lost part-way through the preset file: the processor holds only part of it.",
        "传送预设档案途中连线中断：机器只收到档案的一部分。",
    ),
    (
        "SID_INFO_LOST_IN_FILE",
        "SID_INFO_LOST_IN_DOWNLOAD",
        "The link was lost part-way through the download: the processor holds only part of the unit file.",
        "下载途中连线中断：机器只收到整机档案的一部分。",
    ),
    (
        "SID_INFO_LOST_IN_DOWNLOAD",
        "SID_INFO_LOST_IN_UPLOAD",
        "The link was lost part-way through the upload: no unit file was saved.",
        "上传途中连线中断：整机档案未保存。",
    ),
]
EXPECTED_LINES = EXPECTED_COMMENTS + 2 * (EXPECTED_PAIRS + len(EDITOR_PAIRS)) + 1


def read_rows(source: pathlib.Path) -> list[str]:
    lines = source.read_text(encoding="utf-8").splitlines()
    start = next((i for i, line in enumerate(lines) if HEADER.match(line)), None)
    if start is None:
        raise SystemExit(f"{source}: no language table header found")
    rows = []
    for line in lines[start + 1 :]:
        if not line.startswith("|"):
            break
        if SEPARATOR.match(line):
            continue
        rows.append(line)
    return rows


def build_tables(rows: list[str]) -> tuple[list[str], list[str]]:
    english: list[str] = []
    chinese: list[str] = []
    comments = pairs = 0
    finished = False
    for row in rows:
        if finished:
            raise SystemExit(f"row after the final empty line: {row}")
        if m := COMMENT_ROW.match(row):
            english.append(m.group(1))
            chinese.append(m.group(1))
            comments += 1
        elif m := KEY_ROW.match(row):
            key, en, zh = m.groups()
            english += [key, en]
            chinese += [key, zh]
            pairs += 1
        elif FINAL_ROW.match(row):
            english.append("")
            chinese.append("")
            finished = True
        else:
            raise SystemExit(f"unrecognised table row: {row}")

    for after, key, en, zh in EDITOR_PAIRS:
        if after not in english:
            raise SystemExit(f"no key {after} to put {key} after")
        at = english.index(after) + 2
        english[at:at] = [key, en]
        chinese[at:at] = [key, zh]

    problems = []
    if not finished:
        problems.append("no final empty line")
    if comments != EXPECTED_COMMENTS:
        problems.append(f"{comments} comment lines, expected {EXPECTED_COMMENTS}")
    if pairs != EXPECTED_PAIRS:
        problems.append(f"{pairs} key/text pairs, expected {EXPECTED_PAIRS}")
    if english and english[0] != FIRST_LINE:
        problems.append(f"first line is {english[0]!r}")
    for table in (english, chinese):
        if any("\n" in line or "\r" in line for line in table):
            problems.append("a text holds a line break")
        if len(table) != EXPECTED_LINES:
            problems.append(f"{len(table)} lines, expected {EXPECTED_LINES}")
    if problems:
        raise SystemExit("; ".join(problems))
    return english, chinese


def write_table(path: pathlib.Path, lines: list[str]) -> None:
    data = "".join(line + "\n" for line in lines).encode("utf-8")
    path.write_bytes(data)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source", type=pathlib.Path, help="markdown file holding the table")
    default_out = pathlib.Path(__file__).resolve().parent.parent / "resources" / "lang"
    parser.add_argument("--out-dir", type=pathlib.Path, default=default_out)
    args = parser.parse_args()

    english, chinese = build_tables(read_rows(args.source))
    args.out_dir.mkdir(parents=True, exist_ok=True)
    write_table(args.out_dir / "english.txt", english)
    write_table(args.out_dir / "simplified.txt", chinese)
    print(f"wrote {len(english)} lines each to {args.out_dir}/english.txt and simplified.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main())
