#pragma once
// The byte checksum of the server frames and the CRC-16.

#include <cstdint>

// Folds `length` bytes into one: mode 0 (and every mode not listed) XOR,
// 1 AND (starting from 0xFF), 2 OR, 3 sum modulo 256. 0 for length < 1.
std::uint8_t ByteChecksum(const void* bytes, int length, int mode);

// CRC-16/MODBUS (reflected 0x8005, start 0xFFFF) with its two bytes
// exchanged: "123456789" gives 0x374B.
std::uint16_t Geo_CRC16(const void* data, std::uint32_t len);
