#pragma once

#include <QString>

struct FileFailure;

// A file message as the user needs it to act: the text of textId, the file's path and why the
// file could not be opened or written.
QString FileFailureMessage(unsigned textId, const QString& path, const FileFailure& failure);
