// The GL journal's batch approval, check and cashier signature commands and
// their undos: one frame for the six (GLBatchText::Command), the rules and the
// texts in GLBatchText.
//
// Frame: nothing unless the command's guard entry is enabled (the check
// and its undo are guarded by the approve and unapprove entries) and rows
// are selected; the question (the signature asks after its cashier check);
// the selected rows' vouchers that qualify, each once; a stop warning or
// the no-row information end it before anything is sent; then the batch in
// one server transaction and the reload keeping the row. A failure rolls
// back and shows the command's prefix and the error; the list stays.

#include "modules/voucherdesk/journal/FinVoucherBForm.h"
#include "ledger/GLBatchText.h"
#include "ledger/rules/VoucherSignOff.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QAction>
#include <QDate>

using GLBatchText::Command;
using platform::ClientDataSet;

namespace {

// The selected rows as the commands read them, in selection order.
QList<GLBatchText::SelectedRow> ReadSelection(ClientDataSet& ds, const QList<int>& rows)
{
    const auto index = [&](const char* name) { return ds.FieldByName(QLatin1String(name)).Index(); };
    const int entry = index("DocEntry"), approved = index("ApproveTag"), checked = index("CheckTag"),
              posted = index("DueTag"), maker = index("MakerID"), cashier = index("CashierID");
    QList<GLBatchText::SelectedRow> out;
    out.reserve(rows.size());
    for (int row : rows) {
        GLBatchText::SelectedRow r;
        r.docEntry = ds.ValueAt(row, entry).ToInt();
        r.approved = ds.ValueAt(row, approved).ToBool();
        r.checked = ds.ValueAt(row, checked).ToBool();
        r.posted = ds.ValueAt(row, posted).ToBool();
        const platform::Variant m = ds.ValueAt(row, maker);
        r.makerID = m.IsEmpty() ? QString() : m.ToString();
        const platform::Variant c = ds.ValueAt(row, cashier);
        r.cashierID = c.IsEmpty() ? QString() : c.ToString();
        out.append(r);
    }
    return out;
}

GLBatchText::Session SessionOf(const TFinVoucherBForm& form)
{
    GLBatchText::Session s;
    s.userName = QXDllExport::GetUserName();
    s.userID = QXDllExport::GetUserID();
    s.today = QXDllExport::GetSysDate().Date();
    const platform::Variant emp = EntryData::SessionVar(QStringLiteral("EmpID"));
    s.empID = emp.IsEmpty() ? QString() : emp.ToString();
    s.ratifierLimit = form.RatifierLimit;
    s.option11 = form.FinOption(11);
    return s;
}

// The user's employee as an unfrozen cashier; raises the invalid-cashier
// text otherwise (also for an empty or non-numeric employee id, which
// never reaches the server).
void RequireCashier(const GLBatchText::Session& session)
{
    const int emp = GLBatchText::CashierEmpID(session.empID);
    if (emp > 0) {
        ClientDataSet cashiers;
        cashiers.SetRemoteServer(QXDllExport::AppServer);
        cashiers.SetProviderName(QStringLiteral("QX_DMCashier"));
        cashiers.SetCommandText(GLBatchText::CashierCondition(emp));
        cashiers.Open();
        if (!cashiers.IsEmpty())
            return;
    }
    throw platform::Error(VoucherSignOff::InvalidCashierText());
}

void RunCommand(TFinVoucherBForm& form, Command command, QAction* guard)
{
    form.pmDataPopup();
    const QList<int> rows = form.SelectedDataRows();
    if (!guard->isEnabled() || rows.isEmpty())
        return;
    const GLBatchText::CommandTexts& texts = GLBatchText::TextsOf(command);
    const bool signature = command == Command::Cashier;
    if (!signature && QXUtils::AskQuestion(texts.question) != 1)
        return;
    const GLBatchText::Session session = SessionOf(form);
    const GLBatchText::Selection selection = GLBatchText::Collect(command, ReadSelection(*form.cdsData, rows), session);
    if (!selection.stop.isEmpty()) {
        QXUtils::ShowWarningInfo(selection.stop);
        return;
    }
    if (selection.entries.isEmpty()) {
        QXUtils::ShowInformation(texts.noRowMessage);
        return;
    }
    if (signature) {
        RequireCashier(session);
        if (QXUtils::AskQuestion(texts.question) != 1)
            return;
    }
    const QString batch = GLBatchText::Batch(command, selection.entries, session);
    if (form.InServerTransaction([&batch] { QXDllExport::ExecuteBatch(batch); }, texts.failurePrefix))
        form.ReloadKeepRow();
}

} // namespace

void TFinVoucherBForm::menBApproveClick() { RunCommand(*this, Command::Approve, menBApprove); }
void TFinVoucherBForm::menBUnApproveClick() { RunCommand(*this, Command::UnApprove, menBUnApprove); }
void TFinVoucherBForm::menPFHClick() { RunCommand(*this, Command::Check, menBApprove); }
void TFinVoucherBForm::menFPFHClick() { RunCommand(*this, Command::UnCheck, menBUnApprove); }
void TFinVoucherBForm::menBCashierClick() { RunCommand(*this, Command::Cashier, menBCashier); }
void TFinVoucherBForm::menBUnCashierClick() { RunCommand(*this, Command::UnCashier, menBUnCashier); }
