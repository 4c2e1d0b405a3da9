#pragma once
// The attribute query "查询" (IDD_QUERY_DIALOG): a work or base-map layer of
// the open project and up to three conditions "field contains text"; "查询"
// lists the features meeting every counted condition, "浏览全部" all of
// them, in the hit list (IDD_QUERY_RESULT). The query ends with IDOK when
// the hit list did (a feature was located or navigation started):
//   DlgQuery dlg(this, view, DlgQuery::kNavigationMode);
//   dlg.DoModal();
// No SQL is written here: field names and texts go to the layer, which
// takes names only from its schema and binds texts.

#include <array>
#include <map>
#include <vector>

#include "geo_string.h"
#include "resources/resource_ids.h"
#include "settings/field_records.h"
#include "ui/ad_screen_dlg.h"

class IQueryHost;
class QComboBox;

// "The field's value contains the text"; counted when both are given.
struct QueryCondition {
  Geo_string field;
  Geo_string text;
};

class DlgQuery : public CAdScreenDlg {
 public:
  static constexpr UINT IDD = IDD_QUERY_DIALOG;
  static constexpr int IDC_KIND = 50071;
  static constexpr int IDC_LAYER = 50023;
  static constexpr int IDC_BROWSE_ALL = 50024;
  static constexpr int IDC_QUERY = 50025;
  static constexpr std::array<int, 3> IDC_FIELD = {50026, 50027, 50028};
  static constexpr std::array<int, 3> IDC_VALUE = {50029, 50030, 50031};
  static constexpr BYTE kQueryMode = 0;
  static constexpr BYTE kNavigationMode = 1;
  static constexpr wchar_t kWorkLayers[] = L"工作图层";
  static constexpr wchar_t kBaseLayers[] = L"底图";

  // The view outlives the dialog; its open project is queried.
  DlgQuery(QWidget* parent, IQueryHost* view, BYTE navigationMode);

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;

  // The counted conditions, in order.
  std::vector<QueryCondition> BuildCondition() const;

 private:
  void OnKindChanged();
  void FillLayers(const Geo_string& kind);
  void OnLayerChanged();
  void FillFields(const Geo_string& layer);
  void FillValues(const Geo_string& layer, const Geo_string& field, std::size_t condition);
  void OnFieldChanged(std::size_t condition);
  void OnQuery();
  // The hit list of the layer's features meeting the conditions (all of
  // them without one); a message when there is none.
  void RunQuery(const std::vector<QueryCondition>& conditions);

  IQueryHost* m_view;
  BYTE m_navigationMode;
  QComboBox* m_kind;
  QComboBox* m_layer;
  std::array<QComboBox*, 3> m_fields;
  std::array<QComboBox*, 3> m_values;
  Geo_string m_layerName;
  std::map<Geo_string, std::vector<FieldDef>> m_layerFields;
};
