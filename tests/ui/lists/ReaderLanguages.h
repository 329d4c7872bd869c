#pragma once

#include <QString>
#include <utility>
#include <vector>

// The window languages the list reader tests switch between, and what the reader says in each.
namespace ReaderLanguages {

constexpr int kEnglish = 0x0009;
constexpr int kJapanese = 0x0011;
constexpr int kChinese = 0x0004;

// The words for an amber cell: a value changed but not yet sent, by language.
inline std::vector<std::pair<int, QString>> ChangedNotSentWords() {
    return {
        {kEnglish, QStringLiteral("Changed, not sent")},
        {kJapanese, QStringLiteral("変更あり（未送信）")},
        {kChinese, QStringLiteral("已更改（未发送）")},
    };
}

// The words for an amber cell of a row whose status shows its request on its way, by language.
inline std::vector<std::pair<int, QString>> ChangedSendingWords() {
    return {
        {kEnglish, QStringLiteral("Changed, sending")},
        {kJapanese, QStringLiteral("変更あり（送信中）")},
        {kChinese, QStringLiteral("已更改（发送中）")},
    };
}

// The words for an amber cell of a row whose write was answered OK: the value set was written and
// differs from the current value shown (not read back yet, or the device keeps another), by language.
inline std::vector<std::pair<int, QString>> WrittenNotCurrentWords() {
    return {
        {kEnglish, QStringLiteral("Written, not the current value")},
        {kJapanese, QStringLiteral("書込み済み（現在値と異なる）")},
        {kChinese, QStringLiteral("已写入（与当前值不同）")},
    };
}

}  // namespace ReaderLanguages
