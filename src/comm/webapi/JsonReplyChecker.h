#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/MemValSet.h"
#include "comm/serial/replies/SetTypeInfo.h"

// The JSON class of a parsed reply value.
enum class JsonValueClass { Null, Boolean, Number, Object, Array, String };

// Turns the station's JSON-like replies (bare hexadecimal tokens, numbers with leading zeros)
// into valid JSON, tests expected members against it and flattens it into member/value tables.
// Holds no state; nothing is thrown to the caller.
class JsonReplyChecker {
public:
    // Value kinds only JSON replies use, beyond SetValueKind.
    static constexpr int32_t kKindAnyArray = 10;
    static constexpr int32_t kKindNonEmptyArray = 11;
    static constexpr int32_t kKindStatusTitle = 12;

    // Replies of the station stay far below this; a larger text is refused before parsing.
    static constexpr size_t kMaxReplyLength = 16384;
    static constexpr size_t kMaxStringLength = 2047;
    static constexpr size_t kMaxElementLength = 99;

    // One reply normalised and parsed once, for every check entry and the flattening to read.
    struct ParsedReply {
        nlohmann::json value;        // null when the text did not parse
        size_t normalizedLength = 0;
        int failure = kParsed;       // kParsed, kTooLong or the parser's error id
    };
    static constexpr int kParsed = 0;
    static constexpr int kTooLong = -1;

    static std::string Normalize(std::string_view text);
    // Puts every element of an array that does not open with a quote into quotes.
    static std::string QuoteArrayTokens(std::string_view text);
    // False (value null) when the text is too long or not valid JSON.
    static bool Parse(std::string_view normalized, nlohmann::json& value);
    // Normalises and parses without a trace; the readers of the result trace a failure each time
    // they meet it, as a parse of their own would.
    static ParsedReply ParseReply(std::string_view reply);
    static bool CheckEntry(std::string_view reply, const SetTypeInfo& entry);
    static bool CheckEntry(const ParsedReply& reply, const SetTypeInfo& entry);
    static bool CheckMember(const nlohmann::json& value, const SetTypeInfo& entry);
    // True when the reply parsed and holds no value at the entry's pointer.
    static bool IsAbsent(const ParsedReply& reply, const SetTypeInfo& entry);
    static JsonValueClass ClassifyValue(const nlohmann::json& value);
    static bool CheckByType(const nlohmann::json& value, const SetTypeInfo& entry);
    static bool CheckObject(const SetTypeInfo& entry);
    static bool CheckArray(const nlohmann::json& value, const SetTypeInfo& entry);
    static bool CheckString(const std::string& value, const SetTypeInfo& entry);
    static bool IsOkNg(std::string_view text);
    static bool IsStatusTitle(std::string_view text);

    // One record per member of the root object, in name order, nested objects unrolled in place.
    // False, with count untouched, when the text does not parse, the root is not an object, or
    // the records do not fit the table.
    static bool Flatten(std::string_view text, MemValSet (&table)[CCmdCheck::kMaxSets], int& count);
    static bool Flatten(const ParsedReply& reply, MemValSet (&table)[CCmdCheck::kMaxSets], int& count);
    static bool FlattenValue(const std::string& name, const nlohmann::json& value,
                             MemValSet (&table)[CCmdCheck::kMaxSets], int& index);
    // The element texts joined by ";". False for an element that is an object or an array.
    static bool JoinArray(const nlohmann::json& array, std::string& joined);

private:
    static int ParseQuietly(std::string_view normalized, nlohmann::json& value);
    static void TraceParseFailure(int failure, size_t normalizedLength);
};
