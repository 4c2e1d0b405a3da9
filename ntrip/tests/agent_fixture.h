#pragma once
// The library as the main program meets it: libNtripAgent.so copied into
// the test's program folder and opened through platform/dll's LoadLibrary
// ("NtripAgent.dll"), its exports reached by name only.

#include <functional>
#include <string>

#include "ntrip_api.h"
#include "ntrip_fixture.h"
#include "platform_dll.h"

// The 21 names the library exports, and nothing else of ours.
inline constexpr const char* kAgentExports[] = {"IsConNet",
                                                "ConnectNet",
                                                "GetWorked",
                                                "SetBoardType",
                                                "SetLocalCoordinate",
                                                "SetDiffHandle",
                                                "OpenDiffPort",
                                                "GetNtripPara",
                                                "ConfigNtrip",
                                                "ConfigMountPoint",
                                                "GetSTSize",
                                                "GetSourceTable",
                                                "GetRevSize",
                                                "GetNtripHint",
                                                "StartNtrip",
                                                "Stop",
                                                "StartGetSourceTable",
                                                "SetSendGGAInterval",
                                                "GetSendGGAInterval",
                                                "GetBoardType",
                                                "SetUIHandle"};

// The settings as GetNtripPara hands them out.
struct AgentSettings {
  std::string address;
  int port = 0;
  std::string user, password, mount;
  bool operator==(const AgentSettings&) const = default;
};

class AgentTest : public NtripTest {
 protected:
  AgentTest();
  ~AgentTest() override;

  // Loads the library (its session reads the registry and the saved table);
  // a test fails when it cannot. Unloaded when the test ends.
  void Load();
  // One whole life of the library, from its load to its unload, making
  // `calls` on a thread of its own; then checks that it has left the
  // process, so that the next load makes a fresh session. (The code-page
  // converters it keeps per thread hold it in the process until every
  // thread that used them has ended.)
  void RunLifetime(const std::function<void()>& calls);
  std::string LibraryPath() const { return m_program.join("libNtripAgent.so"); }

  template <class Proc>
  Proc Export(const char* name) const {
    const auto entry = reinterpret_cast<Proc>(GetProcAddress(m_module, name));
    EXPECT_NE(entry, nullptr) << name;
    return entry;
  }

  // The calls most tests make, through the exports.
  AgentSettings Settings() const;
  int Configure(const char* address, int port, const char* user, const char* password) const;
  std::string Hint() const;
  // GetSTSize's two numbers.
  std::pair<int, int> TableSize() const;
  // GetSourceTable into a buffer of `slots` x 32 bytes, each byte 0x5A
  // before: what the library left untouched shows.
  std::string SourceTableBytes(int slots) const;

  ReportWindow m_window;  // the window given to the starts
  HMODULE m_module = nullptr;
};
