/*
 * Gives the text tests a fixture that loads a text in a chosen language, plus the three language
 * identifiers. Language and missing-id record are shared state, so the fixture clears the record
 * before each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "ui/texts/CLanguage.h"
#include "ui/texts/LoadStringById.h"
#include "ui/texts/MissingTextIds.h"
#include "ui/texts/ThreadUiLanguage.h"

// Restores the UI language, the holder's identifier and the missing-id record after each test.
class TextsTest : public ::testing::Test {
 protected:
  void SetUp() override { TakeMissingTextIds(); }
  void TearDown() override {
    SetThreadUiLanguage(m_savedUiLanguage);
    GetLanguageHolder().m_languageId = m_savedHolderId;
    TakeMissingTextIds();
  }

  // Leaves the UI language switched after it returns; TearDown undoes that.
  static std::string TextIn(int32_t languageId, unsigned textId) {
    GetLanguageHolder().SetUiLanguage(languageId);
    QString text;
    return LoadStringById(text, textId).toStdString();
  }

 private:
  // These initialisers run when the fixture is constructed, before the test body can change either
  // value.
  uint16_t m_savedUiLanguage = GetThreadUiLanguage();
  int32_t m_savedHolderId = GetLanguageHolder().m_languageId;
};

constexpr int32_t kEnglish = 0x0009;
constexpr int32_t kJapanese = 0x0011;
constexpr int32_t kChinese = 0x20004;
