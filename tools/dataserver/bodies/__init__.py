"""Bodies of the frames the data server understands, one module a group of
message types, each written from the protocol's tables with the struct
module only (never from the terminal's codec).

A module of this package defines
    DECODERS = {type: function(body) -> dict}   what the log shows of a body
and may define
    ANSWERS = {type: function(body, options) -> [(type, body), ...]}
the frames the server answers with; options is the --options object.
Decoders never return a password. A module is listed in MODULES.
"""

import importlib
import struct

MODULES = [
    "meters",  # meter readings and queries (35, 37)
    "tasks",  # login, task requests, arrival and send-status reports (1, 3, 6, 9, 34, 41)
    "uploads",  # uploaded features and defects with photos (13, 30, 31), arrival answers (34)
]

_decoders = {}
_answers = {}
for _name in MODULES:
    _module = importlib.import_module(__name__ + "." + _name)
    _decoders.update(getattr(_module, "DECODERS", {}))
    _answers.update(getattr(_module, "ANSWERS", {}))


def decode(msg_type, body):
    """The logged form of a body: None for a type no module knows, and
    {"error": text} for a body its decoder cannot read."""
    decoder = _decoders.get(msg_type)
    if decoder is None:
        return None
    try:
        return decoder(body)
    except (struct.error, ValueError, IndexError) as error:
        return {"error": str(error)}


def answers(msg_type, body, options):
    """The frames answering a body; none for a body its module cannot read."""
    answer = _answers.get(msg_type)
    if answer is None:
        return []
    try:
        return answer(body, options)
    except (struct.error, ValueError, IndexError):
        return []
