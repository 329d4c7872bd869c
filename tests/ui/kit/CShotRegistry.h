#pragma once

#include <functional>
#include <string>
#include <vector>

class CFakeHub;
class QWidget;

// One window or page for ksv_shots. show builds it for the fixture hub in the current language,
// hands every window to photograph to capture (shown, at its size) and tears it down again.
struct ShotSample {
    using Capture = std::function<void(QWidget&)>;

    std::string name;
    std::function<void(CFakeHub& hub, const Capture& capture)> show;
};

// The samples ksv_shots renders. A window issue registers its windows with one
// ShotRegistration object at namespace scope in a source file of tests/ui/shots/.
class CShotRegistry {
public:
    static CShotRegistry& Instance();

    void Add(ShotSample sample) { m_samples.push_back(std::move(sample)); }
    const std::vector<ShotSample>& Samples() const { return m_samples; }

private:
    std::vector<ShotSample> m_samples;
};

struct ShotRegistration {
    ShotRegistration(std::string name, std::function<void(CFakeHub&, const ShotSample::Capture&)> show) {
        CShotRegistry::Instance().Add({std::move(name), std::move(show)});
    }
};
