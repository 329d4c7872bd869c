/*
 * Builds variable and datatype facades for the tests, from XML text or from an IODD file. Section
 * text is wrapped in its collection element and parsed, then handed to the facade's read methods.
 * A device facade is linked to the standard's variables and datatypes before its own sections are
 * read.
 */
#include "VariableAccessFixture.h"

#include "iodd/XmlFixture.h"
#include "iodd/xml/CXMLRW.h"

namespace {

XmlElement CollectionXml(const std::string& name, const std::string& children) {
    return ParseXml("<" + name + " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + children +
                    "</" + name + ">");
}

}  // namespace

XmlElement VariableCollectionXml(const std::string& children) {
    return CollectionXml("VariableCollection", children);
}

XmlElement DatatypeCollectionXml(const std::string& children) {
    return CollectionXml("DatatypeCollection", children);
}

bool ReadIoddSections(const std::string& path, IoddVariableAccess& access) {
    CXMLRW reader;
    if (!reader.LoadFile(path)) return false;
    const XmlElement* variables = reader.FindElement("VariableCollection");
    if (variables == nullptr || !access.ReadVariables(*variables)) return false;
    const XmlElement* datatypes = reader.FindElement("DatatypeCollection");
    // The datatype section is optional: without one the answer is already true, and the null
    // pointer is not dereferenced.
    return datatypes == nullptr || access.ReadDatatypes(*datatypes);
}

void LinkToStandard(IoddVariableAccess& device, const IoddVariableAccess& standard) {
    device.LinkStandardVariables(standard.GetOwnVariables());
    device.LinkStandardDatatypes(standard.GetDatatypeMap());
}

LinkedFacades::LinkedFacades(const std::string& standardVariables, const std::string& standardDatatypes,
                             const std::string& deviceVariables, const std::string& deviceDatatypes) {
    standard.ReadVariables(VariableCollectionXml(standardVariables));
    standard.ReadDatatypes(DatatypeCollectionXml(standardDatatypes));
    // Linking has to come before the device variables are read, because a StdVariableRef whose id
    // the standard does not know at that moment is skipped.
    LinkToStandard(device, standard);
    device.ReadVariables(VariableCollectionXml(deviceVariables));
    device.ReadDatatypes(DatatypeCollectionXml(deviceDatatypes));
}
