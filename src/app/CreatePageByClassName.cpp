/*
 * Looks a page class name up in a table of maker functions and returns a new tab page, which the
 * caller owns. A name that is not in the table gives an empty page rather than null.
 */
#include "app/CreatePageByClassName.h"

#include <map>

#include "app/CEmptyPage.h"
#include "ui/pages/CForceDlg.h"
#include "ui/pages/CForceIOLDlg.h"
#include "ui/pages/CNowUnit.h"
#include "ui/pages/CSetCHDlg.h"
#include "ui/pages/CSetUnitDlg.h"
#include "ui/pages/CTabErr.h"
#include "ui/pages/CTabFile.h"
#include "ui/pages/CTabIOMem.h"
#include "ui/pages/CTabIOMntr.h"
#include "ui/pages/CTabPosi.h"
#include "ui/pages/SetConnectorDlg.h"

namespace {

using PageMaker = std::unique_ptr<CDlgTmpTab> (*)(CTmplDlg* parent);

template <typename Page>
std::unique_ptr<CDlgTmpTab> Make(CTmplDlg* parent) {
    return std::make_unique<Page>(parent);
}

// One row per page class, {"CTabPosi", &Make<CTabPosi>}, with its header included above.
const std::map<std::string, PageMaker>& PageMakers() {
    // Built at the first call and kept for the rest of the run, so a call made while other static
    // objects are being set up still finds it filled.
    static const std::map<std::string, PageMaker> makers{
        {"CTabPosi", &Make<CTabPosi>},
        {"CTabIOMntr", &Make<CTabIOMntr>},
        {"CTabIOMem", &Make<CTabIOMem>},
        {"CTabErr", &Make<CTabErr>},
        {"CTabFile", &Make<CTabFile>},
        {"CNowUnit", &Make<CNowUnit>},
        {"CSetUnitDlg", &Make<CSetUnitDlg>},
        {"CSetCHDlg", &Make<CSetCHDlg>},
        {"SetConnectorDlg", &Make<SetConnectorDlg>},
        {"CForceDlg", &Make<CForceDlg>},
        {"CForceIOLDlg", &Make<CForceIOLDlg>},
    };
    return makers;
}

}  // namespace

std::unique_ptr<CDlgTmpTab> CreatePageByClassName(const std::string& className, int templateId, CTmplDlg* parent) {
    const auto found = PageMakers().find(className);
    // A known page gets the parent alone; templateId counts only for the empty page. The match is
    // exact, so "ctabposi" would give an empty page.
    if (found != PageMakers().end()) return found->second(parent);
    return std::make_unique<CEmptyPage>(templateId, parent);
}
