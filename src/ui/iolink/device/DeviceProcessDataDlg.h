#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "iodd/datatypes/DatatypeValueRow.h"
#include "ui/iolink/base/CIolinkDlgTmpTab.h"

class CListCtrl_Base;

// The device window's process-data page: the port's input part, then its output part, each under
// a heading row with the part's name, one row per value decoded by the IODD, scaled and
// formatted as the IODD's display information says. It reads the process data the station
// already delivers and sends nothing.
class DeviceProcessDataDlg : public CIolinkDlgTmpTab {
public:
    static constexpr int kTemplateId = 225;
    static constexpr int kProcessDataList = 1014;

    explicit DeviceProcessDataDlg(CTmplDlg* parent);
    ~DeviceProcessDataDlg() override;

    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;

    CListCtrl_Base* List() const;

protected:
    bool OnInitDialog() override;
    void OnSize(int width, int height) override;
    // Columns laid out while the page was hidden are fitted again once its lists have their size.
    void OnShowWindow(bool shown) override;

private:
    // Everything the list is made of; a refresh decodes and writes only when they changed.
    struct ShownInputs {
        const IoddDocument* document = nullptr;
        std::string processDataId;
        std::vector<uint8_t> input;
        std::vector<uint8_t> output;
        uint16_t language = 0;
        bool operator==(const ShownInputs&) const = default;
    };

    void RefreshProcessData();
    void WriteList(const ShownInputs& inputs);
    // One part's heading and value rows from row; answers the row after them.
    int WritePart(int row, const std::string& processDataId, bool input, const std::string& name,
                  const std::vector<DatatypeValueRow>& values);
    QString FormatProcessDataValue(const std::string& processDataId, bool input, const std::string& subindex,
                                   const std::string& valueText) const;

    std::optional<ShownInputs> m_shown;
};
