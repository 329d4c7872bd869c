#pragma once

// What the connection dialog asks of its owner, the main window.
class CConnectionOwnerIF {
public:
    // Kind 0: the new connection state (1 USB, 2 network), after the hub accepted a connection;
    // the owner starts its communication and passes the state on to every window, the
    // connection dialog included. Kind 1: the language identifier just applied.
    virtual void NotifyState(int kind, int value) = 0;
    // Closes the connection; the owner reports state 0 back through NotifyState.
    virtual void Disconnect() = 0;
    // Tells the writes the link that ended took along untold, refused or unanswered, before a
    // connect starts without them; nothing when there are none.
    virtual void TellUnansweredWrites() = 0;

protected:
    ~CConnectionOwnerIF() = default;
};
