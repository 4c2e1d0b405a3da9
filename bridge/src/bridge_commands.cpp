/*
 * Turns the text of a client's command into calls on the receiver and answers the two
 * configuration commands with a $GPRCG sentence. DispatchCommand compares whole words first and
 * splits at commas only what is left, so setconfig is the one command that takes values. Settings
 * go through ApplyConfig to the receiver, and the reply is then read back from the receiver, so it
 * shows what the receiver reports and not what was asked. A command that matches nothing is
 * dropped without an answer or a log line.
 */
#include "bridge_commands.h"

#include <cstdint>
#include <mutex>

#include "bridge_sentences.h"

namespace {

// "setconfig" is answered from this many values on and applied with all of
// them.
constexpr std::size_t kReplyValues = 6;
// Must equal the number of entries in ConfigValue: ApplyConfig reads up to kVrsStationId, position
// 11, with no check of its own.
constexpr std::size_t kConfigValues = 12;
// Differential sources the receiver knows; 7 is the network VRS source.
constexpr int kSourceNone = 0;
constexpr int kSourceBeacon = 3;
constexpr int kSourceVrs = 7;

// The value positions of "setconfig".
enum ConfigValue : std::size_t {
  // Positions count from 0 after the command word, so "setconfig,4,9600,..." has 4 at kPort and
  // 9600 at kBaud.
  kPort,
  kBaud,
  kGlonass,
  kSource,
  kVrsPort,
  kVrsAddress,
  kVrsSourceBase,
  kVrsServerType,
  kVrsServerName,
  kVrsUserName,
  kVrsPassword,
  kVrsStationId,
};

}  // namespace

BridgeCommands::BridgeCommands(IReceiver& receiver, int receiverType, BridgeHost& host)
    : m_receiver(receiver), m_receiverType(receiverType), m_host(host) {}

void BridgeCommands::DispatchCommand(const Geo_string& command, BridgeClient& client) {
  if (command == L"opengps") {
    // Asked first, so a repeated "opengps" neither logs nor opens again.
    if (!m_receiver.IsReceiverOpen()) {
      m_host.ServiceLog(L"用户打开GPS！");
      m_receiver.OpenReceiver();
    }
  } else if (command == L"closegps") {
    if (m_receiver.IsReceiverOpen()) {
      m_host.ServiceLog(L"用户关闭GPS！");
      m_receiver.CloseReceiver();
    }
  } else if (command == L"setgps") {
    m_host.ServiceLog(L"用户设置GPS端口！");
    m_receiver.ConfigurePort();
    SendConfigReply(client);
  } else if (command == L"startvrs") {
    runVrs(true);
  } else if (command == L"stopvrs") {
    runVrs(false);
  } else if (command == L"svrexit") {
    // This runs on the receive thread. ShutDown only signals and leaves joining the workers to
    // Run, so the thread never waits for itself.
    m_host.ShutDown();
  } else {
    std::vector<Geo_string> parts;
    command.split(parts, L",");
    if (!parts.empty() && parts.front() == L"setconfig") setConfig(parts, client);
  }
}

void BridgeCommands::runVrs(bool start) {
  m_host.ServiceLog(start ? L"用户连接VRS！" : L"用户断开VRS！");
  if (start) {
    m_host.ServiceLog(m_receiver.StartVrs() ? L"VRS连接成功！" : L"VRS连接失败！");
  } else {
    m_host.ServiceLog(m_receiver.StopVrs() ? L"断开VRS成功！" : L"断开VRS失败！");
  }
}

// `parts` are the command word and the values after it.
void BridgeCommands::setConfig(const std::vector<Geo_string>& parts, BridgeClient& client) {
  const std::vector<Geo_string> values(parts.begin() + 1, parts.end());
  // Five values give no answer, six to eleven only report the current settings, and twelve or more
  // are applied first and then reported.
  if (values.size() < kReplyValues) return;
  if (values.size() >= kConfigValues) ApplyConfig(values);
  SendConfigReply(client);
}

void BridgeCommands::ApplyConfig(const std::vector<Geo_string>& values) {
  // The client sends the bare number: "4" becomes "COM4", and SendConfigReply cuts the prefix off
  // again.
  m_receiver.SetPortName(Geo_string(L"COM") + values[kPort]);
  m_receiver.SetBaudRate(static_cast<std::int16_t>(values[kBaud].toInt()));
  const int source = values[kSource].toInt();
  IDifferentialSettings& differential = m_receiver.GetDifferentialSettings();
  // An unknown source, such as 5, leaves the receiver's source as it was, while the port and baud
  // rate above are already set.
  if (source == kSourceNone || source == kSourceBeacon || source == kSourceVrs) {
    differential.SetSource(source);
  }
  if (source == kSourceVrs) applyVrsSettings(values);
  m_host.ServiceLog(L"用户初始化GPS端口配置！");
}

void BridgeCommands::applyVrsSettings(const std::vector<Geo_string>& values) {
  IVrsSettings& vrs = m_receiver.GetDifferentialSettings().GetVrsSettings();
  vrs.SetVrsPort(values[kVrsPort].toInt());
  vrs.SetVrsAddress(values[kVrsAddress]);
  vrs.SetVrsSourceBase(values[kVrsSourceBase].toInt());
  vrs.SetVrsServerType(values[kVrsServerType].toInt());
  vrs.SetVrsServerName(values[kVrsServerName]);
  vrs.SetVrsUserName(values[kVrsUserName]);
  vrs.SetVrsPassword(values[kVrsPassword]);
  vrs.SetVrsStationId(values[kVrsStationId].toInt());
}

void BridgeCommands::SendConfigReply(BridgeClient& client) {
  std::string sentence;
  {
    // The lock covers both filling m_config and printing it, so a sentence never mixes two
    // replies. Sending comes after the block, so a slow client does not hold the lock.
    std::lock_guard<Geo_Lock> lock(m_configLock);
    m_config.receiverType = m_receiverType;
    // "COM4" gives 4.
    const Geo_string portName = m_receiver.GetPortName();
    m_config.port = portName.size() > 3 ? Geo_string(portName.substr(3)).toInt() : 0;
    m_config.baud = m_receiver.GetBaudRate();
    IDifferentialSettings& differential = m_receiver.GetDifferentialSettings();
    m_config.source = differential.GetSource();
    // With another source the VRS fields of m_config keep what an earlier reply stored.
    if (m_config.source == kSourceVrs) {
      IVrsSettings& vrs = differential.GetVrsSettings();
      m_config.vrsPort = vrs.GetVrsPort();
      m_config.vrsAddress = vrs.GetVrsAddress();
      m_config.vrsSourceBase = vrs.GetVrsSourceBase();
      m_config.vrsServerType = vrs.GetVrsServerType();
      m_config.vrsServerName = vrs.GetVrsServerName();
      m_config.vrsUserName = vrs.GetVrsUserName();
      m_config.vrsPassword = vrs.GetVrsPassword();
      m_config.vrsStationId = vrs.GetVrsStationId();
    }
    sentence = BuildRcg(m_config);
  }
  client.Send(sentence);
}
