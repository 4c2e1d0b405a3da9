// Each key root is one INI file, "<root name>.ini", in the folder
// $XDG_CONFIG_HOME/ombrix/registry (folder 0700, files 0600: the current
// user's root holds the default login password). A key is a settings group:
// its path lower-cased, as the handheld compares names without regard to
// case, with '\' between the parts. Inside a key's group:
//   k        = true          the key was created (a key with no value exists)
//   v.<name> = <stored text> one value (registry_value.cpp gives the texts)
// '%', '/' and '\' in key and value names are written as %25, %2F and %5C so
// that no name reaches into another key. Every call reads and writes the
// file through its own QSettings under one lock and syncs before it answers.

#include "registry/registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <cstring>
#include <mutex>

#include "registry_value.h"

struct RegistryKey {
  const char* root;  // the root's name and file name
  QString group;     // the key's settings group; empty for a root
};

namespace {

RegistryKey g_currentUser{"HKEY_CURRENT_USER", {}};
RegistryKey g_localMachine{"HKEY_LOCAL_MACHINE", {}};

std::mutex g_lock;

const QString kCreated = QStringLiteral("k");
const QString kValuePrefix = QStringLiteral("v.");

bool IsRoot(HKEY key) { return key == &g_currentUser || key == &g_localMachine; }

QString Folder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/ombrix/registry");
}

QString FileOf(HKEY key) {
  return Folder() + QLatin1Char('/') + QLatin1String(key->root) + QStringLiteral(".ini");
}

QString EscapedName(const wchar_t* name) {
  QString text = name == nullptr ? QString() : QString::fromWCharArray(name).toLower();
  text.replace(QLatin1Char('%'), QStringLiteral("%25"));
  text.replace(QLatin1Char('/'), QStringLiteral("%2F"));
  text.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
  return text;
}

QString GroupBelow(HKEY parent, const wchar_t* subKey) {
  QStringList parts;
  if (!parent->group.isEmpty()) parts << parent->group;
  const QString path = QString::fromWCharArray(subKey);
  for (const QString& part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
    const std::wstring wide = part.toStdWString();
    parts << EscapedName(wide.c_str());
  }
  return parts.join(QLatin1Char('/'));
}

QString ValueEntry(HKEY key, const wchar_t* name) {
  const QString entry = kValuePrefix + EscapedName(name);
  return key->group.isEmpty() ? entry : key->group + QLatin1Char('/') + entry;
}

// Before the first write: QSettings would make the folder and the file with
// the umask's modes, readable by everyone.
bool MakePrivateFile(const QString& file) {
  const QString folder = Folder();
  const QString parent = QFileInfo(folder).path();
  if (!QDir().mkpath(QFileInfo(parent).path())) return false;
  for (const QString& dir : {parent, folder}) {
    if (!QFileInfo::exists(dir) &&
        !QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
      return false;
    }
  }
  const int fd = ::open(QFile::encodeName(file).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::int32_t Written(QSettings& settings) {
  settings.sync();
  if (settings.status() != QSettings::NoError) return ERROR_ACCESS_DENIED;
  // A rewrite may come back with the umask's modes.
  QFile::setPermissions(settings.fileName(), QFile::ReadOwner | QFile::WriteOwner);
  return ERROR_SUCCESS;
}

bool KeyExists(QSettings& settings, const QString& group) {
  settings.beginGroup(group);
  const bool exists = !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
  settings.endGroup();
  return exists;
}

std::int32_t OpenKey(HKEY root, const wchar_t* subKey, HKEY* key, bool create) {
  if (root == nullptr || key == nullptr) return ERROR_INVALID_PARAMETER;
  const QString group = subKey == nullptr ? root->group : GroupBelow(root, subKey);
  if (group.isEmpty()) {
    *key = new RegistryKey{root->root, {}};
    return ERROR_SUCCESS;
  }
  const std::lock_guard<std::mutex> hold(g_lock);
  const QString file = FileOf(root);
  if (create) {
    if (!MakePrivateFile(file)) return ERROR_ACCESS_DENIED;
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(group + QLatin1Char('/') + kCreated, true);
    if (const std::int32_t result = Written(settings); result != ERROR_SUCCESS) return result;
  } else {
    QSettings settings(file, QSettings::IniFormat);
    if (!KeyExists(settings, group)) return ERROR_FILE_NOT_FOUND;
  }
  *key = new RegistryKey{root->root, group};
  return ERROR_SUCCESS;
}

}  // namespace

const HKEY HKEY_CURRENT_USER = &g_currentUser;
const HKEY HKEY_LOCAL_MACHINE = &g_localMachine;

std::int32_t RegCreateKeyEx(HKEY root, const wchar_t* subKey, HKEY* key) {
  return OpenKey(root, subKey, key, true);
}

std::int32_t RegOpenKeyEx(HKEY root, const wchar_t* subKey, HKEY* key) {
  return OpenKey(root, subKey, key, false);
}

std::int32_t RegQueryValueEx(HKEY key, const wchar_t* name, std::uint32_t* type, std::uint8_t* data,
                             std::uint32_t* size) {
  if (key == nullptr || (data != nullptr && size == nullptr)) return ERROR_INVALID_PARAMETER;
  std::optional<RegistryValue> value;
  {
    const std::lock_guard<std::mutex> hold(g_lock);
    QSettings settings(FileOf(key), QSettings::IniFormat);
    const QVariant stored = settings.value(ValueEntry(key, name));
    if (!stored.isValid()) return ERROR_FILE_NOT_FOUND;
    value = Registry_ValueFromText(stored.toString());
  }
  if (!value) return ERROR_FILE_NOT_FOUND;
  if (type != nullptr) *type = value->type;
  if (size == nullptr) return ERROR_SUCCESS;
  const auto needed = static_cast<std::uint32_t>(value->bytes.size());
  const bool fits = *size >= needed;
  *size = needed;
  if (data == nullptr) return ERROR_SUCCESS;
  if (!fits) return ERROR_MORE_DATA;
  if (needed > 0) std::memcpy(data, value->bytes.constData(), needed);
  return ERROR_SUCCESS;
}

std::int32_t RegSetValueEx(HKEY key, const wchar_t* name, std::uint32_t type,
                           const std::uint8_t* data, std::uint32_t size) {
  if (key == nullptr) return ERROR_INVALID_PARAMETER;
  const std::optional<QString> stored = Registry_StoredText(type, data, size);
  if (!stored) return ERROR_INVALID_PARAMETER;
  const std::lock_guard<std::mutex> hold(g_lock);
  const QString file = FileOf(key);
  if (!MakePrivateFile(file)) return ERROR_ACCESS_DENIED;
  QSettings settings(file, QSettings::IniFormat);
  // The key outlives its last value, as on the handheld.
  if (!key->group.isEmpty()) settings.setValue(key->group + QLatin1Char('/') + kCreated, true);
  settings.setValue(ValueEntry(key, name), *stored);
  return Written(settings);
}

std::int32_t RegDeleteValue(HKEY key, const wchar_t* name) {
  if (key == nullptr) return ERROR_INVALID_PARAMETER;
  const std::lock_guard<std::mutex> hold(g_lock);
  QSettings settings(FileOf(key), QSettings::IniFormat);
  const QString entry = ValueEntry(key, name);
  if (!settings.contains(entry)) return ERROR_FILE_NOT_FOUND;
  settings.remove(entry);
  return Written(settings);
}

std::int32_t RegCloseKey(HKEY key) {
  if (key == nullptr) return ERROR_INVALID_PARAMETER;
  if (!IsRoot(key)) delete key;
  return ERROR_SUCCESS;
}
