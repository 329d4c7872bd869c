#pragma once

#include <map>
#include <string>

// The parameters of one request: member name (exact case) to value text, keys in byte order.
using CmdParamMap = std::map<std::string, std::string>;
