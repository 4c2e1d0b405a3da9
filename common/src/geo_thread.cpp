// Threads over POSIX threads. The new thread applies its own priority as a
// nice value of the thread (Linux schedules threads one by one): a higher
// priority of the handheld is a lower nice value.

#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <memory>

#include "geo_error.h"
#include "geo_thread.h"

namespace {

struct Start {
  Geo_ThreadProc procedure;
  void* argument;
  int priority;
};

void* run(void* raw) {
  const std::unique_ptr<Start> start(static_cast<Start*>(raw));
  if (start->priority != 0) {
    // Raising the priority needs a privilege; without it the thread just
    // runs at the normal level.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -start->priority);
  }
  const std::uint32_t result = start->procedure(start->argument);
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(result));
}

[[noreturn]] void fail(int error) {
  Geo_SetLastError(error);
  throw Geo_Runtime_Exception();
}

}  // namespace

void Geo_CreateThread(Geo_ThreadHandle* handle, Geo_ThreadProc procedure, void* argument,
                      int priority, std::uint32_t stackSize) {
  pthread_attr_t attributes;
  int rc = pthread_attr_init(&attributes);
  if (rc != 0) {
    fail(rc);
  }
  if (stackSize != 0) {
    rc = pthread_attr_setstacksize(&attributes,
                                   stackSize < PTHREAD_STACK_MIN ? PTHREAD_STACK_MIN : stackSize);
  }
  if (rc == 0 && handle == nullptr) {
    rc = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  }
  auto start = std::make_unique<Start>(Start{procedure, argument, priority});
  pthread_t thread;
  if (rc == 0) {
    rc = pthread_create(&thread, &attributes, run, start.get());
  }
  pthread_attr_destroy(&attributes);
  if (rc != 0) {
    fail(rc);
  }
  start.release();  // the new thread owns it now
  if (handle != nullptr) {
    *handle = thread;
  }
}

std::uint32_t Geo_JoinThread(Geo_ThreadHandle handle) {
  void* result = nullptr;
  pthread_join(handle, &result);
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(result));
}
