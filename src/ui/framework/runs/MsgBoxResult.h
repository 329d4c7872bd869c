#pragma once

// The answers of a message box and of a modal run, by their Windows numbers.
enum MsgBoxResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDRETRY = 4,
    IDYES = 6,
    IDNO = 7,
};
