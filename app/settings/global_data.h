#pragma once
// The program-wide settings and live-state object: the configuration file,
// the collection settings, the working mode, the data root, the stored
// receiver settings and the live GNSS state. It also answers the small
// device questions (battery, screen resolution), plays the sound cues and
// forwards the reads and writes of the configuration file.
//
// Threads: the GNSS reader thread writes the live state and the stored
// receiver settings, any thread reads them; each is copied whole under its
// own lock and no operation holds two of them at once. The data root, the
// working mode and the high-resolution flag are set on the user-interface
// thread during start-up, before other threads read them.

#include <cstdint>
#include <list>
#include <vector>

#include "geo_folder_lock.h"
#include "geo_string.h"
#include "nmea/gps_config.h"
#include "nmea/nmea_rcg.h"
#include "settings/config_file.h"
#include "settings/field_records.h"
#include "settings/gnss_live_state.h"
#include "settings/locked_value.h"

class CGlobalData {
 public:
  // Directory types stored with the data root (VeltoData_Config DirType).
  static constexpr int kDirInProgramFolder = 0;
  static constexpr int kDirOnStorageCard = 1;  // a root on a storage card
  // Made on the first call, reading config.xml in the program folder (or
  // writing its default); later calls return the same object.
  static CGlobalData* GetInstance();
  // Nothing when there is none.
  static void DestroyInstance();

  CGlobalData(const CGlobalData&) = delete;
  CGlobalData& operator=(const CGlobalData&) = delete;

  // Live GNSS state (global_data_gnss.cpp).
  // SetGga also sets the accuracy by receiver type: type 0 takes the
  // correction status's, type 4 the HDOP, the others leave it.
  void SetGga(const CDataGPGGA& gga);
  CDataGPGGA GetGga() const;
  void SetGsa(const CDataGPGSA& gsa);
  CDataGPGSA GetGsa() const;
  void SetGsv(const CDataGPGSV& gsv);
  CDataGPGSV GetGsv() const;
  // Also sets the accuracy from the latitude and longitude deviations.
  void SetGst(const CDataGPGST& gst);
  void SetZda(const CDataGPZDA& zda);
  CDataGPZDA GetZda() const;
  void SetRmc(const CDataGPRMC& rmc);
  CDataGPRMC GetRmc() const;
  void SetRtcm(const CDataGPRTCM& rtcm);
  // 99.0 until a GST, or a GGA of receiver type 0 or 4, sets it.
  double GetAccuracy() const;
  // GGA, GSA, GSV and RMC to zero values; GST, ZDA and the correction
  // status keep theirs.
  void ClearGnssData();
  bool HasFix() const;
  // With a fix the RMC's local date and time, else the device clock's.
  void GetGnssTime(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
  // GetGnssTime as the seconds Geo_DateToSeconds counts (no zone shift), as
  // upload records carry the time of their data.
  std::uint32_t GetGnssSeconds() const;
  // Signalled by the GNSS reader once per GGA; auto-reset.
  Geo_Event& GetGgaEvent() { return m_live.ggaEvent; }
  void SetCorrSource(int source);
  void SetDiffFlag(int flag);
  // Receivers read directly (ReadsDiffStateFromGga): the values set from
  // their GGA; the others: the bridge's correction status.
  bool GetCorrSource(int& source) const;
  bool GetDiffState(int& state) const;
  bool GetRtcmState(int& state) const;  // the correction status's link state
  int GetReceivedBytes() const;
  // No source sets this word yet: always 0.
  bool GetDiffSessionState(int& state) const;

  // Stored receiver settings (global_data_receiver.cpp).
  // 2 when every key was read, else 1 (the keys before the missing one are
  // read into `config`).
  int LoadGpsConfig(GpsConfig& config);
  // Replaces the stored record; writes nothing.
  void StoreGpsConfig(const GpsConfig& config);
  GpsConfig GetGpsConfig() const;
  // Replaces the stored fields that the sentence carried (a 12-value one
  // keeps HardType and Glonass) and saves the record.
  bool SetGpsConfig(const CDataGPRCG& rcg);
  bool SaveGpsConfig(const GpsConfig& config);
  int GetHardType() const;

  // Collection settings and working mode (global_data.cpp).
  void GetCollectSettings(int& ptNum, int& linePtNum, int& seqLineIntl) const;
  // Stores the three and writes them to the file; false when the write fails.
  bool SetCollectSettings(int ptNum, int linePtNum, int seqLineIntl);
  // versinNet (0 when missing); the working mode becomes network when it is
  // not 0.
  int LoadVersionMode();
  bool IsNetVersion() const { return m_netVersion; }
  // Takes effect at the next LoadVersionMode, that is the next start.
  bool WriteVersionMode(int mode) { return m_config.WriteVersionMode(mode); }
  // Where a config.xml that did not parse at start-up was kept; empty when
  // the file was read or missing.
  const Geo_string& DamagedConfigKeptAs() const { return m_config.DamagedFileKeptAs(); }

  // Device state (global_data_device.cpp).
  // Below 10 percent; an unknown charge (255) or no reading is not low.
  bool IsLowBattery() const;
  void PlayStartSound();
  void PlaySound351();
  void PlaySound352();
  void PlayGpsStateSound(bool differential);
  void PlayPointSound();
  void PlayToolSound();

  // Data folders (global_data_paths.cpp).
  // The configured root when it exists; otherwise the program folder's
  // (DataRootIn, project_files.h) is made the root and written to the file
  // with its base maps and basic projects folders. False when no root can
  // be made or the file cannot be written; the program folder's root, when
  // it exists, is the live root all the same (a program folder that only
  // reads), never the one the file names.
  bool InitDataRoot();
  // Makes the root's folders, writes the root with its projects and maps to
  // the file in one save and takes it as the live root. False, with the
  // file and the live root as they were, when a folder or the file fails.
  bool ChangeDataRoot(const Geo_string& root, int dirType);
  void SetDataRoot(const Geo_string& path, int dirType);
  void GetDataRoot(Geo_string& path, int& dirType) const;
  bool HasDataRoot() const { return !m_dataRoot.empty(); }
  // Locks the data root `root` for this object's life, unless one of its
  // locks holds that folder already, or it is the program folder, which
  // the running program locks at its start: another program that works in
  // it is refused, as this one is while another holds it. The refusal the
  // crew reads (folder_lock_texts.h); empty when the root is held.
  Geo_string HoldDataRoot(const Geo_string& root);
  // Makes the root and its Project, Map and NetProject; a root that exists
  // already answers true unchecked.
  static bool CreateDataFolders(const Geo_string& folder);
  static bool FolderExists(const Geo_string& path);
  // The folder holds an entry of exactly that name, letter case included.
  static bool FileNameExists(const Geo_string& path);
  // The folder holds the file, its name compared as a storage card
  // compares it (find_file_in_folder.h).
  static bool FileExistsInFolder(const Geo_string& path);
  // The live root's Project (NetProject in network mode), whatever root the
  // file names; without a live root, the program folder's.
  bool GetProjectFolder(Geo_string& folder);
  // The base maps: MapType in `type`; not 0 names the database layer
  // source, whose connection text the file's MapPath holds. Otherwise the
  // live root's Map, whatever folder the file names (the program folder's
  // without a live root).
  void GetBaseMapFolder(Geo_string& folder, int& type);

  // Configuration forwarding.
  // Port 8850 and empty texts unless the file holds them; the port is read
  // only when all three keys exist.
  void LoadServer(Geo_string& address, int& port, Geo_string& userId);
  bool SaveServer(const Geo_string& address, int port, const Geo_string& userId) {
    return m_config.WriteServer(address, port, userId);
  }
  bool SaveDataPath(const Geo_string& path, int type) { return m_config.WriteDataPath(path, type); }
  bool SaveSpatialRef(const Geo_string& spatialValue, const Geo_string& refPara) {
    return m_config.WriteSpatialRef(spatialValue, refPara);
  }
  bool SaveLastWorkspace(const Geo_string& name) { return m_config.WriteLastWorkspace(name); }
  bool ReadWorkPath(Geo_string& path, int& type) { return m_config.ReadWorkPath(path, type); }
  bool WriteMapPath(const Geo_string& path, int type) { return m_config.WriteMapPath(path, type); }
  bool ReadLastWorkspace(Geo_string& name) { return m_config.ReadLastWorkspace(name); }
  bool ReadSpatialRef(Geo_string& spatialValue, Geo_string& refPara) {
    return m_config.ReadSpatialRef(spatialValue, refPara);
  }
  bool ReadFeatureNames(std::vector<Geo_string>& names) { return m_config.ReadFeatureNames(names); }
  bool WriteFeatureNames(const std::vector<Geo_string>& names) {
    return m_config.WriteFeatureNames(names);
  }
  bool ReadMapLayers(std::vector<LayerItem>& layers) { return m_config.ReadMapLayers(layers); }
  bool WriteMapLayers(const std::vector<LayerItem>& layers) {
    return m_config.WriteMapLayers(layers);
  }

 private:
  struct CollectSettings {
    int ptNum = 5;        // fixes averaged for a collected point
    int linePtNum = 5;    // fixes averaged for a vertex of a line or polygon
    int seqLineIntl = 3;  // seconds between automatic vertices
  };

  CGlobalData();
  ~CGlobalData() = default;
  Geo_string LiveRootOrProgramFolder() const;

  CConfigFile m_config;  // first: the file is read (or written) before the rest
  LockedValue<CollectSettings> m_collect;
  GnssLiveState m_live;
  LockedValue<GpsConfig> m_gpsConfig;  // replaced by the reader thread and the user interface
  Geo_string m_dataRoot;               // holds Project, NetProject and Map
  int m_dirType = kDirInProgramFolder;
  std::list<Geo_FolderLock> m_rootLocks;  // of every root this run worked in
  bool m_netVersion = false;              // network working mode, fixed for a run
};
