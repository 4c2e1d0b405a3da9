/*
 * Plays a scripted list of receiver events to one connected sink and answers settings calls from
 * fields held in memory. Opening starts a player thread that waits for each step's time, stores
 * the step's values in the fields and then calls the sink; closing or destroying the receiver ends
 * that run. m_mutex guards the fields, the journal of calls and the run number, while m_delivery
 * is held around each sink call. A thread that needs both takes m_delivery first. A player stops
 * once m_run no longer equals the number it was started with.
 */
#include "simulated_receiver.h"

#include <chrono>
#include <type_traits>

namespace {

class PositionObject : public IReceiverPosition {
 public:
  explicit PositionObject(const PositionStep& step) : m_step(step) {}
  double GetLatitude() const override { return m_step.latitude; }
  double GetLongitude() const override { return m_step.longitude; }
  double GetAltitude() const override { return m_step.altitude; }
  double GetFixTime() const override { return OleDateOfSeconds(m_step.fixSeconds); }
  int GetSatellitesUsed() const override { return m_step.satellitesUsed; }
  double GetAccuracy() const override { return m_step.accuracy; }

 private:
  // Only a reference to the scenario's step, so the object copies nothing and must not outlive the
  // step.
  const PositionStep& m_step;
};

class SatelliteListObject : public IReceiverSatelliteList {
 public:
  explicit SatelliteListObject(const SatellitesStep& step) : m_step(step) {}
  std::uint16_t GetListCount() const override {
    return static_cast<std::uint16_t>(m_step.satellites.size());
  }
  bool GetSatellite(std::uint16_t index, ReceiverSatellite& entry) const override {
    // Satellites are numbered from 1: with two in the step, indexes 1 and 2 succeed, while 0 and 3
    // return false and leave entry untouched. A caller can therefore loop until the first false.
    if (index < 1 || index > m_step.satellites.size()) return false;
    entry = m_step.satellites[index - 1];
    return true;
  }

 private:
  const SatellitesStep& m_step;
};

// Calls the sink's method of a step.
struct EventCall {
  IReceiverEvents& sink;
  // The position object is a temporary that ends with this call, so a sink has to copy what it
  // wants to keep.
  void operator()(const PositionStep& step) const { sink.OnNewPosition(PositionObject(step)); }
  void operator()(const SatellitesStep& step) const {
    sink.OnSatelliteList(SatelliteListObject(step));
  }
  void operator()(const VelocityStep&) const { sink.OnVelocity(); }
  void operator()(const DopStep& step) const {
    // Any event id other than kEventPdop is delivered as hdop.
    step.event == kEventPdop ? sink.OnPdop() : sink.OnHdop();
  }
  void operator()(const StatusStep& step) const { sink.OnNewGPSStatus(step.code, step.text); }
  void operator()(const CodeTextStep& step) const {
    step.event == kEventDifferentialState ? sink.OnDifferentialState(step.code, step.text)
                                          : sink.OnCorrectionSource(step.code, step.text);
  }
  void operator()(const VrsLinkStep& step) const { sink.OnVrsLink(step.source, step.linkState); }
  // A counter step reaches no sink method; applyStep stores its value, and the sink sees it when
  // it next asks for the counter.
  void operator()(const CounterStep&) const {}
};

// The only cookie handed out: one sink at a time.
constexpr std::uint32_t kCookie = 1;

}  // namespace

// The later initialisers read m_scenario because the parameter has already been moved from. This
// needs m_scenario to be declared before the members set from it.
SimulatedReceiver::SimulatedReceiver(ReceiverScenario scenario)
    : m_scenario(std::move(scenario)),
      m_portName(m_scenario.defaults.portName),
      m_baudRate(m_scenario.defaults.baudRate),
      m_source(m_scenario.defaults.source),
      m_tracked(m_scenario.defaults.tracked) {}

// Joins the player before the members it uses are destroyed.
SimulatedReceiver::~SimulatedReceiver() {
  std::unique_lock<std::mutex> lock(m_mutex);
  stopPlayer(lock);
}

std::vector<ReceiverCall> SimulatedReceiver::calls() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_calls;
}

// The caller must already hold m_mutex; taking it here would lock it twice.
void SimulatedReceiver::record(const char* name, const Geo_string& value) {
  m_calls.push_back({name, value});
}

bool SimulatedReceiver::Advise(IReceiverEvents* sink, std::uint32_t& cookie) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A refused sink leaves both the connected one and the caller's cookie unchanged.
  if (m_sink != nullptr || sink == nullptr) return false;
  m_sink = sink;
  cookie = kCookie;
  return true;
}

void SimulatedReceiver::Unadvise(std::uint32_t cookie) {
  // Waits for an event that is being delivered, so no call into the sink is running on another
  // thread once this returns. The mutex is recursive so that a sink can disconnect from inside its
  // own event, where the player's thread already holds it.
  std::lock_guard<std::recursive_mutex> delivery(m_delivery);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (cookie == kCookie) m_sink = nullptr;
}

bool SimulatedReceiver::IsReceiverOpen() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_open;
}

bool SimulatedReceiver::OpenReceiver() {
  std::unique_lock<std::mutex> lock(m_mutex);
  // Recorded before the checks, so failed and repeated openings appear in the journal too.
  record("OpenReceiver");
  if (!m_scenario.defaults.opens) return false;
  if (m_open) return true;
  // A player that closed the receiver from its own event is still joinable, and assigning a new
  // thread over it would end the program. The call also raises m_run, so the new player gets a
  // fresh number.
  stopPlayer(lock);
  if (m_open) return true;  // opened by another thread while the old player ended
  m_open = true;
  m_player = std::thread(&SimulatedReceiver::play, this, m_run);
  return true;
}

void SimulatedReceiver::CloseReceiver() {
  std::unique_lock<std::mutex> lock(m_mutex);
  record("CloseReceiver");
  if (!m_open) return;
  m_open = false;
  stopPlayer(lock);
}

// Ends the current run and waits for its player, unless the player itself
// is closing the receiver from an event: then the next opening or the
// destructor waits for it.
void SimulatedReceiver::stopPlayer(std::unique_lock<std::mutex>& lock) {
  ++m_run;
  m_wake.notify_all();
  if (!m_player.joinable() || m_player.get_id() == std::this_thread::get_id()) return;
  // Moved out before unlocking, so another thread that gets the lock meanwhile finds nothing left
  // to join. The lock has to be released because the player needs it to notice the new run number
  // and return.
  std::thread player = std::move(m_player);
  lock.unlock();
  player.join();
  lock.lock();
}

void SimulatedReceiver::play(std::uint64_t run) {
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> lock(m_mutex);
  for (const ScenarioStep& step : m_scenario.steps) {
    // Due times count from the start of the run, not from the previous step, so delays do not add
    // up: if a sink takes 100 ms over a step at 0, a step at 40 follows at once.
    const auto due = start + std::chrono::milliseconds(step.atMs);
    // The run number is tested before any waiting, so an ended run stops here even when the next
    // step is already overdue.
    if (m_wake.wait_until(lock, due, [&] { return m_run != run; })) return;
    // Fields change before the event goes out, so a sink that asks for the pdop inside OnPdop gets
    // the new value.
    applyStep(step.action);
    // Released during delivery because the sink may call getters or CloseReceiver, which take this
    // mutex themselves.
    lock.unlock();
    {
      std::lock_guard<std::recursive_mutex> delivery(m_delivery);
      lock.lock();
      // Looked up again once m_delivery is held, since the receiver may have been closed or the
      // sink disconnected in between.
      IReceiverEvents* sink = m_run == run ? m_sink : nullptr;
      lock.unlock();
      if (sink != nullptr) std::visit(EventCall{*sink}, step.action);
    }
    lock.lock();
  }
}

// Needs m_mutex held. Values outlast a run: neither closing nor reopening resets them.
void SimulatedReceiver::applyStep(const ScenarioAction& action) {
  if (const auto* velocity = std::get_if<VelocityStep>(&action)) {
    m_velocityA = velocity->a;
    m_velocityB = velocity->b;
  } else if (const auto* dop = std::get_if<DopStep>(&action)) {
    (dop->event == kEventPdop ? m_pdop : m_hdop) = dop->value;
  } else if (const auto* status = std::get_if<StatusStep>(&action)) {
    m_tracked = status->tracked;
  } else if (const auto* counter = std::get_if<CounterStep>(&action)) {
    m_counter = counter->counter;
  }
}

template <class Value>
Value SimulatedReceiver::get(const Value& field) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return field;
}

template <class Value>
void SimulatedReceiver::set(const char* name, Value& field, const Value& value) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if constexpr (std::is_same_v<Value, Geo_string>) {
    record(name, value);
  } else {
    // Numbers are journalled as text through int, so a baud rate of 9600 becomes "9600".
    record(name, Geo_string(static_cast<int>(value)));
  }
  field = value;
}

Geo_string SimulatedReceiver::GetPortName() { return get(m_portName); }
void SimulatedReceiver::SetPortName(const Geo_string& name) {
  set("SetPortName", m_portName, name);
}
std::int16_t SimulatedReceiver::GetBaudRate() { return get(m_baudRate); }
void SimulatedReceiver::SetBaudRate(std::int16_t baud) { set("SetBaudRate", m_baudRate, baud); }
// Read without the lock because nothing here changes m_scenario after construction.
int SimulatedReceiver::GetReceiverInfo() { return m_scenario.defaults.receiverType; }
double SimulatedReceiver::GetPdop() { return get(m_pdop); }
double SimulatedReceiver::GetHdop() { return get(m_hdop); }
int SimulatedReceiver::GetDifferentialCounter() { return get(m_counter); }
// The tracked count comes from the defaults or the last status step, not from the length of a
// satellite list.
std::uint16_t SimulatedReceiver::GetSatelliteCount() { return get(m_tracked); }

int SimulatedReceiver::GetSource() { return get(m_source); }
void SimulatedReceiver::SetSource(int source) { set("SetSource", m_source, source); }
int SimulatedReceiver::GetVrsPort() { return get(m_vrsPort); }
void SimulatedReceiver::SetVrsPort(int port) { set("SetVrsPort", m_vrsPort, port); }
Geo_string SimulatedReceiver::GetVrsAddress() { return get(m_vrsAddress); }
void SimulatedReceiver::SetVrsAddress(const Geo_string& address) {
  set("SetVrsAddress", m_vrsAddress, address);
}
int SimulatedReceiver::GetVrsSourceBase() { return get(m_vrsSourceBase); }
void SimulatedReceiver::SetVrsSourceBase(int base) {
  set("SetVrsSourceBase", m_vrsSourceBase, base);
}
int SimulatedReceiver::GetVrsServerType() { return get(m_vrsServerType); }
void SimulatedReceiver::SetVrsServerType(int type) {
  set("SetVrsServerType", m_vrsServerType, type);
}
Geo_string SimulatedReceiver::GetVrsServerName() { return get(m_vrsServerName); }
void SimulatedReceiver::SetVrsServerName(const Geo_string& name) {
  set("SetVrsServerName", m_vrsServerName, name);
}
Geo_string SimulatedReceiver::GetVrsUserName() { return get(m_vrsUserName); }
void SimulatedReceiver::SetVrsUserName(const Geo_string& name) {
  set("SetVrsUserName", m_vrsUserName, name);
}
Geo_string SimulatedReceiver::GetVrsPassword() { return get(m_vrsPassword); }
void SimulatedReceiver::SetVrsPassword(const Geo_string& password) {
  set("SetVrsPassword", m_vrsPassword, password);
}
int SimulatedReceiver::GetVrsStationId() { return get(m_vrsStationId); }
void SimulatedReceiver::SetVrsStationId(int id) { set("SetVrsStationId", m_vrsStationId, id); }

void SimulatedReceiver::ConfigurePort() {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("ConfigurePort");
}

void SimulatedReceiver::GetVelocity(double& a, double& b) {
  // One lock covers both values, so they come from the same velocity step.
  std::lock_guard<std::mutex> lock(m_mutex);
  a = m_velocityA;
  b = m_velocityB;
}

bool SimulatedReceiver::StartVrs() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Starts nothing: the call is journalled and the scripted result returned.
  record("StartVrs");
  return m_scenario.defaults.startVrs;
}

bool SimulatedReceiver::StopVrs() {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("StopVrs");
  return m_scenario.defaults.stopVrs;
}
