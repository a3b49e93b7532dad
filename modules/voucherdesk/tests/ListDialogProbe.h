#pragma once
// The line panel's list maintenance of either entry form, probed: which
// dialogs open, with their titles.

#include "framework/common/masterdata/CodeTableForm.h"
#include "modules/voucherdesk/entry/VoucherEntryFrame.h"
#include "platform/ui/Editors.h"

#include <QDialog>
#include <QStringList>

namespace vouchertest {

// The project's and the settlement method's maintenance run twice, first
// with both editors read only, then with both writable, each dialog
// answered OK without a value: "project <title>" or "pay method <title>"
// for each dialog that opened, in order.
inline QStringList ListDialogsShown(TVoucherEntryFrame& form)
{
    QStringList shown;
    form.RunDialog = [&shown](QDialog& dialog) {
        if (dynamic_cast<TDefProjectForm*>(&dialog))
            shown << QStringLiteral("project ") + dialog.windowTitle();
        else if (dynamic_cast<TDefPayMethodForm*>(&dialog))
            shown << QStringLiteral("pay method ") + dialog.windowTitle();
        return int(QDialog::Accepted);
    };
    for (const bool writable : {false, true}) {
        form.SetEditorWritable(form.edProject, writable);
        form.SetEditorWritable(form.edPayMethod, writable);
        form.MaintainProjects();
        form.MaintainPayMethods();
    }
    form.RunDialog = nullptr;
    return shown;
}

} // namespace vouchertest
