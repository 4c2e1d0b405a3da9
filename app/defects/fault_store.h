#pragma once
// The defects of the open inspection or repair project, and the pole or
// tower the field crew is at. One store lives in the map view; everything
// runs on the UI thread.
//
// The defect database "<project>-Fault.db" in the project folder holds one
// table per layer, named after the layer (see fault_store.cpp). The store
// is bound to one layer and to inspection or repair work by Init; until an
// Init succeeds every operation answers 0 and does nothing. A database
// error is shown with SQLite's text and answered with 0, except by
// DeleteFault, which stays silent.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "defects/fault_record.h"
#include "geo_string.h"
#include "itf_vector_feature.h"
#include "itf_vector_layer_agent.h"
#include "settings/task_type.h"

class CListCtrlCl;
class CppSQLite3DB;
class CppSQLite3Query;
class IFaultStoreHost;

// The current pole or tower.
struct FaultFeatureRef {
  Geo_string layerName;
  std::int32_t featureId = 0;  // 0: none
  korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature> feature;
};

class FaultStore {
 public:
  // The repair states of a repair table.
  static constexpr wchar_t kRepaired[] = L"已处理";
  static constexpr wchar_t kNotRepaired[] = L"未处理";

  explicit FaultStore(IFaultStoreHost& host);
  ~FaultStore();
  FaultStore(const FaultStore&) = delete;
  FaultStore& operator=(const FaultStore&) = delete;

  // Binds the store to the map layer of that name and the defect work and
  // opens the project's defect database; the current feature is dropped.
  // False, the store closed, for work without defects, an empty name, a
  // layer the map does not have at its top level, a database that cannot
  // be opened, or in repair work a database without the layer's table
  // (none is made then).
  bool Init(const Geo_string& layerName, DefectWork work);
  // Opens the database; in inspection work the layer's table is made when
  // missing.
  bool OpenDatabase();
  bool IsOpen() const { return m_open; }

  // Defects of the feature in the layer's table; of the whole table for an
  // id of 0 or less.
  int CountFaults(const Geo_string& layerName, std::int32_t featureId);
  // A new row of the store's table; `faultId` gets the id the database
  // chose. False when no row with an id came of it.
  bool InsertFault(FaultRecord record, std::int32_t& faultId);
  // False also when the table has no such defect.
  bool UpdateFault(const FaultRecord& record, std::int32_t faultId);
  bool DeleteFault(std::int32_t faultId);
  // Sets the repair state and the photo; "更新成功！" when done.
  bool ConfirmRepair(std::int32_t faultId, bool repaired, const Geo_string& pictureName);

  // The defects of the feature as list rows: defect id, feature id, the
  // eight levels, then the photo (inspection) or the repair state and the
  // photo (repair).
  bool FillFaultList(const Geo_string& layerName, std::int32_t featureId, CListCtrlCl& list);
  // The feature's last defect whose text has all eight levels.
  bool LoadFault(const Geo_string& layerName, std::int32_t featureId, FaultRecord& record);
  // The defect of that id; false when the table has none, or its text
  // lacks some of the eight levels.
  bool ReadFault(const Geo_string& layerName, std::int32_t faultId, FaultRecord& record);
  // The ids of the layer's defects above `after`, in ascending order; none
  // when the table cannot be read.
  std::vector<std::int32_t> FaultIdsAfter(const Geo_string& layerName, std::int32_t after);
  // The layer's highest defect id; 0 when it has none or the table cannot
  // be read.
  std::int32_t LastFaultId(const Geo_string& layerName);
  // The repair state and photo of the defect of that id; false outside
  // repair work or when the table has no such defect.
  bool ReadRepair(const Geo_string& layerName, std::int32_t faultId, Geo_string& state,
                  Geo_string& pictureName);
  // Per work layer with defects, the distinct features that have some.
  bool CollectFaultFeatures(std::map<Geo_string, std::vector<std::int32_t>>& features);

  const Geo_string& GetLayerName() const { return m_layerName; }
  bool GetCurrentFeature(FaultFeatureRef& ref) const;
  bool GetCurrentFeatureItf(korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature>& feature) const;
  // Takes a pole label that ends with its id in parentheses
  // ("10kV:12号杆塔(57)"), makes that feature current and zooms to it.
  // False, nothing changed, for a label without an id or an id the layer
  // does not have.
  bool SelectListedFeature(const Geo_string& label);
  // The id of a pole label, read after its last "(" up to the closing ")"
  // ("10kV(北)线:7号杆塔(12)" gives 12); 0 for a label without "(".
  static long ListedFeatureId(const Geo_string& label);
  // Makes the layer's first selected feature current and shows its id and
  // its distance from the GNSS position in the command-bar combo box.
  bool BuildDistanceList();

 private:
  // The table's rows of the feature, each given to `row`.
  template <class Row>
  bool ForEachFaultOf(const Geo_string& layerName, std::int32_t featureId, Row row);
  // The row's feature, levels and photo; false, `record` untouched, when
  // its text lacks some of the eight levels.
  bool ReadWholeFault(const CppSQLite3Query& query, FaultRecord& record) const;
  void SetCurrent(korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature> feature);
  // An agent on the store's layer, attached for the call: held between
  // calls, it would keep the layer of a closed project, and its database,
  // alive.
  korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorLayerAgent> AttachAgent();
  // The layer's feature of that id; empty when there is none.
  korvath_map::Gis_ObjPtr<korvath_map::ITF_VectorFeature> GetFeature(int id);
  // Column of the photo name in the store's table.
  int PictureColumn() const;
  std::string Table() const;

  IFaultStoreHost& m_host;
  bool m_open = false;
  std::unique_ptr<CppSQLite3DB> m_db;
  FaultFeatureRef m_current;
  Geo_string m_layerName;
  DefectWork m_work = DefectWork::Inspection;
};
