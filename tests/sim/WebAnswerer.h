#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/CommandAnswerer.h"
#include "sim/StationModel.h"

namespace ksvsim {

// The station's reply to one web-API request: an HTTP status and the JSON text as the station
// writes it, with bare hexadecimal tokens and unquoted numbers.
struct WebReply {
    WebReply(int replyStatus, std::string replyBody, std::optional<std::uint16_t> replyCode)
        : status(replyStatus), body(std::move(replyBody)), code(replyCode) {}

    int status = 200;
    std::string body;
    std::optional<std::uint16_t> code;  // the command the resource stands for
    std::optional<std::uint16_t> isduIndex;  // the index an ISDU mail asked for
};

// Answers the resources below "/api/v1/" from the station model, through the same command
// answers as the serial side: the request becomes the command's members, the reply members
// become the JSON object "cmd" (or "status" for writes and refusals). Transport-free.
class WebAnswerer {
public:
    explicit WebAnswerer(StationModel& model) : m_model(model), m_answerer(model) {}

    WebReply Answer(const std::string& method, const std::string& path, const std::string& body);
    const std::vector<ReceivedIsduRead>& IsduReads() const { return m_answerer.IsduReads(); }
    // CommandAnswerer::NoteRefused and RefusedWrites.
    void NoteRefused(const StationModel& before, size_t readsBefore) { m_answerer.NoteRefused(before, readsBefore, {}); }
    const std::vector<AppliedWrite>& RefusedWrites() const { return m_answerer.RefusedWrites(); }
    const std::vector<ReceivedClear>& Clears() const { return m_answerer.Clears(); }
    const std::vector<ReceivedIsduWrite>& IsduWrites() const { return m_answerer.IsduWrites(); }
    const std::vector<ReceivedStationWrite>& StationWrites() const { return m_answerer.StationWrites(); }

    // {"status":{"code":400,"title":"400 Bad Request"}}
    static std::string StatusText(int status);
    static std::string StatusTitle(int status);

private:
    // The answer to the command a known resource stands for.
    WebReply AnswerRequest(std::uint16_t code, const MemberList& request);

    StationModel& m_model;
    CommandAnswerer m_answerer;
};

}  // namespace ksvsim
