// The library's one session, made when the library is loaded and ended
// when it is unloaded.

#include "caster_session.h"

namespace {

CasterSession g_session;

}  // namespace
