#include <QRegularExpression>
#include <string>
#include <vector>

#include "AnsweredDeviceWindow.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/UserChoice.h"

namespace {

constexpr int kParameterTab = 3;
constexpr int kDiagnosisTab = 5;

std::string Ifm262() {
    return SharedIodd("devices/ifm-000262-20160907-IODD1.1.xml");
}

// count elements of width octets, element i holding the octets i, i + 1, ...
std::vector<uint8_t> Counting(int count, int width) {
    std::vector<uint8_t> bytes;
    for (int i = 1; i <= count; ++i)
        for (int octet = 0; octet < width; ++octet) bytes.push_back(static_cast<uint8_t>(i * 16 + octet));
    return bytes;
}

struct ArrayCase {
    const char* construct;
    std::string fixture;
    int tab;
    // The rows whose name starts with it are the array's.
    QString name;
    DeviceValues values;
    QStringList rows;
};

class ArrayElementRowsTest : public AnsweredDeviceWindow {
protected:
    QStringList RowsNamed(int role, const QString& name) {
        return MenuRows(role).filter(QRegularExpression("^" + QRegularExpression::escape(name)));
    }
};

// The user opens the tab of the array's menu and reads it: one row per element, [1] to [n].
TEST_F(ArrayElementRowsTest, AnArrayShowsOneRowPerElementInAscendingOrder) {
    const std::vector<ArrayCase> cases{
        {"an array of 3-octet OctetStrings the device sends only whole, limited to 10 elements by the "
         "standard "
         "reference's fixedLengthRestriction, shown in Hex (V_DetailedDeviceStatus)",
         Balluff(),
         kDiagnosisTab,
         "Detailed Device Status",
         {{{"V_DetailedDeviceStatus", ""}, Counting(10, 3)}},
         {"Detailed Device Status[1] = 0x10,0x11,0x12", "Detailed Device Status[2] = 0x20,0x21,0x22",
          "Detailed Device Status[3] = 0x30,0x31,0x32", "Detailed Device Status[4] = 0x40,0x41,0x42",
          "Detailed Device Status[5] = 0x50,0x51,0x52", "Detailed Device Status[6] = 0x60,0x61,0x62",
          "Detailed Device Status[7] = 0x70,0x71,0x72", "Detailed Device Status[8] = 0x80,0x81,0x82",
          "Detailed Device Status[9] = 0x90,0x91,0x92", "Detailed Device Status[10] = 0xA0,0xA1,0xA2"}},
        {"the same array limited to 7 elements (V_DetailedDeviceStatus)",
         Ifm262(),
         kDiagnosisTab,
         "Detailed Device Status",
         {{{"V_DetailedDeviceStatus", ""}, Counting(7, 3)}},
         {"Detailed Device Status[1] = 0x10,0x11,0x12", "Detailed Device Status[2] = 0x20,0x21,0x22",
          "Detailed Device Status[3] = 0x30,0x31,0x32", "Detailed Device Status[4] = 0x40,0x41,0x42",
          "Detailed Device Status[5] = 0x50,0x51,0x52", "Detailed Device Status[6] = 0x60,0x61,0x62",
          "Detailed Device Status[7] = 0x70,0x71,0x72"}},
        {"an array of ten 32-bit values with names the device sends only whole (V_ParaConfigFaultCollection)",
         Ifm262(),
         kDiagnosisTab,
         "ParaConfigFaultCollection",
         {{{"V_ParaConfigFaultCollection", ""},
           {0, 0, 0, 0, 0x02, 0x47, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}},
         {"ParaConfigFaultCollection[1] = OK", "ParaConfigFaultCollection[2] = SP_FH1",
          "ParaConfigFaultCollection[3] = 7", "ParaConfigFaultCollection[4] = OK",
          "ParaConfigFaultCollection[5] = OK", "ParaConfigFaultCollection[6] = OK",
          "ParaConfigFaultCollection[7] = OK", "ParaConfigFaultCollection[8] = OK",
          "ParaConfigFaultCollection[9] = OK", "ParaConfigFaultCollection[10] = 1"}},
        {"an array of four booleans the device sends only whole, packed in one octet (V_X_ParamArrayBool)",
         Example10(),
         kParameterTab,
         "Array Param (Bool)",
         {{{"V_X_ParamArrayBool", ""}, {0x0A}}},
         {"Array Param (Bool)[1] = Enabled", "Array Param (Bool)[2] = Disabled",
          "Array Param (Bool)[3] = Enabled", "Array Param (Bool)[4] = Disabled"}},
        {"an array with subindex access, each element read on its own (V_X_ParamArrayI16)",
         Example10(),
         kParameterTab,
         "Array Param (Integer)",
         {{{"V_X_ParamArrayI16", "1"}, {0x01, 0xF4}},
          {{"V_X_ParamArrayI16", "2"}, {0xFF, 0x9C}},
          {{"V_X_ParamArrayI16", "3"}, {0x00, 0x07}}},
         {"Array Param (Integer)[1] = 5.00", "Array Param (Integer)[2] = -1.00",
          "Array Param (Integer)[3] = 0.07"}},
    };
    for (const ArrayCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + " (" + test.fixture + ")");
        Open(test.fixture);
        ClickTab(test.tab);
        const int role = test.tab - 2;
        ReadAll(role, test.values);
        EXPECT_EQ(RowsNamed(role, test.name).join(" | ").toStdString(), test.rows.join(" | ").toStdString());
    }
}

// The user reads example 10's boolean array (1010) and sets element 2: the whole array goes out
// with that one bit changed.
TEST_F(ArrayElementRowsTest, AnElementOfAnArraySentWholeIsWrittenWithinTheArray) {
    Open(Example10());
    ClickTab(kParameterTab);
    constexpr int kParameterRole = 1;
    ReadAll(kParameterRole, {{{"V_X_ParamArrayBool", ""}, {0x0A}}});
    ClickSetValue(kParameterRole, "Array Param (Bool)[2]");
    ChooseItemByClick(window->MenuPage(kParameterRole).ValueCombo(), "Enabled");
    // "IS", port 0 writing, index 64, subindex 0, one octet: 1110, then the mail's padding.
    EXPECT_EQ(WritesSent(), std::vector<std::string>{"49538000400001000E00000000000000"});
}

struct ElementChoiceCase {
    const char* construct;
    std::vector<DerivedIodd::Edit> edits;
};

// The Balluff file's "Event Code Suppression" (V_EventCodeSupp, index 0x71: five 16-bit elements,
// rw, each with its own subindex), its element type given two named values. A click on the set
// value of element 2 opens the drop-down of those values; the name chosen is written to element 2
// alone, at subindex 2, whether the element type is written inline or given by a DatatypeRef.
TEST_F(ArrayElementRowsTest, AnElementWithSubindexAccessOpensItsChoiceAndIsWrittenAtItsSubindex) {
    const std::string namedValues = "<SingleValue value=\"0\"><Name textId=\"TI_DiagSupp_AllEvents\"/></SingleValue>"
                                    "<SingleValue value=\"4096\"><Name textId=\"TI_DiagSupp_Errors\"/></SingleValue>";
    const std::string element = "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"16\" />";
    const std::vector<ElementChoiceCase> cases{
        {"an element type given by a DatatypeRef to the file's DatatypeCollection",
         {{"<DatatypeCollection>",
           "<DatatypeCollection><Datatype id=\"DT_EventCode\" xsi:type=\"UIntegerT\" bitLength=\"16\">" +
               namedValues + "</Datatype>"},
          {element, "<DatatypeRef datatypeId=\"DT_EventCode\"/>"}}},
        {"the same element type written inline",
         {{element, "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"16\">" + namedValues + "</SimpleDatatype>"}}},
    };
    for (const ElementChoiceCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + " (" + Balluff() + ")");
        const std::string path = derived.Make(Balluff(), "event-code-suppression.xml", test.edits);
        ASSERT_FALSE(path.empty());
        Open(path);
        ClickTab(kParameterTab);
        constexpr int kParameterRole = 1;
        ReadAll(kParameterRole, {{{"V_EventCodeSupp", "2"}, {0x00, 0x00}}});
        ClickSetValue(kParameterRole, "Event Code Suppression[2]");
        CIoddDeviceList& page = window->MenuPage(kParameterRole);
        ASSERT_TRUE(page.ValueCombo()->isVisible()) << "no drop-down opens";
        ChooseItemByClick(page.ValueCombo(), "show errors only");
        // "IS", port 0 writing, index 0x71, subindex 2, two octets 0x1000, then the mail's padding.
        EXPECT_EQ(WritesSent(), std::vector<std::string>{"49538000710202001000000000000000"});
    }
}

}  // namespace
