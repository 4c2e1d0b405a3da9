#pragma once
// The receiver types of the receiver settings (GpsConfig::HardType): one row
// per type in kReceiverTypes, and every rule in which the types differ read
// from the row. A type is kept as its number, which is also the index of
// the port settings' receiver list. A new type is an enumerator, a row, and
// whatever it does that no column says.
//
// A number outside the table (a configuration file may hold any) is read
// as a serial port, with none of the other rules.

#include <cstddef>
#include <iterator>

enum GnssSourceType : int {
  GNSS_SOURCE_BRIDGE = 0,
  GNSS_SOURCE_BRIDGE_IGNORED = 1,  // its sentences are framed and then ignored
  GNSS_SOURCE_SERIAL = 2,
  GNSS_SOURCE_SERIAL_BEIDOU = 3,
  GNSS_SOURCE_LOCAL_SERVICE = 4,
  GNSS_SOURCE_UDP = 5,
  GNSS_SOURCE_SERIAL_NTRIP = 6,
};

// Where the GNSS client reads a type's sentences.
enum class ReceiverLink {
  Bridge,        // the GNSS bridge service, started and configured by the program
  LocalService,  // a service on the bridge's port that the program does not start
  Udp,           // datagrams from any sender on the UDP port
  Serial,        // the serial port and baud rate of the port settings
};

// What a GGA sets the accuracy from (a GST sets it for every type).
enum class GgaAccuracy {
  None,
  BridgeStatus,  // the bridge's correction status
  Hdop,
};

struct ReceiverTypeRow {
  int type;                     // GnssSourceType
  const wchar_t* name;          // in the port settings' receiver list
  ReceiverLink link;            // where its sentences come from
  bool dispatches;              // its sentences go into the live state
  bool sendsClose;              // closing asks the bridge to close the receiver first
  GgaAccuracy accuracy;         // what its GGA sets the accuracy from
  bool diffStateFromGga;        // its differential state comes from the GGA's fix quality
  bool ntripLibrary;            // the NTRIP client library corrects it
  const wchar_t* setupProgram;  // run when the type is chosen: the receiver's own set-up
};

// In the enumerators' order.
inline constexpr ReceiverTypeRow kReceiverTypes[] = {
    // type, name, link, dispatches, sends close, accuracy, differential
    // state from GGA, NTRIP library, set-up program
    {GNSS_SOURCE_BRIDGE, L"Trimble系列", ReceiverLink::Bridge, true, true,
     GgaAccuracy::BridgeStatus, false, false, nullptr},
    {GNSS_SOURCE_BRIDGE_IGNORED, L"蓝图400", ReceiverLink::Bridge, false, false, GgaAccuracy::None,
     false, false, nullptr},
    {GNSS_SOURCE_SERIAL, L"PDA系列", ReceiverLink::Serial, true, false, GgaAccuracy::None, true,
     false, nullptr},
    {GNSS_SOURCE_SERIAL_BEIDOU, L"北斗GPS", ReceiverLink::Serial, true, false, GgaAccuracy::None,
     true, false, nullptr},
    {GNSS_SOURCE_LOCAL_SERVICE, L"TA接收机", ReceiverLink::LocalService, true, false,
     GgaAccuracy::Hdop, false, false, nullptr},
    {GNSS_SOURCE_UDP, L"北斗华宸", ReceiverLink::Udp, true, false, GgaAccuracy::None, true, false,
     L"DIVazazeraRurized.exe"},
    {GNSS_SOURCE_SERIAL_NTRIP, L"Dravik板卡", ReceiverLink::Serial, true, false, GgaAccuracy::None,
     true, true, nullptr},
};

// The reading of a number outside the table.
inline constexpr ReceiverTypeRow kOtherReceiverType = {
    -1, nullptr, ReceiverLink::Serial, true, false, GgaAccuracy::None, false, false, nullptr};

// The row of a type; kOtherReceiverType for a number outside the table.
constexpr const ReceiverTypeRow& ReceiverTypeRowOf(int type) {
  const auto index = static_cast<std::size_t>(type);
  return index < std::size(kReceiverTypes) ? kReceiverTypes[index] : kOtherReceiverType;
}

// Types read over the bridge's loopback connection.
constexpr bool ReadsBridgePort(int type) {
  const ReceiverLink link = ReceiverTypeRowOf(type).link;
  return link == ReceiverLink::Bridge || link == ReceiverLink::LocalService;
}

namespace receiver_type_checks {

constexpr bool RowsStandInTheEnumeratorsOrder() {
  for (std::size_t i = 0; i < std::size(kReceiverTypes); ++i)
    if (kReceiverTypes[i].type != static_cast<int>(i)) return false;
  return true;
}

}  // namespace receiver_type_checks

static_assert(receiver_type_checks::RowsStandInTheEnumeratorsOrder(),
              "the rows follow the enumerators, one each");
