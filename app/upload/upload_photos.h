#pragma once
// The photo files that travel with an upload record. Attribute values name
// them, so a value decides which file is read and sent: only a bare jpg or
// bmp name in the project folder is taken, never a path.

#include <cstdint>
#include <vector>

#include "geo_string.h"
#include "itf_vector_feature.h"

// The feature's attribute texts, in value order, that name an uploadable
// photo, joined with ",".
Geo_string CollectPhotoNames(korvath_map::ITF_VectorFeature* feature);
// The full paths in `folder` of the uploadable names in `names` (joined
// with ","); stored names pass the same test when they are read again.
std::vector<Geo_string> UploadPhotoPaths(const Geo_string& folder, const Geo_string& names);
// The path's last part: the name a photo is stored and sent under.
Geo_string PhotoFileName(const Geo_string& path);
// The names of `paths` (each path's last part) joined with ",".
Geo_string JoinPhotoNames(const std::vector<Geo_string>& paths);
// Bytes of the photo records sent after a record for `paths`
// (photo_pack.h): per regular file that opens and is not empty, its size,
// its name's GBK bytes and 5 (the record's length word and the name's zero).
std::uint32_t GetPhotoPackSize(const std::vector<Geo_string>& paths);
