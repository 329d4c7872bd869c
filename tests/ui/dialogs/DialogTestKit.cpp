/*
 * Gives the dialog tests their shared tools: an owner that records the calls it gets, a scope for
 * the locale variables, whole-file reading and writing, and a scripted end for the progress
 * dialog. Several of them change process-wide state, such as the environment and singletons, so
 * the order of the steps matters.
 */
#include "ui/dialogs/DialogTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "comm/serial/trace/CommCounter.h"
#include "comm/serial/trace/LogManager.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/CTmplDlg.h"
#include "ui/texts/ThreadUiLanguage.h"
#include "ui/texts/LanguageIds.h"
#include "ui/kit/UserClick.h"

void CFakeOwner::NotifyState(int kind, int value) {
    m_calls.push_back("NotifyState(" + std::to_string(kind) + "," + std::to_string(value) + ")");
    if (kind == 0) m_dialog.NotifyState(kind, value);
}

void CFakeOwner::Disconnect() {
    // The hub is disconnected before the dialog hears of it, so a dialog that asks the hub on this
    // notice finds it already disconnected.
    m_calls.push_back("Disconnect()");
    m_hub.Disconnect();
    m_dialog.NotifyState(0, 0);
}

CLocaleScope::CLocaleScope(const char* lang) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // qgetenv gives an empty value for an unset variable too, so "unset" is stored as nullopt
        // and can be restored as such.
        m_saved.emplace_back(variable, qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable)) : std::nullopt);
        qunsetenv(variable);
    }
    // LC_ALL and LC_MESSAGES take precedence over LANG, so it counts only once they are gone.
    qputenv("LANG", lang);
    SetThreadUiLanguage(static_cast<uint16_t>(GetUserDefaultLocaleId()));
}

CLocaleScope::~CLocaleScope() {
    for (const auto& [variable, value] : m_saved) {
        if (value)
            qputenv(variable, *value);
        else
            qunsetenv(variable);
    }
    // Comes after the variables are back, as the default language is worked out from them.
    SetThreadUiLanguage(static_cast<uint16_t>(GetUserDefaultLocaleId()));
}

std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    // An empty file gives an empty string, not nullopt.
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Replaces earlier content; the temporary stream closes the file at the end of the statement.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void AnswerProgress(CSoftSet& dialog, int result) {
    CProgDlg& progress = dialog.ProgressDialog();
    // The action runs after this function has returned, so result is captured by value, while the
    // progress dialog belongs to the caller's dialog.
    WhenOpen(progress, [&progress, result] {
        if (result == 2) {
            UserClick(progress.GetDlgItem(CProgDlg::kCancelId));
            return;
        }
        // A start-up that asked for nothing more: every reply it waited for is in.
        CommCounter::GetInstance().Reset(1);
        CommCounter::GetInstance().StopAccumulate();
        // Set before the poll timer fires, because that poll decides how the dialog ends, and
        // cleared afterwards so later tests do not see a failed send.
        LogManager::GetInstance().m_sendFailed = result == CProgDlg::kFailed ? 1 : 0;
        progress.Timers().Fire(CProgDlg::kPollTimer);
        LogManager::GetInstance().m_sendFailed = 0;
    });
}
