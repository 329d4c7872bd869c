#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CFakeHub;

// Stores a unit's reply mail as the E210 reply converter stores it, so that the hub's own
// handling of the reply runs: an "IS" reply gets the ISDU index and subindex of its request
// appended behind the mail, as the reply check adds them from the sent line.
bool DeliverMailReply(CFakeHub& hub, uint8_t unit, const std::vector<uint8_t>& mail);
bool DeliverIsduReply(CFakeHub& hub, uint8_t unit, const std::vector<uint8_t>& mail, uint16_t index,
                      uint8_t subindex);

// The station's refusal (RES:NG) of a unit's ISDU request mail, with the request's port byte (bit 7
// for a write), index and subindex, as the reply check names them from the sent line.
bool DeliverIsduRefusal(CFakeHub& hub, uint8_t unit, uint8_t portByte, uint16_t index, uint8_t subindex);

// Bytes as upper-case hexadecimal text, two digits a byte, as reply lines carry them.
std::string HexText(const std::vector<uint8_t>& bytes);

// An "IS" reply block: port byte (bit 7 for a write), status, the two codes and the data.
std::vector<uint8_t> IsduReplyMail(uint8_t portByte, uint8_t status, uint8_t errorCode,
                                   uint8_t additionalCode, const std::vector<uint8_t>& data);
