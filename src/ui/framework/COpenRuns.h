#pragma once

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
    // Registers the run of dialog over owner for as long as it lives.
    class Scope {
    public:
        Scope(QDialog* dialog, QWidget* owner);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        QDialog* m_pDialog;
    };

    // Whether no run is under way, or the object is the innermost run's dialog or inside it.
    static bool IsInsideInnermost(const QObject* object);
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
