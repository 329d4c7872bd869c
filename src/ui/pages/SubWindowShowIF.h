#pragma once

// What the unit configuration page asks of the main window: show the sub-window of the unit at
// a position (the unit's index in the station's unit list).
class SubWindowShowIF {
public:
    virtual void ShowSubWindow(int index) = 0;

protected:
    ~SubWindowShowIF() = default;
};
