#pragma once
// The one object that serves an interface to code that cannot be handed
// it: dialogs made by template id, whose makers are registered before the
// object exists. The object registers itself when made and leaves when
// destroyed; without one, Get answers null. UI thread.

template <class Host>
class RegisteredHost {
 public:
  static Host* Get() { return s_host; }
  static void Register(Host* host) { s_host = host; }
  // A host that another has replaced leaves the other in place.
  static void Leave(const Host* host) {
    if (s_host == host) s_host = nullptr;
  }

 private:
  static inline Host* s_host = nullptr;
};
