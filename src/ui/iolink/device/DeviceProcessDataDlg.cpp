/*
 * Shows a port's current process data as a list of decoded values. RefreshProcessData gathers
 * everything the list depends on in a ShownInputs record and compares it with the record last
 * written. Only on a difference does WriteList decode both parts, set the row count and hand each
 * part to WritePart, which formats the values one by one. m_shown therefore has to match what the
 * list really holds, and it is reset when a new list is created.
 */
#include "ui/iolink/device/DeviceProcessDataDlg.h"

#include <QWidget>

#include "iodd/IoddDocument.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/texts/LoadStringById.h"
#include "ui/texts/ThreadUiLanguage.h"

namespace {

constexpr unsigned kNameText = 568;
constexpr unsigned kCurrentValueText = 260;
constexpr unsigned kUnitText = 570;
// The cut of one port's process data fits a buffer of this size.
constexpr int kPartBuffer = 64;
constexpr int kMargin = 8;

std::vector<ListColumnDef> Columns() {
    QString name, current, unit;
    return {{0.4, LoadStringById(name, kNameText)},
            {0.5, LoadStringById(current, kCurrentValueText)},
            {0.05, LoadStringById(unit, kUnitText)}};
}

}  // namespace

DeviceProcessDataDlg::DeviceProcessDataDlg(CTmplDlg* parent) : CIolinkDlgTmpTab(kTemplateId, parent) {}

DeviceProcessDataDlg::~DeviceProcessDataDlg() { DestroyWindow(); }

bool DeviceProcessDataDlg::OnInitDialog() {
    CIolinkDlgTmpTab::OnInitDialog();
    auto* list = new CListCtrl_Base(Window());
    RegisterControl(kProcessDataList, list);
    // The new list is empty. A record left from an earlier window could equal the next inputs, and
    // the list would then stay empty.
    m_shown.reset();
    list->InitStyle();
    const std::vector<ListColumnDef> columns = Columns();
    list->SetupColumns(columns.data(), static_cast<int>(columns.size()));
    SetTexts();
    return true;
}

CListCtrl_Base* DeviceProcessDataDlg::List() const {
    return dynamic_cast<CListCtrl_Base*>(GetDlgItem(kProcessDataList));
}

bool DeviceProcessDataDlg::IsOwnControl(QWidget* control) {
    return control != nullptr && control == GetDlgItem(kProcessDataList);
}

void DeviceProcessDataDlg::UpdateView() {
    if (HasWindow()) RefreshProcessData();
}

void DeviceProcessDataDlg::SetTexts() {
    // The null test lets this run before the list exists. The temporary vector lives until the
    // call has returned.
    if (CListCtrl_Base* list = List()) list->SetColumnTitles(Columns().data());
}

void DeviceProcessDataDlg::ResizeLists() {
    if (CListCtrl_Base* list = List()) list->FitColumnWidths();
}

void DeviceProcessDataDlg::OnShowWindow(bool shown) {
    if (shown) ResizeLists();
    CIolinkDlgTmpTab::OnShowWindow(shown);
}

void DeviceProcessDataDlg::OnSize(int width, int height) {
    if (CListCtrl_Base* list = List())
        list->setGeometry(kMargin, kMargin, std::max(0, width - 2 * kMargin), std::max(0, height - 2 * kMargin));
    // The columns are fitted after the list has its new width.
    ResizeLists();
}

void DeviceProcessDataDlg::RefreshProcessData() {
    ShownInputs inputs;
    inputs.document = Document(GetPort());
    // If the document, the process data id or the data itself cannot be had, the list and m_shown
    // both stay as they are.
    if (inputs.document == nullptr || !FindProcessDataId(inputs.processDataId)) return;
    uint8_t input[kPartBuffer] = {};
    uint8_t output[kPartBuffer] = {};
    uint16_t inputLength = 0;
    uint16_t outputLength = 0;
    if (!GetPortProcessData(input, inputLength, output, outputLength)) return;
    // Only the reported length is copied, so a change of length alone also counts as a difference,
    // and an empty vector means that the part has no data.
    inputs.input.assign(input, input + inputLength);
    inputs.output.assign(output, output + outputLength);
    // The language belongs to the record because a change of language must rewrite the list even
    // when the bytes are the same.
    inputs.language = GetThreadUiLanguage();
    // An empty optional never equals a value, so the first refresh after a reset always writes.
    if (m_shown == inputs) return;
    WriteList(inputs);
    // Stored only after the list is written; the record is not needed here any more and can be
    // moved.
    m_shown = std::move(inputs);
}

void DeviceProcessDataDlg::WriteList(const ShownInputs& inputs) {
    const IoddDocument& document = *inputs.document;
    const std::string& processDataId = inputs.processDataId;
    std::vector<DatatypeValueRow> inputRows;
    std::vector<DatatypeValueRow> outputRows;
    std::string inputName;
    std::string outputName;
    // A part without bytes is neither decoded nor named and gets no rows.
    if (!inputs.input.empty()) {
        document.DecodeProcessData(processDataId, true, inputs.input.data(),
                                   static_cast<uint8_t>(inputs.input.size()), inputRows);
        document.GetProcessDataName(processDataId, true, inputName);
    }
    if (!inputs.output.empty()) {
        document.DecodeProcessData(processDataId, false, inputs.output.data(),
                                   static_cast<uint8_t>(inputs.output.size()), outputRows);
        document.GetProcessDataName(processDataId, false, outputName);
    }
    // A part with bytes always has its heading row, empty when the part has no name.
    const int rows = (inputs.input.empty() ? 0 : 1 + static_cast<int>(inputRows.size())) +
                     (inputs.output.empty() ? 0 : 1 + static_cast<int>(outputRows.size()));
    // Three input values and two output values need (1 + 3) + (1 + 2) = 7 rows. The count is set
    // before any row is written, which also drops rows left from a longer list.
    List()->SetItemCountTo(rows);
    int row = 0;
    // The returned row is where the output part begins: 4 after a heading and three input values,
    // or 0 when there is no input part.
    if (!inputs.input.empty()) row = WritePart(row, processDataId, true, inputName, inputRows);
    if (!inputs.output.empty()) WritePart(row, processDataId, false, outputName, outputRows);
}

int DeviceProcessDataDlg::WritePart(int row, const std::string& processDataId, bool input, const std::string& name,
                                    const std::vector<DatatypeValueRow>& values) {
    CListCtrl_Base* list = List();
    list->SetItemText(row, 0, QString::fromStdString(name));
    // A row that held a value before the process data changed to another entry holds none now.
    list->SetItemText(row++, 1, QString());
    for (const DatatypeValueRow& value : values) {
        // A part that is one plain value has no item name: the value is the part's.
        list->SetItemText(row, 0, QString::fromStdString(value.nameTextId.empty() ? name : value.nameTextId));
        list->SetItemText(row++, 1, FormatProcessDataValue(processDataId, input, value.subindexText, value.valueText));
    }
    return row;
}

// Scales first and applies the display format to the scaled text. Each result starts as a copy of
// its input, so a step that leaves its output untouched passes the text on unchanged.
QString DeviceProcessDataDlg::FormatProcessDataValue(const std::string& processDataId, bool input,
                                                     const std::string& subindex, const std::string& valueText) const {
    std::string gradient, offset, unitCode, displayFormat;
    // The document is used without a null check: this runs only below RefreshProcessData, which
    // has already found one for the port.
    Document(GetPort())->GetProcessDataRefInfo(processDataId, subindex, input, gradient, offset, unitCode,
                                               displayFormat);
    const QString value = QString::fromStdString(valueText);
    QString scaled = value;
    FormatScaledValue(value, QString::fromStdString(offset), QString::fromStdString(gradient), scaled);
    QString formatted = scaled;
    FormatByDisplayFormat(scaled, QString::fromStdString(displayFormat), formatted);
    return formatted;
}
