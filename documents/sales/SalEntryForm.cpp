// TSalEntryForm (documents/sales/SalEntryForm.h): the print command of the sales
// entry forms.

#include "documents/sales/SalEntryForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"

TSalEntryForm::TSalEntryForm(QWidget* parent) : TDocEntryForm(parent) {}

TSalEntryDM* TSalEntryForm::SalModule() const
{
    return dynamic_cast<TSalEntryDM*>(DataModule());
}

void TSalEntryForm::Print()
{
    TSalEntryDM* module = SalModule();
    if (!module)
        return;
    TSalEntryDM& dm = *module;
    // What is printed must be what is stored.
    if (EntryData::HasRow(dm.cdsEntry)) {
        dm.PostPendingEdits();
        if (dm.IsModified(true)) {
            const SaveAnswer answer = AskSave([this, &dm] {
                dm.ValidationText.clear();
                if (!CanSave())
                    return false;
                const bool valid = dm.ValidateForSave();
                if (!valid || !dm.ValidationText.isEmpty()) {
                    if (!dm.ValidationText.isEmpty())
                        QXUtils::ShowWarningInfo(dm.ValidationText);
                    return false;
                }
                Save();
                return !dm.IsModified(true);
            });
            if (answer != SaveAnswer::Saved)
                return;
        }
    }
    const QXDllExport::WaitScope wait;
    try {
        // The summary packet is current.
        if (!dm.SummaryViewActive)
            dm.BuildLineSummary();
        // The packets handed to the print run.
        HandPacketsToPrinting();
    } catch (const std::exception& failure) {
        QXUtils::ShowWarningInfo(EntryData::MessageOf(failure));
    }
}
