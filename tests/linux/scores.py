#!/usr/bin/env python3
"""Prints the rows of an "H.score" file, one "name<TAB>level" per line."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
pos = 0
for _ in range(10):
    (length,) = struct.unpack_from("<i", data, pos)
    name = data[pos + 4:pos + 4 + length].decode("latin-1")
    (level,) = struct.unpack_from("<i", data, pos + 4 + length)
    pos += 8 + length
    print(f"{name}\t{level}")
