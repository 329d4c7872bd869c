#pragma once

#include <QColor>

#include "ui/framework/lists/CListBinary.h"

// One of the station's process images as a read-only binary list. Values the station has not
// refreshed for a while are drawn grey, plainly not current.
class CProcessImageList : public CListBinary {
public:
    static constexpr QColor kOldValueText{160, 160, 160};

    using CListBinary::CListBinary;

    void SetValuesOld(bool old) { m_bValuesOld = old; }
    bool AreValuesOld() const { return m_bValuesOld; }

protected:
    QColor CellTextColour(int row, int column, const QColor& standard) override;

private:
    bool m_bValuesOld = false;
};
