#pragma once

#include <QString>

// Sets out to the text of textId in the current UI language (ThreadUiLanguage.h) and returns
// out. An id without text in that language gives the empty text and is recorded as missing
// (MissingTextIds.h). Like the resource loader's 1024-character buffer, at most 1023
// characters are loaded.
QString& LoadStringById(QString& out, unsigned textId);
