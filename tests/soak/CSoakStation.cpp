#include "CSoakStation.h"

#include <utility>

namespace {

constexpr const char* kForcedOutputLine = "CMD:5122,";
constexpr const char* kForcedOutputResource = "/force/control/out/";

}  // namespace

CSoakStation::CSoakStation(bool overWeb, std::string descriptionFile)
    : m_bOverWeb(overWeb), m_descriptionFile(std::move(descriptionFile)) {}

CSoakStation::~CSoakStation() { Kill(); }

bool CSoakStation::Start(std::string& error) {
    auto model = ksvsim::StationModel::LoadFile(m_descriptionFile, error);
    if (!model) return false;
    if (m_bOverWeb) {
        auto web = std::make_unique<ksvsim::WebStation>(std::move(*model));
        if (!web->Start(error, "127.0.0.1", m_nWebPort)) return false;
        m_nWebPort = web->Port();
        m_web = std::move(web);
    } else {
        auto serial = std::make_unique<ksvsim::SerialStation>(std::move(*model));
        if (!serial->Start(error)) return false;
        m_serial = std::move(serial);
    }
    m_switches = std::make_unique<ksvsim::LiveSwitches>(m_serial.get(), m_web.get());
    return true;
}

void CSoakStation::Kill() {
    m_requestsBefore = Requests();
    m_writesBefore = ForcedOutputWrites();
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

size_t CSoakStation::ForcedOutputWrites() const { return m_writesBefore + ForcedOutputWritesNow(); }

size_t CSoakStation::RequestsNow() const {
    if (m_serial) return m_serial->ReceivedLines().size();
    if (m_web) return m_web->Exchanges().size();
    return 0;
}

size_t CSoakStation::ForcedOutputWritesNow() const {
    size_t writes = 0;
    if (m_serial)
        for (const std::string& line : m_serial->ReceivedLines()) writes += line.rfind(kForcedOutputLine, 0) == 0;
    if (m_web)
        for (const auto& exchange : m_web->Exchanges())
            writes += exchange.method == "POST" && exchange.path.find(kForcedOutputResource) != std::string::npos;
    return writes;
}
