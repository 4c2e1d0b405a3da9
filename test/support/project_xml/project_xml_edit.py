#!/usr/bin/env python3
"""Edits a project settings file (GBK bytes, declared gb2312) in place.

project_xml_edit.py FILE TAG          removes every element TAG
project_xml_edit.py FILE TAG TEXT     sets the text of gps_projection/TAG,
                                      adding the element when it is missing
Expat reads no multi-byte encoding, so the text is decoded here and the
declaration put back unchanged."""
import sys
import xml.etree.ElementTree as ET

path, tag = sys.argv[1], sys.argv[2]
text = open(path, 'rb').read().decode('gbk')
declaration, body = text.split('?>', 1)
root = ET.fromstring(body.strip())
if len(sys.argv) == 3:
    for parent in list(root.iter()):
        for child in list(parent):
            if child.tag == tag:
                parent.remove(child)
else:
    projection = root.find('gps_projection')
    element = projection.find(tag)
    if element is None:
        element = ET.SubElement(projection, tag)
    element.text = sys.argv[3]
out = declaration + '?>\n' + ET.tostring(root, encoding='unicode') + '\n'
open(path, 'wb').write(out.encode('gbk'))
