#pragma once
// The department code an office books under. A line's sales office
// (SOCode, shell list CDS_SalSO) and purchase department (POCode,
// CDS_POCode) are coded in voucher lines and their descriptions by the
// department the office's row names (SODeptID / PODeptID); an office that
// names none, or a department without a code, books under its own code.
// The document posting engine and the voucher forms share this rule.

#include "client/ShellExport.h"

#include <QString>
#include <functional>

namespace platform {
class ClientDataSet;
}

namespace OfficeCodes {

struct OfficeList {
    const char* list;        // the shell list
    const char* keyField;    // the office code
    const char* deptField;   // the department id the office names
    const char* nameField;   // the office's name
};
inline constexpr OfficeList SalesOffices{"CDS_SalSO", "SOCode", "SODeptID", "SOName"};
inline constexpr OfficeList PurchaseDepartments{"CDS_POCode", "POCode", "PODeptID", "POName"};

// The code for the office row the list stands on: deptCode(id) of the
// department it names, else ownCode. deptCode answers "" for an id it
// does not know.
TALLY_SHELL_EXPORT QString OfficeDeptCode(const platform::ClientDataSet& officeRow, const OfficeList& list,
                                          const QString& ownCode, const std::function<QString(int deptID)>& deptCode);

} // namespace OfficeCodes
