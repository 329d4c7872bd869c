#pragma once

#include <string>
#include <string_view>

// Request and reply bodies as they may be traced. A settings write (body "data", "len", "pos")
// and a settings read reply ("cmd" holding "unit", "len", "pos", "data") carry the unit's login
// bytes: those show as "**", as on the serial link. A body that cannot be read as JSON and names
// a "data" member is shown by its length only, since where its settings bytes lie is unknown.
class HttpTraceMask {
public:
    static std::string MaskBody(std::string_view body);
};
