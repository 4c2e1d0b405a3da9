// Every picture id the program's code names has its picture: the names of
// resource_ids.h that the sources of app/ use, each looked up through the
// loader among the compiled-in pictures of artwork.txt. An id without one
// shows as a blank square where its button or mark should be.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "gdi/gdi.h"
#include "resources/resource_ids.h"
#include "resources/resource_loader.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAppSources = fs::path(OMBRIX_SOURCE_DIR) / "app";

// Named in the code, yet no picture of artwork.txt: the menus, and the
// layer dialog's list and tool-bar strips, which it paints itself
// (app/layer_dialogs/layer_list_images.cpp).
const std::set<std::string> kNotPainted = {"IDB_LAYER_LIST", "IDB_LAYER_LIST_HIRES",
                                           "IDR_LAYER_TOOL_BAR", "IDR_LAYER_TOOL_BAR_LARGE"};

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every id of the header by its name.
std::map<std::string, UINT> ResourceIds() {
  static const std::regex definition(R"(inline constexpr unsigned int (\w+) = (\d+);)");
  const std::string header = ReadFile(kAppSources / "resources" / "resource_ids.h");
  std::map<std::string, UINT> ids;
  for (std::sregex_iterator at(header.begin(), header.end(), definition), end; at != end; ++at)
    ids[(*at)[1]] = UINT(std::stoul((*at)[2]));
  return ids;
}

bool InTests(const fs::path& source) {
  for (const fs::path& part : source) {
    if (part == "tests") return true;
  }
  return false;
}

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The icon (IDI_), bitmap (IDB_) and resource (IDR_) names of the header
// that the program's sources use, the header itself and the tests left out.
std::set<std::string> PictureNamesInTheCode(const std::map<std::string, UINT>& ids) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kAppSources)) {
    const fs::path& source = entry.path();
    const fs::path relative = source.lexically_relative(kAppSources);
    if (!entry.is_regular_file() || InTests(relative) || source.filename() == "resource_ids.h" ||
        (source.extension() != ".cpp" && source.extension() != ".h"))
      continue;
    const std::string text = ReadFile(source);
    for (size_t at = text.find("ID"); at != std::string::npos; at = text.find("ID", at + 2)) {
      const bool picture = at + 3 < text.size() && text[at + 3] == '_' &&
                           (text[at + 2] == 'I' || text[at + 2] == 'B' || text[at + 2] == 'R');
      if (!picture || (at > 0 && IsNameCharacter(text[at - 1]))) continue;
      size_t end = at;
      while (end < text.size() && IsNameCharacter(text[end])) ++end;
      const std::string name = text.substr(at, end - at);
      if (ids.count(name)) names.insert(name);
    }
  }
  return names;
}

bool HasIcon(UINT id) {
  HICON icon = LoadIcon(ProgramInstance(), id);
  if (icon) DestroyIcon(icon);
  return icon != nullptr;
}

bool HasBitmap(UINT id) {
  HBITMAP bitmap = LoadBitmap(ProgramInstance(), id);
  if (bitmap) DeleteObject(bitmap);
  return bitmap != nullptr;
}

TEST(ProgramPictures, EveryIdTheCodeNamesHasItsPicture) {
  const std::map<std::string, UINT> ids = ResourceIds();
  ASSERT_EQ(ids.at("IDI_ONLINE"), IDI_ONLINE);
  ASSERT_EQ(ids.at("IDB_BAND_BACKGROUND"), IDB_BAND_BACKGROUND);
  const std::set<std::string> names = PictureNamesInTheCode(ids);
  // The walk finds what the view and the frame load.
  for (const char* known : {"IDI_MARKER_N", "IDI_ONLINE_HIRES", "IDB_COMMAND_BAR", "IDR_TOOL_BAR"})
    ASSERT_EQ(names.count(known), 1u) << known;
  for (const std::string& name : names) {
    if (name.starts_with("IDR_MENU_") || kNotPainted.count(name)) continue;
    const UINT id = ids.at(name);
    // A resource of the frame is a tool bar's strip or the program's icon.
    if (name.starts_with("IDI_"))
      EXPECT_TRUE(HasIcon(id)) << name << " " << id << ": no icon in artwork.txt";
    else if (name.starts_with("IDB_"))
      EXPECT_TRUE(HasBitmap(id)) << name << " " << id << ": no bitmap in artwork.txt";
    else
      EXPECT_TRUE(HasIcon(id) || HasBitmap(id)) << name << " " << id << ": no picture";
  }
}

}  // namespace
