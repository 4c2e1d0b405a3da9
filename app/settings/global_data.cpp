// The object's life and its collection settings and working mode.

#include "settings/global_data.h"

#include <atomic>
#include <mutex>

namespace {

// The singleton slot. The object is made during static initialisation,
// before any thread runs; the lock keeps a later first use safe as well.
std::atomic<CGlobalData*> instance{nullptr};
std::mutex instanceMutex;

}  // namespace

CGlobalData* CGlobalData::GetInstance() {
  if (CGlobalData* existing = instance.load(std::memory_order_acquire)) return existing;
  std::lock_guard guard(instanceMutex);
  CGlobalData* current = instance.load(std::memory_order_relaxed);
  if (!current) {
    current = new CGlobalData();
    instance.store(current, std::memory_order_release);
  }
  return current;
}

void CGlobalData::DestroyInstance() {
  std::lock_guard guard(instanceMutex);
  delete instance.exchange(nullptr);
}

// A key missing or without text keeps the built-in value of it and of the
// keys after it.
CGlobalData::CGlobalData() : m_config(L"config.xml") {
  CollectSettings collect;
  m_config.ReadCollectSettings(collect.ptNum, collect.linePtNum, collect.seqLineIntl);
  m_collect.Set(collect);
}

void CGlobalData::GetCollectSettings(int& ptNum, int& linePtNum, int& seqLineIntl) const {
  const CollectSettings collect = m_collect.Get();
  ptNum = collect.ptNum;
  linePtNum = collect.linePtNum;
  seqLineIntl = collect.seqLineIntl;
}

bool CGlobalData::SetCollectSettings(int ptNum, int linePtNum, int seqLineIntl) {
  m_collect.Set({ptNum, linePtNum, seqLineIntl});
  return m_config.WriteCollectSettings(ptNum, linePtNum, seqLineIntl);
}

int CGlobalData::LoadVersionMode() {
  const auto mode = static_cast<int>(m_config.ReadVersionMode());
  m_netVersion = mode != 0;
  return mode;
}

void CGlobalData::LoadServer(Geo_string& address, int& port, Geo_string& userId) {
  address.clear();
  userId.clear();
  port = 8850;
  m_config.ReadServer(address, port, userId);
}
