#pragma once
// A widget whose window procedure writes down every message it gets, and on
// which thread, into a log that outlives it.

#include "win/window_messages_qt.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <vector>

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool onUiThread;
  bool operator==(const Received&) const = default;
};
using MessageLog = std::vector<Received>;

class RecordingWindow : public QWidget, public CWindowMessages {
 public:
  explicit RecordingWindow(MessageLog& log) : m_log(log) {}
  const MessageLog& Log() const { return m_log; }

 protected:
  // The reply tells the call apart from a refused one, which gives 0.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const bool onUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    m_log.push_back({message, wParam, lParam, onUiThread});
    return lParam + 1;
  }

 private:
  MessageLog& m_log;
};

// Delivers everything posted to the windows of this thread. Each round hands
// over one more message per window, so a round that adds nothing to the log
// leaves no message queued.
inline void DeliverPosted(const MessageLog& log) {
  size_t before;
  do {
    before = log.size();
    QCoreApplication::sendPostedEvents();
  } while (log.size() != before);
}
