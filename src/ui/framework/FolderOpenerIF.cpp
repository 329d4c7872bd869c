/*
 * Keeps one process-wide pointer to the installed opener; while it is null, Current hands out a
 * desktop opener built on its first call.
 */
#include "ui/framework/FolderOpenerIF.h"

#include "ui/framework/CDesktopFolderOpener.h"

namespace {

FolderOpenerIF*& Installed() {
    static FolderOpenerIF* opener = nullptr;
    return opener;
}

}  // namespace

FolderOpenerIF& FolderOpenerIF::Current() {
    static CDesktopFolderOpener desktop;
    return Installed() != nullptr ? *Installed() : desktop;
}

void FolderOpenerIF::SetCurrent(FolderOpenerIF* opener) { Installed() = opener; }
