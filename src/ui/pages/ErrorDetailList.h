#pragma once

#include <QString>

#include "ui/framework/lists/COwnerDrw_List.h"

// The one-row list under the current errors: a light-green caption cell, "Details", and the
// remedy text of the selected error, wrapped.
class ErrorDetailList : public COwnerDrw_List {
public:
    explicit ErrorDetailList(QWidget* parent = nullptr) : COwnerDrw_List(parent) {}

    void SetDetailText(const QString& text) { m_strDetail = text; }
    const QString& DetailText() const { return m_strDetail; }
    // The row as high as the list's window.
    void FitRowHeight();
    // Its caption; by its place it would share the name of the error list above it.
    QString ReaderName() const override;

protected:
    void DrawItem(const ListDrawItem& item) override;

private:
    QString m_strDetail;
};
