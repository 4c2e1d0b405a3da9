/*
 * Copies the library into the test's program folder, loads it and wraps its exports in typed
 * helpers. The helpers look names up through m_module, so Load must succeed before they are
 * called.
 */
#include "agent_fixture.h"

#include <dlfcn.h>

#include <filesystem>
#include <thread>

AgentTest::AgentTest() { std::filesystem::copy_file(NTRIP_AGENT_PATH, LibraryPath()); }

AgentTest::~AgentTest() {
  if (m_module) FreeLibrary(m_module);
}

void AgentTest::Load() {
  m_module = LoadLibrary(L"NtripAgent.dll");
  ASSERT_NE(m_module, nullptr);
}

void AgentTest::RunLifetime(const std::function<void()>& calls) {
  std::thread([&] {
    Load();
    // A failed ASSERT in Load returns from Load alone, so the failure has to be caught here.
    if (!m_module) return;
    calls();
    EXPECT_TRUE(FreeLibrary(m_module));
    // Keeps the destructor from freeing the module a second time.
    m_module = nullptr;
  }).join();
  // Kept until that thread ended; a close now lets it go.
  if (void* const kept = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD)) dlclose(kept);
  // RTLD_NOLOAD yields a handle only while the library is still resident, and that handle is a
  // reference to close.
  void* const still = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (still) dlclose(still);
  EXPECT_EQ(still, nullptr) << "the library stayed in the process";
}

AgentSettings AgentTest::Settings() const {
  char address[32], user[64], password[64], mount[64];
  int port = 0;
  Export<GetNtripParaProc>("GetNtripPara")(address, &port, user, password, mount);
  return {address, port, user, password, mount};
}

int AgentTest::Configure(const char* address, int port, const char* user,
                         const char* password) const {
  return Export<ConfigNtripProc>("ConfigNtrip")(address, port, user, password);
}

std::string AgentTest::Hint() const {
  char hint[256];
  Export<GetNtripHintProc>("GetNtripHint")(hint);
  return hint;
}

std::pair<int, int> AgentTest::TableSize() const {
  int count = -1, itemSize = -1;
  Export<GetSTSizeProc>("GetSTSize")(&count, &itemSize);
  return {count, itemSize};
}

std::string AgentTest::SourceTableBytes(int slots) const {
  // The export is given no buffer size, so slots must cover the count TableSize last reported; 4
  // slots make 128 bytes.
  std::string buffer(static_cast<std::size_t>(slots) * 32, '\x5A');
  Export<GetSourceTableProc>("GetSourceTable")(buffer.data());
  return buffer;
}
