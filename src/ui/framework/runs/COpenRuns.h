#pragma once

#include <QPointer>
#include <cstdint>
#include <vector>

class QDialog;
class QObject;
class QWidget;

// The modal runs under way (message boxes and modal dialogs), each over the window it blocks, and
// the windows that went while a run over them was open. The handler that opened a run (a click
// on a list, a key in a field) is still on the stack inside that window and returns into it once
// the run ends, so such a window is not deleted at once: it is hidden, the runs over it are
// closed, and it is deleted once they have all returned. UI thread only.
class COpenRuns {
public:
    // Registers the run of dialog over owner for as long as it lives, and keeps the dialog
    // transient for a shown window meanwhile (see CTransientKeeper).
    class Scope {
    public:
        Scope(QDialog* dialog, QWidget* owner);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        QDialog* m_pDialog;
        QPointer<QObject> m_pKeeper;
    };

    // The dialogs of the runs under way that were opened before the run of serial, innermost last.
    static std::vector<QDialog*> DialogsOpenedBefore(uint64_t serial);

    // The innermost run under way, 0 when none: a run opened later has a greater number.
    static uint64_t Innermost();
    // Whether a run under way holds back what is to be shown for the object, which was asked for
    // while innermostBefore was the innermost run: one that blocks every window, or one opened
    // since, unless the object is that run's dialog or inside it.
    static bool HoldsBack(const QObject* object, uint64_t innermostBefore);
    // Whether a run under way goes over the window or over a window inside it.
    static bool IsOver(const QWidget* window);
    // Hides the window, closes the runs over it (each then answers as a box closed without a
    // click) and deletes it once they have all returned.
    static void Retire(QWidget* window);
    // Whether the object is a retired window or inside one: nothing is done for it any more.
    static bool IsRetired(const QObject* object);

private:
    static void DeleteRetiredWithoutRuns();
};
