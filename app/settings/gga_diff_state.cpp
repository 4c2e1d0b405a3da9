#include "settings/gga_diff_state.h"

#include "nmea/receiver_type.h"
#include "settings/global_data.h"

namespace {

// The correction source codes a fix quality maps to.
constexpr int kNoCorrection = 0;
constexpr int kDgpsCorrection = 3;  // quality 2, a differential fix
constexpr int kRtkCorrection = 7;   // quality 3 to 5

}  // namespace

bool ReadsDiffStateFromGga(int hardType) { return ReceiverTypeRowOf(hardType).diffStateFromGga; }

void SetDiffStateFromGga(CGlobalData& global, const CDataGPGGA& gga) {
  if (!ReadsDiffStateFromGga(global.GetHardType())) return;
  int source = kNoCorrection;
  if (gga.quality == 2)
    source = kDgpsCorrection;
  else if (gga.quality >= 3 && gga.quality <= 5)
    source = kRtkCorrection;
  global.SetDiffFlag(source == kNoCorrection ? 0 : 1);
  global.SetCorrSource(source);
}
