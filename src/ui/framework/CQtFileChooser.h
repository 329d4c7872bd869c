#pragma once

#include "ui/framework/FileChooserIF.h"

// The Open dialog of Qt: the file must exist.
class CQtFileChooser : public FileChooserIF {
public:
    QString ChooseOpenFile(QWidget* owner, const QString& filter, const QString& defaultExtension) override;
};
