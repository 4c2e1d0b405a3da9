#pragma once
// Fills a program folder with the sample: the configuration (a receiver
// behind the GNSS bridge), a feature-type dictionary, two projects over the
// same area, one in WGS 84 longitude and latitude and one in Gauss-Krueger
// plane coordinates, each with a raster base map and point, line and area
// work layers holding collected features, a few waypoints, and the
// scenario of the simulated receiver's walk. The WGS 84 project is the
// last one opened, so the start-up dialog offers it.
//
// It goes through the program's own stores and workspace manager, so
// every file is written as the program writes it. The program's libraries
// must be in the folder already.

#include <string>

namespace sample_folder {

// The scenario file's name in the folder.
inline constexpr char kScenarioFile[] = "receiver.scenario";

bool Make(const std::string& folder, const std::string& rasterPair, std::string& error);

}  // namespace sample_folder
