#include "geo_write_steps.h"

#include <atomic>

namespace {

std::atomic<Geo_WriteStepHook> g_hook{nullptr};

}  // namespace

void Geo_SetWriteStepHook(Geo_WriteStepHook hook) { g_hook.store(hook); }

void Geo_WriteStep(const char* step) {
  if (Geo_WriteStepHook hook = g_hook.load(std::memory_order_relaxed)) hook(step);
}
