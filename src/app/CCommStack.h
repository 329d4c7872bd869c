#pragma once

class CUItoDataIF;

// The data hub with whatever carries its requests, owned as one: the program's is the two
// transports with the switch between them; tests put a kit hub in its place.
class CCommStack {
public:
    virtual ~CCommStack() = default;
    virtual CUItoDataIF& Hub() = 0;
};
