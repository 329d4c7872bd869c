/*
 * Builds a fixed-size window whose record buttons drive the process-wide trace file and its
 * recording switch. Start opens the named file if none is open and switches recording on, Pause
 * only switches it off, and Stop closes the file. Each of these handlers then sets which of the
 * three buttons can be pressed next. The file itself belongs to no window, so its state is asked
 * for through IsTraceFileOpen and not kept here.
 */
#include "ui/dialogs/MakeCmdTransDlg.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Clock.h"
#include "ui/dialogs/CmdTransFileControl.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/runs/FileChooserIF.h"

MakeCmdTransDlg::MakeCmdTransDlg(QWidget* parent) : QDialog(parent), m_pFileName(new QLineEdit(this)) {
    const CDialogUnits units(font());
    setWindowTitle(QStringLiteral("Dialog"));
    setFixedSize(units.X(309), units.Y(207));
    m_pFileName->setGeometry(units.ToPixels(7, 26, 239, 14));

    connect(AddButton(kStartId, QStringLiteral("●"), 7, 7, 18, 14), &QPushButton::clicked, this,
            [this] { OnStart(); });
    connect(AddButton(kPauseId, QStringLiteral("||"), 28, 7, 19, 14), &QPushButton::clicked, this,
            [this] { OnPause(); });
    connect(AddButton(kStopId, QStringLiteral("■"), 52, 7, 15, 14), &QPushButton::clicked, this,
            [this] { OnStop(); });
    connect(AddButton(kChooseFileId, QStringLiteral("ファイル開く"), 252, 26, 50, 14), &QPushButton::clicked,
            this, [this] { OnChooseFile(); });
    QPushButton* ok = AddButton(kOkId, QStringLiteral("OK"), 198, 186, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(AddButton(kCancelId, QStringLiteral("キャンセル"), 252, 186, 50, 14), &QPushButton::clicked, this,
            &QDialog::reject);

    // Enter is caught wherever the focus is, before a button or the dialog could act on it.
    installEventFilter(this);
    // Must come after the last control is made, since findChildren returns only the children that
    // exist by now.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

QPushButton* MakeCmdTransDlg::AddButton(int controlId, const QString& text, int x, int y, int width,
                                        int height) {
    auto* button = new QPushButton(text, this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and would take over the
    // default role from OK when focused.
    button->setAutoDefault(false);
    button->setGeometry(CDialogUnits(font()).ToPixels(x, y, width, height));
    m_buttons[controlId] = button;
    return button;
}

// Gives null for an id that AddButton never stored. EnableTraceButtons uses the result unchecked,
// so the constructor must add all three record buttons.
QPushButton* MakeCmdTransDlg::Button(int controlId) const {
    const auto found = m_buttons.find(controlId);
    return found == m_buttons.end() ? nullptr : found->second;
}

QLineEdit* MakeCmdTransDlg::FileNameBox() const {
    return m_pFileName;
}

QString MakeCmdTransDlg::DefaultFileName() {
    // The date is read at each call, so a window left open past midnight offers the new day's
    // name. Zero padding keeps the date part at eight digits for years of up to four digits.
    const platform::LocalTime today = platform::Clock::Now();
    // A bare name: the file chooser offers it in the folder last used, at first the documents.
    return QString::asprintf("%04d%02d%02d", today.year, today.month, today.day) +
           QStringLiteral("_KSVToolsから生成.csv");
}

bool MakeCmdTransDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true ends the event here. Key_Return is the main key and Key_Enter the one on
        // the keypad, so both have to be tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MakeCmdTransDlg::OnChooseFile() {
    const QString chosen = FileChooserIF::Current().ChooseSaveFile(
        this, DefaultFileName(), QStringLiteral("csv file (*.csv)"), QStringLiteral("csv"), true);
    // A null result leaves the name already in the box as it was.
    if (!chosen.isNull()) m_pFileName->setText(chosen);
}

void MakeCmdTransDlg::OnStart() {
    // With a file already open the name box is not read, so Start after Pause goes on in the same
    // file instead of creating it again and losing its rows. A changed name takes effect only
    // after Stop.
    if (!IsTraceFileOpen()) OpenTraceFile(m_pFileName->text());
    // Recording is switched on even when no file could be opened; nothing is written until one is.
    SetTraceEnabled(1);
    EnableTraceButtons(false, true, true);
}

void MakeCmdTransDlg::OnPause() {
    SetTraceEnabled(0);
    // Stop stays available, since the file is still open while paused.
    EnableTraceButtons(true, false, true);
}

void MakeCmdTransDlg::OnStop() {
    CloseTraceFile();
    EnableTraceButtons(true, false, false);
}

void MakeCmdTransDlg::EnableTraceButtons(bool start, bool pause, bool stop) {
    Button(kStartId)->setEnabled(start);
    Button(kPauseId)->setEnabled(pause);
    Button(kStopId)->setEnabled(stop);
}
