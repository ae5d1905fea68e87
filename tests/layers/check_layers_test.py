#!/usr/bin/env python3
"""The layers check itself: each case is a small tree of sources and whether the check must
fail on it. A check that stops seeing one of these holes would let a real one through."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

# name, {file: text}, must fail
CASES = [
    ("clean tree", {"engine/job.h": '#include "naming/pattern.h"\n',
                    "naming/pattern.h": "#include <vector>\n"}, False),
    ("quoted include upward", {"naming/pattern.cpp": '#include "engine/job.h"\n',
                               "engine/job.h": ""}, True),
    ("angle-bracket include upward", {"naming/pattern.cpp": "#include <engine/job.h>\n",
                                      "engine/job.h": ""}, True),
    ("include between peers", {"imaging/a.cpp": '#include "history/b.h"\n',
                               "history/b.h": ""}, True),
    ("folder with no rank", {"metadata_new/reader.cpp": '#include "platform/disk.h"\n',
                             "platform/disk.h": ""}, True),
    ("circle of files", {"engine/a.h": '#include "engine/b.h"\n',
                         "engine/b.h": '#include "engine/a.h"\n'}, True),
]


def main():
    wrong = []
    for name, files, must_fail in CASES:
        with tempfile.TemporaryDirectory() as src:
            for path, text in files.items():
                os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(src, path), "w", encoding="utf-8") as f:
                    f.write(text)
            run = subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)
            if (run.returncode != 0) != must_fail:
                wrong.append(f"{name}: exit {run.returncode}, expected "
                             f"{'failure' if must_fail else 'success'}\n{run.stdout}")
    for line in wrong:
        print(line)
    print(f"{len(CASES) - len(wrong)} passed, {len(wrong)} failed")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
