#pragma once
// Bringing up the cellular data link through the Connection Manager.

#include "ras_connection_manager.h"

// True when one of the preferred destinations ("默认 Internet 设置",
// "默认单位设置", "Internet 设置", "单位设置", in this order) reached the
// connected state within three attempts; the connection is left standing.
bool Svr_ConnectGprs(Ras_ConnectionManager& manager);
// Connects to "Internet 设置" (three attempts) and releases that connection;
// true when it connected and was released.
bool Svr_DisconnectGprs(Ras_ConnectionManager& manager);
