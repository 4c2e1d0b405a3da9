#pragma once
// What an upload record asks the server to do with its collected feature
// or defect; the server and the backup's data ids take the same numbers.

#include <cstdint>

constexpr std::int16_t kOperationAdd = 0;
constexpr std::int16_t kOperationDelete = 1;
constexpr std::int16_t kOperationModify = 2;
