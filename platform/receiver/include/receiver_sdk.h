#pragma once
// The receiver vendor's SDK as the GNSS bridge reaches it: the receiver,
// its differential and VRS settings, its status, and the objects its events
// hand over. On the handheld these are COM objects; here they are C++
// interfaces with one implementation, the simulated receiver
// (simulated_receiver.h). Only the operations the bridge calls are offered.
//
// Events are delivered on a thread of the SDK, never on the caller's: a
// sink must take its own locks.

#include <cstdint>
#include <memory>
#include <string>

#include "geo_string.h"

// The dispatch identifiers of the receiver's events.
enum ReceiverEventId : int {
  kEventNewPosition = 1001,
  kEventSatelliteList = 1002,
  kEventVelocity = 1003,
  kEventPdop = 1005,
  kEventNewGPSStatus = 1006,
  kEventDifferentialState = 1007,
  kEventCorrectionSource = 1009,
  kEventHdop = 1010,
  kEventVrsLink = 1011,
};

// The argument of the position event.
class IReceiverPosition {
 public:
  virtual ~IReceiverPosition() = default;
  virtual double GetLatitude() const = 0;   // degrees, south negative
  virtual double GetLongitude() const = 0;  // degrees, west negative
  virtual double GetAltitude() const = 0;
  virtual double GetFixTime() const = 0;  // OLE date: days since 1899-12-30, UTC
  virtual int GetSatellitesUsed() const = 0;
  virtual double GetAccuracy() const = 0;
};

// One entry of the satellite list, as doubles like the SDK gives them.
struct ReceiverSatellite {
  double number = 0.0;
  double elevation = 0.0;  // degrees
  double azimuth = 0.0;    // degrees
  double snr = 0.0;        // signal-to-noise ratio, dB-Hz
  bool used = false;       // used in the solution
};

// The argument of the satellite event.
class IReceiverSatelliteList {
 public:
  virtual ~IReceiverSatelliteList() = default;
  virtual std::uint16_t GetListCount() const = 0;
  // Index counted from 1; false, entry untouched, outside the list.
  virtual bool GetSatellite(std::uint16_t index, ReceiverSatellite& entry) const = 0;
};

class ITrackingStatus {
 public:
  virtual ~ITrackingStatus() = default;
  virtual std::uint16_t GetSatelliteCount() = 0;
};

class IReceiverStatus {
 public:
  virtual ~IReceiverStatus() = default;
  // Grows while corrections arrive.
  virtual int GetDifferentialCounter() = 0;
};

// The network VRS source's settings (differential source 7).
class IVrsSettings {
 public:
  virtual ~IVrsSettings() = default;
  virtual int GetVrsPort() = 0;
  virtual void SetVrsPort(int port) = 0;
  virtual Geo_string GetVrsAddress() = 0;
  virtual void SetVrsAddress(const Geo_string& address) = 0;
  virtual int GetVrsSourceBase() = 0;
  virtual void SetVrsSourceBase(int base) = 0;
  virtual int GetVrsServerType() = 0;
  virtual void SetVrsServerType(int type) = 0;
  virtual Geo_string GetVrsServerName() = 0;
  virtual void SetVrsServerName(const Geo_string& name) = 0;
  virtual Geo_string GetVrsUserName() = 0;
  virtual void SetVrsUserName(const Geo_string& name) = 0;
  virtual Geo_string GetVrsPassword() = 0;
  virtual void SetVrsPassword(const Geo_string& password) = 0;
  virtual int GetVrsStationId() = 0;
  virtual void SetVrsStationId(int id) = 0;
};

class IDifferentialSettings {
 public:
  virtual ~IDifferentialSettings() = default;
  // 0, 3 or 7; 7 is the network VRS source.
  virtual int GetSource() = 0;
  virtual void SetSource(int source) = 0;
  virtual IVrsSettings& GetVrsSettings() = 0;
};

// The events' sink, one method per dispatch identifier. The SDK's object
// argument of 1003, 1005 and 1010 carries nothing a reader uses, so those
// methods take none: the values are read from the receiver.
class IReceiverEvents {
 public:
  virtual ~IReceiverEvents() = default;
  virtual void OnNewPosition(const IReceiverPosition& position) = 0;           // 1001
  virtual void OnSatelliteList(const IReceiverSatelliteList& satellites) = 0;  // 1002
  virtual void OnVelocity() = 0;                                               // 1003
  virtual void OnPdop() = 0;                                                   // 1005
  virtual void OnNewGPSStatus(int status, const Geo_string& text) = 0;         // 1006
  virtual void OnDifferentialState(int state, const Geo_string& text) = 0;     // 1007
  virtual void OnCorrectionSource(int source, const Geo_string& text) = 0;     // 1009
  virtual void OnHdop() = 0;                                                   // 1010
  virtual void OnVrsLink(int source, int linkState) = 0;                       // 1011
};

class IReceiver {
 public:
  virtual ~IReceiver() = default;

  // At most one sink at a time; false when one is connected already.
  virtual bool Advise(IReceiverEvents* sink, std::uint32_t& cookie) = 0;
  // Returns once no event is being delivered to the sink any more.
  virtual void Unadvise(std::uint32_t cookie) = 0;

  virtual bool IsReceiverOpen() = 0;
  virtual bool OpenReceiver() = 0;
  virtual void CloseReceiver() = 0;
  virtual Geo_string GetPortName() = 0;  // "COM" and the port number
  virtual void SetPortName(const Geo_string& name) = 0;
  virtual std::int16_t GetBaudRate() = 0;
  virtual void SetBaudRate(std::int16_t baud) = 0;
  virtual void ConfigurePort() = 0;
  virtual int GetReceiverInfo() = 0;  // the receiver type
  virtual ITrackingStatus& GetTrackingStatus() = 0;
  // a: the course, b: the speed.
  virtual void GetVelocity(double& a, double& b) = 0;
  virtual double GetPdop() = 0;
  virtual double GetHdop() = 0;
  virtual bool StartVrs() = 0;
  virtual bool StopVrs() = 0;
  virtual IDifferentialSettings& GetDifferentialSettings() = 0;
  virtual IReceiverStatus& GetStatus() = 0;
};

// Creates the receiver: the simulated one, playing the scenario file named
// by OMBRIX_RECEIVER_SCENARIO (a quiet receiver when it is unset). Null,
// with the reason in `failure`, when the file cannot be read or parsed or
// the scenario says the receiver cannot be created.
std::unique_ptr<IReceiver> CreateReceiver(std::string& failure);
