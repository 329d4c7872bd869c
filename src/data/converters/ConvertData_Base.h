#pragma once

#include <cstdint>
#include <memory>

#include "comm/serial/MemValSet.h"
#include "data/DataBlock.h"

// Base of every reply converter: keeps a copy of the last single-line reply, decodes it into the
// converter's own buffer and delivers the result as one DataBlock for the station image or for
// one unit.
class ConvertData_Base {
public:
    static constexpr int kMaxSets = 32;

    explicit ConvertData_Base(int32_t length);
    ConvertData_Base(const ConvertData_Base&) = delete;
    ConvertData_Base& operator=(const ConvertData_Base&) = delete;
    virtual ~ConvertData_Base();

    // Fills the delivered block; answers the reply's unit index, -1 when it names no unit.
    virtual int32_t Convert();
    virtual void SetReply(const MemValSet* sets, int count);
    // The force side the converter delivers: 0 input, 1 output, -1 none.
    virtual int32_t GetSide() const { return -1; }
    virtual DataBlock Parse(const MemValSet* sets, int count) = 0;

    bool HasError() const { return m_byError != 0; }
    DataBlock GetBlock() const { return m_block; }
    void FreeBuffer();

    static const char* GetValueText(const MemValSet* sets, int count, const char* name);
    // The first set of that name whose value reads as a number: all hexadecimal digits read as
    // hexadecimal, else a text with a decimal digit as decimal. -1 when none gives an answer.
    static int32_t GetUnitValue(const MemValSet* sets, int count, const char* name);
    // A ";" list of hexadecimal pieces, each from its character skip on, one after the other
    // into out; a piece that does not decode or no longer fits adds nothing. -1 when the list
    // does not split.
    static int32_t HexListToBytes(uint8_t* out, uint32_t capacity, const char* text, uint8_t skip);
    // A ";" list of decimal numbers, each cut toward zero and written as its low width bytes,
    // least significant first. -1 when the list does not split; pieces beyond the capacity are
    // left out.
    static int32_t DecimalListToBytes(uint8_t* out, uint32_t capacity, const char* text, uint8_t skip,
                                      uint8_t width);

protected:
    const MemValSet* ReplyTable() const { return m_replyTable.get(); }
    int32_t SetCount() const { return m_nSetCount; }
    // Decodes the value of the first set of that name into out; a missing member decodes to
    // nothing (with the decoder's log line).
    static int32_t DecodeMember(const MemValSet* sets, int count, const char* name, uint8_t* out,
                                uint32_t capacity);
    // Raises the error flag unless the member's whole text decoded.
    void RequireWholeText(const MemValSet* sets, int count, const char* name, int32_t decoded);
    // The heap buffer of this conversion, zeroed; null when size is 0.
    uint8_t* AllocateBuffer(uint32_t size);
    void RaiseError() { m_byError = 1; }
    void ClearError() { m_byError = 0; }

    DataBlock m_block;
    int32_t m_nLength;

private:
    std::unique_ptr<MemValSet[]> m_replyTable;
    int32_t m_nSetCount = 0;
    std::unique_ptr<uint8_t[]> m_heapBuffer;
    uint8_t m_byError = 0;
};
