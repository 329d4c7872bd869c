#pragma once

// What the registration page does with the device window of a port: shows it where it is, and
// rebuilds its pages after a device scan.
class DeviceWindowIF {
public:
    virtual bool IsWindowCreated() const = 0;
    virtual void HideWindow() = 0;
    // Raises and shows the window at its place and size.
    virtual void ShowOnTop() = 0;
    virtual void DestroyPages() = 0;
    virtual void BuildPages() = 0;
    // Kind 0 connection state, kind 1 language changed.
    virtual void NotifyState(int kind, int value) = 0;

protected:
    ~DeviceWindowIF() = default;
};
