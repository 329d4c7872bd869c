/*
 * Runs one simulated station, on a serial or a web road, and keeps its records across restarts.
 * Start() builds a fresh station and Kill() folds what the running one recorded into the
 * m_...Before members before destroying it. The public queries join those saved records with the
 * ones read live through the ...Now() helpers, and turn time points into seconds from a start the
 * caller passes. At most one of m_serial and m_web is set while Start() is called only on a
 * station that is down, and m_switches lives only as long as that station.
 */
#include "CSoakStation.h"

#include <algorithm>
#include <utility>

CSoakStation::CSoakStation(bool overWeb, std::string descriptionFile)
    : m_bOverWeb(overWeb), m_descriptionFile(std::move(descriptionFile)) {}

CSoakStation::~CSoakStation() { Kill(); }

// Call it only while the station is down: records move to the m_...Before members in Kill(), so
// replacing a running station here would lose its own. On failure the members stay as they were,
// so the station is still down and no new life is counted.
bool CSoakStation::Start(std::string& error) {
    auto model = ksvsim::StationModel::LoadFile(m_descriptionFile, error);
    if (!model) return false;
    if (m_bOverWeb) {
        auto web = std::make_unique<ksvsim::WebStation>(std::move(*model));
        // The soak's memory watch measures the program: the station's log of every exchange
        // would grow with the run in the same process.
        web->KeepExchanges(false);
        if (!web->Start(error, "127.0.0.1", m_nWebPort)) return false;
        // m_nWebPort is 0 for the first start; keeping the port the station reports makes the next
        // Start() ask for the same one, so a client can go on using its address.
        m_nWebPort = web->Port();
        m_web = std::move(web);
    } else {
        auto serial = std::make_unique<ksvsim::SerialStation>(std::move(*model));
        serial->KeepTraffic(false);
        if (!serial->Start(error)) return false;
        m_serial = std::move(serial);
    }
    // The switches get raw pointers, one of them null, so they must be rebuilt at each start and
    // go before the station does.
    m_switches = std::make_unique<ksvsim::LiveSwitches>(m_serial.get(), m_web.get());
    // The first successful start is life 1; applied and refused writes carry this number.
    ++m_nLife;
    return true;
}

// A second call while down changes nothing: the ...Now() helpers then return nothing and the
// resets find null pointers.
void CSoakStation::Kill() {
    // Assigned, not added, because Requests() already includes the earlier total: 100 saved and 40
    // live give 140. It must come before the resets, after which the live count reads 0.
    m_requestsBefore = Requests();
    for (const ksvsim::ReceivedIsduRead& read : IsduReadsNow()) m_isduReadsBefore.push_back(read);
    for (const ksvsim::ReceivedIsduWrite& write : IsduWritesNow()) m_isduWritesBefore.push_back(write);
    for (const ksvsim::ReceivedClear& clear : ClearsNow()) m_clearsBefore.push_back(clear);
    for (const ksvsim::ReceivedStationWrite& write : StationWritesNow())
        m_stationWritesBefore.push_back(write);
    for (const ksvsim::AppliedWrite& write : RefusedWritesNow()) m_refusedBefore.emplace_back(write, m_nLife);
    // Model() needs a running station, unlike the ...Now() helpers, which return empty lists while
    // down.
    if (!IsDown()) {
        // The snapshot has a name so that it outlives the loop over its writes.
        const ksvsim::StationModel model = Model();
        for (const ksvsim::AppliedWrite& write : model.AppliedWrites()) m_appliedBefore.emplace_back(write, m_nLife);
    }
    // The switches hold raw pointers to the station, so they go first.
    m_switches.reset();
    if (m_serial) m_serial->Stop();
    if (m_web) m_web->Stop();
    m_serial.reset();
    m_web.reset();
}

std::string CSoakStation::Apply(const std::string& line) {
    return m_switches ? m_switches->Apply(line) : std::string("error: the station is down");
}

std::string CSoakStation::SlavePath() const { return m_serial ? m_serial->SlavePath() : std::string(); }

size_t CSoakStation::Requests() const { return m_requestsBefore + RequestsNow(); }

std::vector<CWriteLedger::Applied> CSoakStation::AppliedWrites(std::chrono::steady_clock::time_point start) const {
    std::vector<CWriteLedger::Applied> applied;
    const auto add = [&](const ksvsim::AppliedWrite& write, int life) { applied.push_back(OnSoakClock(write, life, start)); };
    // Saved lives come first with their own numbers, then the running one under m_nLife, so the
    // list is ordered by life.
    for (const auto& [write, life] : m_appliedBefore) add(write, life);
    if (IsDown()) return applied;
    const ksvsim::StationModel model = Model();
    for (const ksvsim::AppliedWrite& write : model.AppliedWrites()) add(write, m_nLife);
    return applied;
}

std::vector<CWriteLedger::Applied> CSoakStation::RefusedWrites(std::chrono::steady_clock::time_point start) const {
    std::vector<CWriteLedger::Applied> refused;
    for (const auto& [write, life] : m_refusedBefore) refused.push_back(OnSoakClock(write, life, start));
    for (const ksvsim::AppliedWrite& write : RefusedWritesNow()) refused.push_back(OnSoakClock(write, m_nLife, start));
    return refused;
}

// A write 2.5 s after start gets 2.5; one before start gets a negative time.
CWriteLedger::Applied CSoakStation::OnSoakClock(const ksvsim::AppliedWrite& write, int life,
                                                std::chrono::steady_clock::time_point start) {
    return {write.target, write.bytes, write.cnt, std::chrono::duration<double>(write.at - start).count(), life};
}

std::vector<CIsduReadJudge::Received> CSoakStation::IsduReads(std::chrono::steady_clock::time_point start) const {
    std::vector<CIsduReadJudge::Received> reads;
    const auto add = [&](const ksvsim::ReceivedIsduRead& read) {
        reads.push_back({{read.unitWord, read.port, read.index, read.subindex},
                         std::chrono::duration<double>(read.at - start).count(), read.bytes, read.refused});
    };
    for (const ksvsim::ReceivedIsduRead& read : m_isduReadsBefore) add(read);
    for (const ksvsim::ReceivedIsduRead& read : IsduReadsNow()) add(read);
    return reads;
}

std::vector<CIsduWriteJudge::Received> CSoakStation::IsduWrites(std::chrono::steady_clock::time_point start) const {
    std::vector<CIsduWriteJudge::Received> writes;
    const auto add = [&](const ksvsim::ReceivedIsduWrite& write) {
        writes.push_back({{write.unitWord, write.port, write.index, write.subindex}, write.bytes,
                          std::chrono::duration<double>(write.at - start).count(), write.taken, write.refused});
    };
    for (const ksvsim::ReceivedIsduWrite& write : m_isduWritesBefore) add(write);
    for (const ksvsim::ReceivedIsduWrite& write : IsduWritesNow()) add(write);
    return writes;
}

std::vector<CClearJudge::Received> CSoakStation::Clears(std::chrono::steady_clock::time_point start) const {
    std::vector<CClearJudge::Received> clears;
    const auto add = [&](const ksvsim::ReceivedClear& clear) {
        // Any kind other than "OC" counts as a data storage clear. Over the web road cnt is left
        // empty.
        clears.push_back({clear.unit, clear.kind == "OC" ? CClearJudge::Kind::OnCounts : CClearJudge::Kind::DataStorage,
                          std::chrono::duration<double>(clear.at - start).count(), clear.refused,
                          m_bOverWeb ? std::string() : clear.cnt});
    };
    for (const ksvsim::ReceivedClear& clear : m_clearsBefore) add(clear);
    for (const ksvsim::ReceivedClear& clear : ClearsNow()) add(clear);
    return clears;
}

std::vector<CStationWriteJudge::Received> CSoakStation::StationWrites(
    std::chrono::steady_clock::time_point start) const {
    using Kind = CStationWriteJudge::Kind;
    std::vector<CStationWriteJudge::Received> writes;
    // "unit 01 (2C100002) settings": the unit's place in hex.
    const auto addSettings = [&](const std::vector<CWriteLedger::Applied>& lines, bool refused) {
        // Only settings lines pass; other targets are skipped. For "unit 1A (2C100002) settings"
        // the two characters from position 5 are "1A", which base 16 turns into 26. The place must
        // be two hex digits, since std::stoi throws when it finds no number.
        for (const CWriteLedger::Applied& line : lines)
            if (line.target.starts_with("unit ") && line.target.ends_with(") settings"))
                writes.push_back({Kind::Settings, std::stoi(line.target.substr(5, 2), nullptr, 16), line.at,
                                  refused, m_bOverWeb ? std::string() : line.cnt});
    };
    addSettings(AppliedWrites(start), false);
    addSettings(RefusedWrites(start), true);
    const auto add = [&](const ksvsim::ReceivedStationWrite& write) {
        // Any kind not named here falls through to DeviceScan, so a new kind needs its own branch.
        // These writes concern no single unit and carry unit 0.
        const Kind kind = write.kind == "clock"         ? Kind::Clock
                          : write.kind == "log clear"   ? Kind::LogClear
                          : write.kind == "latch reset" ? Kind::LatchReset
                                                        : Kind::DeviceScan;
        writes.push_back({kind, 0, std::chrono::duration<double>(write.at - start).count(), write.refused,
                          m_bOverWeb ? std::string() : write.cnt});
    };
    for (const ksvsim::ReceivedStationWrite& write : m_stationWritesBefore) add(write);
    for (const ksvsim::ReceivedStationWrite& write : StationWritesNow()) add(write);
    // Clears() has already joined the lives, converted the times and emptied cnt on the web road,
    // so its values are copied as they are.
    for (const CClearJudge::Received& clear : Clears(start))
        writes.push_back(
            {clear.kind == CClearJudge::Kind::OnCounts ? Kind::OnCountsClear : Kind::DataStorageClear,
             clear.unit, clear.at, clear.refused, clear.cnt});
    // cnt stays empty here on both roads.
    const auto addIsdu = [&](const ksvsim::ReceivedIsduWrite& write) {
        writes.push_back({Kind::IolinkWrite, write.unit,
                          std::chrono::duration<double>(write.at - start).count(), write.refused,
                          std::string()});
    };
    for (const ksvsim::ReceivedIsduWrite& write : m_isduWritesBefore) addIsdu(write);
    for (const ksvsim::ReceivedIsduWrite& write : IsduWritesNow()) addIsdu(write);
    // The entries were appended group by group, so a clock write at 1.5 s may stand behind a
    // settings write at 4.0 s until this sort. Entries with equal times keep the order of
    // appending, applied settings before refused ones.
    std::stable_sort(writes.begin(), writes.end(),
                     [](const CStationWriteJudge::Received& one, const CStationWriteJudge::Received& other) {
                         return one.at < other.at;
                     });
    return writes;
}

std::vector<std::string> CSoakStation::ForcedSides() const {
    std::vector<std::string> forced;
    if (IsDown()) return forced;
    // One snapshot serves the whole loop, so all sides are judged at the same moment. A unit
    // forced on both sides gives two entries, input first.
    const ksvsim::StationModel model = Model();
    for (size_t unit = 0; unit < model.Units().size(); ++unit) {
        if (model.Units()[unit].inputForce.IsForced()) forced.push_back(model.WriteTarget(unit, "forced input"));
        if (model.Units()[unit].outputForce.IsForced()) forced.push_back(model.WriteTarget(unit, "forced output"));
    }
    return forced;
}

// Must not be called while down: without m_serial it dereferences m_web unchecked, so callers test
// IsDown() first.
ksvsim::StationModel CSoakStation::Model() const { return m_serial ? m_serial->ModelSnapshot() : m_web->ModelSnapshot(); }

// Like the other ...Now() helpers, it asks whichever station is set and returns an empty list
// while down, so callers need no check of their own.
std::vector<ksvsim::ReceivedIsduRead> CSoakStation::IsduReadsNow() const {
    if (m_serial) return m_serial->IsduReads();
    if (m_web) return m_web->IsduReads();
    return {};
}

std::vector<ksvsim::ReceivedIsduWrite> CSoakStation::IsduWritesNow() const {
    if (m_serial) return m_serial->IsduWrites();
    if (m_web) return m_web->IsduWrites();
    return {};
}

std::vector<ksvsim::AppliedWrite> CSoakStation::RefusedWritesNow() const {
    if (m_serial) return m_serial->RefusedWrites();
    if (m_web) return m_web->RefusedWrites();
    return {};
}

std::vector<ksvsim::ReceivedClear> CSoakStation::ClearsNow() const {
    if (m_serial) return m_serial->Clears();
    if (m_web) return m_web->Clears();
    return {};
}

std::vector<ksvsim::ReceivedStationWrite> CSoakStation::StationWritesNow() const {
    if (m_serial) return m_serial->StationWrites();
    if (m_web) return m_web->StationWrites();
    return {};
}

// Covers the current life only; Requests() adds the earlier ones.
size_t CSoakStation::RequestsNow() const {
    if (m_serial) return m_serial->ReceivedCount();
    if (m_web) return m_web->ExchangeCount();
    return 0;
}
