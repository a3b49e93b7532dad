// The automatic transfer run of TPeriodCloseDM: for each selected
// definition the account values of the period (GLAutoPostBatches's value batches,
// with the unposted vouchers through the simulated posting when asked), the
// line amounts from the formulas, one draft voucher in buffer 1, saved by
// the builder. The whole run is one server transaction after the option-row
// lock: a failure anywhere leaves no voucher and no definition changed.

#include "modules/periodclose/PeriodCloseDM.h"

#include "client/ShellText.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/periodclose/GLAutoPostBatches.h"
#include "ledger/PeriodCloseRows.h"
#include "ledger/GLBalanceBatches.h"
#include "ledger/GLBatchText.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QApplication>
#include <QStringList>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using namespace PeriodCloseRows;

namespace {

using Params = QList<std::pair<QString, QString>>;

// The check items of a term in the order of the value batch's field list:
// name, whether it is a text item.
struct Item {
    // The column name serves three datasets alike: the formula terms, the definition's lines and,
    // behind a TB. prefix, the value batch.
    const char* name;
    // Decides how the item is tested for presence and how its value is written into SQL: quoted
    // for a text, bare digits for an integer.
    bool text;
};
// The order is fixed so that the same set of items always yields the same field string.
// EvaluateFormula compares these strings to decide whether the last item batch can be reused.
const Item kFieldOrder[] = {{"DeptID", false},  {"EmpID", false},   {"SupplierID", false}, {"CustomerID", false},
                            {"FTCode", true},   {"WHCode", true},   {"PartID", false},     {"POCode", true},
                            {"OGCode", true},   {"SOCode", true},   {"Project", true},     {"DefRef1", false},
                            {"DefRef2", false}, {"DefRef3", false}, {"DefRef4", false},    {"DefRef5", false},
                            {"DefRef6", false}, {"DefRef7", false}, {"DefRef8", false}};
// The order of the value row's look-up.
const Item kMatchOrder[] = {{"Project", true},  {"SupplierID", false}, {"CustomerID", false}, {"DeptID", false},
                            {"EmpID", false},   {"PartID", false},     {"DefRef1", false},    {"DefRef2", false},
                            {"DefRef3", false}, {"DefRef4", false},    {"DefRef5", false},    {"DefRef6", false},
                            {"DefRef7", false}, {"DefRef8", false},    {"POCode", true},      {"OGCode", true},
                            {"SOCode", true},   {"FTCode", true},      {"WHCode", true}};
// The line's check items copied into the voucher line.
const char* const kLineItems[] = {"Project", "SupplierID", "CustomerID", "DeptID",  "EmpID",   "PartID",
                                  "DefRef1", "DefRef2",    "DefRef3",    "DefRef4", "DefRef5", "DefRef6",
                                  "DefRef7", "DefRef8",    "POCode",     "OGCode",  "SOCode",  "FTCode",
                                  "WHCode"};

// A text item counts when something is left after trimming, an integer item when it is above 0.
// Blank texts, 0 and negative ids are therefore treated as not chosen.
bool IsSet(const ClientDataSet& ds, const Item& item)
{
    return item.text ? !Text(ds, item.name).trimmed().isEmpty() : Int(ds, item.name) > 0;
}

QString Digits(int n) { return QString::number(n); }

// The transfer's batches declare the option row they lock.
QString LockText()
{
    return QStringLiteral("-- rights: 2054\n-- writes: T0100000\n") + GLBalanceBatches::LockStatement();
}

int CurrencyDigits()
{
    // Falls back to 2 decimals when the session has no CURDIGIT. A stored 0 is kept as 0, so
    // amounts are then rounded to whole units.
    const Variant digits = EntryData::SessionVar(QStringLiteral("CURDIGIT"));
    return digits.IsEmpty() || digits.IsNull() ? 2 : digits.ToInt();
}

void Reopen(ClientDataSet& ds, const QString& commandText)
{
    // Closed first so that Open fetches again with the new text. Passing an empty text drops the
    // condition left by the previous use.
    ds.Close();
    ds.SetCommandText(commandText);
    ds.Open();
}

} // namespace

void TPeriodCloseDM::AutoPostCommands()
{
    // The texts are kept with their placeholders still in them. RunAutoTransfers and
    // RunItemValueBatch put the filled copy into cmExecSQL, so these members can serve every
    // definition and term.
    cmDue = GLAutoPostBatches::Due();
    cmItemDue = GLAutoPostBatches::ItemDue();
    cmValueAccounts = GLAutoPostBatches::ValueAccounts();
    cmValue = GLAutoPostBatches::Value();
    cmItemValue = GLAutoPostBatches::ItemValue();
    cmClearItemTable = GLAutoPostBatches::ClearItemTable();
}

// Returns true only when at least one voucher was saved and the run committed. False covers both a
// failure and a run that ended well without vouchers; the dialog shown tells the two apart.
bool TPeriodCloseDM::RunAutoTransfers()
{
    const int period = Int(*cdsIF, "PeriodID");
    const QString due = Flag(*cdsIF, "DueTag") ? QStringLiteral("1") : QStringLiteral("0");
    const Variant docDate = cdsIF->FieldByName(QStringLiteral("DocDate")).Value();
    const QString currency = ShellText::Quoted(EntryData::SessionVar(QStringLiteral("SYSCUR")).ToString());
    // ExecuteSQL takes no text and sends whatever cmExecSQL holds, so each batch is filled and
    // stored there immediately before the call.
    const auto send = [this](const QString& text, const Params& params) {
        cmExecSQL = GLBatchText::ReplaceParam(text, params);
        ExecuteSQL();
    };

    QXDllExport::BeginWait();
    // Taken before the try because the loops below change SelectTag and LastDate in the client's
    // list, which the server transaction doesn't cover. The failure path puts this state back.
    const platform::DataSetSnapshot kept = cdsAutoPost->TakeSnapshot();
    QString message;
    QString failure;
    bool made = false;
    try {
        // Declared inside the try, so after an exception its scope has ended before the error
        // dialog waits for the user. Commit is the last statement of the block and is reached only
        // when nothing threw.
        QXDllExport::ServerTransaction transaction;
        // The lock comes before the period is read. The other way round, a close could be
        // committed between the check and the lock.
        QXDllExport::ExecuteBatch(LockText());
        // A close committed by another session since the form read the
        // period shows here: no voucher goes into a closed period.
        {
            ClientDataSet now;
            now.SetRemoteServer(QXDllExport::ShellConnection);
            now.SetProviderName(QStringLiteral("QX_SysInitInfo"));
            now.Open();
            // An empty answer is refused like a changed period, so the run goes on only when the
            // server confirms the period held in cdsIF.
            if (now.IsEmpty() || Int(now, "GLNowPeriodID") != period)
                throw platform::Error(QStringLiteral("凭证日期所在会计期间已经结账，不可以添加记账凭证。"));
        }
        for (int row = 1; row <= cdsAutoPost->RecordCount(); ++row) {
            cdsAutoPost->SetRecNo(row);
            if (!Flag(*cdsAutoPost, "SelectTag"))
                continue;
            const QString number = Text(*cdsAutoPost, "DocNum");
            // cdsItem gets the lines of the definition and cdsForAcct the formula terms of all
            // these lines together. DocIt ties a term to its line, and EvaluateFormula selects by
            // it.
            Reopen(*cdsItem, QStringLiteral("WHERE DocNum = ") + ShellText::Quoted(number) + QStringLiteral(" ORDER BY DocIt"));
            Reopen(*cdsForAcct,
                   QStringLiteral("WHERE DocNum = ") + ShellText::Quoted(number) + QStringLiteral(" ORDER BY DocIt, IDNum"));
            // The values of the accounts the formulas read, and only those rows
            // come back.
            bool items = false;
            // Each account is listed once, in the order first met: terms on 5001, 2202 and 5001
            // give "5001, 2202". The same pass notes whether a term names check items, which
            // decides about the item posting below.
            QStringList accounts;
            for (cdsForAcct->First(); !cdsForAcct->Eof(); cdsForAcct->Next()) {
                items = items || !Text(*cdsForAcct, "ItemDesc").isEmpty();
                if (const QString id = QString::number(Int(*cdsForAcct, "AcctID")); !accounts.contains(id))
                    accounts << id;
            }
            // A definition without terms, such as one built from constants, still needs a valid
            // list in the SQL text, hence the single id 0.
            const QString list = accounts.isEmpty() ? QStringLiteral("0") : accounts.join(QStringLiteral(", "));
            // The working tables cleared and the accounts' tree made: the
            // value text and the read of its rows are then the same for every
            // definition of the run, only this short text is new to the
            // session each time (#TGLAutoPost holds these accounts' rows alone).
            send(cmValueAccounts, {{QStringLiteral("@Accounts"), list}});
            // The order matters: the accounts batch drops the working tables, so the simulated
            // posting must follow it, and the value batch reads that posting when @DueTag is 1.
            // With 0 the values come from the balance tables and this step is left out.
            if (due == u"1")
                send(cmDue, {{QStringLiteral("@EndPeriod"), Digits(period)}, {QStringLiteral("@DateWhere"), QString()}});
            // Both ends of the range are the same period, so the movement columns cover that
            // period alone.
            send(cmValue, {{QStringLiteral("@CurrCode"), currency},
                           {QStringLiteral("@DueTag"), due},
                           {QStringLiteral("@BeginPeriod"), Digits(period)},
                           {QStringLiteral("@EndPeriod"), Digits(period)}});
            // Read again for each definition, since cdsValue still holds the rows of the preceding
            // definition's accounts.
            Reopen(*cdsValue, QString());
            // Needs the posting made by cmDue above, and is sent only if a term really asks for
            // check items.
            if (items && due == u"1")
                send(cmItemDue, {{QStringLiteral("@EndPeriod"), Digits(period)}});
            // Needs the lines, terms and account values opened above. It leaves the results in
            // AcctValue of cdsItem, where AppendTransferLine picks them up.
            ComputeLineValues();

            // NewVoucherHeader takes NumCa from cdsIF, and NewVoucherLine and SaveBuffer take
            // Explanation from it. The definition's values must therefore be there before the
            // voucher is begun.
            cdsIF->Edit();
            Set(*cdsIF, "NumCa", cdsAutoPost->FieldByName(QStringLiteral("NumCa")).Value());
            Set(*cdsIF, "Explanation", cdsAutoPost->FieldByName(QStringLiteral("DocDesc")).Value());
            cdsIF->Post();
            // Replaces header, lines and details of buffer 1 with empty ones, so nothing of the
            // previous definition's voucher carries over.
            NewVoucherHeader(1);
            ClientDataSet& header = *cdsV;
            Set(header, "DocStatus", Variant(QStringLiteral("CG")));
            Set(header, "StatusDesc", Variant(QStringLiteral("草稿")));
            Set(header, "TaxDate", header.FieldByName(QStringLiteral("DocDate")).Value());
            Set(header, "DueDate", header.FieldByName(QStringLiteral("DocDate")).Value());
            Set(header, "ApproveTag", Variant(false));
            for (const char* none : {"Ratifier", "RatifierID", "ApproveDate"})
                header.FieldByName(QLatin1String(none)).Clear();

            ClientDataSet& lines = *cdsVIt;
            // Counts the definition's lines, dropped ones included, so the kept lines stay in
            // order. Of three lines with a zero second one, 1 and 3 remain and Renumber makes them
            // 1 and 2.
            int position = 0;
            for (cdsItem->First(); !cdsItem->Eof(); cdsItem->Next()) {
                ++position;
                AppendTransferLine();
                // Tests the line just appended, which has to be still the current one after its
                // Post. Lines whose rounded amount is zero on both sides are removed again.
                if (!Amount(lines, "ItDebit").IsZero() || !Amount(lines, "ItCredit").IsZero()) {
                    lines.Edit();
                    // Replaces the provisional negative number that NewVoucherLine gave the line.
                    Set(lines, "DocIt", Variant(position));
                    Set(lines, "ItNum", Variant(position));
                    lines.Post();
                } else
                    lines.Delete();
            }
            Renumber(lines);
            // Summed from the lines that were kept, after rounding, so the header totals agree
            // with the stored line amounts.
            Decimal debit, credit;
            for (lines.First(); !lines.Eof(); lines.Next()) {
                debit += Amount(lines, "ItDebit");
                credit += Amount(lines, "ItCredit");
            }
            // NewVoucherHeader leaves the header in edit state. The check avoids a second Edit in
            // that case.
            if (header.State() != platform::dsEdit)
                header.Edit();
            Store(header, "DocDebit", debit);
            Store(header, "DocCredit", credit);
            header.Post();

            cdsAutoPost->Edit();
            // A voucher needs two lines. Clearing SelectTag also keeps the definition out of the
            // LastDate pass below, so a definition whose amounts are all zero isn't marked as
            // having run.
            if (lines.RecordCount() < 2) {
                Set(*cdsAutoPost, "SelectTag", Variant(false));
                cdsAutoPost->Post();
                continue;
            }
            // Ends the edit opened before the line count; no field has been changed on this path.
            cdsAutoPost->Post();
            SaveVouchers();
            made = true;
            // Must follow SaveVouchers, because the header gets its DocNum only while it is being
            // saved.
            message += QStringLiteral("期末 “") + Text(*cdsAutoPost, "DocDesc") +
                       QStringLiteral("”自动转账完成，产生凭证字号为：记 - ") + Text(header, "DocNum") + u'\n';
        }
        // The rows still selected are those whose voucher was saved. They get the voucher date as
        // LastDate and lose their selection, so the next run starts with nothing ticked.
        for (int row = 1; row <= cdsAutoPost->RecordCount(); ++row) {
            cdsAutoPost->SetRecNo(row);
            if (!Flag(*cdsAutoPost, "SelectTag"))
                continue;
            cdsAutoPost->Edit();
            Set(*cdsAutoPost, "LastDate", docDate);
            Set(*cdsAutoPost, "SelectTag", Variant(false));
            cdsAutoPost->Post();
        }
        // Sent before the commit, so the new LastDate values and the vouchers stand or fall
        // together.
        QXDllExport::ApplyUpdatesChecked(*cdsAutoPost);
        transaction.Commit();
    } catch (const std::exception& e) {
        // The text doubles as the failure mark for the code after the block. An exception without
        // a message therefore gets a general one, or it would pass for success.
        failure = EntryData::MessageOf(e);
        if (failure.isEmpty())
            failure = QStringLiteral("自动转账失败。");
    }
    // Placed after the catch so that both outcomes end the wait state before a dialog opens.
    QXDllExport::EndWait();
    if (!failure.isEmpty()) {
        // Nothing of the run remains: the list as it was given.
        cdsAutoPost->RestoreSnapshot(kept);
        QApplication::beep();
        QXUtils::ShowErrorInfo(failure);
        return false;
    }
    QXUtils::ShowInformation(message.isEmpty() ? QStringLiteral("期末自动转账完成，没有需要产生凭证的自动转账记录。") : message);
    return made;
}

// Works in two passes, because lines flagged CE take the difference of the other lines and so need
// the finished totals, wherever they stand in the definition.
void TPeriodCloseDM::ComputeLineValues()
{
    const int digits = CurrencyDigits();
    Decimal debit, credit;
    for (cdsItem->First(); !cdsItem->Eof(); cdsItem->Next()) {
        if (Flag(*cdsItem, "CE"))
            continue;
        // ConstValue counts only when the line's Const flag is set; a value left in the field
        // without the flag is ignored.
        const Decimal constant = Flag(*cdsItem, "Const") ? Amount(*cdsItem, "ConstValue") : Decimal();
        // The constant is added after the coefficient and before rounding. With 2 digits,
        // coefficient 0.1, a formula result of 1234.56 and a constant of 10, the line gets 123.456
        // + 10 = 133.456, stored as 133.46.
        const Decimal value = (Amount(*cdsItem, "Coefficient") * EvaluateFormula() + constant).Round(digits);
        cdsItem->Edit();
        Store(*cdsItem, "AcctValue", value);
        cdsItem->Post();
        (Text(*cdsItem, "DC") == u"D" ? debit : credit) += value;
    }
    for (cdsItem->First(); !cdsItem->Eof(); cdsItem->Next()) {
        if (!Flag(*cdsItem, "CE"))
            continue;
        // Fills the lighter side. With ordinary lines of 300 debit and 100 credit, a CE line on
        // "C" with coefficient 1 gets 200. CE lines are not added to the totals, so two of them
        // with 0.6 and 0.4 share the same 200 as 120 and 80.
        const Decimal difference = Text(*cdsItem, "DC") == u"C" ? debit - credit : credit - debit;
        cdsItem->Edit();
        Store(*cdsItem, "AcctValue", (Amount(*cdsItem, "Coefficient") * difference).Round(digits));
        cdsItem->Post();
    }
}

// Adds up the terms of the current cdsItem line. A term without check items reads its account's
// row in cdsValue, one with check items goes through the item batch, and a term that finds no row
// counts as 0. For example, +1 × 500 and -0.5 × 200 give 400.
Decimal TPeriodCloseDM::EvaluateFormula()
{
    const int line = Int(*cdsItem, "DocIt");
    Decimal value;
    bool itemRun = false;
    int lastAcct = 0;
    QString lastFields;
    for (cdsForAcct->First(); !cdsForAcct->Eof(); cdsForAcct->Next()) {
        // cdsForAcct holds the terms of the whole definition, so those of other lines are passed
        // over.
        if (Int(*cdsForAcct, "DocIt") != line)
            continue;
        const int acct = Int(*cdsForAcct, "AcctID");
        const QString column = GLAutoPostBatches::ValueColumn(Text(*cdsForAcct, "AcctValueType"));
        Decimal v;
        if (Text(*cdsForAcct, "ItemDesc").isEmpty()) {
            if (cdsValue->Locate(QStringLiteral("AcctID"), Variant(acct)))
                v = Amount(*cdsValue, column.toLatin1().constData());
        } else {
            // With DeptID 3 and SupplierID 7, fields is "TB.DeptID,TB.SupplierID,", where demands
            // both to be non-zero, and match is " AND SupplierID = 7 AND DeptID = 3". The first
            // two shape the batch; the last picks one row from its result.
            QString fields, where, match;
            for (const Item& item : kFieldOrder)
                if (IsSet(*cdsForAcct, item)) {
                    const QString name = QLatin1String(item.name);
                    fields += QStringLiteral("TB.") + name + u',';
                    where += item.text ? QStringLiteral("AND ISNULL(TB.%1,'') <> '' ").arg(name)
                                       : QStringLiteral("AND ISNULL(TB.%1,0) <> 0 ").arg(name);
                }
            // Name and value go into one arg call, so a percent sign followed by a digit inside a
            // text value isn't taken for a placeholder.
            for (const Item& item : kMatchOrder)
                if (IsSet(*cdsForAcct, item))
                    match += QStringLiteral(" AND %1 = %2")
                                 .arg(QLatin1String(item.name),
                                      item.text ? ShellText::Quoted(Text(*cdsForAcct, item.name))
                                                : QString::number(Int(*cdsForAcct, item.name)));
            // The batch computes every value of the chosen items, so terms that differ only in the
            // values can share it: DeptID 3 followed by DeptID 4 on the same account runs it once.
            // Only the directly preceding item term of this line is compared, and itemRun forces
            // the first run.
            if (!itemRun || acct != lastAcct || fields != lastFields) {
                RunItemValueBatch(fields, where, match);
                itemRun = true;
                lastAcct = acct;
                lastFields = fields;
            }
            Reopen(*cdsItemValue, QStringLiteral("WHERE AcctID = ") + QString::number(acct) + match);
            // No row means that the account has no values for this combination of items, and v
            // stays 0.
            if (!cdsItemValue->IsEmpty()) {
                cdsItemValue->First();
                v = Amount(*cdsItemValue, column.toLatin1().constData());
            }
        }
        const Variant c = cdsForAcct->FieldByName(QStringLiteral("Coefficient")).Value();
        // A term stored without coefficient counts once (the editor's default).
        const Decimal coefficient = c.IsEmpty() || c.IsNull() ? Decimal::FromInteger(1) : Decimal::FromVariant(c);
        // A SumType other than "-", an empty one included, adds the term.
        if (Text(*cdsForAcct, "SumType") == u"-")
            value -= coefficient * v;
        else
            value += coefficient * v;
    }
    return value;
}

// Builds #TGLItemAutoPost for the current term of cdsForAcct. The caller must leave that row
// current, because account, type and level code are read from it here.
void TPeriodCloseDM::RunItemValueBatch(const QString& itemFields, const QString& itemWhere, const QString&)
{
    const int period = Int(*cdsIF, "PeriodID");
    // Level codes work as prefixes: LIKE with the code and a trailing % takes the account itself
    // and whatever lies below it. The code is inserted by the last arg call, so its own characters
    // are not searched for markers.
    const QString levelCode = Text(*cdsForAcct, "LevelCode");
    // The term's account and its descendants of its type; an account without
    // level code is taken alone.
    const QString acctWhere =
        levelCode.isEmpty()
            ? QStringLiteral(" AND (TA.AcctID = %1)").arg(Int(*cdsForAcct, "AcctID"))
            : QStringLiteral(" AND (TA.AcctType = %1 AND TA.LevelCode LIKE %2)")
                  .arg(Int(*cdsForAcct, "AcctType"))
                  .arg(ShellText::Quoted(levelCode + u'%'));
    // The previous term's item tables are dropped first, since the batch below creates them anew.
    cmExecSQL = cmClearItemTable;
    ExecuteSQL();
    cmExecSQL = GLBatchText::ReplaceParam(
        cmItemValue, {{QStringLiteral("@CurrCode"),
                       ShellText::Quoted(EntryData::SessionVar(QStringLiteral("SYSCUR")).ToString())},
                      {QStringLiteral("@DueTag"), Flag(*cdsIF, "DueTag") ? QStringLiteral("1") : QStringLiteral("0")},
                      {QStringLiteral("@AcctWhere"), acctWhere},
                      {QStringLiteral("@ItemWhere"), itemWhere},
                      {QStringLiteral("@ItemFields"), itemFields},
                      {QStringLiteral("@BeginPeriod"), Digits(period)},
                      {QStringLiteral("@EndPeriod"), Digits(period)}});
    ExecuteSQL();
}

// Turns the current cdsItem line into a posted line of buffer 1. ComputeLineValues must have
// filled AcctValue, and NewVoucherHeader must have opened the buffer.
void TPeriodCloseDM::AppendTransferLine()
{
    ClientDataSet& lines = *cdsVIt;
    lines.Append();
    // Fills the defaults from the header and cdsIF. The assignments below must come after it, as
    // they replace the general explanation with the line's own.
    NewVoucherLine(1);
    Set(lines, "ItNum", Variant(lines.RecordCount() + 1));
    Set(lines, "ItStatus", Variant(QStringLiteral("0")));
    const Variant explanation = cdsItem->FieldByName(QStringLiteral("Explanation")).Value();
    Set(lines, "ItExplanation", explanation);
    Set(lines, "ItExExplanation", explanation);
    Set(lines, "ItAcctID", cdsItem->FieldByName(QStringLiteral("AcctID")).Value());
    Set(lines, "ItAcctCode", Variant(Text(*cdsItem, "AcctCode")));
    // FullName is used when the provider delivers such a column, otherwise the plain account name.
    Set(lines, "ItAcctName", Variant(Text(*cdsItem, cdsItem->FindField(QStringLiteral("FullName")) ? "FullName" : "AcctName")));
    const Decimal value = Amount(*cdsItem, "AcctValue");
    const bool debit = Text(*cdsItem, "DC") == u"D";
    // As in ComputeLineValues, a DC other than "D" means credit. A negative value stays on its
    // side with its sign and isn't moved to the other one.
    Store(lines, debit ? "ItDebit" : "ItCredit", value);
    // The foreign currency columns repeat the same amount, because NewVoucherLine has set the line
    // to the system currency.
    Store(lines, debit ? "ItDebitFC" : "ItCreditFC", value);
    Store(lines, "ItTotalFC", value);
    for (const char* item : kLineItems)
        Set(lines, item, cdsItem->FieldByName(QLatin1String(item)).Value());
    // Built from the definition's line and not from the voucher line, as cdsItem is the row that
    // supplied the item values.
    Set(lines, "ItDesc", Variant(BuildCheckItemText(*cdsItem)));
    lines.Post();
}
