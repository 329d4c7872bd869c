/*
 * Reads the element as an ordinary variable with its index fixed to "1".
 */
#include "iodd/variables/StdDirectParameterRef.h"

bool StdDirectParameterRef::ReadFromXml(const XmlElement& element) {
    return ReadElement(element, kElementName, kDirectParameterPage2Index);
}
