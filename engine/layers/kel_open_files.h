#pragma once
// The vector layer file sets open in this process. A layer's storage maps
// its data file, so emptying that file under an open layer would end the
// process at its next read; creation is refused over a set listed here.

#include <string>

namespace korvath_map {

// The key of a base path: its absolute, normalised native form.
std::string OpenFilesKey(const std::wstring& basePath);
bool AreFilesOpen(const std::string& key);
void NoteFilesOpen(const std::string& key);
// One note less for the key; the set is open while notes remain.
void NoteFilesClosed(const std::string& key);

// Whether a file of one set is a file of the other: the same device and
// inode, whatever the names (links, other spellings of the path).
bool ShareFiles(const std::wstring& basePath, const std::wstring& otherBasePath);

}  // namespace korvath_map
