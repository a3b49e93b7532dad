// The payment details dialog of a document's header.

#include "documents/dialogs/PayInfoDialog.h"

#include "controls/QXUtils.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PayInfoForm.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Field;

namespace {

// Runs the payment details dialog for a document header and moves the mapped fields between the
// header and its one details row. Show first prepares and posts that row, then hands the dialog a
// copy of the data, and takes the copy back only after OK and a true result from writable. The
// header is then left in edit state with the new values, and posting it is up to the caller.
bool Editing(const ClientDataSet& ds)
{
    return ds.State() == platform::dsEdit || ds.State() == platform::dsInsert;
}

void Copy(ClientDataSet& to, const ClientDataSet& from, const std::vector<std::pair<QString, QString>>& pairs)
{
    for (const auto& [toField, fromField] : pairs) {
        Field* target = to.FindField(toField);
        const Field* source = from.FindField(fromField);
        if (target && source)
            target->SetValue(source->Value());
    }
}

} // namespace

namespace PayInfoDialog {

void Show(ClientDataSet& header, ClientDataSet& pay, QPointer<TShowPayInfoForm>& dialog, QWidget* parent, int editMode,
          const std::function<bool()>& writable, const FieldMap& map)
{
    if (!header.Active() || !header.FindField(QStringLiteral("PayID")) || (header.IsEmpty() && !Editing(header)))
        return;
    {
        // The wait scope ends with this block, before the dialog is shown modally.
        const QXDllExport::WaitScope wait;
        if (!pay.Active()) {
            // The condition matches no row, so the dataset opens with its fields but empty.
            pay.SetCommandText(QStringLiteral("WHERE 1=-1"));
            pay.Open();
        }
        if (pay.IsEmpty()) {
            pay.Append();
            pay.FieldByName(QStringLiteral("PayID")).SetAsString(QXUtils::NewGUIDString());
        } else {
            pay.Edit();
        }
        Copy(pay, header, map.toDetails);
        Field& date = pay.FieldByName(QStringLiteral("PayDate"));
        // Tested after the mapped copy, so a PayDate that came from the header or is already in
        // the row wins over DocDate.
        if (date.IsNull())
            date.SetValue(header.FieldByName(QStringLiteral("DocDate")).Value());
        pay.Post();
    }
    // The QPointer turns null when the dialog is destroyed, for instance along with its parent,
    // and a new one is then made.
    if (!dialog)
        dialog = TQXCustomForm::Create<TShowPayInfoForm>(parent);
    TShowPayInfoForm& form = *dialog;
    form.cdsPayInfo->Close();
    form.cdsPayInfo->SetData(pay.Data());
    form.SetEditMode(editMode);
    form.PayMethodChanged();
    // Cancel leaves the header unchanged, though pay keeps the row posted above. writable is asked
    // only after OK.
    if (form.exec() != QDialog::Accepted || !writable())
        return;
    pay.SetData(form.cdsPayInfo->Data());
    // A header already in edit or insert state keeps its pending changes and is not switched
    // again.
    if (!Editing(header))
        header.Edit();
    Copy(header, pay, map.toHeader);
}

const FieldMap& ChequeFields()
{
    // Pairs read target first, then source: a BizNum of 123 goes into ChequeNo, and the second
    // list brings ChequeNo back into BizNum.
    static const FieldMap map{
        {{QStringLiteral("PayMethod"), QStringLiteral("PayMethod")},
         {QStringLiteral("ChequeNo"), QStringLiteral("BizNum")},
         {QStringLiteral("PayRemark"), QStringLiteral("PayRemark")}},
        {{QStringLiteral("PayMethod"), QStringLiteral("PayMethod")},
         {QStringLiteral("BizNum"), QStringLiteral("ChequeNo")},
         {QStringLiteral("PayRemark"), QStringLiteral("PayRemark")}}};
    return map;
}

} // namespace PayInfoDialog
