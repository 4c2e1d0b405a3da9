"""Bodies of the terminal's login and task frames and of its upload
queue's small requests: login (1, of which only the user name is logged),
task-list query (3), task download request (6), task submission (9),
arrival report (34) and send-status request (41). The submission's
acknowledgement (10) is a --script step; the task list (5) is one too, or
the answer to every task-list query when the option "task_list" is given:

  "task_list": [task, ...]  the task records of the answer, in order; a
      task is an object of "name" (text, GBK on the wire, cut to 128 bytes:
      a name of 128 bytes fills the field without a zero), "type", "state",
      "order" (numbers, default 0) and "text1" (the 255-byte text after the
      name, default empty). Each record travels as an element frame of type 4.

With the option "task_dir" the server holds tasks of its own:

  "task_dir": path  a folder of task folders, each named after its task and
      holding the task's files (its settings file <name>.xml with the
      task_type of the project, its layers, a repair task's defect
      database ...). A task download request (6) naming one of them is
      answered with its content (7): the files directly in that folder as a
      multi-file block, each record a 4-byte little-endian record length,
      the GBK file name, a zero and the file's bytes. A name that is no
      plain folder name of task_dir gets no answer. Without "task_list",
      a task-list query is answered with these tasks, offered (state 24),
      in the order of their names, each of the server's type for its
      project's task_type (SERVER_TASK_TYPES).

A send-status request (41) is answered from the option "send_status":

  "send_status": [answer, ...]  the answers, in order, to every request; an
      answer is a record {"project": .., "layer": .., "text": ..} sent as
      message 42, or {"group": [record, ...]} sent as message 43, a list
      whose records travel as element frames of type 42. "text" is the
      record's trailing blob, GBK, sent as it is (no zero is added).

Texts are fixed-width GBK fields, zero-padded; a full field has no zero.
"""

import os
import re
import struct

from .elements import element_frame

LOGIN = struct.Struct(">12s32s")              # user name, password
TASK_QUERY = struct.Struct(">IHIII")          # 1, terminal id, three words
DOWNLOAD_HEAD = struct.Struct(">I128sI")      # word, task name, blob length
TASK = struct.Struct(">I128s255s32sIIIIIII")  # the task record, 447 bytes
IN_PLACE = struct.Struct(">128s128sIII")      # project, layer, feature, word, state
SEND_STATUS = struct.Struct(">I255s255s")     # word, project name, second text

TASK_WORDS = ("value1", "value2", "taskState", "taskOrder", "value3", "value4", "value5")
SEND_INFO_HEAD = struct.Struct(">I128s128sI")  # word, project, layer, blob length

TASK_CONTENT = struct.Struct(">II128sII255sIIII")  # words, name, words, text, lengths
FILE_RECORD_HEAD = struct.Struct("<I")  # the multi-file block's record length

TASK_LIST = 5
TASK_ELEMENT = 4
TASK_DOWNLOAD = 6
TASK_FILES = 7
OFFERED = 24
# The server's task types by the task_type of a project's settings file:
# collection, inspection, repair and meter reading; any other task_type is
# a collection. The terminal's tests hold these against its own table of
# task kinds (ServerTasks in app/main/tests/server_tasks_test.cpp).
SERVER_TASK_TYPES = {1: 1, 2: 2, 3: 4, 4: 5}
TASK_TYPE_ELEMENT = re.compile(rb"<task_type>\s*(\d+)\s*</task_type>")
SEND_INFO = 42
SEND_INFO_GROUP = 43


def text(field):
    """The text of a field: its bytes up to the first zero, from GBK."""
    return field.split(b"\0", 1)[0].decode("gbk", "replace")


def unpack_whole(layout, body):
    if len(body) != layout.size:
        raise ValueError("body of %d bytes, %d expected" % (len(body), layout.size))
    return layout.unpack(body)


def login(body):
    user, _password = unpack_whole(LOGIN, body)
    return {"userName": text(user)}


def task_query(body):
    first, terminal, second, third, fourth = unpack_whole(TASK_QUERY, body)
    return {"value1": first, "terminalId": terminal, "value2": second, "value3": third,
            "value4": fourth}


def task_download(body):
    word, name, blob_length = DOWNLOAD_HEAD.unpack_from(body)
    blob = body[DOWNLOAD_HEAD.size:]
    if blob_length != len(blob):
        raise ValueError("blob length %d for %d bytes" % (blob_length, len(blob)))
    return {"value1": word, "taskName": text(name), "dataLength": blob_length}


def task_submit(body):
    fields = unpack_whole(TASK, body)
    entry = {"taskType": fields[0], "taskName": text(fields[1]),
             "text1": text(fields[2]), "text2": text(fields[3])}
    entry.update(zip(TASK_WORDS, fields[4:]))
    return entry


def in_place(body):
    project, layer, feature, word, state = unpack_whole(IN_PLACE, body)
    return {"projectName": text(project), "layerName": text(layer), "geoId": feature,
            "reserved": word, "state": state}


def send_status(body):
    word, project, second = unpack_whole(SEND_STATUS, body)
    return {"value1": word, "projectName": text(project), "text1": text(second)}


def pack_task(task):
    return TASK.pack(task.get("type", 0), task["name"].encode("gbk")[:128],
                     task.get("text1", "").encode("gbk")[:255], b"", 0, 0,
                     task.get("state", 0), task.get("order", 0), 0, 0, 0)


def task_folder(options, name):
    """The folder of the task of that name in the option "task_dir"; None
    for a name that is no plain folder name there."""
    root = options.get("task_dir")
    if not root or not name or name in (".", "..") or "/" in name or "\\" in name:
        return None
    folder = os.path.join(root, name)
    return folder if os.path.isdir(folder) else None


def folder_task(root, name):
    """The task record of a task folder: its project's task type as the
    server numbers it, offered."""
    task_type = 1
    try:
        with open(os.path.join(root, name, name + ".xml"), "rb") as f:
            found = TASK_TYPE_ELEMENT.search(f.read())
        if found:
            task_type = int(found.group(1))
    except OSError:
        pass
    return {"name": name, "type": SERVER_TASK_TYPES.get(task_type, 1), "state": OFFERED}


def listed_tasks(options):
    if "task_list" in options:
        return options["task_list"]
    root = options.get("task_dir")
    if not root:
        return None
    names = sorted(entry for entry in os.listdir(root) if task_folder(options, entry))
    tasks = [folder_task(root, name) for name in names]
    for order, task in enumerate(tasks, 1):
        task["order"] = order
    return tasks


def answer_task_query(body, options):
    unpack_whole(TASK_QUERY, body)
    tasks = listed_tasks(options)
    if tasks is None:
        return []
    records = b"".join(element_frame(TASK_ELEMENT, pack_task(task)) for task in tasks)
    return [(TASK_LIST, records)]


def file_block(folder):
    """The files directly in folder, in the order of their names, as a
    multi-file block."""
    block = b""
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            content = f.read()
        record = name.encode("gbk") + b"\0" + content
        block += FILE_RECORD_HEAD.pack(FILE_RECORD_HEAD.size + len(record)) + record
    return block


def answer_task_download(body, options):
    _word, name, _blob_length = DOWNLOAD_HEAD.unpack_from(body)
    folder = task_folder(options, text(name))
    if folder is None:
        return []
    files = file_block(folder)
    return [(TASK_FILES, TASK_CONTENT.pack(0, 0, name, 0, 0, b"", 0, 0, len(files), 0) + files)]


def pack_send_info(record):
    blob = record.get("text", "").encode("gbk")
    return SEND_INFO_HEAD.pack(0, record.get("project", "").encode("gbk")[:128],
                               record.get("layer", "").encode("gbk")[:128], len(blob)) + blob


def answer_send_status(body, options):
    unpack_whole(SEND_STATUS, body)
    answers = []
    for answer in options.get("send_status", []):
        if "group" in answer:
            records = b"".join(element_frame(SEND_INFO, pack_send_info(record))
                               for record in answer["group"])
            answers.append((SEND_INFO_GROUP, records))
        else:
            answers.append((SEND_INFO, pack_send_info(answer)))
    return answers


DECODERS = {1: login, 3: task_query, 6: task_download, 9: task_submit, 34: in_place,
            41: send_status}
ANSWERS = {3: answer_task_query, TASK_DOWNLOAD: answer_task_download, 41: answer_send_status}
