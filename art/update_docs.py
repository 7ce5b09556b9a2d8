#!/usr/bin/env python3
"""Puts generated tables into a document: each table file starts with a
marker line and ends with one; the block between the same two markers in the
document is replaced.

    python3 art/update_docs.py docs/ART.md TABLE...
"""

import sys


def write_docs(path, text):
    """Replace the block between the first and last line of `text` in `path`."""
    lines = text.split("\n")
    begin, end = lines[0], lines[-1]
    with open(path, encoding="utf-8") as f:
        doc = f.read()
    if begin not in doc or end not in doc:
        raise SystemExit(f"{path} has no markers {begin} ... {end}")
    head, rest = doc.split(begin, 1)
    _, tail = rest.split(end, 1)
    new = head + text + tail
    if new != doc:
        with open(path, "w", encoding="utf-8") as f:
            f.write(new)


def main():
    doc = sys.argv[1]
    for t in sys.argv[2:]:
        with open(t, encoding="utf-8") as f:
            write_docs(doc, f.read())


if __name__ == "__main__":
    main()
