#pragma once

// What a dialog's window reports to the object that owns it.
class CWindowEvents {
public:
    virtual void WindowShown(bool shown) = 0;
    virtual void WindowResized(int width, int height) = 0;

protected:
    ~CWindowEvents() = default;
};
