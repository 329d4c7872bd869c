#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "comm/serial/RequestAsker.h"
#include "comm/serial/SendQueuePosition.h"
#include "data/units/IolinkDeviceQuery.h"
#include "iodd/datatypes/IoddTypeCode.h"
#include "iodd/datatypes/IsduItemInfo.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/iolink/values/ShownType.h"

class IoddCondition;
class IoddDocument;

// The base of every page that works with the devices of an IO-Link master unit. It joins the
// port's IODD document (sizes, decoding, names) and the hub (device values, set values, ISDU
// requests and their status); the pages never decode bytes nor build requests themselves. It owns
// nothing: the documents belong to the sub-window, the values to the hub.
class CIolinkDlgTmpTab : public CDlgTmpTab {
public:
    static constexpr uint8_t kPortCount = 8;
    // The largest process data of one port in each direction (IO-Link).
    static constexpr uint16_t kMaxPortData = 32;
    // Hub value kinds: the bytes the user edited and the bytes the device sent.
    static constexpr int32_t kSetValue = 2;
    static constexpr int32_t kDeviceValue = 3;
    // ISDU states of a port (GetPortIsduState).
    static constexpr int kPortIsduReady = 0;
    static constexpr int kPortNotIolink = 1;
    static constexpr int kPortSettingPending = 2;

    CIolinkDlgTmpTab(int templateId, CTmplDlg* parent);

    // Called before the page's window is created and after it, by the device window.
    virtual void RegisterMenu(const std::string& /*menuId*/) {}
    virtual void ShowMenu(const std::string& /*menuId*/) {}
    virtual uint8_t GetPort() const { return m_byPort; }

    // Copies count (8) document pointers; the documents keep their addresses for the whole run.
    void SetIoddDocuments(IoddDocument* const* documents, int count);
    void SetPort(uint8_t port) { m_byPort = port; }
    IoddDocument* Document(uint8_t port) const { return port < kPortCount ? m_documents[port] : nullptr; }

    // The page's port's process data, cut out of the master's input data (from byte 6) and output
    // data (from byte 2) behind the data of the lower ports in IO-Link mode. The buffers hold at
    // least kMaxPortData bytes. False, both sizes 0 and nothing copied, when the port is not in
    // IO-Link mode, a size is above kMaxPortData or the slice reaches past the hub's data.
    bool GetPortProcessData(uint8_t* input, uint16_t& inputLength, uint8_t* output, uint16_t& outputLength);
    // Whether the port's bit in byte 3 of the input data is clear (its IO-Link communication is
    // valid); false without that byte.
    bool IsIolinkPort(uint8_t port);
    // Whether the port's status word has 0x0100: a port setting the master has not applied yet.
    bool IsPortSettingPending(uint8_t port);
    int GetPortIsduState(uint8_t port);

    // The first ProcessData entry, in id order, without Condition or whose Condition holds.
    bool FindProcessDataId(std::string& processDataId);
    // A Condition holds when the hub's device value of its variable (of its item, cut out of a
    // record sent whole) matches; a variable never read gets an ISDU read at the front of the
    // queue and is tested with the bytes held meanwhile.
    bool MatchCondition(const IoddCondition& condition);
    // False for an item of a process-data variable that the chosen ProcessData entry's part lacks,
    // or when no entry is chosen; true for every other variable and for a whole part.
    bool IsInCurrentProcessData(const std::string& variableId, const std::string& subindex);

    // Value texts of kind kSetValue or kDeviceValue; process-data variables come from the
    // process data of the page's port.
    QString GetValueText(uint8_t port, const std::string& variableId, const std::string& subindex,
                         int32_t kind, bool& isProcessData);
    QString GetVariableValueText(uint8_t port, const std::string& variableId, const std::string& subindex,
                                 int32_t kind);
    QString GetProcessDataValueText(const std::string& variableId, const std::string& subindex,
                                    IoddTypeCode typeCode);
    bool GetItemNameText(const std::string& variableId, const std::string& subindex, QString& name);
    QString GetDocumentText(uint8_t port, const std::string& textId) const;
    // The device's product id (V_ProductID as the device sent it), UTF-8 with bad bytes replaced.
    QString GetProductIdText(uint8_t port);

    // value x gradient + offset, "%f", exact for every 64-bit integer (ShownValueFormat::Scaled).
    static bool FormatScaledValue(const QString& value, const QString& offset, const QString& gradient,
                                  QString& out);
    // By the variable's type in the page's document: booleans "true"/"false", integers and floats
    // as numbers; false, out unchanged, when the document is not loaded or lacks the variable.
    bool FormatValueByType(const QString& value, const std::string& variableId, QString& out);
    // By an IODD displayFormat ("Bin", "Hex", "Hex<width>", "Dec", "Dec.<places>"); widths and
    // places have at most two digits. A value that does not read as the format wants, or any other
    // tail, gives the value unchanged and false. "Bin" shows every bit of the type's length, "Hex"
    // every bit of the value; a signed integer of known length as two's complement of it.
    static bool FormatByDisplayFormat(const QString& value, const QString& displayFormat, QString& out,
                                      ShownType type = {});

    // "Error", "OK", "Sending", "-" (never read), or "？" for a variable the hub does not know.
    QString GetIsduStatusText(uint8_t port, const std::string& variableId, const std::string& subindex);
    // ISDU read (at the front, or right behind it) and write (at the front) of a variable the hub
    // knows; nothing is queued for one it refuses, and the answer is false. A read of an asker of
    // its own (RequestAsker) is that asker's to take back. The write's request id goes to request
    // (0 when the link did not queue it).
    bool RequestVariableIsdu(uint8_t port, const std::string& variableId, const std::string& subindex,
                             bool front, uint32_t asker = RequestAsker::kProgram);
    bool RequestVariableIsduWrite(uint8_t port, const std::string& variableId, const std::string& subindex,
                                  uint32_t* request = nullptr);
    bool MarkIsduSending(uint8_t port, const std::string& variableId, const std::string& subindex);
    // Whether the set value equals the device value, a byte that one of them lacks counting as
    // zero; true for a variable the hub does not know.
    bool IsSetValueUnchanged(uint8_t port, const std::string& variableId, const std::string& subindex);

protected:
    // The size record of a variable: zeroed, then sized by the port's document unless the
    // subindex text is empty (subindex 0).
    IsduItemInfo SizeOf(uint8_t port, const std::string& variableId, const std::string& subindex) const;
    // The hub's value of that kind; false when the hub does not know the variable.
    bool QueryValue(uint8_t port, const std::string& variableId, const std::string& subindex, int32_t kind,
                    IsduItemInfo& info, IolinkDeviceQuery& query);
    // E210 with the unit's stored request mail of that length, asked by that asker: the hub's id
    // of the request, 0 when it was not queued.
    uint32_t SendStoredMail(uint16_t mailLength, SendQueuePosition position,
                            uint32_t asker = RequestAsker::kProgram);

private:
    bool RequestIsdu(uint8_t port, const std::string& variableId, const std::string& subindex, bool read,
                     SendQueuePosition position, uint32_t asker, uint32_t* request = nullptr);
    // The unit's input (kind 4) or output (kind 5) data as the hub holds it; length 0 without.
    const uint8_t* UnitData(int32_t kind, uint16_t& length);

    std::array<IoddDocument*, kPortCount> m_documents{};
    uint8_t m_byPort = 0;
};
