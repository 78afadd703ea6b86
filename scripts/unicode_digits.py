#!/usr/bin/env python3
"""Writes the table of decimal digits that runtime/numbers.cpp holds, from Unicode's data.

    scripts/unicode_digits.py [--dict] [UnicodeData.txt]

UnicodeData.txt defaults to /usr/share/unicode/UnicodeData.txt (Debian package unicode-data).
Every character of general category Nd belongs to a run of ten, digit zero to digit nine, at
consecutive code points; the table lists the first code point of each run, with the name of that
zero. The script stops with a message if the data breaks that rule. Paste its output over the
table in runtime/numbers.cpp and set digitsUnicodeVersion in runtime/numbers.h to the data's
version (the tests name it too). With --dict it writes fuzz/digits.dict, the fuzzer's
dictionary, instead: zero and nine of every run outside ASCII and a few characters around them.
"""
import sys

args = [a for a in sys.argv[1:] if a != "--dict"]
path = args[0] if args else "/usr/share/unicode/UnicodeData.txt"
digits = []
with open(path, encoding="utf-8") as data:
    for line in data:
        fields = line.split(";")
        if fields[2] == "Nd":
            digits.append((int(fields[0], 16), int(fields[6]), fields[1]))

zeros = []
for index, (code, value, name) in enumerate(digits):
    if value == 0:
        run = digits[index:index + 10]
        if [(c - code, v) for c, v, _ in run] != [(i, i) for i in range(10)]:
            sys.exit(f"the digits from U+{code:04X} are no run of ten")
        zeros.append((code, name))
if len(digits) != 10 * len(zeros):
    sys.exit("a decimal digit outside a run of ten")

if "--dict" not in sys.argv[1:]:
    for code, name in zeros:
        script = "ASCII" if name == "DIGIT ZERO" else name.title().replace(" Digit Zero", "")
        print(f"    0x{code:05X}, // {script}")
    sys.exit(0)


def quoted(text):
    return '"' + "".join(f"\\x{b:02X}" for b in text.encode("utf-8", "surrogatepass")) + '"'


lines = [
    "# libFuzzer dictionary for fuzz_formulas (fuzz/run.sh passes it), written by",
    "# scripts/unicode_digits.py --dict: zero and nine of every run of decimal digits outside ASCII,",
    "# code points just outside some runs, signs that look like digits but are none, the Arabic",
    "# decimal and thousands separators, and bytes that begin a digit but are cut short or malformed.",
]
for code, _ in zeros:
    if code >= 0x80:
        lines += [quoted(chr(code)), quoted(chr(code + 9))]
others = [0x065F, 0x066A, 0x06EF, 0x06FA, 0xFF0F, 0xFF1A, 0x1D7CD, 0x1FBFA, 0x00B2, 0x00B9,
          0x2460, 0x216B, 0x0F2A, 0x066B, 0x066C, 0x2212, 0xFF0E, 0xFF0D, 0xFF0B]
lines += [quoted(chr(c)) for c in others]
lines += ['"\\xD9"', '"\\xDB"', '"\\xF0\\x9D\\x9F"', '"\\xE0\\xA5"', '"\\xC0\\xB0"',
          '"\\xED\\xA0\\x80"']
with open(sys.stdout.fileno(), "w", closefd=False) as out:
    out.write("\n".join(lines) + "\n")
