#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

#include "ui/framework/CDlgTmpTab.h"

class COwnerDrw_List;
class QLabel;
class QPainter;
class QPushButton;
class SettingsFileReader;
class SettingsFileWriter;

// The settings export and import page of the main window: Export writes every unit's settings
// of the connected station to a settings file, Import loads such a file into the units' edit
// copies when its units are the station's. The left list shows the station's units, the right
// one the units of the file last imported; arrows between them light up under the pointer.
class CTabFile : public CDlgTmpTab {
public:
    enum ControlId {
        kFileUnitList = 1014,
        kStationUnitList = 1015,
        kExportButton = 1020,
        kImportButton = 1021,
        kImportArrowPlace = 1022,
        kExportArrowPlace = 1023,
        kAnchor = 1024,
        kLeftPicturePlace = 1025,
        kRightPicturePlace = 1027,
        kPathLabel = 1033,
        kSuccessLabel = 1034,
    };
    enum Hovered : uint8_t { kHoverNone = 0, kHoverImport = 1, kHoverExport = 2 };
    static constexpr int kTemplateId = 138;
    static constexpr QColor kArrowColour{167, 219, 162};
    static constexpr QColor kArrowHoverColour{223, 242, 226};

    explicit CTabFile(CTmplDlg* parent = nullptr);

    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;

    void OnExport();
    void OnImport();
    // The first ".cnf" of the name is its end.
    static bool HasCnfExtension(const QString& name);
    // A static's rectangle with the anchor's top-left as the origin, where the page paints.
    QRect PaintRect(int controlId) const;
    int PaintCount() const { return m_nPaintCount; }

    COwnerDrw_List* StationUnitList() const;
    COwnerDrw_List* FileUnitList() const;
    QPushButton* ExportButton() const;
    QPushButton* ImportButton() const;
    QLabel* PathLabel() const;
    QLabel* SuccessLabel() const;

protected:
    bool OnInitDialog() override;

private:
    void OnPaint();
    static void DrawArrow(QPainter& painter, const QRect& rect, const QColor& colour, bool pointingLeft);
    void FillUnitList(const std::vector<uint32_t>& words, COwnerDrw_List& list);
    bool OpenExportFile(SettingsFileWriter& writer);
    bool WriteExportFile(SettingsFileWriter& writer, int unitCount);
    bool OpenImportFile(SettingsFileReader& reader);
    // Reads and checks the whole file, then writes every unit's edit copy; false with the text
    // that names the refused line when any line is bad, and then nothing is written.
    bool ImportFile(SettingsFileReader& reader, QString& refusal);
    // The index of the first of the file's units that is not the station's unit in that place;
    // -1 when the station begins with all of them.
    int FirstUnitNotInStation(const std::vector<uint32_t>& fileWords);
    void ShowPath(const QString& path);
    void HideResult();
    void ShowSuccess();
    void SetUnitColumns(bool build);

    QColor m_exportArrowColour = kArrowColour;
    QColor m_importArrowColour = kArrowColour;
    uint8_t m_byHovered = kHoverNone;
    int m_nPaintCount = 0;
};
