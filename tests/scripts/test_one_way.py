#!/usr/bin/env python3
"""one_way.py on scratch trees: the cycles it must find and the includes it
must let be.

usage: test_one_way.py WORK_DIR
"""
import os
import shutil
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import one_way  # noqa: E402

WORK = sys.argv.pop(1) if len(sys.argv) > 1 else None
FOLDERS = ("a", "b", "c")

# (what, {file: text}, the groups reported as "<kind> <members>")
CASES = [
    ("down only", {"a/x.h": "", "b/y.h": '#include "a/x.h"', "c/z.cpp": '#include "b/y.h"\n#include "a/x.h"'}, []),
    ("a source with its own header", {"a/x.h": "", "a/x.cpp": '#include "a/x.h"'}, []),
    ("headers outside the folders", {"a/x.h": '#include "kit/k.h"', "kit/k.h": '#include "a/x.h"',
                                     "b/y.h": '#include "a/x.h"'}, []),
    ("a name that is no file", {"a/x.h": '#include "b/gone.h"', "b/y.h": '#include "a/x.h"'}, []),
    ("two folders", {"a/x.h": '#include "b/y.h"', "b/y.h": "", "b/z.cpp": '#include "a/x.h"'}, ["folders a, b"]),
    ("round three folders", {"a/x.h": '#include "b/y.h"', "b/y.h": '#include "c/z.h"', "c/z.h": '#include "a/w.h"',
                             "a/w.h": ""}, ["folders a, b, c"]),
    ("by angle brackets", {"a/x.h": "#include <b/y.h>", "b/y.h": "#  include <a/w.h>", "a/w.h": ""}, ["folders a, b"]),
    ("two headers", {"a/x.h": '#include "a/y.h"', "a/y.h": '#include "a/x.h"'}, ["files a/x, a/y"]),
    ("two sources through their headers", {"a/x.h": "", "a/y.h": "", "a/x.cpp": '#include "a/y.h"',
                                           "a/y.cpp": '#include "a/x.h"'}, ["files a/x, a/y"]),
    ("beside each other", {"a/x.h": '#include "y.h"', "a/y.h": '#include "x.h"'}, ["files a/x, a/y"]),
    ("files in two folders", {"a/x.h": '#include "b/y.h"', "b/y.h": '#include "a/x.h"'},
     ["folders a, b", "files a/x, b/y"]),
]


class OneWay(unittest.TestCase):
    def test_cases(self):
        for what, files, expected in CASES:
            with self.subTest(what):
                root = os.path.join(WORK, "tree")
                shutil.rmtree(root, ignore_errors=True)
                for name, text in files.items():
                    os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
                    with open(os.path.join(root, name), "w") as f:
                        f.write(text + "\n")
                found, count = one_way.faults(root, FOLDERS)
                self.assertGreater(count, 0, "no includes read")
                groups = [fault.split(" include one another")[0].removeprefix("the ") for fault in found]
                self.assertEqual(groups, expected, "\n".join(found))

    def test_names_the_includes_that_close_the_cycle(self):
        root = os.path.join(WORK, "tree")
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(os.path.join(root, "a"))
        with open(os.path.join(root, "a", "x.cpp"), "w") as f:
            f.write('#include "a/y.h"\n')
        with open(os.path.join(root, "a", "y.cpp"), "w") as f:
            f.write('#include "a/x.h"\n')
        for name in ("x.h", "y.h"):
            open(os.path.join(root, "a", name), "w").close()
        found, _ = one_way.faults(root, FOLDERS)
        self.assertEqual(found, ["the files a/x, a/y include one another: a/x.cpp includes a/y.h; a/y.cpp includes a/x.h"])


if __name__ == "__main__":
    if not WORK:
        sys.exit(__doc__)
    os.makedirs(WORK, exist_ok=True)
    unittest.main()
