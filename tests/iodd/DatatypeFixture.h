#pragma once

#include <memory>
#include <string>
#include <vector>

#include "iodd/datatypes/DatatypeManager.h"

// A datatype manager that has read
// <Datatype xsi:type="type" attributes>children</Datatype>.
std::unique_ptr<DatatypeManager> MakeDatatype(const std::string& type, const std::string& attributes,
                                              const std::string& children = "");

// A "SimpleDatatype" child element of the type.
std::string SimpleElement(const std::string& type, const std::string& attributes = "");

// A "SingleValue" with a "Name".
std::string SingleValueElement(const std::string& value, const std::string& textId);

// A byte list as "0x12 0x34".
std::string HexBytes(const std::vector<uint8_t>& bytes);
