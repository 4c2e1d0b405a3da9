/*
 * Compares the device's local time with the GNSS time and, on a mismatch, sets the clock if the
 * setting permits it. The values are range-checked before they are narrowed to 16 bits.
 */
#include "main/device_clock_sync.h"

#include "device_clock.h"
#include "geo_env_setting.h"
#include "settings/global_data.h"

bool SyncDeviceClock() {
  int year, month, day, hour, minute, second;
  CGlobalData::GetInstance()->GetGnssTime(year, month, day, hour, minute, second);
  SYSTEMTIME device{};
  GetLocalTime(&device);
  // Compares calendar minutes, not the distance: 10:05:00 and 10:05:59 match, while 10:05:59 and
  // 10:06:00 differ.
  if (device.wYear == year && device.wMonth == month && device.wDay == day &&
      device.wHour == hour && device.wMinute == minute)
    return false;
  if (Geo_GetEnvNumber("OMBRIX_SET_DEVICE_CLOCK") != 1) return false;
  // Values beyond the record's 16 bits are no time at all; the clock
  // itself refuses impossible dates (a receiver's zero record).
  for (const int value : {year, month, day, hour, minute, second})
    if (value < 0 || value > 0xFFFF) return false;
  SYSTEMTIME gnss = device;
  gnss.wYear = static_cast<std::uint16_t>(year);
  gnss.wMonth = static_cast<std::uint16_t>(month);
  gnss.wDay = static_cast<std::uint16_t>(day);
  gnss.wHour = static_cast<std::uint16_t>(hour);
  gnss.wMinute = static_cast<std::uint16_t>(minute);
  gnss.wSecond = static_cast<std::uint16_t>(second);
  return SetLocalTime(&gnss);
}
