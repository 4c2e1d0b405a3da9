#!/usr/bin/python3
"""After the block fuzzer's run: its sandbox holds the folder "inside" and
nothing else, so no record was written outside the folder it was given."""

import os
import sys

sandbox = sys.argv[1]
entries = sorted(os.listdir(sandbox))
if entries != ["inside"]:
    print("sandbox holds", entries)
    sys.exit(1)
print("only inside/")
