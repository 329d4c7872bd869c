/*
 * Hands out the process-wide file chooser: an installed one, or else Qt's.
 */
#include "ui/framework/FileChooserIF.h"

#include "ui/framework/CQtFileChooser.h"

namespace {

FileChooserIF*& Installed() {
    static FileChooserIF* chooser = nullptr;
    return chooser;
}

}  // namespace

FileChooserIF& FileChooserIF::Current() {
    static CQtFileChooser qtChooser;
    return Installed() != nullptr ? *Installed() : qtChooser;
}

// Null brings the Qt chooser back; the pointer is kept but not owned, so the chooser has to
// outlive its use.
void FileChooserIF::SetCurrent(FileChooserIF* chooser) { Installed() = chooser; }
