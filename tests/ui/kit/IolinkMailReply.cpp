/*
 * Writes E210 reply lines as text and returns what the hub's Deliver says of them. A mail line
 * carries unit, length and mail bytes; the ISDU form appends index and subindex behind the data,
 * and a refusal carries its port byte but no mail. IsduReplyMail makes the bytes of a mail that
 * the first two can send.
 */
#include "ui/kit/IolinkMailReply.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>

#include "ui/kit/CFakeHub.h"

std::string HexText(const std::vector<uint8_t>& bytes) {
    std::string text;
    char digits[3];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof(digits), "%02X", byte);
        text += digits;
    }
    return text;
}

namespace {

std::string MailLine(uint8_t unit, const std::vector<uint8_t>& mail) {
    char head[64];
    // LEN counts bytes, not digits: a 10-byte mail gives LEN=000A and 20 digits.
    std::snprintf(head, sizeof(head), "CMD=E210,UNIT=%02X,LEN=%04X,DATA=", unit,
                  static_cast<unsigned>(mail.size()));
    return head + HexText(mail);
}

}  // namespace

bool DeliverMailReply(CFakeHub& hub, uint8_t unit, const std::vector<uint8_t>& mail) {
    return hub.Deliver(MailLine(unit, mail));
}

bool DeliverIsduReply(CFakeHub& hub, uint8_t unit, const std::vector<uint8_t>& mail, uint16_t index,
                      uint8_t subindex) {
    char tail[48];
    std::snprintf(tail, sizeof(tail), ",INDEX=%04X,SUBINDEX=%02X", index, subindex);
    return hub.Deliver(MailLine(unit, mail) + tail);
}

bool DeliverIsduRefusal(CFakeHub& hub, uint8_t unit, uint8_t portByte, uint16_t index, uint8_t subindex) {
    char line[80];
    std::snprintf(line, sizeof(line), "CMD=E210,UNIT=%02X,RES=NG,INDEX=%04X,SUBINDEX=%02X,PORT=%02X", unit, index,
                  subindex, portByte);
    return hub.Deliver(line);
}

std::vector<uint8_t> IsduReplyMail(uint8_t portByte, uint8_t status, uint8_t errorCode,
                                   uint8_t additionalCode, const std::vector<uint8_t>& data) {
    // The seventh byte is the data length, so it is exact only up to 255 data bytes. Two data
    // bytes give a 10-byte mail with 2 at offset 6.
    const uint8_t header[] = {'I', 'S', portByte, status, errorCode, additionalCode, static_cast<uint8_t>(data.size()), 0};
    std::vector<uint8_t> mail(std::size(header) + data.size());
    std::copy(std::begin(header), std::end(header), mail.begin());
    std::copy(data.begin(), data.end(), mail.begin() + static_cast<std::ptrdiff_t>(std::size(header)));
    return mail;
}
