#pragma once

#include <cstdint>

#include "ui/framework/CTmplDlg.h"

class CSelectCHList;
class QPushButton;

// Lets the user pick channels (points or ports) of one unit before the calling page acts on
// them. OK returns the selection as a mask, bit i for channel i. A unit with more than 32
// channels is held at 32, the width of the mask. The selection stays with the object, so a
// kept instance opens with its last selection.
class CSelectCHDlg : public CTmplDlg {
public:
    static constexpr int kTemplateId = 137;
    static constexpr int kListId = 1014;
    static constexpr int kDeselectId = 1019;
    static constexpr int kSelectAllId = 1020;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kMaxChannels = 32;

    explicit CSelectCHDlg(CTmplDlg* parent);

    // Takes the channel count of the unit code, at most 32. Called before the dialog runs.
    void SetUnitId(uint32_t unitCode);
    uint32_t GetSelectedMask() const { return m_dwMask; }
    int ChannelCount() const { return m_nChannelCount; }

    // Kind 0 with value 0 (the connection ended) ends the dialog with Cancel, so the caller
    // acts on nothing.
    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;

    CSelectCHList* List() const;
    QPushButton* Button(int controlId) const;

protected:
    bool OnInitDialog() override;

private:
    void SetTexts();
    void SetSelection(uint32_t mask);

    int m_nChannelCount = 0;
    uint32_t m_dwMask = 0;
};
