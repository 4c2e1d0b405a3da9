/*
 * Takes a folder's lock and turns the outcome into a text for the user, choosing the reason for a
 * failure by its error number.
 */
#include "settings/folder_lock_texts.h"

#include <cerrno>

#include "geo_path.h"

namespace {

struct LockFailure {
  int error;
  const wchar_t* reason;
};

// Why a folder could not be locked, as the crew can act on it.
constexpr LockFailure kLockFailures[] = {
    {EACCES, L"没有访问权限"},   {EPERM, L"没有访问权限"},    {ENOENT, L"目录不存在"},
    {ENOTDIR, L"目录不存在"},    {ENOLCK, L"存储不支持锁定"}, {EOPNOTSUPP, L"存储不支持锁定"},
    {ENOSYS, L"存储不支持锁定"}, {EINVAL, L"存储不支持锁定"}, {EIO, L"存储读写错误"},
};

Geo_string FolderNotLockableText(int error, const Geo_string& folder) {
  Geo_string reason;
  // Stays as the reason when no row matches, so an unlisted error still shows its number.
  reason.format(L"错误码%d", error);
  for (const LockFailure& failure : kLockFailures)
    if (failure.error == error) reason = failure.reason;
  return Geo_string(L"无法锁定目录（") + reason + L"），程序不能在该目录中运行！\n" + folder;
}

}  // namespace

Geo_string DataRootInUseText(const Geo_string& root) {
  return Geo_string(L"数据目录已被另一个程序使用，同一数据目录不能同时运行两个程序！\n") + root;
}

// An empty text means the lock was taken, so heldText must not be empty: a folder held elsewhere
// would then look locked by the caller.
Geo_string TakeFolderLock(Geo_FolderLock& lock, const Geo_string& folder,
                          const Geo_string& heldText) {
  switch (lock.Take(Geo_PathToNative(folder))) {
    case Geo_FolderLock::Result::kTaken:
      return {};
    case Geo_FolderLock::Result::kHeld:
      return heldText;
    case Geo_FolderLock::Result::kFailed:
      break;
  }
  return FolderNotLockableText(lock.Error(), folder);
}
