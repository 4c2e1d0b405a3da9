#pragma once
// The body of a login frame (type 1): the user name in its 12 bytes and the
// password in the first 28 of its 32, both GBK, zero-padded. The server
// reads the password in the clear; nothing else keeps or logs it.

#include "comm_session_records.h"
#include "geo_string.h"

Comm_Login MakeLoginBody(const Geo_string& user, const Geo_string& password);
