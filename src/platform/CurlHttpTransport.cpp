/*
 * Runs one HTTP exchange per call on a new libcurl easy handle and splits http URLs with libcurl's
 * own parser. During curl_easy_perform, libcurl calls back into AppendHeader and AppendTo, which
 * fill the response, and into StopWhenAborted, which polls the flag that Abort sets from another
 * thread. A failed transfer is turned into an HttpFailure and leaves no partial headers or body in
 * the response.
 */
#include "platform/CurlHttpTransport.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string_view>

namespace platform {
namespace {

// A body that grows past the limit ends the transfer: libcurl takes the short count as an error.
size_t AppendTo(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<std::string*>(target);
    // The body never exceeds the limit, so the subtraction cannot wrap. With 1048000 bytes held,
    // 576 more still fit and a chunk of 577 is refused.
    if (size * count > kMaxReplyBodyBytes - body->size()) return 0;
    body->append(data, size * count);
    return size * count;
}

// libcurl reports the header block of every response it reads (an interim "100 Continue" too);
// only the last block belongs to the reply.
size_t AppendHeader(char* data, size_t size, size_t count, void* target) {
    auto* block = static_cast<std::string*>(target);
    const std::string_view line(data, size * count);
    // A status line starts a new block: after "HTTP/1.1 100 Continue", the line "HTTP/1.1 200 OK"
    // drops what was collected so far.
    if (line.starts_with("HTTP/")) block->clear();
    block->append(line);
    return size * count;
}

// A nonzero result makes libcurl end the transfer with an error, which FailureOf reports as Other.
int StopWhenAborted(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

HttpFailure FailureOf(CURLcode result) {
    switch (result) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::TimedOut;
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_WRITE_ERROR:  // only AppendTo refuses bytes
            return HttpFailure::TooLarge;
        case CURLE_COULDNT_CONNECT:
            return HttpFailure::Refused;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return HttpFailure::ConnectionLost;
        default:
            return HttpFailure::Other;
    }
}

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// Cuts the text at each CR LF into a list the caller must free. Empty lines are skipped and a last
// line without CR LF still counts: "A: 1\r\nB: 2" gives two entries, followed by the "Expect:"
// one.
curl_slist* HeaderList(const std::string& headers) {
    curl_slist* list = nullptr;
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find("\r\n", start);
        if (end == std::string::npos) end = headers.size();
        if (end > start) list = curl_slist_append(list, headers.substr(start, end - start).c_str());
        start = end + 2;
    }
    // libcurl would otherwise add "Expect: 100-continue" to larger POSTs.
    return curl_slist_append(list, "Expect:");
}

}  // namespace

CurlHttpTransport::CurlHttpTransport() {
    // curl_global_init belongs to the whole process, so it runs once however many transports are
    // made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse CurlHttpTransport::Perform(const HttpRequest& request) {
    // Clears the stop of an earlier exchange, which would otherwise end this one too. Abort acts
    // only on an exchange that has passed this line.
    m_abort.store(false);
    HttpResponse response;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        response.error = "libcurl could not start a request";
        response.failure = HttpFailure::Other;
        return response;
    }
    // libcurl keeps the pointer and does not copy the list, so it has to live until the transfer
    // is over.
    std::unique_ptr<curl_slist, CurlListDeleter> headers(HeaderList(request.headers));
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "KSV_Tools");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    // Keeps libcurl from using signals for its time-outs, as these would disturb a program with
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    // An announced length over the limit is refused before any of the body is read.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBodyBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendTo);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, AppendHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &response.headers);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, StopWhenAborted);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &m_abort);
    if (request.method == "POST") {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // The bytes are not copied, so request.body must stay unchanged during the transfer. The
        // explicit size lets the body contain zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    } else if (request.method != "GET") {
        // Replaces only the method word; request.body is sent for POST alone.
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        response.error = curl_easy_strerror(result);
        response.failure = FailureOf(result);
        response.headers.clear();
        response.body.clear();
        return response;
    }
    // A status such as 404 also counts as completed; judging it is left to the caller.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    response.completed = true;
    return response;
}

// Leaves parts untouched unless the URL parses and its scheme is http.
bool SplitHttpUrl(const std::string& url, HttpUrlParts& parts) {
    CURLU* handle = curl_url();
    if (handle == nullptr) return false;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> guard(handle, curl_url_cleanup);
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    char* path = nullptr;
    char* query = nullptr;
    // CURLU_DEFAULT_PORT supplies 80 for an http URL that names no port.
    const bool read = curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                      curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
                      curl_url_get(handle, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK &&
                      curl_url_get(handle, CURLUPART_PATH, &path, 0) == CURLUE_OK;
    // Read apart from the others because a URL without a query is still valid; query then stays
    // null.
    curl_url_get(handle, CURLUPART_QUERY, &query, 0);
    bool ok = read && std::string_view(scheme) == "http";
    if (ok) {
        parts.host = host;
        parts.port = static_cast<uint16_t>(std::stoi(port));
        parts.path = path;
        if (query != nullptr) parts.path += std::string("?") + query;
    }
    // Each text is a separate libcurl allocation that the handle's guard does not free. Those
    // never filled are null, which curl_free accepts.
    for (char* text : {scheme, host, port, path, query}) curl_free(text);
    return ok;
}

}  // namespace platform
