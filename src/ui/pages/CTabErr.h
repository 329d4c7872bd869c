#pragma once

#include <cstdint>

#include "ui/framework/CDlgTmpTab.h"

class COwnerDrw_List;
class CErrDrow;
class CsvFileWriter;
class ErrorDetailList;
class QLabel;
class QPushButton;

// The error page of the main window: the station's current errors by risk level with the remedy
// of the one clicked, and the station's error log with its record count, Clear (asks the station
// to clear its log and reads it back) and Save (the log as a CSV file).
class CTabErr : public CDlgTmpTab {
public:
    enum ControlId {
        kCurrentErrorList = 1003,
        kErrorLogList = 1004,
        kDetailList = 1014,
        kClearButton = 1019,
        kSaveButton = 1020,
        kCountLabel = 1088,
        kOfflineLabel = 1089,
        kLogLabel = -1,
    };
    static constexpr int kTemplateId = 134;
    static constexpr int kRowHeight = 20;

    explicit CTabErr(CTmplDlg* parent = nullptr);

    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;

    void OnClearLog();
    void OnSaveLog();
    void OnClickCurrentErrors(int row);

    CErrDrow* CurrentErrorList() const;
    COwnerDrw_List* ErrorLogList() const;
    ErrorDetailList* DetailList() const;
    QPushButton* ClearButton() const;
    QPushButton* SaveButton() const;
    QLabel* CountLabel() const;
    // Shown while off-line over rows that were read before the link went down.
    QLabel* OfflineLabel() const;

protected:
    bool OnInitDialog() override;

private:
    // Without a file the list's columns are built (build) or re-titled.
    bool WriteErrorLogHeader(CsvFileWriter* file, bool build);
    // Reads the log, updates the row count, label and buttons, and fills the list or the file.
    bool WriteErrorLog(CsvFileWriter* file);
    int FillCurrentErrors();
    void SetupCurrentErrorColumns(bool build);
    void SetupDetailList(bool build);
    void EnableLogButtons(bool enable);
    void ShowOfflineNote(bool rowsShown);
    void ShowDetail(const QString& text);
    void SaveLogTo(const QString& path);

    int m_nSelectedRow = -1;
};
