/*
 * Keeps one hook in an atomic pointer. Each step loads it once, so removing it meanwhile cannot
 * cause a null call.
 */
#include "index/geo_write_steps.h"

#include <atomic>

#include "carto_exports.h"

namespace {

std::atomic<Geo_WriteStepHook> g_hook{nullptr};

}  // namespace

void Geo_SetWriteStepHook(Geo_WriteStepHook hook) { g_hook.store(hook); }

void Geo_WriteStep(const char* step) {
  if (Geo_WriteStepHook hook = g_hook.load(std::memory_order_relaxed)) hook(step);
}

void set_WriteStepHook(void (*hook)(const char* step)) { Geo_SetWriteStepHook(hook); }
