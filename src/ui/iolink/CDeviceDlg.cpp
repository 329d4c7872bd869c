#include "ui/iolink/CDeviceDlg.h"

#include <QWidget>

CDeviceDlg::CDeviceDlg(CTmplDlg* parent) : CDlgHaveTab(kTemplateId, parent) {}

void CDeviceDlg::SetUnitPort(uint32_t unitIdWord, uint8_t unitNumber, uint8_t port) {
    m_dwUnitIdWord = unitIdWord;
    m_byUnitNumber = unitNumber;
    m_byPort = port;
}

void CDeviceDlg::SetOwners(CTmplDlg* subWindow, CTmplDlg* mainWindow) {
    m_pSubWindow = subWindow;
    m_pMainWindow = mainWindow;
}

void CDeviceDlg::SetIoddDocuments(IoddDocument* const* documents) {
    for (int port = 0; port < kPortCount; ++port) m_documents[static_cast<size_t>(port)] = documents[port];
}

IoddDocument* CDeviceDlg::Document(int port) const {
    return port >= 0 && port < kPortCount ? m_documents[static_cast<size_t>(port)] : nullptr;
}

bool CDeviceDlg::IsOwnControl(QWidget* control) { return control != nullptr && control == GetDlgItem(kTabCtrlId); }

bool CDeviceDlg::OnInitDialog() {
    Window()->setWindowTitle(QStringLiteral("KSVTools Device SubWindow"));
    CreateTabCtrl(kTabCtrlId);
    Window()->resize(640, 640);
    return true;
}

void CDeviceDlg::OnSize(int width, int height) {
    if (TabCtrl() != nullptr) TabCtrl()->setGeometry(8, 52, width - 16, height - 104);
}
