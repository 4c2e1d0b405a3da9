/*
 * Gathers the cut texts of the windows handed to it, passing over null windows and forced cuts,
 * and prints them together when asked.
 */
#include "tour_cut_check.h"

#include <algorithm>
#include <cstdio>

#include "cut_texts.h"

void TourCutCheck::Look(const std::vector<QWidget*>& windows, const std::string& name) {
  for (QWidget* window : windows) {
    if (!window) continue;
    for (const CutText& cut : FindCutTexts(window)) {
      if (ForcedCutReason(cut)) continue;
      const std::string described = DescribeCutText(cut);
      // Compared without the picture's name, so the same cut on a later picture is not added
      // again.
      if (std::find(m_seen.begin(), m_seen.end(), described) != m_seen.end()) continue;
      m_seen.push_back(described);
      m_cuts.push_back(name + ": " + described);
    }
  }
}

bool TourCutCheck::Report() const {
  for (const std::string& cut : m_cuts) std::fprintf(stderr, "tour: cut on %s\n", cut.c_str());
  return m_cuts.empty();
}
