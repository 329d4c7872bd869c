/*
 * Works on a reply in three stages: Normalize puts bare tokens into quotes, ParseReply parses the
 * result once, and CheckEntry, IsAbsent and Flatten read that one ParsedReply. The checks find a
 * member by its JSON pointer and go by its JSON class first, then by the entry's nKind. Flatten
 * turns the same tree into a flat member table. Exceptions of the JSON library are caught here and
 * become a failure code or false, and the reason for a refusal goes to the trace.
 */
#include "comm/webapi/JsonReplyChecker.h"

#include <algorithm>
#include <array>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/replies/IsDateTimeText.h"
#include "comm/serial/replies/IsDecimalText.h"
#include "comm/serial/replies/IsHexText.h"
#include "comm/serial/replies/StrToNumStrict.h"

using nlohmann::json;

namespace {

// The character after position i, or the character itself at the last position.
char NextOf(std::string_view text, size_t i) {
    // A ':' or '[' at the very end sees itself as its successor, so it counts as opening a bare
    // value; the quote opened there is not closed and the text fails to parse.
    return i + 1 < text.size() ? text[i + 1] : text[i];
}

// Puts every bare value after a ':' (anything but a string, object or array) into quotes.
std::string QuoteBareValues(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    bool valueOpen = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char n = NextOf(text, i);
        // Numbers, true, false and null behind a ':' all become strings here, which keeps leading
        // zeros: {"len":0010} turns into {"len":"0010"}. The quote is closed at the next ',' or
        // '}'.
        if (c == ':' && n != '"' && n != '{' && n != '[') {
            valueOpen = true;
            out += ":\"";
        } else if (valueOpen && (c == '}' || c == ',')) {
            valueOpen = false;
            out += '"';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

const char* Verdict(bool passed) {
    return passed ? "OK" : "NG";
}

void TraceAbsent(const char* pointer) {
    DebugTraceW("必要なセットが存在しない %s\r\n", pointer);
}

// get_ref throws for an element that is not a string, so CheckArray tests is_string before calling
// this.
bool ElementPasses(const json& element, int32_t length) {
    const std::string& text = element.get_ref<const std::string&>();
    return text.size() <= JsonReplyChecker::kMaxElementLength &&
           static_cast<int64_t>(text.size()) == length && IsHexText(text);
}

}  // namespace

std::string JsonReplyChecker::Normalize(std::string_view text) {
    // Too long to be a reply: Parse refuses it, so it is not worth copying.
    if (text.size() > kMaxReplyLength) return std::string(text);
    // For example {"cmd":{"len":0010,"data":[0A,0B]}} becomes
    // {"cmd":{"len":0010,"data":["0A","0B"]}} after the arrays and
    // {"cmd":{"len":"0010","data":["0A","0B"]}} after the bare values.
    return QuoteBareValues(QuoteArrayTokens(text));
}

std::string JsonReplyChecker::QuoteArrayTokens(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    bool inArray = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An array that opens with a quote is copied as it stands. An empty one, "[]", is quoted
        // too and becomes [""], a list of one empty string, which CheckArray has to know.
        if (c == '[' && NextOf(text, i) != '"') {
            inArray = true;
            out += "[\"";
        } else if (inArray && c == ',') {
            out += "\",\"";
        } else if (inArray && c == ']') {
            inArray = false;
            out += "\"]";
        } else {
            out += c;
        }
    }
    return out;
}

bool JsonReplyChecker::Parse(std::string_view normalized, json& value) {
    const int failure = ParseQuietly(normalized, value);
    TraceParseFailure(failure, normalized.size());
    return failure == kParsed;
}

// Leaves value null on either failure, because CheckMember takes a null value as a reply without
// members.
int JsonReplyChecker::ParseQuietly(std::string_view normalized, json& value) {
    value = nullptr;
    if (normalized.size() > kMaxReplyLength) return kTooLong;
    try {
        // Exceptions are switched on here since they carry the error id that is returned as the
        // failure code and traced later.
        value = json::parse(normalized.begin(), normalized.end(), nullptr, true, false);
        return kParsed;
    } catch (const json::exception& error) {
        value = nullptr;
        // The parser's ids are positive, so they never meet kParsed or kTooLong.
        return error.id;
    }
}

void JsonReplyChecker::TraceParseFailure(int failure, size_t normalizedLength) {
    if (failure == kParsed) return;
    if (failure == kTooLong) {
        DebugTraceW("応答が大きすぎる %zu\r\n", normalizedLength);
        return;
    }
    DebugTraceW("JSONに分割できない\r\n");
    DebugTraceW("%d\r\n", failure);
}

JsonReplyChecker::ParsedReply JsonReplyChecker::ParseReply(std::string_view reply) {
    ParsedReply parsed;
    // The limit is applied again after quoting: a text just under 16384 bytes can grow past it and
    // come back as kTooLong. The grown length is the one kept for the trace.
    const std::string normalized = Normalize(reply);
    parsed.normalizedLength = normalized.size();
    parsed.failure = ParseQuietly(normalized, parsed.value);
    return parsed;
}

bool JsonReplyChecker::CheckEntry(std::string_view reply, const SetTypeInfo& entry) {
    return CheckEntry(ParseReply(reply), entry);
}

bool JsonReplyChecker::CheckEntry(const ParsedReply& reply, const SetTypeInfo& entry) {
    // A reply that did not parse leaves two traces for each entry checked: the cause here, then
    // the absent member in CheckMember.
    TraceParseFailure(reply.failure, reply.normalizedLength);
    return CheckMember(reply.value, entry);
}

bool JsonReplyChecker::CheckMember(const json& value, const SetTypeInfo& entry) {
    if (value.is_null()) {
        TraceAbsent(entry.szMember);
        return false;
    }
    try {
        const json& member = value.at(json::json_pointer(entry.szMember));
        // A member that is there but holds JSON null counts as absent, the same as one that is
        // missing.
        if (ClassifyValue(member) == JsonValueClass::Null) {
            TraceAbsent(entry.szMember);
            return false;
        }
        // Stays inside the try block because building the pointer, the lookup and the typed reads
        // can all throw. The out_of_range handler has to come before the general one, which would
        // otherwise catch its errors too.
        return CheckByType(member, entry);
    } catch (const json::out_of_range& error) {
        TraceAbsent(entry.szMember);
        // 403: a member missing along the pointer, which is plain absence.
        if (error.id != 403) DebugTraceW("%d\r\n", error.id);
        return false;
    } catch (const json::exception& error) {
        TraceAbsent(entry.szMember);
        DebugTraceW("%d\r\n", error.id);
        return false;
    }
}

bool JsonReplyChecker::IsAbsent(const ParsedReply& reply, const SetTypeInfo& entry) {
    // An unreadable reply says nothing about its members, so it is not reported as lacking one.
    if (reply.failure != kParsed) return false;
    try {
        return ClassifyValue(reply.value.at(json::json_pointer(entry.szMember))) == JsonValueClass::Null;
    } catch (const json::out_of_range& error) {
        // Only 403, a key missing from an object, is absence. Another id, such as 404 when the
        // pointer leads on through a plain value, means that the reply has another shape than
        // expected.
        return error.id == 403;
    } catch (const json::exception&) {
        return false;
    }
}

JsonValueClass JsonReplyChecker::ClassifyValue(const json& value) {
    switch (value.type()) {
        case json::value_t::boolean:
            return JsonValueClass::Boolean;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return JsonValueClass::Number;
        case json::value_t::object:
            return JsonValueClass::Object;
        case json::value_t::array:
            return JsonValueClass::Array;
        case json::value_t::string:
            return JsonValueClass::String;
        // Null, discarded and binary values all end up here.
        default:
            return JsonValueClass::Null;
    }
}

bool JsonReplyChecker::CheckByType(const json& value, const SetTypeInfo& entry) {
    switch (ClassifyValue(value)) {
        case JsonValueClass::Object:
            return CheckObject(entry);
        case JsonValueClass::Array: {
            const bool passed = CheckArray(value, entry);
            DebugTraceW("配列のチェック終わり 結果： %s\r\n", Verdict(passed));
            return passed;
        }
        case JsonValueClass::String:
            return CheckString(value.get_ref<const std::string&>(), entry);
        // Numbers and booleans fail. Normalising has made strings of the bare ones behind a ':',
        // so the numeric kinds are checked as text in CheckString.
        default:
            return false;
    }
}

bool JsonReplyChecker::CheckObject(const SetTypeInfo& entry) {
    // For an object only the pointer counts; nKind and nParam are not looked at.
    const std::string_view pointer = entry.szMember;
    return pointer == "/cmd" || pointer == "/status";
}

bool JsonReplyChecker::CheckArray(const json& value, const SetTypeInfo& entry) {
    switch (entry.nKind) {
        case kKindHexList:
        case kKindHexListOrEmpty: {
            if (entry.nKind == kKindHexList && value.empty()) return false;
            // An empty list reaches the check as one empty string.
            if (entry.nKind == kKindHexListOrEmpty && value == json::array({""})) return true;
            bool passed = true;
            for (const json& element : value) {
                if (!element.is_string()) return false;
                // One bad element fails the whole list. With nParam 4, ["00FF","1A"] fails because
                // "1A" has two characters. An element that is not a string ends the check at once.
                passed = ElementPasses(element, entry.nParam) && passed;
            }
            return passed;
        }
        case kKindAnyArray:
            return true;
        case kKindNonEmptyArray:
            return !value.empty();
        default:
            return false;
    }
}

bool JsonReplyChecker::CheckString(const std::string& value, const SetTypeInfo& entry) {
    const char* pointer = entry.szMember;
    if (value.size() > kMaxStringLength) {
        DebugTraceW("%s 文字列が長すぎる %zu 結果： NG\r\n", pointer, value.size());
        return false;
    }
    // Compared as 64-bit signed numbers, so a negative nParam matches no length.
    const bool lengthMatches = static_cast<int64_t>(value.size()) == entry.nParam;
    bool passed = false;
    switch (entry.nKind) {
        case kKindExactNumber: {
            const int32_t number = StrToNumStrict(value, true);
            // The test for zero or more comes first so that a negative conversion result cannot
            // equal a negative nParam and pass.
            passed = number >= 0 && number == entry.nParam;
            DebugTraceW("%s 16進数固有値 結果： %s\r\n", pointer, Verdict(passed));
            return passed;
        }
        case kKindHexFixed:
            passed = lengthMatches && IsHexText(value);
            DebugTraceW("%s 16進 結果： %s\r\n", pointer, Verdict(passed));
            return passed;
        case kKindHexAny:
            passed = IsHexText(value);
            DebugTraceW("%s 16進自由桁 結果： %s\r\n", pointer, Verdict(passed));
            return passed;
        case kKindDateTime:
            passed = IsDateTimeText(value, entry.nParam);
            DebugTraceW("%s 日時 結果： %s\r\n", pointer, Verdict(passed));
            return passed;
        case kKindDigitFixed:
            passed = lengthMatches && IsDecimalText(value);
            DebugTraceW("%s 10進 結果： %s\r\n", pointer, Verdict(passed));
            return passed;
        case kKindResult:
            passed = IsOkNg(value);
            DebugTraceW("%s 応答 結果： %s\r\n", pointer, Verdict(passed));
            return passed;
        case kKindStatusTitle:
            passed = IsStatusTitle(value);
            DebugTraceW("%s タイトル 結果： %s\r\n", pointer, Verdict(passed));
            return passed;
        // A kind meant for arrays also lands here when the member turns out to be a string, and
        // fails.
        default:
            DebugTraceW("定義がない");
            return false;
    }
}

bool JsonReplyChecker::IsOkNg(std::string_view text) {
    return text == "OK" || text == "NG";
}

bool JsonReplyChecker::IsStatusTitle(std::string_view text) {
    static constexpr std::array<std::string_view, 11> kTitles = {"200 OK",
                                                                 "400 Bad Request",
                                                                 "401 Unauthorized",
                                                                 "404 Not Found",
                                                                 "405 Method Not Allowed",
                                                                 "408 Request Timeout",
                                                                 "413 Payload too Large",
                                                                 "414 URI too Large",
                                                                 "500 Server Error",
                                                                 "501 Not Implemented",
                                                                 "505 HTTP Version Not Supported"};
    // The whole title has to match byte for byte, including case, so "404 not found" is refused.
    return std::find(kTitles.begin(), kTitles.end(), text) != kTitles.end();
}

bool JsonReplyChecker::Flatten(std::string_view text, MemValSet (&table)[CCmdCheck::kMaxSets], int& count) {
    return Flatten(ParseReply(text), table, count);
}

bool JsonReplyChecker::Flatten(const ParsedReply& reply, MemValSet (&table)[CCmdCheck::kMaxSets], int& count) {
    TraceParseFailure(reply.failure, reply.normalizedLength);
    if (reply.failure != kParsed) return false;
    const json& root = reply.value;
    if (!root.is_object()) {
        DebugTraceW("JSONの応答がオブジェクトでない\r\n");
        return false;
    }
    // The position is counted in a local and copied to count only at the end. After a failure
    // count still has its old value, although the first records of the table may already be
    // overwritten.
    int index = 0;
    for (const auto& [name, value] : root.items()) {
        if (!FlattenValue(name, value, table, index)) return false;
    }
    count = index;
    return true;
}

bool JsonReplyChecker::FlattenValue(const std::string& name, const json& value,
                                    MemValSet (&table)[CCmdCheck::kMaxSets], int& index) {
    // Tested on every level of the recursion, so members of nested objects cannot run past the
    // table either.
    if (index >= CCmdCheck::kMaxSets) {
        DebugTraceW("JSONの応答が表に入らない %s\r\n", name.c_str());
        return false;
    }
    switch (ClassifyValue(value)) {
        case JsonValueClass::Object: {
            // An object takes a record of its own before its members.
            // {"cmd":{"len":"0010"},"status":"200 OK"} gives cmd=object, len=0010, status=200 OK
            // and an index of 3; the depth of a member is not kept.
            if (!table[index].SetMemVal(name, "object")) return false;
            ++index;
            for (const auto& [memberName, member] : value.items()) {
                DebugTraceW("%s  ,%d\r\n", memberName.c_str(), index);
                if (!FlattenValue(memberName, member, table, index)) return false;
            }
            return true;
        }
        case JsonValueClass::Array: {
            std::string joined;
            if (!JoinArray(value, joined) || !table[index].SetMemVal(name, joined)) return false;
            ++index;
            return true;
        }
        case JsonValueClass::String:
            if (!table[index].SetMemVal(name, value.get_ref<const std::string&>())) return false;
            ++index;
            return true;
        default:
            // What is neither structured nor a string is stored as its JSON text, for example true
            // or null.
            if (!table[index].SetMemVal(name, value.dump())) return false;
            ++index;
            return true;
    }
}

bool JsonReplyChecker::JoinArray(const json& array, std::string& joined) {
    joined.clear();
    bool first = true;
    for (const json& element : array) {
        if (element.is_structured()) {
            DebugTraceW("JSONの配列に入れ子がある\r\n");
            return false;
        }
        // A flag is used rather than a test for an empty result, so that a leading empty element
        // keeps its place: ["","0A"] gives ";0A", while [""] gives an empty text.
        if (!first) joined += ';';
        first = false;
        joined += element.is_string() ? element.get_ref<const std::string&>() : element.dump();
    }
    return true;
}
