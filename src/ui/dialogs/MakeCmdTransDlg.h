#pragma once

#include <QDialog>
#include <QString>
#include <map>

class QLineEdit;
class QPushButton;

// The developer's window that records the serial link's commands and replies into a CSV file:
// Start opens the named file and records, Pause stops the rows, Stop closes the file. A plain
// dialog of its own, not one of the program's templated dialogs: its texts are the same in every
// language. OK and Cancel hide it; Enter never closes it.
class MakeCmdTransDlg : public QDialog {
public:
    static constexpr int kStartId = 1019;
    static constexpr int kPauseId = 1020;
    static constexpr int kStopId = 1021;
    static constexpr int kFileNameId = 1005;
    static constexpr int kChooseFileId = 1025;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    explicit MakeCmdTransDlg(QWidget* parent);

    QPushButton* Button(int controlId) const;
    QLineEdit* FileNameBox() const;

    // The chooser's starting name: today's date.
    static QString DefaultFileName();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* AddButton(int controlId, const QString& text, int x, int y, int width, int height);

    void OnChooseFile();
    void OnStart();
    void OnPause();
    void OnStop();
    void EnableTraceButtons(bool start, bool pause, bool stop);

    QLineEdit* m_pFileName;
    std::map<int, QPushButton*> m_buttons;
};
