#!/usr/bin/env python3
"""Writes the settings file of this folder: a Tavio.ini of 6000 lines, most of them keys that
Tavio does not know, with its known keys at the end of their section and again in a second
copy of it. Every key of a load rescanned every line: keys x lines. What the reader must make
of it is in ini_file_test.cpp."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
lines = ["; written by hand, and by other programs"]
lines.append("[ProgramData]")
lines += [f"unknown_key_{i}=value {i}" for i in range(5000)]
lines += ["  Naming = %y%m%d_%H%M%S_first  ", "m_extensions=JPG,CR2", "NAMING=second"]
lines.append("[ProgramData2]")
lines += [f"other_{i}={i}" for i in range(500)]
lines.append("bMiniSize=1")
lines.append("[programdata]")  # a second copy of the section: never read
lines += ["naming=from the second copy", "m_extensions=MOV"]
lines += [f"late_{i}={i}" for i in range(490)]
with open(os.path.join(HERE, "many_lines.ini"), "w", newline="\r\n") as f:
    f.write("\n".join(lines) + "\n")
