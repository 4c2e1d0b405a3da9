#pragma once
// The commands the main program sends the bridge and what the bridge does
// for each. A command arrives in one receive as
//   "$GPCMD," command text ",$GPEND"
// in the system code page; text before the first "$GPCMD" and after the
// last "$GPEND" is ignored. The command text is one of
//   opengps  closegps  setgps  startvrs  stopvrs  svrexit
//   setconfig,Port,Baud,Glonass,DGPSSource,DGPSPort,DGPSIP,DGPSSourceBase,
//             DGPServerType,DGPSNtripServerName,DGPSUserName,DGPSPassWord,DGPStationID
// compared exactly. Replies ($GPRCG) go to the client that sent the
// command. The service log gets fixed texts only: "setconfig" carries the
// caster password.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge_records.h"
#include "geo_string.h"
#include "geo_sync.h"
#include "receiver_sdk.h"

// Where a reply goes: the client's connection. Send results are ignored.
class BridgeClient {
 public:
  virtual ~BridgeClient() = default;
  virtual void Send(const std::string& bytes) = 0;
};

// What the commands need of the service around them.
class BridgeHost {
 public:
  virtual ~BridgeHost() = default;
  // One line of the service log.
  virtual void ServiceLog(const Geo_string& text) = 0;
  // "svrexit": closes the receiver, stops the workers and ends the process.
  virtual void ShutDown() = 0;
};

// The command text of one receive of `received` bytes, or none: no
// "$GPCMD", no "$GPEND" after it, or nothing between them. Bytes that are
// not GBK and zero bytes are text like any other; nothing past the
// received bytes is read.
std::optional<Geo_string> ExtractCommand(std::string_view received);

class BridgeCommands {
 public:
  // `receiverType` is what GetReceiverInfo gave when the SDK was loaded.
  BridgeCommands(IReceiver& receiver, int receiverType, BridgeHost& host);

  // Runs one command; anything not in the table does nothing.
  void DispatchCommand(const Geo_string& command, BridgeClient& client);
  // Applies the twelve configuration values (at least twelve are given).
  void ApplyConfig(const std::vector<Geo_string>& values);
  // Reads the configuration from the receiver and sends it as $GPRCG.
  void SendConfigReply(BridgeClient& client);

 private:
  void applyVrsSettings(const std::vector<Geo_string>& values);
  void setConfig(const std::vector<Geo_string>& parts, BridgeClient& client);
  void runVrs(bool start);

  IReceiver& m_receiver;
  const int m_receiverType;
  BridgeHost& m_host;
  Geo_Lock m_configLock;  // guards m_config
  RcgRecord m_config;     // the last configuration read
};
