// The GL journal's posting and unposting of the current period: the
// selected lines name their vouchers, the option checks stop the command
// before anything is sent, and the balance batches (GLBalanceBatches) run in
// one server transaction; the count comes from QX_FinGLVoucherPost.

#include "modules/voucherdesk/journal/FinVoucherBPost.h"
#include "modules/voucherdesk/journal/FinVoucherBForm.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "client/ShellText.h"
#include "ledger/GLBalanceBatches.h"
#include "ledger/GLBatchText.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QHash>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// A missing column, a null and an empty value all give an empty string, so the rules below can
// test any column without checking that the list has it. The cell is read by row number, not from
// the current record.
QString Text(ClientDataSet& ds, int row, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    if (!f)
        return {};
    const Variant v = ds.ValueAt(row, f->Index());
    return v.IsNull() || v.IsEmpty() ? QString() : v.ToString().trimmed();
}

// Empty or non-numeric text gives 0. An absent ApproveTag therefore reads as not approved and an
// absent DueTag as not posted.
int Int(ClientDataSet& ds, int row, const char* name)
{
    const QString t = Text(ds, row, name);
    return t.isEmpty() ? 0 : t.toInt();
}

// Accepts "True" in any case or "1". Other text, and a missing column, is false.
bool True(ClientDataSet& ds, int row, const char* name)
{
    const QString t = Text(ds, row, name);
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == u"1";
}

// The header columns the list keeps on a voucher's first line only, read
// for any line of it.
QHash<int, QString> AutoTags(ClientDataSet& ds)
{
    // The whole list is scanned, not just the selected rows: if the tag of voucher 120 stands on
    // row 4 and the user selected row 6, the lookup by DocEntry still finds it.
    QHash<int, QString> tags;
    for (int row = 0; row < ds.RecordCount(); ++row) {
        const QString tag = Text(ds, row, "AutoTag");
        if (!tag.isEmpty())
            tags.insert(Int(ds, row, "DocEntry"), tag);
    }
    return tags;
}

// The current GL period, read afresh through the result dataset, which
// gets its own provider back also when the read fails.
int CurrentGLPeriod(ClientDataSet& ds)
{
    // The destructor runs on return and on a throw alike. RunBalanceBatches later reopens this
    // same dataset and sets no provider, so it would count rows of the wrong one without this.
    struct Restore {
        ClientDataSet& ds;
        ~Restore()
        {
            ds.Close();
            ds.SetProviderName(QStringLiteral("QX_FinGLVoucherPost"));
        }
    } restore{ds};
    ds.Close();
    ds.SetProviderName(QStringLiteral("QX_SysInitInfo"));
    ds.SetCommandText(QString());
    ds.Open();
    const platform::Field* f = ds.FindField(QStringLiteral("GLNowPeriodID"));
    // The return value is computed before the guard closes the dataset, so the field is still
    // readable here. 0 means no row, column or value, as distinct from the -1 of a failed read.
    return ds.IsEmpty() || !f || f->IsNull() ? 0 : f->AsInteger();
}

// The period, or -1 after showing why it could not be read.
int CurrentGLPeriodShown(ClientDataSet& ds)
{
    try {
        return CurrentGLPeriod(ds);
    } catch (const std::exception& e) {
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
        return -1;
    }
}

} // namespace

namespace FinVoucherBPost {

// Rows are tested in selection order and the first one that breaks an option decides the message,
// approval before cashier. Such a stop returns an empty docs list, dropping vouchers already
// collected.
Selection ForPosting(ClientDataSet& ds, const QList<int>& rows, int period, bool approval, bool cashier)
{
    const QHash<int, QString> autoTags = AutoTags(ds);
    Selection out;
    for (int row : rows) {
        const int doc = Int(ds, row, "DocEntry");
        // AutoTag "Y" exempts the voucher from the approval rule. A voucher without an entry in
        // the map yields an empty string and so needs ApproveTag 1.
        if (approval && autoTags.value(doc) != u"Y" && Int(ds, row, "ApproveTag") != 1)
            return {{}, QStringLiteral("系统参数配置中要求凭证登帐前必须审核。")};
        if (cashier && (True(ds, row, "AcctIsCash") || True(ds, row, "AcctIsBank") || True(ds, row, "AcctJournal")) &&
            Text(ds, row, "CashierCode").isEmpty())
            return {{}, QStringLiteral("系统参数配置中要求凭证登帐前必须出纳签字。")};
        // Selecting two lines of voucher 120 and one of voucher 121 gives docs 120, 121: the
        // contains test keeps one entry per voucher in selection order.
        if (Int(ds, row, "PeriodID") == period && Text(ds, row, "DocStatus") != u"CA" && Int(ds, row, "DueTag") != 1 &&
            !out.docs.contains(doc))
            out.docs.append(doc);
    }
    if (out.docs.isEmpty())
        out.stop = QStringLiteral("未选择会计当期可以登帐的凭证。");
    return out;
}

// No option checks apply here. DueTag must be exactly 1, so a line without the tag does not
// qualify.
Selection ForUnposting(ClientDataSet& ds, const QList<int>& rows, int period)
{
    Selection out;
    for (int row : rows) {
        const int doc = Int(ds, row, "DocEntry");
        if (Int(ds, row, "PeriodID") == period && Text(ds, row, "DocStatus") != u"CA" && Int(ds, row, "DueTag") == 1 &&
            !out.docs.contains(doc))
            out.docs.append(doc);
    }
    if (out.docs.isEmpty())
        out.stop = QStringLiteral("未选择会计当期可以反登帐的凭证。");
    return out;
}

} // namespace FinVoucherBPost

// One run of posting (post) or unposting: the batches sent inside one
// transaction, the list reloaded and the count shown; any failure rolls
// back and shows the error.
static void RunBalanceBatches(TFinVoucherBForm& form, bool post, const QString& text,
                              const QList<std::pair<QString, QString>>& values, const QString& nothing,
                              const QString& done)
{
    QXDllExport::BeginWait();
    try {
        // Runs before the transaction opens, so a failure here reaches the handler with nothing to
        // roll back.
        QXDllExport::ExecuteBatch(GLBalanceBatches::ClearTable());
        // Local to the try block: on a throw it is destroyed before the handler's body runs, so no
        // transaction stays open while the error dialog waits for the user.
        QXDllExport::ServerTransaction transaction;
        // Posting sends this batch ahead of the main text, with the same parameter values and in
        // the same transaction.
        if (post)
            QXDllExport::ExecuteBatch(GLBatchText::ReplaceParam(GLBalanceBatches::Due(), values));
        QXDllExport::ExecuteBatch(GLBatchText::ReplaceParam(text, values));
        // The result is read inside the transaction, after the batches. It relies on
        // CurrentGLPeriod having given the dataset its own provider back.
        form.cdsResult->Close();
        form.cdsResult->SetCommandText(QString());
        form.cdsResult->Open();
        const int count = form.cdsResult->RecordCount();
        transaction.Commit();
        // Reloading after the commit lets the list show the committed state. The count was stored
        // beforehand, so the message does not depend on the result dataset any more.
        form.ReloadKeepRow();
        QXDllExport::EndWait();
        // A count of 0 is no error: the run is committed and the "nothing" text is shown.
        // Otherwise the count replaces %1 in the done text. The wait has ended by then, so it does
        // not cover the dialog.
        QXUtils::ShowInformation(count == 0 ? nothing : done.arg(count));
    } catch (const std::exception& e) {
        QXDllExport::EndWait();
        QApplication::beep();
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
    }
}

void TFinVoucherBForm::menDugClick()
{
    // The rows are taken before the question is asked. The conditions short-circuit, so a disabled
    // entry or an empty selection ends the command without a question, and any answer other than 1
    // ends it before the server is read.
    const QList<int> rows = SelectedDataRows();
    if (!menDug->isEnabled() || rows.isEmpty() || QXUtils::AskQuestion(QStringLiteral("是否登帐选中的当期凭证？")) != 1)
        return;
    // A negative period means the error has already been shown, hence the silent return.
    const int period = CurrentGLPeriodShown(*cdsResult);
    if (period < 0)
        return;
    // Kept in a variable because the line check and SelectionWhere must work with the same option
    // value.
    const bool approval = FinOption(9);
    const FinVoucherBPost::Selection chosen = FinVoucherBPost::ForPosting(*cdsData, rows, period, approval, FinOption(10));
    if (!chosen.stop.isEmpty()) {
        QXUtils::ShowWarningInfo(chosen.stop);
        return;
    }
    const QList<int>& docs = chosen.docs;
    // ReplaceParam puts these values into the batch text itself, so the user name goes through
    // ShellText::Quoted while the period is plain digits.
    const QList<std::pair<QString, QString>> values{
        {QStringLiteral("@EndPeriod"), QString::number(period)},
        {QStringLiteral("@DateWhere"), GLBalanceBatches::SelectionWhere(docs, approval)},
        {QStringLiteral("@PurseBearer"), ShellText::Quoted(QXDllExport::GetUserName())}};
    // ItemDue and IsNull travel as one text, in this order. Due is not part of it, as
    // RunBalanceBatches sends it first when post is true.
    RunBalanceBatches(*this, true, GLBalanceBatches::ItemDue() + QStringLiteral("\n\n") + GLBalanceBatches::IsNull(), values,
                      QStringLiteral("选择凭证中没有凭证需要登帐。"),
                      QStringLiteral("凭证登帐执行完成，成功登帐凭证总数为 %1 张。"));
}

void TFinVoucherBForm::menUnDugClick()
{
    const QList<int> rows = SelectedDataRows();
    if (!menUnDug->isEnabled() || rows.isEmpty() || QXUtils::AskQuestion(QStringLiteral("是否反登帐选中的凭证？")) != 1)
        return;
    const int period = CurrentGLPeriodShown(*cdsResult);
    if (period < 0)
        return;
    // The period was read after the confirmation, so the lines are compared with the server's
    // current period rather than one remembered from the last load.
    const FinVoucherBPost::Selection chosen = FinVoucherBPost::ForUnposting(*cdsData, rows, period);
    if (!chosen.stop.isEmpty()) {
        QXUtils::ShowWarningInfo(chosen.stop);
        return;
    }
    const QList<int>& docs = chosen.docs;
    // Every qualifying voucher is of the current period: B = E = P.
    const QList<std::pair<QString, QString>> values{
        {QStringLiteral("@BeginPeriod"), QString::number(period)},
        {QStringLiteral("@EndPeriod"), QString::number(period)},
        {QStringLiteral("@DateWhere"), GLBalanceBatches::SelectionWhere(docs, false)}};
    // With post false the Due batch is left out. The three texts are joined in the order they have
    // to run: ReDug, ItemReDug, then IsNull.
    RunBalanceBatches(*this, false,
                      GLBalanceBatches::ReDug() + QStringLiteral("\n\n") + GLBalanceBatches::ItemReDug() + QStringLiteral("\n\n") +
                          GLBalanceBatches::IsNull(),
                      values, QStringLiteral("选择凭证中没有凭证需要反登帐。"),
                      QStringLiteral("凭证反登帐执行完成，成功反登帐凭证总数为 %1 张。"));
}
