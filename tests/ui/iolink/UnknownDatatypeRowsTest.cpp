#include <string>
#include <vector>

#include "AnsweredDeviceWindow.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/menu/CIoddDeviceList.h"

namespace {

constexpr int kIdentificationTab = 2;
constexpr int kParameterTab = 3;
constexpr int kStatus = 4;
const QString kNotSupported = QStringLiteral("Datatype not supported");
const std::string kStringType = "<Datatype xsi:type=\"StringT\" fixedLength=\"32\" encoding=\"UTF-8\"/>";

struct UnknownRowCase {
    const char* construct;
    std::vector<DerivedIodd::Edit> edits;
    int tab;
    QString row;
    // A row of the same page whose datatype is known.
    QString knownRow;
};

class UnknownDatatypeRowsTest : public AnsweredDeviceWindow {
protected:
    // The row's current value, set value and status.
    QStringList Cells(int role, const QString& name) {
        IoddDeviceCnfListClass& list = *window->MenuPage(role).List();
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetCellText(row, kName) == name)
                return {list.GetCellText(row, kCurrent), list.GetCellText(row, kSet), list.GetCellText(row, kStatus)};
        return {QStringLiteral("(no row)")};
    }
};

// Example 10 with a maker's own xsi:type ("Ulen", as a real file has it) in one place: the row of
// what the program cannot show says so where its value would stand, with no request status, after
// "Read all" too; the other rows are as they were.
TEST_F(UnknownDatatypeRowsTest, ARowOfADatatypeOutsideTheStandardSaysSo) {
    const std::vector<UnknownRowCase> cases{
        {"a variable's own datatype (V_CP_FunctionTag)",
         {{kStringType, "<Datatype xsi:type=\"Ulen\" bitLength=\"32\"/>"}},
         kIdentificationTab,
         "Function Tag",
         "Location Tag"},
        {"a DatatypeRef to a datatype of the file's collection (V_CP_LocationTag)",
         {{"<VariableCollection>",
           "<DatatypeCollection><Datatype id=\"DT_Len\" xsi:type=\"Ulen\"/></DatatypeCollection><VariableCollection>"},
          {kStringType, kStringType},
          {kStringType, "<DatatypeRef datatypeId=\"DT_Len\"/>"}},
         kIdentificationTab,
         "Location Tag",
         "Function Tag"},
        {"an array's element type (V_X_ParamArrayI16)",
         {{"<SimpleDatatype xsi:type=\"IntegerT\" bitLength=\"16\">", "<SimpleDatatype xsi:type=\"Ulen\" bitLength=\"16\">"}},
         kParameterTab,
         "Array Param (Integer)[2]",
         "Array Param (Bool)[2]"},
    };
    for (const UnknownRowCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + " (" + Example10() + ")");
        const std::string path = derived.Make(Example10(), "unknown-datatype.xml", test.edits);
        ASSERT_FALSE(path.empty());
        Open(path);
        ClickTab(test.tab);
        const int role = test.tab - 2;
        ReadAll(role, {});
        EXPECT_EQ(Cells(role, test.row).join(" | ").toStdString(),
                  (QStringList{kNotSupported, QString(), QStringLiteral("-")}).join(" | ").toStdString());
        EXPECT_NE(Cells(role, test.knownRow).value(0), kNotSupported);
        EXPECT_NE(Cells(role, test.knownRow).value(0), QStringLiteral("(no row)"));
    }
}

}  // namespace
