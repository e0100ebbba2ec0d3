#!/usr/bin/env python3
"""Reads every database export a run left in the program home with a CSV reader, as a database
loader or pandas would, and fails on a line whose field count differs from its header's: 27 in
the cruise export and its fallback (CRUISEChldb.csv, CRUISENNNChldb.csv), 48 in the station
exports (CRUISENNNChldb1.csv)."""
import csv
import pathlib
import sys

SHORT_FIELDS = 27
LONG_FIELDS = 48


def main(home):
    home = pathlib.Path(home)
    faults = 0
    for path in sorted(home.rglob("*")):
        name = path.name.lower()
        if not path.is_file() or not name.endswith(("chldb.csv", "chldb1.csv")):
            continue
        wanted = LONG_FIELDS if name.endswith("chldb1.csv") else SHORT_FIELDS
        # Windows-1252 text; latin-1 reads every byte, which is all a field count needs.
        with open(path, newline="", encoding="latin-1") as export:
            for number, fields in enumerate(csv.reader(export), 1):
                if len(fields) != wanted:
                    print(f"{path.relative_to(home)} line {number}: {len(fields)} fields, "
                          f"its header has {wanted}")
                    faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
