"""The example in docs/SCENARIOS.md is the scenario that runs: its script block is doc_example.tavo
and its transcript block doc_example.expected, byte for byte."""
import pathlib
import re
import sys

docs, scenarios = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
text = docs.read_text(encoding="utf-8")
status = 0
for kind, name in (("tavo", "doc_example.tavo"), ("transcript", "doc_example.expected")):
    blocks = re.findall(r"^```" + kind + r"\n(.*?)^```$", text, re.S | re.M)
    want = (scenarios / name).read_text(encoding="utf-8")
    if blocks != [want]:
        print(f"the {kind} block of {docs} is not {name}:\n" + "".join(blocks))
        status = 1
sys.exit(status)
