// The stored receiver settings, replaced by the GNSS reader thread (on the
// bridge's receiver configuration) and by the user interface, under a lock
// of their own.

#include "settings/global_data.h"

int CGlobalData::LoadGpsConfig(GpsConfig& config) { return m_config.ReadGpsConfig(config) ? 2 : 1; }

void CGlobalData::StoreGpsConfig(const GpsConfig& config) { m_gpsConfig.Set(config); }

GpsConfig CGlobalData::GetGpsConfig() const { return m_gpsConfig.Get(); }

bool CGlobalData::SetGpsConfig(const CDataGPRCG& rcg) {
  GpsConfig stored;
  m_gpsConfig.Update([&](GpsConfig& config) {
    const int hardType = config.HardType;
    const int glonass = config.Glonass;
    config = rcg.config;
    if (!rcg.withHardType) {
      config.HardType = hardType;
      config.Glonass = glonass;
    }
    stored = config;
  });
  return SaveGpsConfig(stored);
}

bool CGlobalData::SaveGpsConfig(const GpsConfig& config) { return m_config.WriteGpsConfig(config); }

int CGlobalData::GetHardType() const { return m_gpsConfig.Get().HardType; }
