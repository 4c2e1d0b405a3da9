#pragma once
// Fills a program folder with the sample: the configuration (a receiver
// behind the GNSS bridge), a feature-type dictionary, two projects over the
// same area, one in WGS 84 longitude and latitude and one in Gauss-Krueger
// plane coordinates, each with a raster base map and point, line and area
// work layers holding collected features, a few waypoints, and the
// scenario of the simulated receiver's walk, and a folder of tasks for the
// data-server simulator (sample_tasks.h). The WGS 84 project is the last
// one opened, so the start-up dialog offers it.
//
// It goes through the program's own stores and workspace manager, so
// every file is written as the program writes it. The program's libraries
// must be in the folder already.

#include <string>
#include <vector>

#include "settings/field_records.h"

namespace sample_folder {

// The scenario files' names in the folder: the walk the program plays by
// default, and the power line's patrol for inspection and repair work.
inline constexpr char kScenarioFile[] = "receiver.scenario";
inline constexpr char kPatrolScenarioFile[] = "line-patrol.scenario";
// The folder of the sample's tasks (sample_tasks.h) in the program folder.
inline constexpr char kTaskFolder[] = "tasks";

// Gauss-Krueger on WGS 84 about the 117th meridian, as the coordinate
// dialogs write it, with no datum shift: the plane project's system.
inline constexpr wchar_t kGauss117[] =
    L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,"
    L"Gauss_Kruger,0.00,117.000000,1.00,500000.00,0.00,Meter,1.0,";
inline constexpr wchar_t kNoShift[] = L"0,0,0,0,0,0,0,1,0,0,0,0,";

bool Make(const std::string& folder, const std::string& rasterPair, std::string& error);

// The work layers of the sample projects, one per feature type of the
// dictionary: poles, roads and parcels.
std::vector<LayerItem> WorkLayerDefinitions();

}  // namespace sample_folder
