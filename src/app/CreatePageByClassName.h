#pragma once

#include <memory>
#include <string>

class CDlgTmpTab;
class CTmplDlg;

// Makes the tab page of a class by its name, the way the main window and the sub-windows make
// their pages. A class the program does not have yet gives an empty page of the template.
std::unique_ptr<CDlgTmpTab> CreatePageByClassName(const std::string& className, int templateId, CTmplDlg* parent);
