#pragma once
// What the settings tests share: a temporary program folder, whole-file
// reads and writes, and the reference tools (xmllint, iconv, python3,
// sqlite3) they run as peers.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geo_message_box.h"
#include "peer_program.h"
#include "program_folder.h"

namespace settings_test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

using ombrix_test::RunProgram;

inline const std::string kDeclaration =
    R"(<?xml version="1.0" encoding="gb2312" standalone="yes" ?>)";

// A configuration file holding the given sections.
inline std::string ConfigDocument(const std::string& sections) {
  return kDeclaration + "\n<VeltoMap_Config>" + sections + "</VeltoMap_Config>\n";
}

// The element tree of an XML file as xml_sections.py prints it from
// xmllint's UTF-8 form: the root, then each section and its keys as
// " key=text" lines.
inline std::string SectionsOf(const std::string& path) {
  const std::string script =
      std::string(OMBRIX_SOURCE_DIR) + "/test/support/project_xml/xml_sections.py";
  const ombrix_test::ProgramRun utf8 = RunProgram({"xmllint", "--encode", "UTF-8", path});
  EXPECT_EQ(utf8.status, 0) << utf8.errors;
  return RunProgram({"/usr/bin/python3", script}, utf8.output).output;
}

// The " key=text" lines of one section of SectionsOf.
inline std::string SectionKeys(const std::string& path, const std::string& section) {
  const std::string tree = SectionsOf(path);
  const std::size_t start = tree.find("\n" + section + "\n");
  if (start == std::string::npos) return {};
  std::string keys;
  for (std::size_t line = start + section.size() + 2; line < tree.size() && tree[line] == ' ';) {
    const std::size_t end = tree.find('\n', line) + 1;
    keys += tree.substr(line, end - line);
    line = end;
  }
  return keys;
}

// What the sqlite3 tool prints for `sql` on the database file: one line a
// row, columns joined by "|".
inline std::string SqliteRows(const fs::path& file, const std::string& sql) {
  const ombrix_test::ProgramRun run = RunProgram({"sqlite3", "-batch", file.string(), sql});
  EXPECT_EQ(run.status, 0) << sql << ": " << run.errors;
  return run.output;
}

// GBK bytes as UTF-8, by iconv.
inline std::string Utf8OfGbk(const std::string& bytes) {
  return RunProgram({"iconv", "-f", "GBK", "-t", "UTF-8"}, bytes).output;
}

// The texts of the message boxes the stores asked for since the last call,
// oldest first; each must have had the OK button only.
inline std::vector<std::wstring> StoreMessages() {
  std::vector<std::wstring> texts;
  for (const Geo_MessageBoxRecord& box : Geo_RecordedMessages()) {
    EXPECT_EQ(box.type, MB_OK);
    texts.push_back(box.text);
  }
  Geo_ClearRecordedMessages();
  return texts;
}

// A fresh folder that the settings code takes as the program folder.
class TempFolderTest : public ::testing::Test {
 protected:
  const ombrix_test::ProgramFolder programFolder;
  const fs::path folder{programFolder.path()};
};

}  // namespace settings_test
