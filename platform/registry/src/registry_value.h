// A registry value between its bytes in memory and its text in the INI file.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

struct RegistryValue {
  std::uint32_t type;  // REG_SZ, REG_BINARY or REG_DWORD
  QByteArray bytes;    // as RegQueryValueEx hands them out
};

// The stored text of a value; none for a type the store does not keep or a
// number whose size is not four bytes.
std::optional<QString> Registry_StoredText(std::uint32_t type, const std::uint8_t* data,
                                           std::uint32_t size);
// None for a text that no call of this store wrote.
std::optional<RegistryValue> Registry_ValueFromText(const QString& stored);
