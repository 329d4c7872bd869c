#pragma once

// A screen reader keeps the name and description of every object it has read and reads them
// again only when told they changed. After a change of the UI language, tells it that of every
// control of the program's windows, of the parts within them (tabs, units of the strip) and of the
// list cells it has been handed: a reader that read a control in the former language otherwise
// goes on saying the former words.
void TellReaderNamesChanged();
