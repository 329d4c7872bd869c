/*
 * Builds a station from a JSON description and keeps its state: the units with their settings and
 * images, the error log, the clock text and a sparse register space. LoadFile passes the text to
 * LoadText, whose reader checks member after member and stops at the first failure, so the caller
 * gets a complete model or none. Order matters in loading: a unit's word comes before its data,
 * because it fixes their sizes, and the units come before the error log, which looks their words
 * up. The write methods check place and size before they change anything. The model takes no lock,
 * so threads sharing one must lock around it.
 */
#include "sim/StationModel.h"

#include "sim/IolinkMail.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

namespace ksvsim {

namespace {

using nlohmann::json;

// Reads the JSON description; every failure names the member that is wrong.
class DescriptionReader {
public:
    // Keeps a reference to the caller's text, which must outlive the reader.
    explicit DescriptionReader(std::string& error) : m_error(error) {}

    // Returns false so that a check can report and leave in a single return statement.
    bool Fail(const std::string& where, const std::string& what) {
        m_error = where + ": " + what;
        return false;
    }

    // Hex bytes of at most maxSize, padded with zeros to padTo.
    bool ReadBytes(const json& object, const char* key, const std::string& where, size_t maxSize, size_t padTo,
                   Bytes& out) {
        // A missing key is no error and leaves out as the caller set it, which is how defaults
        // survive. ReadHexNumber and ReadNumber do the same.
        if (!object.contains(key)) return true;
        const json& value = object.at(key);
        // The type is checked first because get throws on a value of another type, and failures
        // here are meant to end in a message.
        if (!value.is_string()) return Fail(where + "." + key, "must be a hexadecimal text");
        auto bytes = FromHex(value.get<std::string>());
        if (!bytes) return Fail(where + "." + key, "is not hexadecimal text of whole bytes");
        if (bytes->size() > maxSize) {
            return Fail(where + "." + key, std::to_string(bytes->size()) + " bytes, at most " + std::to_string(maxSize));
        }
        // Zeros are added at the end: with padTo 6 the text 0102 gives 01 02 00 00 00 00. A padTo
        // of 0 keeps the length as given, as for mailReply.
        if (bytes->size() < padTo) bytes->resize(padTo, 0);
        out = std::move(*bytes);
        return true;
    }

    bool ReadHexNumber(const json& object, const char* key, const std::string& where, int digits,
                       std::uint32_t& out) {
        if (!object.contains(key)) return true;
        const json& value = object.at(key);
        const auto number = value.is_string() ? ParseHexNumber(value.get<std::string>()) : std::nullopt;
        // The limit is on the text's length, leading zeros included, so 00001 is refused for four
        // digits though its value would fit. It also keeps the number small enough for the casts
        // in the callers: four digits for 16 bits, two for 8. For a value that is no string,
        // number is empty and the second test is not reached.
        if (!number || value.get<std::string>().size() > static_cast<size_t>(digits)) {
            return Fail(where + "." + key, "must be hexadecimal text of at most " + std::to_string(digits) + " digits");
        }
        out = *number;
        return true;
    }

    // Negative numbers and fractions are refused by their JSON type, and so is 3.0. The comparison
    // is made in 64 bits before narrowing; otherwise 4294967296 would be cut to 0 and pass.
    bool ReadNumber(const json& object, const char* key, const std::string& where, unsigned maximum,
                    unsigned& out) {
        if (!object.contains(key)) return true;
        const json& value = object.at(key);
        if (!value.is_number_unsigned() || value.get<std::uint64_t>() > maximum) {
            return Fail(where + "." + key, "must be a whole number from 0 to " + std::to_string(maximum));
        }
        out = value.get<unsigned>();
        return true;
    }

    bool ReadUnit(const json& object, const std::string& where, StationUnit& unit) {
        if (!object.is_object()) return Fail(where, "must be an object");
        if (!object.contains("word")) return Fail(where, "has no \"word\"");
        // The word has to be known before the members below are read, because InputSize,
        // OutputSize and ChannelCount are worked out from it.
        if (!ReadHexNumber(object, "word", where, 8, unit.word)) return false;
        std::uint32_t diagnosis = 0;
        if (!ReadBytes(object, "version", where, 6, 6, unit.version) ||
            !ReadBytes(object, "settings", where, StationModel::kSettingsSize, StationModel::kSettingsSize,
                       unit.settings) ||
            !ReadBytes(object, "input", where, unit.InputSize(), unit.InputSize(), unit.input) ||
            !ReadBytes(object, "output", where, unit.OutputSize(), unit.OutputSize(), unit.output) ||
            !ReadBytes(object, "current", where, 16, 16, unit.current) ||
            !ReadBytes(object, "mailReply", where, 256, 0, unit.mailReply) ||
            !ReadHexNumber(object, "diagnosis", where, 4, diagnosis)) {
            return false;
        }
        // ReadBytes does not touch an image whose key is missing, so both are brought to their
        // full length here. The image methods join them as they are, and a short one would shift
        // the units after it.
        unit.input.resize(unit.InputSize(), 0);
        unit.output.resize(unit.OutputSize(), 0);
        unit.diagnosis = static_cast<std::uint16_t>(diagnosis);
        // One word per channel, all zero unless the description lists them; a unit without
        // channels still gets one word, so the list is not empty.
        unit.channelDiagnosis.assign(static_cast<size_t>(std::max(unit.ChannelCount(), 1)), 0);
        if (object.contains("channelDiagnosis")) {
            const json& list = object.at("channelDiagnosis");
            if (!list.is_array() || list.empty()) return Fail(where + ".channelDiagnosis", "must be a list of words");
            unit.channelDiagnosis.clear();
            for (size_t index = 0; index < list.size(); ++index) {
                std::uint32_t word = 0;
                // ReadHexNumber takes a member by its key, so the bare list item is wrapped in an
                // object first. A message about the third item therefore names
                // channelDiagnosis[2].word.
                const json wrapped = {{"word", list[index]}};
                if (!ReadHexNumber(wrapped, "word", where + ".channelDiagnosis[" + std::to_string(index) + "]", 4, word)) {
                    return false;
                }
                unit.channelDiagnosis.push_back(static_cast<std::uint16_t>(word));
            }
            // A station answers one word per channel its unit word tells; the program drops a longer list whole.
            if (list.size() != static_cast<size_t>(unit.ChannelCount())) {
                return Fail(where + ".channelDiagnosis",
                            "needs one word per channel: " + std::to_string(unit.ChannelCount()) + ", not " +
                                std::to_string(list.size()));
            }
        }
        // Comes after the input image has its final size, since ReadPorts sets the image's fourth
        // byte if there is one, replacing what the description gave for it.
        if (object.contains("ports") && !ReadPorts(object.at("ports"), where + ".ports", unit)) return false;
        const size_t inputSize = unit.InputSize();
        const size_t outputSize = unit.OutputSize();
        // Nothing is forced at first: values and masks are all zero. They are as long as the
        // unit's images, the length SetForce asks for as well.
        unit.inputForce = {Bytes(inputSize, 0), Bytes(inputSize, 0)};
        unit.outputForce = {Bytes(outputSize, 0), Bytes(outputSize, 0)};
        return true;
    }

    bool ReadPorts(const json& list, const std::string& where, StationUnit& unit) {
        if (!list.is_array() || list.size() > 8) return Fail(where, "must be a list of at most 8 ports");
        for (size_t index = 0; index < list.size(); ++index) {
            IolinkPort port;
            if (!ReadPort(list[index], where + "[" + std::to_string(index) + "]", port)) return false;
            unit.ports.push_back(std::move(port));
        }
        // The master sends its status bytes bit-reversed: port n's bit is 1 << n on the wire.
        if (unit.input.size() > 3) unit.input[3] = IolinkMail::InvalidPortBits(unit);
        // Works on the whole unit, so it has to wait until the loop has added the last port.
        IolinkMail::WriteConfiguredPorts(unit);
        return true;
    }

    bool ReadPort(const json& object, const std::string& where, IolinkPort& port) {
        if (!object.is_object()) return Fail(where, "must be an object");
        unsigned mode = 0, vendorId = 0, deviceId = 0, inputSize = 0, outputSize = 0;
        if (!ReadNumber(object, "mode", where, 7, mode) || !ReadNumber(object, "vendorId", where, 0xFFFF, vendorId) ||
            !ReadNumber(object, "deviceId", where, 0xFFFFFF, deviceId) ||
            !ReadNumber(object, "inputSize", where, 32, inputSize) ||
            !ReadNumber(object, "outputSize", where, 32, outputSize)) {
            return false;
        }
        // The limits above make these casts lossless: a mode is at most 7, a vendor id at most
        // 0xFFFF and each size at most 32.
        port.mode = static_cast<std::uint8_t>(mode);
        port.vendorId = static_cast<std::uint16_t>(vendorId);
        port.deviceId = deviceId;
        port.inputSize = static_cast<std::uint16_t>(inputSize);
        port.outputSize = static_cast<std::uint16_t>(outputSize);
        // Each pair ties a JSON name to the flag it sets; a name missing from the description
        // leaves the port's default.
        for (const auto& [name, flag] : {std::pair<const char*, bool*>{"invalid", &port.invalid},
                                         std::pair<const char*, bool*>{"configured", &port.configured}}) {
            if (!object.contains(name)) continue;
            if (!object.at(name).is_boolean()) return Fail(where + "." + name, "must be true or false");
            *flag = object.at(name).get<bool>();
        }
        // push_back has no result, so the comma operator supplies the true, and && skips the push
        // when the entry was refused. The log is read only if the first list succeeded, so the
        // first failure's message is not overwritten.
        return ReadList(object, "isdu", where, [&](const json& item, const std::string& at) {
            IsduEntry entry;
            return ReadIsduEntry(item, at, entry) && (port.isdu.push_back(entry), true);
        }) && ReadList(object, "log", where, [&](const json& item, const std::string& at) {
            PortLogEntry entry;
            return ReadPortLogEntry(item, at, entry) && (port.log.push_back(entry), true);
        });
    }

    // Hands each item to readItem together with its place, which builds up through the levels to
    // messages such as units[0].ports[1].isdu[2]. A missing key counts as an empty list. Items
    // before a refused one have already been added by then, which does no harm as the whole model
    // is given up.
    template <typename ReadItem>
    bool ReadList(const json& object, const char* key, const std::string& where, ReadItem readItem) {
        if (!object.contains(key)) return true;
        const json& list = object.at(key);
        if (!list.is_array()) return Fail(where + "." + key, "must be a list");
        for (size_t index = 0; index < list.size(); ++index)
            if (!readItem(list[index], where + "." + key + "[" + std::to_string(index) + "]")) return false;
        return true;
    }

    bool ReadIsduEntry(const json& object, const std::string& where, IsduEntry& entry) {
        if (!object.is_object()) return Fail(where, "must be an object");
        unsigned index = 0, subindex = 0;
        if (!ReadNumber(object, "index", where, 0xFFFF, index) || !ReadNumber(object, "subindex", where, 255, subindex) ||
            !ReadBytes(object, "bytes", where, 232, 0, entry.bytes)) {
            return false;
        }
        // When both are given, the text replaces the bytes read above. It is stored as UTF-8
        // without a closing zero, and the limit counts bytes, so a letter such as ü takes two of
        // the 232.
        if (object.contains("text")) {
            if (!object.at("text").is_string()) return Fail(where + ".text", "must be a text");
            const std::string text = object.at("text").get<std::string>();
            if (text.size() > 232) return Fail(where + ".text", "at most 232 bytes");
            entry.bytes.assign(text.begin(), text.end());
        }
        if (object.contains("readOnly")) {
            if (!object.at("readOnly").is_boolean()) return Fail(where + ".readOnly", "must be true or false");
            entry.readOnly = object.at("readOnly").get<bool>();
        }
        entry.index = static_cast<std::uint16_t>(index);
        entry.subindex = static_cast<std::uint8_t>(subindex);
        return true;
    }

    bool ReadPortLogEntry(const json& object, const std::string& where, PortLogEntry& entry) {
        if (!object.is_object()) return Fail(where, "must be an object");
        std::uint32_t first = 0, code = 0, error = 0, additional = 0;
        // The presence of a qualifier makes the entry an event; if a service is given as well, it
        // is ignored. Both share one field, so isEvent is needed to tell which of them it holds.
        entry.isEvent = object.contains("qualifier");
        if (!entry.isEvent && !object.contains("service")) return Fail(where, "needs \"qualifier\" or \"service\"");
        if (!ReadHexNumber(object, entry.isEvent ? "qualifier" : "service", where, 2, first) ||
            !ReadHexNumber(object, "code", where, 4, code) || !ReadHexNumber(object, "error", where, 2, error) ||
            !ReadHexNumber(object, "additional", where, 2, additional)) {
            return false;
        }
        entry.qualifierOrService = static_cast<std::uint8_t>(first);
        entry.code = static_cast<std::uint16_t>(code);
        entry.errorCode = static_cast<std::uint8_t>(error);
        entry.additionalCode = static_cast<std::uint8_t>(additional);
        return true;
    }

    bool ReadLogEntry(const json& object, const std::string& where, const std::vector<StationUnit>& units,
                      ErrorLogEntry& entry) {
        if (!object.is_object()) return Fail(where, "must be an object");
        unsigned days = 0, hour = 0, minute = 0, second = 0, hundredths = 0, unit = 0, channel = 0;
        std::uint32_t code = 0;
        if (!ReadNumber(object, "days", where, 0xFFFF, days) || !ReadNumber(object, "hour", where, 23, hour) ||
            !ReadNumber(object, "minute", where, 59, minute) || !ReadNumber(object, "second", where, 59, second) ||
            !ReadNumber(object, "hundredths", where, 99, hundredths) || !ReadNumber(object, "unit", where, 255, unit) ||
            !ReadNumber(object, "channel", where, 255, channel) || !ReadHexNumber(object, "code", where, 4, code)) {
            return false;
        }
        entry.days = static_cast<std::uint16_t>(days);
        entry.hour = static_cast<std::uint8_t>(hour);
        entry.minute = static_cast<std::uint8_t>(minute);
        entry.second = static_cast<std::uint8_t>(second);
        entry.hundredths = static_cast<std::uint8_t>(hundredths);
        entry.code = static_cast<std::uint16_t>(code);
        entry.unit = static_cast<std::uint8_t>(unit);
        entry.channel = static_cast<std::uint8_t>(channel);
        // The entry takes the word of the unit at its place, or 0 when the list has no such place,
        // and a unitWord in the description then overrides it. With two units, unit 1 gets the
        // second one's word and unit 5 gets 0 unless one is written out.
        entry.unitWord = unit < units.size() ? units[unit].word : 0;
        return ReadHexNumber(object, "unitWord", where, 8, entry.unitWord);
    }

private:
    std::string& m_error;
};

}  // namespace

// Only the masks decide; a block with values set but all masks zero does not count as forced.
bool ForceBlock::IsForced() const {
    for (std::uint8_t mask : masks) {
        if (mask != 0) return true;
    }
    return false;
}

// Bits 8 to 15 hold the size in bytes. One byte cannot tell more than 255, so when the top three
// bits are 6, bit 16 adds 256: C0010800 gives 8 + 256 = 264, while 00010800 gives just 8.
std::uint16_t StationUnit::InputSize() const {
    const bool ioLinkMaster = (word >> 29) == 6;
    return static_cast<std::uint16_t>(((word >> 8) & 0xFF) + (ioLinkMaster && (word & 0x10000) ? 256 : 0));
}

// Works as InputSize does, but with the lowest byte and bit 17: C0020004 gives 4 + 256 = 260.
std::uint16_t StationUnit::OutputSize() const {
    const bool ioLinkMaster = (word >> 29) == 6;
    return static_cast<std::uint16_t>((word & 0xFF) + (ioLinkMaster && (word & 0x20000) ? 256 : 0));
}

// Bits 24 to 26 hold the count as a power of two, so 24000000 has exponent 4 and 16 channels.
// Exponent 7 stands for no channels, as do top three bits of 0, which leaves counts from 1 to 64
// or none.
int StationUnit::ChannelCount() const {
    if ((word >> 29) == 0) return 0;
    const int exponent = static_cast<int>((word >> 24) & 7);
    return exponent == 7 ? 0 : 1 << exponent;
}

// Puts the plain sum of the settings in the upper 16 bits and a sum weighted by position in the
// lower, so that the order of the bytes counts too. Settings starting 01 02 with zeros after them
// give 3 and 1*1 + 2*2 = 5, so 00030005; starting 02 01 they give 00030004.
std::uint32_t StationUnit::CheckValue() const {
    std::uint32_t sum = 0;
    std::uint32_t weighted = 0;
    for (size_t index = 0; index < settings.size(); ++index) {
        sum += settings[index];
        weighted += settings[index] * static_cast<std::uint32_t>(index + 1);
    }
    return (sum & 0xFFFF) << 16 | (weighted & 0xFFFF);
}

// Sixteen bytes with the high byte of each wider number first, so 300 days become 01 2C. The last
// two bytes are always zero.
Bytes ErrorLogEntry::Encode() const {
    return {static_cast<std::uint8_t>(days >> 8), static_cast<std::uint8_t>(days), hour, minute, second, hundredths,
            static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code),
            static_cast<std::uint8_t>(unitWord >> 24), static_cast<std::uint8_t>(unitWord >> 16),
            static_cast<std::uint8_t>(unitWord >> 8), static_cast<std::uint8_t>(unitWord), unit, channel, 0, 0};
}

std::optional<StationModel> StationModel::LoadFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path.string() + ": cannot be opened";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    auto model = LoadText(text.str(), error);
    // The path goes before the reader's message, which gives for example "station.json: units[0]:
    // must be an object" after the folder.
    if (!model) error = path.string() + ": " + error;
    return model;
}

std::optional<StationModel> StationModel::LoadText(const std::string& text, std::string& error) {
    // The false turns exceptions off; broken JSON then comes back as a discarded value, tested
    // next.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    DescriptionReader reader(error);
    if (!root.is_object()) {
        reader.Fail("description", "must be a JSON object");
        return std::nullopt;
    }
    StationModel model;
    std::uint32_t diagnosis = 0;
    // Starts from the model's own default, so a description without partChars keeps it when the
    // value is stored back below.
    unsigned partChars = static_cast<unsigned>(model.m_partChars);
    if (!reader.ReadHexNumber(root, "switches", "description", 8, model.m_switchWord) ||
        !reader.ReadHexNumber(root, "diagnosis", "description", 2, diagnosis) ||
        !reader.ReadBytes(root, "readOnly", "description", kReadOnlySize, kReadOnlySize, model.m_readOnly) ||
        !reader.ReadNumber(root, "partChars", "description", 1800, partChars)) {
        return std::nullopt;
    }
    // ReadNumber checks only the upper limit, so the lower one is tested here; the accepted range
    // is 64 to 1800.
    if (partChars < 64) {
        reader.Fail("description.partChars", "must be at least 64");
        return std::nullopt;
    }
    model.m_partChars = partChars;
    if (root.contains("emptyImagesLeftOut")) {
        if (!root.at("emptyImagesLeftOut").is_boolean()) {
            reader.Fail("description.emptyImagesLeftOut", "must be true or false");
            return std::nullopt;
        }
        model.m_emptyImagesLeftOut = root.at("emptyImagesLeftOut").get<bool>();
    }
    model.m_diagnosis = static_cast<std::uint8_t>(diagnosis);
    if (root.contains("dateTime")) {
        const json& value = root.at("dateTime");
        // The length is tested on the text, as FromHex only shows whether the digits are valid.
        // What is stored is the text itself, with its letters in the case they were written.
        if (!value.is_string() || value.get<std::string>().size() != 12 || !FromHex(value.get<std::string>())) {
            reader.Fail("description.dateTime", "must be 12 hexadecimal digits");
            return std::nullopt;
        }
        model.m_dateTime = value.get<std::string>();
    }
    if (root.contains("units")) {
        const json& units = root.at("units");
        if (!units.is_array()) {
            reader.Fail("description.units", "must be a list");
            return std::nullopt;
        }
        for (size_t index = 0; index < units.size(); ++index) {
            StationUnit unit;
            if (!reader.ReadUnit(units[index], "units[" + std::to_string(index) + "]", unit)) return std::nullopt;
            model.m_units.push_back(std::move(unit));
        }
    }
    if (root.contains("errorLog")) {
        const json& log = root.at("errorLog");
        if (!log.is_array() || log.size() > kMaxLogEntries) {
            reader.Fail("description.errorLog", "must be a list of at most 255 entries");
            return std::nullopt;
        }
        for (size_t index = 0; index < log.size(); ++index) {
            ErrorLogEntry entry;
            if (!reader.ReadLogEntry(log[index], "errorLog[" + std::to_string(index) + "]", model.m_units, entry)) {
                return std::nullopt;
            }
            model.m_errorLog.push_back(entry);
        }
    }
    return model;
}

// Gives null for a place beyond the last unit, which callers have to test. The pointer leads into
// m_units, so adding or removing units can make it invalid.
StationUnit* StationModel::Unit(size_t index) {
    return index < m_units.size() ? &m_units[index] : nullptr;
}

void StationModel::AddErrorLogEntry(const ErrorLogEntry& entry) {
    // A full log loses its oldest entry, the one at the front, to make room for the newest at the
    // back. Testing for equality is enough because LoadText refuses longer lists and entries are
    // added here one at a time.
    if (m_errorLog.size() == kMaxLogEntries) m_errorLog.erase(m_errorLog.begin());
    m_errorLog.push_back(entry);
}

// Joins the units' bytes in station order without gaps, so a unit's offset is the sum of the sizes
// before it: after units of 2 and 4 bytes the third starts at 6. InputImage does the same for the
// inputs.
Bytes StationModel::OutputImage() const {
    Bytes image;
    for (const StationUnit& unit : m_units) image.insert(image.end(), unit.output.begin(), unit.output.end());
    return image;
}

Bytes StationModel::InputImage() const {
    Bytes image;
    for (const StationUnit& unit : m_units) image.insert(image.end(), unit.input.begin(), unit.input.end());
    return image;
}

bool StationModel::WriteSettings(size_t unit, size_t offset, const Bytes& bytes) {
    StationUnit* target = Unit(unit);
    // Compares with the room left after offset, because offset plus size could wrap around;
    // testing offset first keeps that subtraction from going below zero. A write reaching past the
    // end is refused whole, and one of no bytes at the very end is accepted.
    if (target == nullptr || offset > kSettingsSize || bytes.size() > kSettingsSize - offset) return false;
    std::copy(bytes.begin(), bytes.end(), target->settings.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

bool StationModel::SetForce(size_t unit, bool isInput, const Bytes& values, const Bytes& masks) {
    StationUnit* target = Unit(unit);
    if (target == nullptr) return false;
    const size_t size = isInput ? target->InputSize() : target->OutputSize();
    // Both lists must cover the whole image of that direction, so a force cannot be set for part
    // of a unit: with 2 input bytes, values and masks need 2 bytes each. The new block replaces
    // the former one entirely.
    if (values.size() != size || masks.size() != size) return false;
    (isInput ? target->inputForce : target->outputForce) = {values, masks};
    return true;
}

// Only logs the write; the change itself is made by other methods. The time is from the steady
// clock, so it can be compared with other such times but is no time of day.
void StationModel::RecordWrite(std::string target, std::string bytes, std::string cnt) {
    m_applied.push_back({std::move(target), std::move(bytes), std::move(cnt), std::chrono::steady_clock::now()});
}

// A place beyond the list gets the word 0 instead of failing, so a write to a missing unit can be
// described too. Unit 1 with the word 24000000 gives "unit 01 (24000000) " and then what.
std::string StationModel::WriteTarget(size_t unit, const std::string& what) const {
    const std::uint32_t word = unit < m_units.size() ? m_units[unit].word : 0;
    return "unit " + ToHex(static_cast<std::uint32_t>(unit), 2) + " (" + ToHex(word, 8) + ") " + what;
}

bool StationModel::ReadRegisters(size_t position, size_t length, Bytes& bytes) const {
    if (position > kRegisterSpace || length > kRegisterSpace - position) return false;
    // m_registers holds only positions that were written; the others keep the zero set here.
    // Looking them up with find adds no entries, which a const method could not do.
    bytes.assign(length, 0);
    for (size_t index = 0; index < length; ++index) {
        const auto found = m_registers.find(position + index);
        if (found != m_registers.end()) bytes[index] = found->second;
    }
    return true;
}

bool StationModel::WriteRegisters(size_t position, const Bytes& bytes) {
    // The whole range is checked before the first byte is stored, so a refused write leaves no
    // part behind. As in WriteSettings, the comparison is with the room left, to avoid a sum that
    // wraps around.
    if (position > kRegisterSpace || bytes.size() > kRegisterSpace - position) return false;
    for (size_t index = 0; index < bytes.size(); ++index) m_registers[position + index] = bytes[index];
    return true;
}

}  // namespace ksvsim
