/*
 * Chooses the code an office row books under: its department's code when one can be found,
 * otherwise the office's own.
 */
#include "client/OfficeCodes.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace OfficeCodes {

QString OfficeDeptCode(const platform::ClientDataSet& officeRow, const OfficeList& list, const QString& ownCode,
                       const std::function<QString(int deptID)>& deptCode)
{
    const platform::Field* dept = officeRow.FindField(QLatin1String(list.deptField));
    // A missing or null field gives 0, and deptCode is asked only for ids above 0.
    const int deptID = dept && !dept->IsNull() ? dept->AsInteger() : 0;
    const QString code = deptID > 0 && deptCode ? deptCode(deptID) : QString();
    return code.isEmpty() ? ownCode : code;
}

} // namespace OfficeCodes
