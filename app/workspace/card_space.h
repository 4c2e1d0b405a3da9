#pragma once
// The room left on the card that holds the open project. An edit that
// fails while less than kCardFullBytes is left is put down to the full
// card, and the user is told so, not only that it failed.

#include <cstdint>

class CWorkspaceMgr;

// More than one edit of a layer, with its journals and the backup's row,
// ever takes.
inline constexpr std::uint64_t kCardFullBytes = 1u << 20;
inline constexpr const wchar_t* kCardFullText = L"存储卡已满，请腾出空间后再保存。";

// False as well when the room cannot be asked for.
bool IsProjectCardFull(const CWorkspaceMgr& workspace);
