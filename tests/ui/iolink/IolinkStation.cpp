/*
 * Builds the byte images and command texts a real station would answer with and feeds them to the
 * fake hub. The constructor loads the station and both standard definitions and creates one
 * document per port, whose raw pointers the pages receive. LoadDevice must come before Register
 * for a port, because Register takes the variable's size from that port's document.
 */
#include "IolinkStation.h"

#include <algorithm>

#include "iodd/xml/CXMLRW.h"
#include "ui/iolink/base/SizeInfoOf.h"
#include "ui/iolink/values/CLocaleNumber.h"
#include "ui/kit/IolinkMailReply.h"

namespace {

// Mirrors the bit order: 0x01 becomes 0x80 and 0x06 becomes 0x60.
uint8_t Reversed(uint8_t byte) {
    uint8_t result = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (byte & (1u << bit)) result |= static_cast<uint8_t>(0x80u >> bit);
    return result;
}

// Writes the lowest count bytes of the value, highest first: 0x123456 with count 3 gives 12 34 56.
// The caller must have sized the vector.
void PutBigEndian(std::vector<uint8_t>& bytes, size_t offset, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
}

}  // namespace

std::string SharedIodd(const std::string& relative) {
    return std::string(KSV_SHARED_DIR) + "/iodd/" + relative;
}

std::string Example09() {
    return SharedIodd("community-examples/IO-Link-09-AllSimpleDatatypesDevice-20211215-IODD1.1.xml");
}

std::string Example10() {
    return SharedIodd("community-examples/IO-Link-10-AllComplexDatatypesDevice-20211215-IODD1.1.xml");
}

std::string Balluff() {
    return SharedIodd("devices/Balluff-BNI_IOL-727-S51-P012-20220211-IODD1.1.xml");
}

std::string Example22() {
    return SharedIodd("community-examples/IO-Link-22-ConditionalProcessDataDevice-20211215-IODD1.1.xml");
}

IolinkStation::IolinkStation() {
    hub.LoadStation("iolink");
    standard10.Load(std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions1.0.1.xml");
    standard11.Load(std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions1.1.xml");
    for (size_t port = 0; port < documents.size(); ++port) {
        documents[port] = std::make_unique<IoddDocument>();
        pointers[port] = documents[port].get();
    }
}

// The registration page picks the definitions by the file's ProfileRevision; so does the kit, so that
// a file derived from a 1.0.1 file is linked as the program links it, whatever its name.
bool IolinkStation::LoadDevice(uint8_t port, const std::string& path) {
    XmlElement revision;
    long double number = 0;
    // A missing element or a text without a leading number ends the chain as false, so such a file
    // is linked to the 1.1 definitions.
    const bool isRevision10 = CXMLRW::ReadElement(path, "ProfileRevision", revision) &&
                              CLocaleNumber::ReadLeadingReal(revision.text, number) &&
                              CLocaleNumber::FormatFixed(number, 1) == "1.0";
    IoddDocument& standard = isRevision10 ? standard10 : standard11;
    const VariableCollection* variables = nullptr;
    const DatatypeMap* datatypes = nullptr;
    standard.GetVariableCollections(variables, datatypes);
    documents[port]->LinkStandardDefinitions(variables, datatypes, standard.GetTextCollection());
    return hub.SetIolinkPortDevice(kUnit, port, path) && documents[port]->Load(path);
}

bool IolinkStation::DeliverPorts(const std::vector<Port>& ports) {
    std::vector<uint8_t> memory(256, 0);
    for (size_t p = 0; p < ports.size(); ++p) {
        // Ports lie 31 bytes apart, yet a port's mode sits at offset 32, past the start of the
        // next block: port 0's mode is at 32 and 33, before port 1's device ID at 37. The eighth
        // port's mode ends at 250, so the 256 bytes hold eight ports and no more.
        const size_t block = 31 * p;
        PutBigEndian(memory, block + 6, ports[p].deviceId, 3);
        PutBigEndian(memory, block + 9, ports[p].vendorId, 2);
        PutBigEndian(memory, block + 12, ports[p].inputSize, 2);
        PutBigEndian(memory, block + 14, ports[p].outputSize, 2);
        PutBigEndian(memory, block + 32, ports[p].mode, 2);
    }
    return hub.Deliver("CMD=3010,UNIT=01,LEN=FF,POS=00,RES=OK,DATA=" + HexText(memory));
}

bool IolinkStation::DeliverInput(uint8_t validityByte, const std::vector<uint8_t>& portBytes) {
    std::vector<uint8_t> input(6 + portBytes.size(), 0);
    // Callers give the validity with port order from bit 0; the image holds it mirrored, so 0x01
    // is stored as 0x80.
    input[3] = Reversed(validityByte);
    std::copy(portBytes.begin(), portBytes.end(), input.begin() + 6);
    return hub.Deliver("CMD=6000,DATA=0000556677,DATA2=" + HexText(input));
}

bool IolinkStation::Register(uint8_t port, const std::string& variableId) {
    IsduItemInfo info;
    // An ID the port's document does not know registers nothing.
    if (!documents[port]->GetVariableSize(variableId, std::string(), info)) return false;
    DatatypeSizeInfo size = SizeInfoOf(info);
    return hub.Model().SetIolinkdevice(kUnit, port, variableId, &size, 1);
}

bool IolinkStation::ReplyRead(uint8_t port, uint16_t index, const std::vector<uint8_t>& bytes) {
    return DeliverIsduReply(hub, kUnit, IsduReplyMail(port, 2, 0, 0, bytes), index, 0);
}
