#pragma once
// The receiver the tests and demonstrations drive: it answers from its
// scenario and its own settings, plays the scenario's timed steps on its
// own thread from each OpenReceiver on, and keeps a journal of every call
// that acts on it (opening, closing, configuring, the VRS link and every
// set call) for the tests to read.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "receiver_scenario.h"
#include "receiver_sdk.h"

// One call in the journal: its name and the value it set, if any.
struct ReceiverCall {
  std::string name;  // "SetPortName", "OpenReceiver", ...
  Geo_string value;  // the value as text; empty for calls without one
  bool operator==(const ReceiverCall&) const = default;
};

class SimulatedReceiver : public IReceiver,
                          IDifferentialSettings,
                          IVrsSettings,
                          IReceiverStatus,
                          ITrackingStatus {
 public:
  explicit SimulatedReceiver(ReceiverScenario scenario);
  ~SimulatedReceiver() override;
  SimulatedReceiver(const SimulatedReceiver&) = delete;
  SimulatedReceiver& operator=(const SimulatedReceiver&) = delete;

  // The calls so far, oldest first.
  std::vector<ReceiverCall> calls() const;

  bool Advise(IReceiverEvents* sink, std::uint32_t& cookie) override;
  void Unadvise(std::uint32_t cookie) override;

  bool IsReceiverOpen() override;
  bool OpenReceiver() override;
  void CloseReceiver() override;
  Geo_string GetPortName() override;
  void SetPortName(const Geo_string& name) override;
  std::int16_t GetBaudRate() override;
  void SetBaudRate(std::int16_t baud) override;
  void ConfigurePort() override;
  int GetReceiverInfo() override;
  ITrackingStatus& GetTrackingStatus() override { return *this; }
  void GetVelocity(double& a, double& b) override;
  double GetPdop() override;
  double GetHdop() override;
  bool StartVrs() override;
  bool StopVrs() override;
  IDifferentialSettings& GetDifferentialSettings() override { return *this; }
  IReceiverStatus& GetStatus() override { return *this; }

 private:
  // IDifferentialSettings
  int GetSource() override;
  void SetSource(int source) override;
  IVrsSettings& GetVrsSettings() override { return *this; }
  // IVrsSettings
  int GetVrsPort() override;
  void SetVrsPort(int port) override;
  Geo_string GetVrsAddress() override;
  void SetVrsAddress(const Geo_string& address) override;
  int GetVrsSourceBase() override;
  void SetVrsSourceBase(int base) override;
  int GetVrsServerType() override;
  void SetVrsServerType(int type) override;
  Geo_string GetVrsServerName() override;
  void SetVrsServerName(const Geo_string& name) override;
  Geo_string GetVrsUserName() override;
  void SetVrsUserName(const Geo_string& name) override;
  Geo_string GetVrsPassword() override;
  void SetVrsPassword(const Geo_string& password) override;
  int GetVrsStationId() override;
  void SetVrsStationId(int id) override;
  // IReceiverStatus
  int GetDifferentialCounter() override;
  // ITrackingStatus
  std::uint16_t GetSatelliteCount() override;

  // Journals a call; the caller holds m_mutex.
  void record(const char* name, const Geo_string& value = {});
  // A setting read, and a setting written and journalled, under m_mutex.
  template <class Value>
  Value get(const Value& field) const;
  template <class Value>
  void set(const char* name, Value& field, const Value& value);
  void stopPlayer(std::unique_lock<std::mutex>& lock);
  void play(std::uint64_t run);
  // Takes over the step's values; the caller holds m_mutex.
  void applyStep(const ScenarioAction& action);
  void deliver(const ScenarioAction& action);

  const ReceiverScenario m_scenario;
  mutable std::mutex m_mutex;  // guards everything below but m_delivery
  std::condition_variable m_wake;
  std::recursive_mutex m_delivery;  // held while an event is being delivered
  std::vector<ReceiverCall> m_calls;
  IReceiverEvents* m_sink = nullptr;
  bool m_open = false;
  std::uint64_t m_run = 0;  // counts the openings; a player runs while its run is current
  std::thread m_player;
  Geo_string m_portName;
  std::int16_t m_baudRate;
  int m_source;
  int m_vrsPort = 0;
  Geo_string m_vrsAddress;
  int m_vrsSourceBase = 0;
  int m_vrsServerType = 0;
  Geo_string m_vrsServerName;
  Geo_string m_vrsUserName;
  Geo_string m_vrsPassword;
  int m_vrsStationId = 0;
  double m_velocityA = 0.0;  // course
  double m_velocityB = 0.0;  // speed
  double m_pdop = 0.0;
  double m_hdop = 0.0;
  std::uint16_t m_tracked;
  int m_counter = 0;
};
