#pragma once
// What the command tour checks on every window it pictures: no text shown
// cut (cut_texts.h), except where the screen's fixed sizes force one
// (ForcedCutReason).

#include <string>
#include <vector>

class QWidget;

class TourCutCheck {
 public:
  // Looks at the windows of the picture `name`.
  void Look(const std::vector<QWidget*>& windows, const std::string& name);
  // Prints every cut seen, once each, with the picture it was first seen
  // on; false when there was one.
  bool Report() const;

 private:
  std::vector<std::string> m_cuts;  // "<picture>: <description>"
  std::vector<std::string> m_seen;  // the descriptions, to report each once
};
