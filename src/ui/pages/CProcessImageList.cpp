#include "ui/pages/CProcessImageList.h"

QColor CProcessImageList::CellTextColour(int row, int column, const QColor& standard) {
    // The heading row and column are labels, not values.
    return m_bValuesOld && row > 0 && column > 0 ? kOldValueText : standard;
}
