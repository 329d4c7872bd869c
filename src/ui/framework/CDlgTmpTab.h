#pragma once

#include <QRect>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "data/DataBlock.h"
#include "data/units/MemMapItem.h"
#include "ui/framework/CPageGeometry.h"
#include "ui/framework/CTmplDlg.h"

class CListCtrl_Base;
class CUItoDataIF;
class QPainter;

// The base of every tab page. A page refreshes itself from the hub only while it is shown and
// has a hub: showing it calls UpdateView and SetTexts at once and runs timer 200; each tick
// calls UpdateView; hiding it stops the timer. Its helpers read station and unit data through
// the hub; pages never reach a transport.
class CDlgTmpTab : public CTmplDlg {
public:
    static constexpr int kRefreshTimer = 200;

    CDlgTmpTab(int templateId, CTmplDlg* parent);

    // No window: nothing; kind 0 stores the connection state; kind 1 calls SetTexts.
    void NotifyState(int kind, int value) override;
    virtual void SetUnit(uint32_t unitIdWord, uint8_t unitNumber);
    virtual void UpdateView() {}
    virtual void SetTexts() {}
    virtual void ResizeLists() {}
    // Every open in-place editor of the page's lists closes without writing.
    void DiscardEdits();
    // The writes this page just made that the hub could not hand to a link, told over the page in
    // one box once the click has returned; their edits went with them, so the page shows the
    // station's values again. A box already due that tells the link's end opens first and names
    // them after its cause, and this one then has nothing to tell. Called by every page that
    // writes, once its writes are made.
    void TellUnsentWrites();

    // The page's controls that follow its size (OnSize places them, then fits the lists).
    CPageGeometry& Geometry() { return m_geometry; }
    void AnchorControl(int controlId, ControlAnchor anchor) {
        m_geometry.Anchor(GetDlgItem(controlId), anchor);
    }

    void SetDataIF(CUItoDataIF* hub) { m_pHub = hub; }
    CUItoDataIF* DataIF() const { return m_pHub; }
    uint32_t UnitIdWord() const { return m_dwUnitIdWord; }
    uint8_t UnitNumber() const { return m_byUnitNumber; }
    int ConnectionState() const { return m_nConnectionState; }

    // Data helpers. Lengths are in/out: the capacity in, the bytes copied out.
    void ReadUnitForceBlock(uint8_t* values, uint8_t* masks, uint16_t& length, uint8_t unit, bool deviceCopy,
                            bool inputs);
    void CollectForceData(uint8_t* inputValues, uint8_t* inputMasks, uint16_t& inputLength, uint8_t* outputValues,
                          uint8_t* outputMasks, uint16_t& outputLength);
    bool HasForcedIo(uint8_t unit, uint32_t unitIdWord);
    void ReadProcessImage(uint8_t* buffer, uint16_t& length, bool input);
    void ReadUnitIdList(uint8_t* buffer, int& length);
    void ReadUnitSettingBytes(uint8_t* buffer, uint16_t& length, uint8_t unit, MemMapItem item, bool deviceCopy);
    void ReadMemMapItem(uint8_t* buffer, uint16_t& length, uint8_t unit, int settingNo, bool deviceCopy);
    // Outputs without data are left unchanged; the byte length only when it is at most 255.
    void GetUnitStatusWords(uint8_t unit, uint16_t* unitWord, const uint16_t** channelWords, uint8_t* byteLength);
    // The port's mode (setting 59 & 7) of the page's IO-Link master; the sizes (settings 57
    // and 58) only in mode 1, else 0.
    uint16_t GetPortModeAndSizes(uint8_t port, uint16_t& inputSize, uint16_t& outputSize);
    // The name of the port mode (setting 59) value among the choices of the page's unit; empty
    // when it has no such choice.
    QString GetItemValueName(uint16_t value, uint8_t port) const;
    // Whether the unit's edit copy equals its device copy over every setting item its display
    // lists for the page kind (0 unit, 1 connector and block, 2 channel, point and port; kind 2
    // item by item for every channel).
    bool IsSettingsUnchanged(int pageKind, uint8_t unit);

    // Window and file helpers.
    // The picture at the rectangle's top-left, as high as the rectangle, its width scaled by
    // the same factor; the rectangle's width is not used.
    static void DrawBitmapStretched(QPainter& painter, const QRect& rect, int pictureId);
    // The chosen path as UTF-8 with its terminating zero, when it fits the buffer; Cancel or a
    // path that does not fit answers false and leaves the buffer as it was.
    bool ChooseOpenFile(char* buffer, size_t capacity, const QString& filter, const QString& defaultExtension);
    // The Save dialog owned by the page, starting at defaultPath, asking before an existing file
    // is replaced; a null text on Cancel and for a path of more than kMaxPathCharacters.
    QString ChooseSaveFile(const QString& defaultPath, const QString& filter, const QString& defaultExtension);
    static constexpr int kMaxPathCharacters = 259;
    // The program file's folder with a final "/"; empty when it cannot be read.
    static QString GetProgramFolder();
    // The first of the list's first 255 columns whose heading (as far as its first 127
    // characters) equals the text exactly; 255 for none, a null text or no list.
    static uint8_t FindColumnByHeaderText(const QString& text, const CListCtrl_Base* list);

protected:
    QWidget* MakeWindow(QWidget* parentWindow) override;
    void OnShowWindow(bool shown) override;
    void OnTimer(int id) override;
    void OnSize(int width, int height) override;

private:
    // The unit's force block as the hub holds it (no bytes when it holds none).
    DataBlock UnitForceBlock(uint8_t unit, bool deviceCopy, bool inputs);
    // The unit's settings memory (device or edit copy), or null; length its bytes.
    const uint8_t* SettingsMemory(uint8_t unit, bool deviceCopy, uint16_t* length);
    uint16_t ReadPortWord(uint8_t port, int settingNo, const uint8_t* memory, uint16_t length);

    CPageGeometry m_geometry;
    CUItoDataIF* m_pHub = nullptr;
    uint32_t m_dwUnitIdWord = 0;
    uint8_t m_byUnitNumber = 0;
    int m_nConnectionState = 0;
};
