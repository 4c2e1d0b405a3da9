#pragma once
// IPv4 address records of the socket wrapper.

#include <netinet/in.h>

#include <cstdint>

// Family AF_INET, the address and port in network order, the rest zero.
sockaddr_in Geo_MakeAddress(std::uint32_t addressNetOrder, std::uint16_t port);
// The record's dotted text into `text` (at least 16 characters) and its port
// in host order; either target may be null.
void Geo_CopyAddress(const sockaddr_in& address, wchar_t* text, std::uint16_t* port);
