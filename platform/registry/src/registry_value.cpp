// Stored texts carry their type ahead of a colon, as the handheld's export
// files write them: "sz:<text>" (UTF-8 in the file), "dword:<decimal>",
// "hex:<two hex digits a byte>". A text value that looks like a number stays
// text because every stored value has its prefix.

#include "registry_value.h"

#include <cstring>
#include <cwchar>

#include "registry/registry.h"

namespace {

const QString kText = QStringLiteral("sz:");
const QString kNumber = QStringLiteral("dword:");
const QString kBinary = QStringLiteral("hex:");

// Wide text up to its terminator; a caller that leaves the terminator out
// still stores the whole text.
QString TextOfWide(const std::uint8_t* data, std::uint32_t size) {
  const std::size_t chars = size / sizeof(wchar_t);
  std::wstring text(chars, L'\0');
  if (chars > 0) std::memcpy(text.data(), data, chars * sizeof(wchar_t));
  text.resize(std::wcslen(text.c_str()));
  return QString::fromStdWString(text);
}

QByteArray WideWithTerminator(const QString& text) {
  const std::wstring wide = text.toStdWString();
  return QByteArray(reinterpret_cast<const char*>(wide.c_str()),
                    static_cast<qsizetype>((wide.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

std::optional<QString> Registry_StoredText(std::uint32_t type, const std::uint8_t* data,
                                           std::uint32_t size) {
  if (size > 0 && data == nullptr) return std::nullopt;
  switch (type) {
    case REG_SZ:
      return kText + TextOfWide(data, size);
    case REG_DWORD: {
      if (size != sizeof(std::uint32_t)) return std::nullopt;
      std::uint32_t number;
      std::memcpy(&number, data, sizeof number);
      return kNumber + QString::number(number);
    }
    case REG_BINARY:
      return kBinary + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(data),
                                                      static_cast<qsizetype>(size))
                                               .toHex());
    default:
      return std::nullopt;
  }
}

std::optional<RegistryValue> Registry_ValueFromText(const QString& stored) {
  if (stored.startsWith(kText))
    return RegistryValue{REG_SZ, WideWithTerminator(stored.mid(kText.size()))};
  if (stored.startsWith(kNumber)) {
    bool ok = false;
    const std::uint32_t number = stored.mid(kNumber.size()).toUInt(&ok);
    if (!ok) return std::nullopt;
    return RegistryValue{REG_DWORD,
                         QByteArray(reinterpret_cast<const char*>(&number), sizeof number)};
  }
  if (stored.startsWith(kBinary)) {
    const QByteArray hex = stored.mid(kBinary.size()).toLatin1();
    const auto decoded = QByteArray::fromHex(hex);
    if (decoded.toHex() != hex.toLower()) return std::nullopt;
    return RegistryValue{REG_BINARY, decoded};
  }
  return std::nullopt;
}
