#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "ui/framework/CTmplDlg.h"
#include "ui/units/widgets/AnalogChannelSettings.h"

class CUItoDataIF;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The modal dialog in which the user enters the value to force on one analog channel: as a
// value in the channel's unit, as a percentage of full scale, or as the raw word in decimal.
// The forced-I/O page owns one for its life, gives it the channel settings before each run and,
// on OK, takes the word and whether to set it on every channel.
class AForceTransDlg : public CTmplDlg {
public:
    static constexpr int kTemplateId = 187;
    static constexpr int kMaxChannels = 4;

    enum ControlId {
        kOkButton = 1,
        kValueEdit = 1005,
        kModeCombo = 1009,
        kSetAllCheck = 1076,
        kFormatLabel = 1086,
        kValueLabel = 1087,
        kUnitLabel = 1089,
    };

    explicit AForceTransDlg(CTmplDlg* parent);

    // Takes the settings of the unit's channels (at most four) from its settings image; a null
    // or empty image changes nothing.
    void SetUnitSettings(const uint8_t* settingsImage, uint16_t length, CUItoDataIF* hub, uint8_t unitIndex,
                         uint8_t channel, uint8_t channelCount);
    // The word accepted by the last OK; 0 before any.
    uint16_t GetForceValue() const { return m_wForceValue; }
    bool IsSetAll() const { return m_bSetAll; }
    const AnalogChannelSettings& ChannelSettings(int channel) const;

    // A lost connection ends the dialog with Cancel, so the page changes nothing.
    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;

    QComboBox* ModeCombo() const;
    QLineEdit* ValueEdit() const;
    QLabel* UnitLabel() const;
    QPushButton* OkButton() const;
    QCheckBox* SetAllCheck() const;

protected:
    bool OnInitDialog() override;

private:
    void BuildControls();
    void SetTexts();
    void UpdateUnitLabel();
    bool ChannelsAlike() const;
    void OnOK();
    // Asks whether to force a word beyond a user limit; true to go on.
    bool ConfirmUserLimit(uint16_t word);

    std::array<AnalogChannelSettings, kMaxChannels> m_channels{};
    uint16_t m_wForceValue = 0;
    uint8_t m_byTargetChannel = 0;
    uint8_t m_byChannelCount = 0;
    bool m_bSetAll = false;
};
