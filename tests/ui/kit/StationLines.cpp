/*
 * Formats reply lines as text, with byte data passed through HexBytes; delivering them is left to
 * the caller.
 */
#include "ui/kit/StationLines.h"

#include <cstdio>

std::string HexBytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    char pair[3];
    for (const uint8_t byte : bytes) {
        std::snprintf(pair, sizeof(pair), "%02X", byte);
        text += pair;
    }
    return text;
}

std::string UnitOrderLine(const std::vector<uint32_t>& codes) {
    std::string line = "CMD=2000,CNT=01,DATA=";
    // Serves as unit number and as the test for the first record: codes 0x07000000 and 0x2B180101
    // give "0007000000;012B180101".
    int position = 0;
    char record[24];
    for (const uint32_t code : codes) {
        std::snprintf(record, sizeof(record), "%s%02X%08X", position == 0 ? "" : ";", position, code);
        line += record;
        ++position;
    }
    return line;
}

std::string SettingsLine(int unit, const SettingsBytes& bytes) {
    char head[64];
    std::snprintf(head, sizeof(head), "CMD=3010,UNIT=%02X,LEN=FF,POS=00,RES=OK,DATA=", unit);
    return head + HexBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::string ProcessDataLine(const std::vector<uint8_t>& outputs, const std::vector<uint8_t>& inputs) {
    // Outputs go in DATA and inputs in DATA2; an empty image leaves its field empty.
    return "CMD=6000,DATA=" + HexBytes(outputs) + ",DATA2=" + HexBytes(inputs);
}

std::string ForceLine(int unit, bool input, const std::vector<uint8_t>& values, const std::vector<uint8_t>& masks) {
    char head[32];
    // The side picks the command: inputs of unit 2 with value 01 and mask 03 give
    // "CMD=5021,UNIT=02,DATA=01,DATA2=03".
    std::snprintf(head, sizeof(head), "CMD=%s,UNIT=%02X,DATA=", input ? "5021" : "5022", unit);
    return head + HexBytes(values) + ",DATA2=" + HexBytes(masks);
}

std::string UnitStatusLine(int unit, uint16_t word) {
    char line[48];
    std::snprintf(line, sizeof(line), "CMD=1010,UNIT=%02X,DATA=%04X", unit, word);
    return line;
}
