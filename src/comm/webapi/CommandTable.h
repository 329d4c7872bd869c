#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "comm/webapi/CommandInfo.h"

// The web-API descriptors by line-command code, in ascending code order.
using CommandTable = std::map<uint16_t, std::unique_ptr<CommandInfo>>;
