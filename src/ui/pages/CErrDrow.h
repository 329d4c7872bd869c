#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "ui/framework/lists/COwnerDrw_List.h"

// The list of the station's current errors: one row per active error bit, its first cell in the
// colour of the risk level (3 red, 2 yellow), the selected row white on blue. Keeps each row's
// remedy text for the detail below it.
class CErrDrow : public COwnerDrw_List {
public:
    static constexpr QColor kLevelTwoColour{242, 231, 0};

    explicit CErrDrow(QWidget* parent = nullptr) : COwnerDrw_List(parent) {}

    void ClearRemedyTexts() { m_remedyTexts.clear(); }
    void AddRemedyText(const QString& text) { m_remedyTexts.push_back(text); }
    // Highlights the row (-1 none) and answers its remedy text, empty for no row.
    QString SelectRow(int row);
    int SelectedRow() const { return m_nHighlightedRow; }
    int ReaderSelectedRow() const override { return m_nHighlightedRow; }
    // The level's colour repeats the level the cell shows.
    QString StateWordOf(const QColor&, ColourUse) const override { return {}; }

protected:
    void DrawItem(const ListDrawItem& item) override;

private:
    std::vector<QString> m_remedyTexts;
    int m_nHighlightedRow = -1;
};
