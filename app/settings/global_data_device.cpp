// The device questions and the sound cues.

#include "device_power.h"
#include "device_sound.h"
#include "settings/global_data.h"

namespace {

constexpr int kLowBatteryPercent = 10;

// The program's WAVE resources.
constexpr int kSoundStart = 350;
constexpr int kSoundFixFound = 351;
constexpr int kSoundFixLost = 352;
constexpr int kSoundPoint = 353;
constexpr int kSoundTool = 354;
constexpr int kSoundDifferential = 371;
constexpr int kSoundNotDifferential = 372;

}  // namespace

bool CGlobalData::IsLowBattery() const {
  SYSTEM_POWER_STATUS_EX2 status;
  // On a zero return the charge is never looked at, so a failed query answers false.
  if (GetSystemPowerStatusEx2(&status, sizeof status, true) == 0) return false;
  // The comparison is strict: 9 is low, 10 is not. An unknown charge of 255 needs no test of its
  // own, as it lies far above the limit.
  return status.BatteryLifePercent < kLowBatteryPercent;
}

void CGlobalData::PlayStartSound() { PlaySoundResource(kSoundStart); }
// The number in the name is the resource played, here the cue for a fix found; PlaySound352 plays
// the one for a fix lost.
void CGlobalData::PlaySound351() { PlaySoundResource(kSoundFixFound); }
void CGlobalData::PlaySound352() { PlaySoundResource(kSoundFixLost); }
void CGlobalData::PlayGpsStateSound(bool differential) {
  PlaySoundResource(differential ? kSoundDifferential : kSoundNotDifferential);
}
void CGlobalData::PlayPointSound() { PlaySoundResource(kSoundPoint); }
void CGlobalData::PlayToolSound() { PlaySoundResource(kSoundTool); }
