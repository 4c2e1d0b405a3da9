#pragma once
// A window with a handle that records the messages its controls send it.

#include <QWidget>
#include <vector>

#include "win/window_messages_qt.h"

struct SentMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const SentMessage&) const = default;
};

class RecordingParent : public QWidget, public CWindowMessages {
 public:
  RecordingParent() { resize(240, 320); }
  std::vector<SentMessage> messages;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    messages.push_back({message, wParam, lParam});
    return 0;
  }
};
