#pragma once

#include <string>

#include "iodd/variables/IoddVariableAccess.h"
#include "iodd/xml/XmlElement.h"

// A "VariableCollection" or "DatatypeCollection" element around the given children, with the
// "xsi" prefix declared as IODD files declare it.
XmlElement VariableCollectionXml(const std::string& children);
XmlElement DatatypeCollectionXml(const std::string& children);

// Reads the variable and datatype sections of an IODD file into a facade, the way a document
// loads them: variables first, then datatypes. False when the file does not load or has no
// "VariableCollection".
bool ReadIoddSections(const std::string& path, IoddVariableAccess& access);

// A standard-definitions facade and a device facade linked to it, both from XML text.
struct LinkedFacades {
    IoddVariableAccess standard;
    IoddVariableAccess device;

    // Reads the standard sections, links the device facade, then reads the device sections.
    LinkedFacades(const std::string& standardVariables, const std::string& standardDatatypes,
                  const std::string& deviceVariables, const std::string& deviceDatatypes = {});
};

void LinkToStandard(IoddVariableAccess& device, const IoddVariableAccess& standard);
