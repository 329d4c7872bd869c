/*
 * Pairs text ids with the English wording that the table tests expect.
 */
#pragma once

#include <vector>

struct QuotedEnglishText {
  unsigned textId;
  const char* english;
};

const std::vector<QuotedEnglishText>& QuotedEnglishTexts();
