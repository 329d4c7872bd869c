/*
 * Builds a message of two lines, the text and the path, and adds a third when ReasonText has a
 * reason to give. Known reasons use the program's own texts; others use the text carried by the
 * failure.
 */
#include "ui/pages/FileFailureMessage.h"

#include "comm/serial/trace/FileFailure.h"
#include "ui/units/UnitTextRef.h"

namespace {

constexpr unsigned kFolderMissingText = 1070;
constexpr unsigned kNoPermissionText = 1071;
constexpr unsigned kDiskFullText = 1072;

QString ReasonText(const FileFailure& failure) {
    switch (failure.reason) {
        case FileFailure::Reason::MissingFolder:
            return UnitTextRef::Text(kFolderMissingText);
        case FileFailure::Reason::NoPermission:
            return UnitTextRef::Text(kNoPermissionText);
        case FileFailure::Reason::DiskFull:
            return UnitTextRef::Text(kDiskFullText);
        case FileFailure::Reason::Other:
            // This text is decoded from the system's local 8-bit encoding, not as UTF-8.
            return QString::fromLocal8Bit(failure.systemText.c_str());
        case FileFailure::Reason::None:
            break;
    }
    return QString();
}

}  // namespace

QString FileFailureMessage(unsigned textId, const QString& path, const FileFailure& failure) {
    QString message = UnitTextRef::Text(textId) + QLatin1Char('\n') + path;
    const QString reason = ReasonText(failure);
    // Skipping an empty reason keeps the message from ending in a bare line break.
    if (!reason.isEmpty()) message += QLatin1Char('\n') + reason;
    return message;
}
