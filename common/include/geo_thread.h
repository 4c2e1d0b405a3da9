#pragma once
// Starting threads.

#include <pthread.h>
#include <cstdint>

using Geo_ThreadHandle = pthread_t;
using Geo_ThreadProc = std::uint32_t (*)(void* argument);

// Starts procedure(argument) on a new thread. priority 0 leaves the
// scheduling as it is; another value raises (positive) or lowers (negative)
// the thread's priority where the system allows it, failure ignored.
// stackSize 0 takes the default. With a handle pointer the caller owns the
// thread and must end ownership with Geo_JoinThread; without one the
// thread is detached at once.
// Failure throws Geo_Runtime_Exception.
void Geo_CreateThread(Geo_ThreadHandle* handle, Geo_ThreadProc procedure, void* argument,
                      int priority, std::uint32_t stackSize);

// Waits until the thread has ended and releases its handle; returns the
// procedure's result.
std::uint32_t Geo_JoinThread(Geo_ThreadHandle handle);
