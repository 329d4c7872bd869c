/*
 * Routes each question a page asks about a unit to the one object that presents that unit's kind.
 * The constructor fills m_displays once, and afterwards the fronts only read it: they reduce the
 * code to a kind key in FindDisplay, test the result for null and forward the call.
 * GetSwitchCounts answers from the code alone, without the map. The analog conversions go through
 * FindAnalogConverter, which takes the analog input object whatever unit is concerned.
 */
#include "ui/units/CUIDataCnv.h"

#include <new>
#include <string>

#include "comm/serial/trace/LogManager.h"
#include "data/units/UnitIdWord.h"
#include "ui/units/AIOUnitForUIDisplay.h"
#include "ui/units/AIUnitForUIDisplay.h"
#include "ui/units/AOUnitForUIDisplay.h"
#include "ui/units/DI32UnitForUIDisplay.h"
#include "ui/units/DIOUnitForUIDisplay.h"
#include "ui/units/DIUnitForUIDisplay.h"
#include "ui/units/DO32UnitForUIDisplay.h"
#include "ui/units/DOUnitForUIDisplay.h"
#include "ui/units/ILMUnitForUIDisplay.h"
#include "ui/units/TerminalUnit_EtherCAT_ForUI.h"
#include "ui/units/TerminalUnit_EthernetIP_ForUI.h"
#include "ui/units/TerminalUnit_OPCUA_ForUI.h"
#include "ui/units/TerminalUnit_PROFINET_ForUI.h"
#include "ui/units/TerminalUnit_WebAPI_ForUI.h"
#include "ui/units/VIFUnitForUIDisplay.h"

namespace {

// The constructor stores under this key and FindAnalogConverter looks it up, so both have to use
// the same constant.
constexpr uint32_t kAnalogInputKey = 0x50080000u;

// line is the __LINE__ of the calling front, so the log entry points to the front that found
// nothing and not to this helper.
void LogMissingUnitMap(const char* front, int line) {
    LogManager::GetInstance().WriteLog(
        WARN, std::string("UI子局のマップが見つからなかった　(") + front + ":" + std::to_string(line) + ")");
}

void LogMissingUnitIdMap(int line) {
    LogManager::GetInstance().WriteLog(WARN, std::to_string(line) + " ユニットIDのマップが存在しない");
}

void LogMissingAnalogMap(int line) {
    LogManager::GetInstance().WriteLog(WARN, "アナログユニットのマップが見つからなかった　" + std::to_string(line));
}

// Compares only the upper 16 bits, so 0x07010003 counts as 0x07010000 and gives true. The terminal
// stored under key 0 is not listed and gives false. A new terminal kind with switches needs a case
// here besides its entry in the constructor.
bool HasSwitchRows(uint32_t code) {
    switch (code & 0xFFFF0000u) {
        case 0x07000000u:
        case 0x07010000u:
        case 0x07060000u:
        case 0x07070000u:
        case 0x07080000u:
            return true;
        default:
            return false;
    }
}

}  // namespace

CUIDataCnv::CUIDataCnv() {
    // Each key has to equal what GetUnitKindMask leaves of that kind's codes; a key with a bit
    // outside that mask would never be found. The right side of each assignment runs first, so
    // when an allocation fails there, operator[] has not yet added an empty entry for the key.
    try {
        m_displays[0x07000000u] = std::make_unique<TerminalUnit_EtherCAT_ForUI>();
        m_displays[0x07010000u] = std::make_unique<TerminalUnit_EthernetIP_ForUI>();
        m_displays[0x07060000u] = std::make_unique<TerminalUnit_PROFINET_ForUI>();
        m_displays[0x00000000u] = std::make_unique<TerminalUnitForUIDisplay>();
        m_displays[0x07070000u] = std::make_unique<TerminalUnit_WebAPI_ForUI>();
        m_displays[0x07080000u] = std::make_unique<TerminalUnit_OPCUA_ForUI>();
        // The M12 and M8 digital input kinds have keys of their own but answer alike.
        m_displays[0x28080000u] = std::make_unique<DIUnitForUIDisplay>();
        m_displays[0x28280000u] = std::make_unique<DIUnitForUIDisplay>();
        m_displays[0x28100000u] = std::make_unique<DOUnitForUIDisplay>();
        m_displays[0x28680000u] = std::make_unique<DI32UnitForUIDisplay>();
        m_displays[0x28700000u] = std::make_unique<DO32UnitForUIDisplay>();
        m_displays[0x28180000u] = std::make_unique<DIOUnitForUIDisplay>();
        m_displays[kAnalogInputKey] = std::make_unique<AIUnitForUIDisplay>();
        m_displays[0x50100000u] = std::make_unique<AOUnitForUIDisplay>();
        m_displays[0x50180000u] = std::make_unique<AIOUnitForUIDisplay>();
        m_displays[0x60000000u] = std::make_unique<VIFUnitForUIDisplay>();
        m_displays[0xD3000000u] = std::make_unique<ILMUnitForUIDisplay>();
    } catch (const std::bad_alloc&) {
        // The objects made so far stay; the fronts answer for the others as for a missing key.
        LogManager::GetInstance().WriteLog(FATAL, "NEW ERORR");
    }
}

// The display objects die with the map, so a pointer obtained from FindDisplay must not be kept
// longer than this registry.
CUIDataCnv::~CUIDataCnv() = default;

const CUnitBaseClassForUIDisplay* CUIDataCnv::FindDisplay(uint32_t code) const {
    // The mask is computed from the code itself, and the bits it drops have no influence on which
    // object answers. find is used because operator[] would insert an empty entry for every
    // unknown code.
    const auto found = m_displays.find(code & GetUnitKindMask(code));
    return found == m_displays.end() ? nullptr : found->second.get();
}

int CUIDataCnv::GetIconBitmapId(uint32_t code) const {
    const CUnitBaseClassForUIDisplay* display = FindDisplay(code);
    return display == nullptr ? 0 : display->GetIconBitmapId(code);
}

int CUIDataCnv::GetPictureBitmapId(uint32_t code) const {
    const CUnitBaseClassForUIDisplay* display = FindDisplay(code);
    return display == nullptr ? 0 : display->GetPictureBitmapId(code);
}

// For an unknown code items keeps its old content, so a caller that reuses one list for several
// units has to empty it beforehand. GetSettingChoices treats its two lists the same way.
void CUIDataCnv::GetSettingItems(uint32_t code, std::vector<SettingItem>& items, int page) const {
    if (const CUnitBaseClassForUIDisplay* display = FindDisplay(code)) display->GetSettingItems(items, page);
}

void CUIDataCnv::GetSettingChoices(uint32_t code, std::vector<SettingChoiceItem>& choices,
                                   std::vector<SettingRange>& ranges) const {
    const CUnitBaseClassForUIDisplay* display = FindDisplay(code);
    if (display == nullptr) return;
    display->GetSettingChoices(choices);
    display->GetSettingRanges(ranges);
}

void CUIDataCnv::GetLedLayout(uint32_t code, std::vector<LedSpot>& spots) const {
    const CUnitBaseClassForUIDisplay* display = FindDisplay(code);
    if (display == nullptr) {
        // Unlike the setting lists, the spots are emptied here, so the LEDs of a previously shown
        // unit do not remain.
        spots.clear();
        return;
    }
    display->GetLedLayout(code, spots);
}

LedState CUIDataCnv::GetLedState(uint32_t code, int ledId, uint8_t index, uint16_t statusWord,
                                 const uint16_t* channelWords, uint8_t channelWordCount) const {
    const CUnitBaseClassForUIDisplay* display = FindDisplay(code);
    // This is also the answer when no LED rule matches, so the caller cannot tell an unknown code
    // from a unit without a matching status.
    if (display == nullptr) return kLedPageRule;
    return display->GetLedState(ledId, index, statusWord, channelWords, channelWordCount);
}

double CUIDataCnv::GetUnitExpectedPow(uint32_t code) const {
    const CUnitBaseClassForUIDisplay* display = FindDisplay(code);
    if (display == nullptr) {
        LogMissingUnitMap("CUIDataCnv::GetUnitExpectedPow", __LINE__);
        return 0.0;
    }
    return display->GetExpectedPow(code);
}

ExpectedPowFactory CUIDataCnv::GetUnitExpectedPowFactory(uint32_t code) const {
    const CUnitBaseClassForUIDisplay* display = FindDisplay(code);
    if (display == nullptr) {
        LogMissingUnitMap("CUIDataCnv::GetUnitExpectedPowFactory", __LINE__);
        return {};
    }
    return display->GetExpectedPowFactory(code);
}

void CUIDataCnv::GetSubPageIds(uint32_t code, std::vector<int>& pages) const {
    const CUnitBaseClassForUIDisplay* display = FindDisplay(code);
    if (display == nullptr) {
        LogMissingUnitIdMap(__LINE__);
        return;
    }
    display->GetSubPageIds(pages);
}

bool CUIDataCnv::GetSettingNote(uint32_t code, int settingNo, QString& note) const {
    const CUnitBaseClassForUIDisplay* display = FindDisplay(code);
    if (display == nullptr) {
        LogMissingUnitIdMap(__LINE__);
        // The note is emptied only on this path. A known kind appends to it or leaves it alone, so
        // the caller should pass in an empty note.
        note.clear();
        return false;
    }
    return display->GetSettingNote(settingNo, note);
}

// Returns the caller's own text by reference, so the call can be used directly inside an
// expression.
QString& CUIDataCnv::GetStatusRemedyText(QString& text, uint32_t code, uint16_t mask) const {
    const CUnitBaseClassForUIDisplay* display = FindDisplay(code);
    if (display == nullptr) {
        LogMissingUnitIdMap(__LINE__);
        text.clear();
        return text;
    }
    display->GetStatusRemedyText(text, mask);
    return text;
}

void CUIDataCnv::GetActiveStatusItems(uint32_t code, uint16_t statusWord, std::vector<StatusItem>& items) const {
    if (const CUnitBaseClassForUIDisplay* display = FindDisplay(code)) display->GetActiveStatusItems(statusWord, items);
}

void CUIDataCnv::GetNamedStatusItems(uint32_t code, uint16_t statusWord, std::vector<StatusItem>& items) const {
    if (const CUnitBaseClassForUIDisplay* display = FindDisplay(code)) display->GetNamedStatusItems(statusWord, items);
}

void CUIDataCnv::GetNoWriteInfo(std::vector<NoWriteInfoItem>& rows, uint32_t code) const {
    // dynamic_cast turns a null pointer into null, so an unknown code and a known unit that is no
    // terminal end in the same log entry.
    const auto* terminal = dynamic_cast<const TerminalUnitForUIDisplay*>(FindDisplay(code));
    if (terminal == nullptr) {
        LogMissingUnitMap("CUIDataCnv::GetNoWriteInfo", __LINE__);
        return;
    }
    terminal->GetNoWriteInfo(rows, code);
}

SwitchCounts CUIDataCnv::GetSwitchCounts(uint32_t code) const {
    return HasSwitchRows(code) ? SwitchCounts{2, 1} : SwitchCounts{};
}

double CUIDataCnv::AnalogRawToValue(uint8_t dataFormat, uint8_t rangeCode, uint16_t raw) const {
    // The conversion functions are static, so the object contributes no data; finding it only
    // decides whether the conversion is answered at all.
    const AnalogUnitBaseForUIDisplay* converter = FindAnalogConverter(__LINE__);
    return converter == nullptr ? 0.0 : converter->RawToValue(dataFormat, rangeCode, raw);
}

// The int carries a 16-bit word from 0 to 65535, so a word with its top bit set does not turn
// negative. A missing converter also gives 0, which therefore does not prove that a conversion
// took place.
int CUIDataCnv::AnalogValueToRaw(uint8_t dataFormat, uint8_t rangeCode, double value) const {
    const AnalogUnitBaseForUIDisplay* converter = FindAnalogConverter(__LINE__);
    return converter == nullptr ? 0 : converter->ValueToRaw(dataFormat, rangeCode, value);
}

int CUIDataCnv::AnalogPercentToRaw(uint8_t dataFormat, uint8_t rangeCode, double percent) const {
    const AnalogUnitBaseForUIDisplay* converter = FindAnalogConverter(__LINE__);
    return converter == nullptr ? 0 : converter->PercentToRaw(dataFormat, rangeCode, percent);
}

bool CUIDataCnv::IsAnalogRawValid(uint8_t dataFormat, uint16_t raw) const {
    const AnalogUnitBaseForUIDisplay* converter = FindAnalogConverter(__LINE__);
    return converter != nullptr && converter->IsRawValid(dataFormat, raw);
}

// A missing entry and an entry that is not an analog unit both give null and one log line. The
// caller passes its own __LINE__ so that the log tells the four conversions apart.
const AnalogUnitBaseForUIDisplay* CUIDataCnv::FindAnalogConverter(int line) const {
    const auto found = m_displays.find(kAnalogInputKey);
    const auto* converter =
        found == m_displays.end() ? nullptr : dynamic_cast<const AnalogUnitBaseForUIDisplay*>(found->second.get());
    if (converter == nullptr) LogMissingAnalogMap(line);
    return converter;
}
