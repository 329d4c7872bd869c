#pragma once

#include <QPointer>
#include <QRect>
#include <string>

#include "ui/iolink/base/CIolinkDlgTmpTab.h"

class CEventHook;
class CListCtrl_Base;
class QPainter;

// The device window's overview page: what the port's IODD says of the device (identification,
// the IODD file, the connector's wires) and three pictures from the IODD's folder: vendor logo,
// device and connection. A double click on the IODD file list shows the file's folder.
class DeviceCommon : public CIolinkDlgTmpTab {
public:
    static constexpr int kTemplateId = 223;
    static constexpr int kIdentificationList = 1014;
    static constexpr int kIoddFileList = 1003;
    static constexpr int kConnectionList = 1004;
    static constexpr int kVendorLogo = 1097;
    static constexpr int kDevicePicture = 1098;
    static constexpr int kConnectionPicture = 1099;
    static constexpr int kOverviewCaption = 1095;
    static constexpr int kConnectorCaption = 1096;
    // The fixed caption above the file list has no id of its own.
    static constexpr int kIoddFileCaption = -1;
    static constexpr int kIdentificationRows = 10;
    static constexpr int kIoddFileRows = 3;
    static constexpr int kConnectionRows = 5;
    static constexpr QColor kNoImageColour{225, 225, 225};

    explicit DeviceCommon(CTmplDlg* parent);
    ~DeviceCommon() override;

    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;

    CListCtrl_Base* List(int controlId) const;
    // Where a picture of w0 x h0 pixels is drawn in a frame of width x height: scaled by the
    // smaller ratio, up or down, and centred.
    static QRect PictureRect(int width, int height, int w0, int h0);

protected:
    bool OnInitDialog() override;
    void OnSize(int width, int height) override;
    // Columns laid out while the page was hidden are fitted again once its lists have their size.
    void OnShowWindow(bool shown) override;

private:
    void FillIdentification(const IoddDocument& document, const std::string& productId);
    void FillIoddFile(const IoddDocument& document);
    void FillConnection(const IoddDocument& document, const std::string& productId);
    // The picture file of a frame; empty when the port has no document.
    std::string PicturePath(int frameId);
    void DrawFrame(QWidget* frame);
    static void DrawNoImage(QPainter& painter, const QRect& frame);
    void OpenIoddFolder();
    bool HandleEvent(QObject* watched, QEvent* event);

    QPointer<CEventHook> m_pHook;
};
