/*
 * Turns a scenario text into the receiver's defaults and its timed steps. Each line is split into
 * words: a first word that starts with a digit is a time and makes the line a step, while other
 * words name a default to replace. The readers throw ScenarioError at the first word they cannot
 * take, and ParseReceiverScenario catches it and adds the line number. The last two functions
 * serve the playing of steps, giving a step's event identifier and its time as an OLE date.
 */
#include "receiver_scenario.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// An OLE date counts days from 1899-12-30; 1970-01-01 is day 25,569.
constexpr double kOleDateOf1970 = 25569.0;

// Holds the message without its line number, which the readers do not know.
class ScenarioError {
 public:
  explicit ScenarioError(std::string what) : m_what(std::move(what)) {}
  const std::string& what() const { return m_what; }

 private:
  std::string m_what;
};

// The blank-separated words of a line, and what is left after some of them.
class LineWords {
 public:
  // Only a view is kept, so the words handed out last no longer than the scenario text itself.
  explicit LineWords(std::string_view line) : m_line(line) {}

  bool atEnd() {
    skipBlanks();
    return m_pos >= m_line.size();
  }
  std::string_view next(const char* what) {
    if (atEnd()) throw ScenarioError(std::string("missing ") + what);
    // atEnd has already skipped the blanks, so the word starts here and has at least one
    // character.
    const std::size_t start = m_pos;
    while (m_pos < m_line.size() && !isBlank(m_line[m_pos])) ++m_pos;
    return m_line.substr(start, m_pos - start);
  }
  // The rest of the line, blanks inside kept, trailing ones dropped.
  std::string_view rest() {
    skipBlanks();
    std::string_view text = m_line.substr(m_pos);
    // Moving to the end lets expectEnd pass after free text. With nothing left the result is
    // empty, not an error.
    m_pos = m_line.size();
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
  }
  void expectEnd() {
    // The word exists at this point, so next cannot throw its own "missing" message.
    if (!atEnd()) throw ScenarioError("unexpected \"" + std::string(next("")) + "\"");
  }

 private:
  // Counting the carriage return as a blank lets files with CRLF line ends parse like the others.
  static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  void skipBlanks() {
    while (m_pos < m_line.size() && isBlank(m_line[m_pos])) ++m_pos;
  }

  std::string_view m_line;
  std::size_t m_pos = 0;
};

// Reads into a long long and checks the range before narrowing, so a value too large for Int is
// refused and does not wrap. The number must fill the word: "12x" stops at the x and fails.
template <class Int>
Int ToInt(std::string_view word, const char* what, long long low, long long high) {
  long long value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc() || end != word.data() + word.size() || value < low ||
      value > high) {
    throw ScenarioError(std::string("bad ") + what + " \"" + std::string(word) + "\"");
  }
  return static_cast<Int>(value);
}

// The type sets the limits: as a 16-bit baud rate, 40000 is refused because the range ends at
// 32767.
template <class Int>
Int NextInt(LineWords& words, const char* what) {
  return ToInt<Int>(words.next(what), what, std::numeric_limits<Int>::min(),
                    std::numeric_limits<Int>::max());
}

double ToDouble(std::string_view word, const char* what, double low, double high) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars also accepts "inf" and "nan". NaN would slip through both range comparisons, so the
  // finite test is needed.
  if (word.empty() || error != std::errc() || end != word.data() + word.size() ||
      !std::isfinite(value) || value < low || value > high) {
    throw ScenarioError(std::string("bad ") + what + " \"" + std::string(word) + "\"");
  }
  return value;
}

// The wide default limits serve values such as altitude or speed, for which the caller gives no
// range.
double NextDouble(LineWords& words, const char* what, double low = -1e12, double high = 1e12) {
  return ToDouble(words.next(what), what, low, high);
}

bool NextOkFail(LineWords& words, const char* what) {
  const std::string_view word = words.next(what);
  if (word == "ok") return true;
  if (word == "fail") return false;
  throw ScenarioError(std::string(what) + " must be ok or fail");
}

// The file is UTF-8, so text is converted before it becomes a Geo_string.
Geo_string TextOf(std::string_view utf8) { return Geo_string(Geo_UTF8ToGB2312(std::string(utf8))); }

// "YYYY-MM-DDThh:mm:ss", UTC.
std::int64_t NextFixTime(LineWords& words) {
  const std::string_view word = words.next("fix time");
  const ScenarioError bad("bad fix time \"" + std::string(word) + "\"");
  constexpr std::string_view kShape = "0000-00-00T00:00:00";
  // The length is checked first, so the loop and the fixed offsets below stay inside the word.
  if (word.size() != kShape.size()) throw bad;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    // A zero in the shape holds a digit's place and is left to the number reading below; the
    // separators must match exactly.
    if (kShape[i] != '0' && word[i] != kShape[i]) throw bad;
  }
  const auto part = [&](std::size_t at, std::size_t length, int low, int high) {
    return ToInt<int>(word.substr(at, length), "fix time", low, high);
  };
  using namespace std::chrono;
  const year_month_day date{year(part(0, 4, 1900, 9999)),
                            month(static_cast<unsigned>(part(5, 2, 1, 12))),
                            day(static_cast<unsigned>(part(8, 2, 1, 31)))};
  // Each part can be in range and the date still not exist, as with 2023-02-30. sys_days would
  // turn that into 2 March without complaint, so the test comes first.
  if (!date.ok()) throw bad;
  const std::int64_t days = sys_days(date).time_since_epoch().count();
  // 1970-01-02T01:00:30 gives 86400 + 3600 + 30 = 90030. Dates before 1970 have negative days:
  // 1969-12-31T23:59:59 gives -86400 + 86399 = -1.
  return days * 86400 + part(11, 2, 0, 23) * 3600 + part(14, 2, 0, 59) * 60 + part(17, 2, 0, 59);
}

// "number,elevation,azimuth,snr,used".
ReceiverSatellite ToSatellite(std::string_view word) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t comma; (comma = word.find(',', start)) != std::string_view::npos;
       start = comma + 1) {
    parts.push_back(word.substr(start, comma - start));
  }
  // The loop stops at the last comma, so the final part is added here. A trailing comma leaves it
  // empty, and the number reading then refuses it.
  parts.push_back(word.substr(start));
  if (parts.size() != 5) throw ScenarioError("a satellite is number,elevation,azimuth,snr,used");
  ReceiverSatellite satellite;
  satellite.number = ToDouble(parts[0], "satellite number", 0, 1000);
  satellite.elevation = ToDouble(parts[1], "elevation", -90, 90);
  satellite.azimuth = ToDouble(parts[2], "azimuth", 0, 360);
  satellite.snr = ToDouble(parts[3], "snr", 0, 1000);
  satellite.used = ToInt<int>(parts[4], "used flag", 0, 1) == 1;
  return satellite;
}

// Values are read in the order they stand on the line. Surplus words are left for ParseLine to
// refuse.
ScenarioAction TimedAction(std::string_view keyword, LineWords& words) {
  if (keyword == "position") {
    PositionStep step;
    step.fixSeconds = NextFixTime(words);
    step.latitude = NextDouble(words, "latitude", -90, 90);
    step.longitude = NextDouble(words, "longitude", -180, 180);
    step.altitude = NextDouble(words, "altitude");
    step.satellitesUsed = NextInt<int>(words, "satellites used");
    step.accuracy = NextDouble(words, "accuracy");
    return step;
  }
  if (keyword == "satellites") {
    // No words at all is valid and gives an empty satellite list.
    SatellitesStep step;
    while (!words.atEnd()) step.satellites.push_back(ToSatellite(words.next("satellite")));
    // The SDK's list count is 16 bits wide, so a longer list could not be reported.
    if (step.satellites.size() > std::numeric_limits<std::uint16_t>::max()) {
      throw ScenarioError("too many satellites");
    }
    return step;
  }
  if (keyword == "velocity") {
    VelocityStep step;
    step.a = NextDouble(words, "course");
    step.b = NextDouble(words, "speed");
    return step;
  }
  if (keyword == "pdop" || keyword == "hdop") {
    return DopStep{keyword == "pdop" ? kEventPdop : kEventHdop, NextDouble(words, "dop")};
  }
  if (keyword == "status") {
    StatusStep step;
    step.code = NextInt<int>(words, "status code");
    step.tracked = NextInt<std::uint16_t>(words, "tracked count");
    // The text must be read last, since it takes the whole rest of the line; it may be empty.
    step.text = TextOf(words.rest());
    return step;
  }
  if (keyword == "diffstate" || keyword == "corrsource") {
    CodeTextStep step;
    step.event = keyword == "diffstate" ? kEventDifferentialState : kEventCorrectionSource;
    step.code = NextInt<int>(words, "code");
    step.text = TextOf(words.rest());
    return step;
  }
  if (keyword == "vrslink") {
    VrsLinkStep step;
    step.source = NextInt<int>(words, "source");
    step.linkState = NextInt<int>(words, "link state");
    return step;
  }
  if (keyword == "counter") return CounterStep{NextInt<int>(words, "counter")};
  throw ScenarioError("unknown event \"" + std::string(keyword) + "\"");
}

// Each setting overwrites its default, so when one is given twice the later line counts.
void ApplySetting(std::string_view keyword, LineWords& words, ReceiverDefaults& defaults) {
  if (keyword == "create") {
    defaults.creatable = NextOkFail(words, "create");
  } else if (keyword == "open") {
    defaults.opens = NextOkFail(words, "open");
  } else if (keyword == "info") {
    defaults.receiverType = NextInt<int>(words, "receiver type");
  } else if (keyword == "port") {
    defaults.portName = TextOf(words.next("port name"));
  } else if (keyword == "baud") {
    defaults.baudRate = NextInt<std::int16_t>(words, "baud rate");
  } else if (keyword == "source") {
    defaults.source = NextInt<int>(words, "source");
  } else if (keyword == "startvrs") {
    defaults.startVrs = NextOkFail(words, "startvrs");
  } else if (keyword == "stopvrs") {
    defaults.stopVrs = NextOkFail(words, "stopvrs");
  } else if (keyword == "tracked") {
    defaults.tracked = NextInt<std::uint16_t>(words, "tracked count");
  } else {
    throw ScenarioError("unknown setting \"" + std::string(keyword) + "\"");
  }
}

void ParseLine(std::string_view line, ReceiverScenario& scenario) {
  LineWords words(line);
  if (words.atEnd()) return;
  const std::string_view first = words.next("");
  // A # starts a comment only as the line's first character after blanks; further on it is an
  // ordinary character.
  if (first.front() == '#') return;
  // The first character alone decides: "250 pdop 2.5" is a step at 250 ms, while "-5" is looked up
  // as a setting and refused.
  if (first.front() >= '0' && first.front() <= '9') {
    ScenarioStep step;
    step.atMs = ToInt<std::uint32_t>(first, "time", 0, std::numeric_limits<std::uint32_t>::max());
    step.action = TimedAction(words.next("event"), words);
    words.expectEnd();
    scenario.steps.push_back(std::move(step));
  } else {
    ApplySetting(first, words, scenario.defaults);
    words.expectEnd();
  }
}

}  // namespace

bool ParseReceiverScenario(std::string_view text, ReceiverScenario& scenario, std::string& error) {
  ReceiverScenario parsed;
  int number = 0;
  // The <= lets the text after the last newline count as a line, even when empty. An empty text is
  // thus one blank line and parses to the defaults.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    try {
      ParseLine(text.substr(start, end - start), parsed);
    } catch (const ScenarioError& e) {
      error = "line " + std::to_string(number) + ": " + e.what();
      return false;
    }
    start = end + 1;
  }
  // Steps may stand in the file in mixed time order. The sort has to be stable, or steps with
  // equal times could change places.
  std::stable_sort(parsed.steps.begin(), parsed.steps.end(),
                   [](const ScenarioStep& a, const ScenarioStep& b) { return a.atMs < b.atMs; });
  // The caller's scenario is replaced only here, so a failed parse leaves it as it was.
  scenario = std::move(parsed);
  return true;
}

// std::visit needs an overload for each alternative, so a new kind of step does not compile until
// it is given an identifier here. Steps shared by two keywords carry their own event.
int ScenarioEventId(const ScenarioAction& action) {
  struct EventOf {
    int operator()(const PositionStep&) const { return kEventNewPosition; }
    int operator()(const SatellitesStep&) const { return kEventSatelliteList; }
    int operator()(const VelocityStep&) const { return kEventVelocity; }
    int operator()(const DopStep& step) const { return step.event; }
    int operator()(const StatusStep&) const { return kEventNewGPSStatus; }
    int operator()(const CodeTextStep& step) const { return step.event; }
    int operator()(const VrsLinkStep&) const { return kEventVrsLink; }
    int operator()(const CounterStep&) const { return 0; }
  };
  return std::visit(EventOf{}, action);
}

// The fraction is the time of day: 43200 seconds, noon on 1970-01-01, gives 25569.5.
double OleDateOfSeconds(std::int64_t seconds) {
  return kOleDateOf1970 + static_cast<double>(seconds) / 86400.0;
}
