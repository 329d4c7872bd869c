/*
 * Keeps one replaceable chooser pointer without owning it: a chooser set here must outlive its
 * use, until another or nullptr is set.
 */
#include "ui/framework/runs/FileChooserIF.h"

#include "ui/framework/runs/CQtFileChooser.h"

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

void FileChooserIF::SetCurrent(FileChooserIF* chooser) { Installed() = chooser; }
