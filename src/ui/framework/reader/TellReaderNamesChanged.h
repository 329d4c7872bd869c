#pragma once

// A screen reader keeps the name and description of every object it has read and reads them
// again only when told they changed. After a change of the UI language, tells it that of every
// control a reader can reach now (the shown ones of the shown windows), once each, with the parts
// within them (tabs, units of the strip) and the list cells it has been handed: a reader that read
// a control in the former language otherwise goes on saying the former words. A hidden window or
// control is told as it is shown again: one read before the change keeps its former words.
void TellReaderNamesChanged();
