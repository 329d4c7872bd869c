#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs/CConnectionOwnerIF.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/WhenOpen.h"

class CSoftSet;
class CTmplDlg;

// The main window as the connection dialog sees it: every call is recorded ("NotifyState(0,1)",
// "Disconnect()", "TellUnansweredWrites()"); a new connection state and a disconnection go back to
// the dialog, as the main window passes them on to every window.
class CFakeOwner : public CConnectionOwnerIF {
public:
    CFakeOwner(CSoftSet& dialog, CFakeHub& hub) : m_dialog(dialog), m_hub(hub) {}

    void NotifyState(int kind, int value) override;
    void Disconnect() override;
    void TellUnansweredWrites() override { m_calls.push_back("TellUnansweredWrites()"); }

    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

private:
    CSoftSet& m_dialog;
    CFakeHub& m_hub;
    std::vector<std::string> m_calls;
};

// A fake hub that refuses connections while told to.
class CRefusingHub : public CFakeHub {
public:
    bool Connect(const std::string& target, ComMode mode) override {
        CFakeHub::Connect(target, mode);
        return !refuse;
    }
    bool refuse = false;
};

// Sets LC_ALL, LC_MESSAGES and LANG for a test (LANG to the given value, the others unset),
// starts from the user's default UI language, and puts everything back at the end.
class CLocaleScope {
public:
    explicit CLocaleScope(const char* lang);
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};


// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Ends the progress dialog once it runs: 1 (every reply arrived), 7 (the send failed) or 2
// (its Cancel button).
void AnswerProgress(CSoftSet& dialog, int result);
