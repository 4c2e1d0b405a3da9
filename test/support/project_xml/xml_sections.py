# Prints the element tree of a UTF-8 XML document read from standard input:
# the root, then each section and its keys as " key=text".
import sys
import xml.etree.ElementTree as ET

root = ET.fromstring(sys.stdin.buffer.read())
lines = [root.tag]
for section in root:
    lines.append(section.tag)
    lines.extend(" %s=%s" % (key.tag, key.text or "") for key in section)
sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))
