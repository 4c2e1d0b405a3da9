// Layers of the database layer source, whose folder text is a connection
// text of at least five comma-separated parts: host, port, database, user
// and password. The engine library provides no such source: its two
// entries stay empty and every load or create through them fails.

#include "engine_binding/engine_binding.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

struct SourceConnection {
  Geo_string host;
  std::uint16_t port = 0;
  Geo_string database;
  Geo_string user;
  Geo_string password;
};

bool ParseConnection(const Geo_string& text, SourceConnection& connection) {
  std::vector<Geo_string> parts;
  text.split(parts, L",");
  if (parts.size() < 5) return false;
  connection.host = parts[0];
  connection.port = static_cast<std::uint16_t>(parts[1].toULong());
  connection.database = parts[2];
  connection.user = parts[3];
  connection.password = parts[4];
  return true;
}

}  // namespace

bool CWorkspaceMgr::OpenSourceLayer(const Geo_string& folder, const Geo_string& name, int baseMap,
                                    Layer& layer) {
  SourceConnection source;
  if (HasLayer(name) || !ParseConnection(folder, source)) return false;
  return EngineLoadSourceLayer(source.host.c_str(), source.port, source.database.c_str(),
                               source.user.c_str(), source.password.c_str(), name.c_str(), layer,
                               baseMap, 1) &&
         layer && m_map->AddLayer(layer);
}

bool CWorkspaceMgr::CreateSourceLayer(const Geo_string& name, const ItfPtr<ITF_Obj>& columns,
                                      const ItfPtr<ITF_Obj>& fields, Layer& layer) {
  SourceConnection source;
  if (HasLayer(name) || !ParseConnection(m_workPath, source)) return false;
  return EngineCreateSourceLayer(source.host.c_str(), source.port, source.database.c_str(),
                                 source.user.c_str(), source.password.c_str(), name.c_str(), layer,
                                 fields, columns, m_coordSys.spatialValue.c_str(),
                                 m_coordSys.refPara.c_str(), m_coordSys.coordType) &&
         layer && m_map->AddLayer(layer);
}
