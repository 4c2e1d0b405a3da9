#pragma once
// The bridge service in the process of a test or benchmark, on a port of
// its own, with a receiver that plays nothing: the caller delivers the
// receiver's events itself, so it knows when each happened.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "cgp_server.h"
#include "free_port.h"
#include "program_folder.h"

namespace bridge_test {

// A fix on the first second of 2014 (an OLE date in days).
class Fix : public IReceiverPosition {
 public:
  double GetLatitude() const override { return 31.5; }
  double GetLongitude() const override { return 121.25; }
  double GetAltitude() const override { return 12.5; }
  double GetFixTime() const override { return 41640.0; }
  int GetSatellitesUsed() const override { return 8; }
  double GetAccuracy() const override { return 0.02; }
};

class OneSatellite : public IReceiverSatelliteList {
 public:
  std::uint16_t GetListCount() const override { return 1; }
  bool GetSatellite(std::uint16_t index, ReceiverSatellite& entry) const override {
    if (index != 1) return false;
    entry.number = 5;
    entry.elevation = 45;
    entry.azimuth = 120;
    entry.snr = 40;
    entry.used = true;
    return true;
  }
};

class ServiceInThisProcess {
 public:
  ServiceInThisProcess() {
    std::ofstream(m_folder.join("scenario.txt")) << "info 24\n";
    setenv("OMBRIX_RECEIVER_SCENARIO", m_folder.join("scenario.txt").c_str(), 1);
    setenv("OMBRIX_GNSS_BRIDGE_PORT", std::to_string(m_port).c_str(), 1);
    m_server.emplace();
    unsetenv("OMBRIX_RECEIVER_SCENARIO");
    unsetenv("OMBRIX_GNSS_BRIDGE_PORT");
  }
  // Ends the workers of a service no client told to exit.
  ~ServiceInThisProcess() {
    m_server->ShutDown();
    m_server->Run();
  }
  ServiceInThisProcess(const ServiceInThisProcess&) = delete;
  ServiceInThisProcess& operator=(const ServiceInThisProcess&) = delete;

  CGPServer& server() { return *m_server; }
  std::uint16_t port() const { return m_port; }

 private:
  const ombrix_test::ProgramFolder m_folder;
  const std::uint16_t m_port = ombrix_test::FreePort(SOCK_STREAM);
  std::optional<CGPServer> m_server;
};

}  // namespace bridge_test
