# Reads the bridge's sentences from standard input as pynmea2 does on the
# main program's side of a checker: the bytes decoded as Latin-1, so the
# checksum covers the GBK bytes, parsed with check=True. Prints one line a
# sentence: the sentence type and name=value of every field pynmea2 knows
# (plus latitude and longitude where it works them out), or the name of the
# exception it raised. Fields are separated by tabs.
import sys

import pynmea2


def describe(line):
    try:
        message = pynmea2.parse(line, check=True)
    except Exception as error:  # the test reads which one
        return type(error).__name__
    parts = [message.sentence_type]
    for field in message.fields:
        parts.append("%s=%s" % (field[1], getattr(message, field[1])))
    for derived in ("latitude", "longitude"):
        if hasattr(message, derived):
            parts.append("%s=%r" % (derived, getattr(message, derived)))
    return "\t".join(parts)


def main():
    text = sys.stdin.buffer.read().decode("latin-1")
    for line in text.split("\r\n")[:-1]:
        print(describe(line))


main()
