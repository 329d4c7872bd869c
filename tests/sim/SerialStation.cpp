/*
 * Runs a simulated serial station behind a pty. One thread polls the master side and a wake pipe,
 * cuts the bytes into lines, has the answerer work out each reply under m_mutex, and lets the
 * fault rules spoil, delay, tear or drop it before it is written. Other threads steer it by
 * setting a flag and writing to the pipe, and follow it through the counters and m_changed.
 * Replies are written without the mutex held, so a slow reader does not block the getters. Start
 * comes first and works once; Stop joins the thread before it closes what the thread uses.
 */
#include "sim/SerialStation.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#include "sim/Hex.h"
#include "sim/IsduScope.h"
#include "sim/LineCodec.h"

namespace ksvsim {

namespace {

// The answer to one refused line of a write: its command, CNT and unit, RES:NG.
MemberList LineRefusal(const MemberList& request) {
    // The first member of a request is its command and is echoed whole. A CNT or UNIT the request
    // lacks goes out with an empty value instead of being left out.
    return {request.front(), {"CNT", FindValue(request, "CNT").value_or("")},
            {"UNIT", FindValue(request, "UNIT").value_or("")}, {"RES", "NG"}};
}

constexpr size_t kMaxLineLength = 2046;  // a line without its CR LF
// How long a write that must be read before the station goes on waits for the reader; a bound
// against a reader that never comes, never a speed goal.
constexpr std::chrono::seconds kReadBound{30};

// The first rule of a kind decides when there are several, so its delay, pieces or garbage are the
// ones used. The pointer leads into the vector and must not outlive it.
const FaultRule* Find(const std::vector<FaultRule>& rules, FaultKind kind) {
    for (const FaultRule& rule : rules) {
        if (rule.kind == kind) return &rule;
    }
    return nullptr;
}

bool Has(const std::vector<FaultRule>& rules, FaultKind kind) { return Find(rules, kind) != nullptr; }

// The line with its two checksum digits replaced by the next value.
std::string WithWrongChecksum(std::string line) {
    // A built line ends in two checksum digits and CR LF, so the digits start four characters from
    // the end.
    const size_t digits = line.size() - 4;
    const auto sum = ParseHexNumber(line.substr(digits, 2));
    // One is added modulo 256, so the digits stay two: 3F becomes 40 and FF wraps to 00.
    line.replace(digits, 2, ToHex((sum.value_or(0) + 1) & 0xFF, 2));
    return line;
}

// Rounds the piece size up, so there are at most as many pieces as asked for and the last may be
// shorter. Ten bytes in 4 pieces give size 3 and pieces of 3, 3, 3 and 1; five bytes in 4 give
// size 2 and only three pieces. A count below 1 is taken as 1.
std::vector<std::string> Tear(const std::string& text, int pieces) {
    const size_t count = static_cast<size_t>(std::max(pieces, 1));
    const size_t size = std::max<size_t>((text.size() + count - 1) / count, 1);
    std::vector<std::string> torn;
    for (size_t start = 0; start < text.size(); start += size) torn.push_back(text.substr(start, size));
    return torn;
}

// Resetting the descriptor to -1 makes a second call do nothing, which lets Stop run twice and
// keeps a number the system has since given out again from being closed.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

// m_model is declared before m_answerer in the class and is therefore filled when the answerer is
// built from it; the two declarations must keep that order.
SerialStation::SerialStation(StationModel model) : m_model(std::move(model)), m_answerer(m_model) {}

// The slave is closed only after Stop has joined the thread, which queries it in
// WriteAndAwaitRead.
SerialStation::~SerialStation() {
    Stop();
    CloseFd(m_slave);
}

bool SerialStation::Start(std::string& error) {
    if (m_started) {
        error = "the station was started before; a station runs once";
        return false;
    }
    // Set before the first step that can fail, so a failed Start uses the station up as well.
    m_started = true;
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        error = std::string("openpty failed: ") + std::strerror(errno);
        return false;
    }
    // Raw mode keeps the terminal from echoing replies or translating CR and LF. The master does
    // not block, so the thread waits in poll, and close-on-exec keeps both ends out of child
    // processes, which would otherwise hold the port open.
    termios settings{};
    ::tcgetattr(m_slave, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(m_slave, TCSANOW, &settings);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    // Neither pipe end blocks: Run reads until the pipe is empty, and a Wake on a full pipe
    // returns at once, which loses nothing because the bytes already there wake the poll.
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("pipe failed: ") + std::strerror(errno);
        CloseFd(m_master);
        CloseFd(m_slave);
        return false;
    }
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    m_slavePath = name;
    m_stop = false;
    // Started last, since the thread uses the descriptors and the path set above without locking.
    m_thread = std::thread([this] { Run(); });
    return true;
}

void SerialStation::Stop() {
    {
        // m_stop is atomic, yet it is set under the mutex: otherwise a waiter in WaitForEnd could
        // test it just before the change and then sleep through the notification.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    Wake();
    // Joined without the mutex held, because the thread needs that mutex to finish what it is
    // doing.
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard lock(m_mutex);
    CloseFd(m_master);
    CloseFd(m_wakeRead);
    CloseFd(m_wakeWrite);
    m_held.clear();
}

// The wake makes the thread leave a poll it entered with the former event mask; without it the
// next bytes would still be read after the station was made deaf.
void SerialStation::SetDeaf(bool deaf) {
    m_deaf = deaf;
    Wake();
}

void SerialStation::Wake() {
    if (m_wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &byte, 1);
    }
}

// Only leaves a request for the station's thread, so the port is written from that one thread and
// replies cannot mix.
void SerialStation::ReleaseHeldReplies() {
    {
        std::lock_guard lock(m_mutex);
        m_releaseHeld = true;
    }
    Wake();
}

// Turning this off leaves the entries logged so far, and the counters go on, so WaitForReceived
// and WaitForWrites still work. Refused lines are logged either way.
void SerialStation::KeepTraffic(bool keep) {
    std::lock_guard lock(m_mutex);
    m_bKeepTraffic = keep;
}

size_t SerialStation::ReceivedCount() const {
    std::lock_guard lock(m_mutex);
    return m_nReceived;
}

std::vector<std::string> SerialStation::ReceivedLines() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::vector<std::string> SerialStation::RefusedLines() const {
    std::lock_guard lock(m_mutex);
    return m_refused;
}

// This getter and the ones for the answerer's other logs lock m_mutex because HandleLine extends
// those logs under it; they return copies that later commands do not change.
std::vector<AppliedWrite> SerialStation::RefusedWrites() const {
    std::lock_guard lock(m_mutex);
    return m_answerer.RefusedWrites();
}

std::vector<ReceivedClear> SerialStation::Clears() const {
    std::lock_guard lock(m_mutex);
    return m_answerer.Clears();
}

std::vector<ReceivedIsduWrite> SerialStation::IsduWrites() const {
    std::lock_guard lock(m_mutex);
    return m_answerer.IsduWrites();
}

std::vector<ReceivedStationWrite> SerialStation::StationWrites() const {
    std::lock_guard lock(m_mutex);
    return m_answerer.StationWrites();
}

std::vector<ReceivedIsduRead> SerialStation::IsduReads() const {
    std::lock_guard lock(m_mutex);
    return m_answerer.IsduReads();
}

std::vector<std::string> SerialStation::Writes() const {
    std::lock_guard lock(m_mutex);
    return m_writes;
}

// The count is the total since the station was built, so a caller waiting for new lines adds to an
// earlier ReceivedCount. HandleLine counts and answers a line under one lock, so on success the
// model already shows its effect, though the reply may not be written yet.
bool SerialStation::WaitForReceived(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_nReceived >= count; });
}

// Counts writes and not replies: a reply of two lines, or a line torn in two, makes two.
bool SerialStation::WaitForWrites(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_nWrites >= count; });
}

bool SerialStation::IsClosed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
}

bool SerialStation::WaitForEnd(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_closed || m_stop; });
}

StationModel SerialStation::ModelSnapshot() const {
    std::lock_guard lock(m_mutex);
    return m_model;
}

// The change runs with m_mutex held and so never meets a half-handled command. It must not call a
// locking method of this station, as the mutex is not recursive.
void SerialStation::UpdateModel(const std::function<void(StationModel&)>& change) {
    std::lock_guard lock(m_mutex);
    change(m_model);
}

// Gives -1, an endless wait for poll, when nothing is held, else the time to the earliest due
// reply. The cast cuts fractions off, so one millisecond is added to wake after the due time and
// not just before it: 4.6 ms left gives 5, and a reply 20 ms overdue gives 0.
int SerialStation::PollTimeoutMs() const {
    std::lock_guard lock(m_mutex);
    if (m_held.empty()) return -1;
    auto next = m_held.front().due;
    for (const HeldReply& held : m_held) next = std::min(next, held.due);
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::int64_t>(wait.count() + 1, 0));
}

void SerialStation::Run() {
    char buffer[4096];
    while (!m_stop) {
        const short wanted = m_deaf ? 0 : POLLIN;
        pollfd fds[2] = {{m_master, wanted, 0}, {m_wakeRead, POLLIN, 0}};
        const int ready = ::poll(fds, 2, PollTimeoutMs());
        if (m_stop) break;
        if (ready < 0 && errno != EINTR) break;
        // The pipe is emptied before the flags are looked at. A request made after this leaves a
        // new byte and ends the next poll at once, so none is missed.
        while (::read(m_wakeRead, buffer, sizeof buffer) > 0) {
        }
        bool releaseAll = false;
        {
            std::lock_guard lock(m_mutex);
            std::swap(releaseAll, m_releaseHeld);
        }
        SendDueHeldReplies(releaseAll);
        if (IsClosed()) break;
        if ((fds[0].revents & POLLIN) == 0) continue;
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (count <= 0) break;
        m_framer.Feed(std::string_view(buffer, static_cast<size_t>(count)));
        // One read can bring part of a line or several lines, so all that are complete are handled
        // before the next poll, unless a reply closes the port on the way.
        std::string line;
        while (!IsClosed() && m_framer.Next(line)) HandleLine(line);
        if (IsClosed()) break;
    }
}

// Parses, answers and, where a fault says so, undoes the command under one lock, so a snapshot
// shows it either done or undone. The reply is sent after the lock is released, since SendReply
// takes it again.
void SerialStation::HandleLine(const std::string& line) {
    std::vector<MemberList> reply;
    std::uint16_t code = 0;
    std::optional<std::uint16_t> isduIndex;
    {
        std::lock_guard lock(m_mutex);
        ++m_nReceived;
        if (m_bKeepTraffic) m_received.push_back(line);
        std::string error;
        // A line that is too long is not even parsed. Like a malformed one it is logged as refused
        // and gets no answer, as reply stays empty.
        const auto request = line.size() <= kMaxLineLength ? LineCodec::Parse(line, error) : std::nullopt;
        if (!request) {
            m_refused.push_back(line);
        } else {
            // A reply turned into a refusal leaves the station as it was: keep what to go back to.
            std::optional<StationModel> before;
            if (!m_faults.IsEmpty()) before = m_model;
            const size_t readsBefore = m_answerer.IsduReads().size();
            reply = m_answerer.Answer(*request);
            code = static_cast<std::uint16_t>(ParseHexNumber(request->front().value).value_or(0));
            isduIndex = IsduScope::AskedIn(*request);
            if (before && m_faults.Refuses(code, isduIndex)) {
                // Must come before the move below, which leaves *before without its contents.
                m_answerer.NoteRefused(*before, readsBefore, *request);
                m_model = std::move(*before);
                // A refused write of several lines is refused line by line, not only at its end;
                // a reply that carries no result, as a mail's answer, is refused bare.
                const bool noResult = !reply.empty() && !FindValue(reply.front(), "RES");
                if ((reply.empty() && FindValue(*request, "PART")) || noResult) reply = {LineRefusal(*request)};
            }
        }
    }
    m_changed.notify_all();
    if (!reply.empty()) SendReply(code, isduIndex, std::move(reply));
}

// The faults act in a fixed order: silence first, then results and line order, then checksums,
// garbage and tearing on the built text, and last carrying over or holding back. A result turned
// to NG thus still gets a matching checksum unless a bad one is asked for too. At least one line
// is needed, which HandleLine sees to.
bool SerialStation::SendReply(std::uint16_t code, std::optional<std::uint16_t> isduIndex, std::vector<MemberList> lines) {
    const std::vector<FaultRule> rules = m_faults.Take(code, isduIndex);
    if (Has(rules, FaultKind::Silence)) return true;
    if (Has(rules, FaultKind::ResNg)) {
        for (MemberList& line : lines) ReplaceValue(line, "RES", "NG");
    }
    if (Has(rules, FaultKind::PartsOutOfOrder) && lines.size() >= 2) std::swap(lines[0], lines[1]);
    std::vector<std::string> writes;
    for (const MemberList& line : lines) {
        const std::string text = LineCodec::Build(line);
        writes.push_back(Has(rules, FaultKind::BadChecksum) ? WithWrongChecksum(text) : text);
    }
    // Goes before the first line only and after the checksum was worked out, so the line behind it
    // is still intact.
    if (const FaultRule* garbage = Find(rules, FaultKind::Garbage)) writes.front().insert(0, garbage->garbage);
    if (Has(rules, FaultKind::CloseMidReply)) {
        // The half is rounded down, so 10 bytes of a 21-byte line go out; further lines of the
        // reply are dropped.
        WriteAndAwaitRead(writes.front().substr(0, writes.front().size() / 2));
        ClosePort();
        return false;
    }
    bool apart = false;
    if (const FaultRule* torn = Find(rules, FaultKind::Torn)) {
        std::vector<std::string> pieces;
        // Each line is torn by itself, so no piece holds parts of two lines.
        for (const std::string& write : writes) {
            for (std::string& piece : Tear(write, torn->pieces)) pieces.push_back(std::move(piece));
        }
        writes = std::move(pieces);
        apart = true;
    }
    {
        std::lock_guard lock(m_mutex);
        // The text waits in m_carried for the next reply that gets this far without the same
        // fault, and several in a row add up. A silenced reply leaves it waiting.
        if (Has(rules, FaultKind::TwoLines)) {
            for (const std::string& write : writes) m_carried += write;
            return true;
        }
        writes.front().insert(0, m_carried);
        m_carried.clear();
        if (const FaultRule* late = Find(rules, FaultKind::Late)) {
            m_held.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(late->delayMs),
                              std::move(writes), apart});
            return true;
        }
    }
    return SendWrites(writes, apart);
}

// Takes due replies in the order they were held, not by due time. Each is moved out of the list
// under the lock and sent without it, because a torn reply may wait long for its reader.
void SerialStation::SendDueHeldReplies(bool all) {
    while (true) {
        HeldReply reply;
        {
            std::lock_guard lock(m_mutex);
            const auto now = std::chrono::steady_clock::now();
            auto due = std::find_if(m_held.begin(), m_held.end(), [&](const HeldReply& held) { return all || held.due <= now; });
            if (due == m_held.end()) return;
            reply = std::move(*due);
            m_held.erase(due);
        }
        if (!SendWrites(reply.writes, reply.apart)) return;
    }
}

bool SerialStation::SendWrites(const std::vector<std::string>& writes, bool apart) {
    for (size_t index = 0; index < writes.size(); ++index) {
        const bool awaitRead = apart && index + 1 < writes.size();
        if (!(awaitRead ? WriteAndAwaitRead(writes[index]) : WriteAll(writes[index]))) return false;
    }
    return true;
}

bool SerialStation::WriteAll(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size() && !m_stop) {
        const ssize_t written = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) return false;
        // The wake pipe is not watched here, so the wait is cut into steps of 100 ms to notice
        // m_stop while the program reads nothing.
        pollfd out{m_master, POLLOUT, 0};
        ::poll(&out, 1, 100);
    }
    {
        std::lock_guard lock(m_mutex);
        ++m_nWrites;
        if (m_bKeepTraffic) m_writes.push_back(bytes);
    }
    m_changed.notify_all();
    return done == bytes.size();
}

bool SerialStation::WriteAndAwaitRead(const std::string& bytes) {
    // Closing the master discards what the slave side has not read yet. Each read of the slave
    // raises an access event, so the wait is on those: first until the bytes are seen queued or
    // read (they reach the slave's queue a moment after the write), then until the queue is empty.
    const int reads = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (reads < 0 || ::inotify_add_watch(reads, m_slavePath.c_str(), IN_ACCESS) < 0) {
        std::cerr << "ksvsim: reads of " << m_slavePath << " cannot be watched: " << std::strerror(errno)
                  << "\n";
        if (reads >= 0) ::close(reads);
        return WriteAll(bytes);
    }
    // Written only once the watch is in place, so even a read that follows at once raises an
    // event.
    const bool written = WriteAll(bytes);
    const auto Queued = [this] {
        int waiting = 0;
        return ::ioctl(m_slave, FIONREAD, &waiting) == 0 ? waiting : 0;
    };
    const auto deadline = std::chrono::steady_clock::now() + kReadBound;
    bool seenQueued = false;
    bool seenRead = false;
    bool woken = false;
    while (written && !m_stop) {
        const int queued = Queued();
        seenQueued = seenQueued || queued > 0;
        // An empty queue alone is no proof, since the bytes may still be on their way; a read must
        // have been seen as well.
        if (queued == 0 && seenRead) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // The slave is watched for the arrival only: once bytes are queued it stays readable.
        pollfd fds[3] = {{reads, POLLIN, 0}, {m_wakeRead, POLLIN, 0}, {seenQueued ? -1 : m_slave, POLLIN, 0}};
        if (::poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        char events[4096];
        while (::read(reads, events, sizeof events) > 0) seenRead = true;
        while (::read(m_wakeRead, events, sizeof events) > 0) woken = true;
    }
    ::close(reads);
    if (woken) Wake();  // the run loop has yet to see what the wake was for
    return written;
}

// Leaves the slave and the wake pipe open: the path stays taken, and Stop can still be called. Run
// ends at its next IsClosed check.
void SerialStation::ClosePort() {
    {
        std::lock_guard lock(m_mutex);
        CloseFd(m_master);
        m_closed = true;
        m_held.clear();
    }
    m_changed.notify_all();
}

}  // namespace ksvsim
