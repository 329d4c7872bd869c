/*
 * Builds send-queue records for the web link in two ways: MakeRequest and Reserve start from a
 * command code and its parameters, Requeue from a record that was already sent. Wire has to come
 * before these three, since they use its pointers without a null test. The station address goes
 * into a URL when the record is made, so a later SetAddress does not change records already
 * queued.
 */
#include "comm/webapi/HttpRequestMaker.h"

#include "comm/serial/trace/DebugTrace.h"
#include "comm/webapi/HttpTraceMask.h"

void HttpRequestMaker::Wire(CommandTable& commands, HttpRequestList& sendQueue) {
    m_commands = &commands;
    m_sendQueue = &sendQueue;
}

bool HttpRequestMaker::MakeRequest(uint16_t code, const CmdParamMap& cmdParams, HttpRequestRecord& record) {
    const auto found = m_commands->find(code);
    if (found == m_commands->end()) return false;
    CommandInfo& info = *found->second;
    if (!info.MakeParam(cmdParams)) {
        DebugTrace("コマンド作れなかった");
        return false;
    }
    CommandInfo::ParamMap params;
    const std::string resourceTemplate = info.GetTemplateAndParams(params);
    record.url = m_builder.MakeUrl(resourceTemplate, params);
    record.text = HttpUrlBuilder::MakeBody(resourceTemplate, params);
    // A parameter without a place in the URL makes a body, and the body alone decides between GET
    // and POST.
    record.method = record.text.empty() ? "GET" : "POST";
    record.timeoutMs = static_cast<uint32_t>(info.GetTimeout());
    record.target = WriteTarget::Of(code, cmdParams);
    return true;
}

bool HttpRequestMaker::Reserve(uint16_t code, const CmdParamMap& cmdParams, SendQueuePosition position,
                               uint32_t asker, uint32_t request) {
    HttpRequestRecord record;
    if (!MakeRequest(code, cmdParams, record)) return false;
    record.asker = asker;
    record.requests = ServedRequests(request);
    m_sendQueue->AddUnique(record, position);
    return true;
}

bool HttpRequestMaker::Requeue(const HttpRequestRecord& sent) {
    HttpRequestRecord record;
    record.text = sent.text;
    record.method = sent.method;
    record.timeoutMs = sent.timeoutMs;
    record.target = sent.target;
    record.resends = sent.resends;
    record.requests = sent.requests;
    record.sentBefore = true;
    // sent.url is only a path, so the address set now goes in front of it; a full URL here would
    // end up with two hosts.
    record.url = m_builder.MakeUrlFromPath(sent.url);
    m_sendQueue->AddResend(record);
    DebugTrace("%s\r\n", record.url.c_str());
    if (IsDebugTraceOn()) DebugTrace("%s\r\n", HttpTraceMask::MaskBody(record.text).c_str());
    return true;
}
