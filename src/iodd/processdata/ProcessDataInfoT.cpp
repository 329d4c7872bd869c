/*
 * Reads just the display attributes; a variable id or button is not looked for.
 */
#include "iodd/processdata/ProcessDataInfoT.h"

bool ProcessDataInfoT::ReadFromXml(const XmlElement& element) {
    Clear();
    if (element.name != "ProcessDataInfo") return false;
    ReadDisplayAttributes(element);
    return true;
}
