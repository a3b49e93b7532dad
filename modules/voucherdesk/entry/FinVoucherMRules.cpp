// The voucher entry form's rules that need no form (FinVoucherMRules.h).

#include "modules/voucherdesk/entry/FinVoucherMRules.h"

#include "documents/entry/EntryData.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "modules/voucherdesk/lines/VoucherCheckItems.h"
#include "platform/data/Field.h"

#include <algorithm>

using platform::ClientDataSet;
using platform::Field;
using platform::FieldType;
using platform::Variant;

namespace FinVoucherMRules {

namespace {

// Small builders turn modes, dates and numbers into parameters, SQL conditions, a one-row
// condition record and print rows, while RunSaveCheck uses two of the SQL builders to judge a
// whole voucher. The save check goes from cheap to costly: editor texts, two look-ups through the
// scratch dataset, then a walk over the lines. The walk moves the line dataset's cursor, so the
// position is part of the result: it stays on a failing line for the form to focus. Header
// failures come back as a warning in the outcome, line failures through the data module's error
// text.
QString IsoLiteral(const QDate& date)
{
    return u'\'' + date.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

} // namespace

ModuleParams ReadModuleParams(const QString& mode, const QString& subMode)
{
    ModuleParams p;
    // "B" therefore opens as Entry below, since the action is chosen from the mapped mode, not
    // from the raw parameter.
    p.moduleMode = mode == QLatin1String("B") || mode == QLatin1String("O") ? QStringLiteral("E") : mode;
    // Only the three sign-off modes replace this, so a copy or a reversal runs with moduleMode "C"
    // and voucherMode "E".
    p.voucherMode = QStringLiteral("E");
    if (mode == QLatin1String("Approve") || mode == QLatin1String("Check") || mode == QLatin1String("Cashier")) {
        p.voucherMode = mode;
        p.action = OpenAction::SignOff;
    } else if (mode == QLatin1String("C") && subMode == QLatin1String("Copy")) {
        p.action = OpenAction::Copy;
    } else if (mode == QLatin1String("C") && subMode == QLatin1String("Redoc")) {
        p.action = OpenAction::Reverse;
    } else {
        // "C" with any other subMode also ends here and gets Base, as its mapped mode is not "E".
        p.remarkReadOnly = true;
        p.action = p.moduleMode == QLatin1String("E") ? OpenAction::Entry : OpenAction::Base;
    }
    return p;
}

// Both ends are inclusive: 2026-03-31 gives WHERE PostingFrom <= '2026-03-31' AND PostingTo >=
// '2026-03-31', which finds a period ending that day. The date must be valid, because an invalid
// one formats to an empty literal; RunSaveCheck tests the field for null first.
QString PeriodOfDateCommand(const QDate& date)
{
    const QString day = IsoLiteral(date);
    return QStringLiteral("WHERE PostingFrom <= ") + day + QStringLiteral(" AND PostingTo >= ") + day;
}

QString PeriodVouchersCondition(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("(PeriodID = -1)");
    // The outer parentheses keep the two comparisons together when the condition is joined to
    // others.
    return QStringLiteral("(DocDate >= ") + IsoLiteral(from) + QStringLiteral(" AND DocDate <= ") + IsoLiteral(to) +
           u')';
}

QString DuplicateNumberCommand(int docEntry, int periodID, const Variant& numCa, const QString& docNum)
{
    // A null word needs IS NULL, since in SQL an equality with NULL matches no row.
    const QString word = numCa.IsEmpty() ? QStringLiteral("NumCa IS NULL")
                                         : QStringLiteral("NumCa = %1").arg(numCa.ToInt());
    const QString period = periodID < 0 ? QString() : QStringLiteral("PeriodID = %1 AND ").arg(periodID);
    // Entry 12, period 5, word 2 and number 7 give WHERE DocEntry <> 12 AND PeriodID = 5 AND NumCa
    // = 2 AND DocNum = '7'. The number is joined on as quoted text and not passed through arg(),
    // so a percent sign in it cannot be taken for a placeholder.
    return QStringLiteral("WHERE DocEntry <> %1 AND ").arg(docEntry) + period + word +
           QStringLiteral(" AND DocNum = ") + EntryData::Quoted(docNum);
}

QString SignOffNavigationWhere(const QString& mode)
{
    // ISNULL makes a tag that was never set count as 0, so such vouchers still appear as waiting.
    // The cashier's step does not depend on CheckTag, so checking and signing can come in either
    // order.
    if (mode == QLatin1String("Cashier"))
        return QStringLiteral("ISNULL(CashierID,0) = 0 AND ISNULL(ApproveTag,0) = 1 AND ISNULL(DueTag,0) = 0");
    if (mode == QLatin1String("Check"))
        return QStringLiteral("ISNULL(CheckTag,0) = 0 AND ISNULL(ApproveTag,0) = 1 AND ISNULL(DueTag,0) = 0");
    return QStringLiteral("ISNULL(ApproveTag,0) = 0 AND ISNULL(DueTag,0) = 0");
}

// ------------------------------------------------------------------ ledger

void CreateLedgerCondition(ClientDataSet& record)
{
    // An open record already has its structure, so repeated ledger calls reuse it. Otherwise the
    // field list is cleared first, so that no field is added twice.
    if (record.Active())
        return;
    record.ClearFields();
    record.AddField(QStringLiteral("DataType"), FieldType::Integer);
    record.AddField(QStringLiteral("CurrCode"), FieldType::WideString, 20);
    record.AddField(QStringLiteral("BeginCurrCode"), FieldType::WideString, 20);
    record.AddField(QStringLiteral("OnlyIsNode"), FieldType::Boolean);
    record.AddField(QStringLiteral("BeginLevels"), FieldType::Integer);
    record.AddField(QStringLiteral("EndLevels"), FieldType::Integer);
    record.AddField(QStringLiteral("BeingTag"), FieldType::Boolean);
    record.AddField(QStringLiteral("BeingBalanceTag"), FieldType::Boolean);
    record.AddField(QStringLiteral("DueTag"), FieldType::Boolean);
    record.AddField(QStringLiteral("Frozen"), FieldType::Boolean);
    record.AddField(QStringLiteral("IsOffsetting"), FieldType::Boolean);
    record.AddField(QStringLiteral("BeginAcctID"), FieldType::Integer);
    record.AddField(QStringLiteral("BeginPeriodID"), FieldType::Integer);
    record.AddField(QStringLiteral("EndPeriodID"), FieldType::Integer);
    record.CreateDataSet();
}

QString LedgerConditionPacket(ClientDataSet& record, int acctID, int periodID, const QString& sysCur)
{
    CreateLedgerCondition(record);
    // Exactly one row must go out, so the row of an earlier call is removed first.
    record.EmptyDataSet();
    record.Append();
    const auto put = [&record](const char* name, const Variant& value) {
        record.FieldByName(QLatin1String(name)).SetValue(value);
    };
    put("DataType", Variant(LedgerDataType));
    put("CurrCode", Variant(QStringLiteral("ALLCUR")));
    put("BeginCurrCode", Variant(sysCur));
    put("OnlyIsNode", Variant(false));
    put("BeginLevels", Variant(1));
    put("EndLevels", Variant(10));
    put("BeingTag", Variant(false));
    put("BeingBalanceTag", Variant(false));
    put("DueTag", Variant(true));
    put("Frozen", Variant(true));
    put("IsOffsetting", Variant(false));
    put("BeginAcctID", Variant(acctID));
    // The same period at both ends limits the ledger to that single period.
    put("BeginPeriodID", Variant(periodID));
    put("EndPeriodID", Variant(periodID));
    record.Post();
    // Merged before the packet is taken, so the XML carries the row as plain data and not as a
    // pending insert.
    record.MergeChangeLog();
    return record.XMLData();
}

// ---------------------------------------------------------------- printing

void FillPrintRows(ClientDataSet& print, const ClientDataSet& header, ClientDataSet& lines, int lineCount)
{
    for (int i = 0; i < print.FieldCount(); ++i)
        print.Fields(i).SetReadOnly(false);
    // Each print field with its header and line source, found once.
    struct Source {
        Field* target;
        const Field* header;
        const Field* line;
    };
    QList<Source> sources;
    for (int i = 0; i < print.FieldCount(); ++i) {
        Field& f = print.Fields(i);
        // A header without a row supplies nothing, so the print fields then depend on the lines
        // alone.
        const Field* h = EntryData::HasRow(header) ? header.FindField(f.FieldName()) : nullptr;
        const Field* l = lines.Active() ? lines.FindField(f.FieldName()) : nullptr;
        if (h || l)
            sources.append({&f, h, l});
    }
    // 0 stands for no position to return to.
    const int at = lines.Active() && !lines.IsEmpty() ? lines.RecNo() : 0;
    // The smaller count wins: with lineCount 3 and 4 records, the uncounted entry row is not
    // printed, and a count above the records never leads past the end.
    const int rows = lines.Active() ? std::min(lineCount, lines.RecordCount()) : 0;
    for (int row = 1; row <= rows; ++row) {
        lines.SetRecNo(row);
        print.Append();
        for (const Source& s : sources) {
            if (s.header)
                s.target->SetValue(s.header->Value());
            // Written after the header, so a same-named line field replaces the header's value
            // even when the line's value is null.
            if (s.line)
                s.target->SetValue(s.line->Value());
        }
        print.Post();
    }
    if (at > 0)
        lines.SetRecNo(at);
    print.MergeChangeLog();
}

} // namespace FinVoucherMRules

// ------------------------------------------------------------- save check

namespace FinVoucherMRules {

namespace {

bool Blank(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    // Only missing text counts as blank here: a field holding 0 is not blank, so amounts are
    // tested with ZeroAmounts instead.
    return !f || f->IsNull() || f->AsString().trimmed().isEmpty();
}

bool Flag(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() && f->AsBoolean();
}

bool ZeroAmounts(const ClientDataSet& line)
{
    // Each side is tested by itself and not their difference, so a line with equal debit and
    // credit is not taken for empty.
    return PartLineRules::Value(line, "ItDebit").IsZero() && PartLineRules::Value(line, "ItCredit").IsZero();
}

// n is the line's ItNum as the user sees it, not its position in the dataset.
QString LineText(int n, const QString& what)
{
    return QStringLiteral("必须选择凭证第 %1 行分录的").arg(n) + what + u'。';
}

// The cash-flow assignment rows hold a row of the line.
bool FlowAssigned(ClientDataSet& flowItems, const Variant& docIt)
{
    if (!flowItems.Active() || flowItems.IsEmpty())
        return false;
    const Field& f = flowItems.FieldByName(QStringLiteral("DocIt"));
    // The search moves the cursor of flowItems and leaves it on the match or at the end; f reads
    // the row the cursor is on.
    for (flowItems.First(); !flowItems.Eof(); flowItems.Next()) {
        if (!f.IsNull() && f.AsInteger() == docIt.ToInt())
            return true;
    }
    return false;
}

} // namespace

bool DropEmptyLastLine(ClientDataSet& lines, int lineCount)
{
    // lineCount may be lower than the number of records, because the blank entry row is not
    // counted: with 3 lines and 4 records, record 3 is examined. A count outside the dataset
    // deletes nothing.
    if (lineCount <= 0 || lineCount > lines.RecordCount())
        return false;
    lines.SetRecNo(lineCount);
    // The explanation is not looked at, since it may have been carried from the line before. When
    // the line stays, the cursor is left on it, and the caller has to restore the position.
    if (!ZeroAmounts(lines) || !Blank(lines, "ItAcctCode"))
        return false;
    lines.Delete();
    return true;
}

SaveCheckOutcome RunSaveCheck(TFinVoucherDM& dm, ClientDataSet& publicData, const SaveCheckInput& in)
{
    SaveCheckOutcome out;
    ClientDataSet& e = dm.cdsEntry;
    ClientDataSet& line = dm.cdsItem;
    // For failures found before the line walk: the outcome is filled and returned in one step, and
    // the line cursor has not been moved yet.
    const auto header = [&](CheckFocus::Kind kind, const QString& name, const QString& text) {
        out.focus = {kind, name};
        out.warning = text;
        return out;
    };
    if (in.docNumText.trimmed().isEmpty())
        return header(CheckFocus::Editor, QStringLiteral("edDocNum"), QStringLiteral("必须输入凭证编号！"));
    if (in.docDateText.trimmed().isEmpty())
        return header(CheckFocus::Editor, QStringLiteral("edDocDate"), QStringLiteral("必须输入凭证日期！"));
    if (dm.LineCount() == 0)
        return header(CheckFocus::Grid, QString(), QStringLiteral("必须输入凭证分录！"));
    // Lines that cannot be edited end the check with success before the look-ups, so the header is
    // not touched either.
    if (in.projectReadOnly) {
        out.ok = true;
        return out;
    }

    // The period of the date.
    const Field& docDate = e.FieldByName(QStringLiteral("DocDate"));
    bool periodFound = false;
    if (!docDate.IsNull()) {
        // The scratch dataset is closed before it gets a new provider and command, since it may
        // still hold the result of an earlier look-up.
        publicData.Close();
        publicData.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
        publicData.SetCommandText(PeriodOfDateCommand(docDate.AsDateTime().Date()));
        publicData.Open();
        periodFound = !publicData.IsEmpty();
    }
    if (!periodFound)
        return header(CheckFocus::Editor, QStringLiteral("edDocDate"),
                      QStringLiteral("输入凭证日期无效，未指定凭证日期所在期间。"));
    // Has to be read now, as the same dataset is closed and reused for the duplicate search.
    const int periodID = publicData.FieldByName(QStringLiteral("PeriodID")).AsInteger();
    // A header already being edited or inserted keeps its pending changes; only one at rest is put
    // into edit. The period is posted at this point, so it stays in the header even if a later
    // check fails.
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QStringLiteral("PeriodID")).SetAsInteger(periodID);
    e.Post();

    // Another voucher of the period with the same word and number.
    publicData.Close();
    // The header's own provider is used, so the search covers the same kind of document as the one
    // being saved.
    publicData.SetProviderName(e.ProviderName());
    publicData.SetCommandText(DuplicateNumberCommand(e.FieldByName(QStringLiteral("DocEntry")).AsInteger(), periodID,
                                                     e.FieldByName(QStringLiteral("NumCa")).Value(),
                                                     e.FieldByName(QStringLiteral("DocNum")).AsString()));
    publicData.Open();
    // The answer is kept before the dataset is closed.
    const bool duplicate = !publicData.IsEmpty();
    publicData.Close();
    if (duplicate)
        return header(CheckFocus::Editor, QStringLiteral("edDocNum"),
                      QStringLiteral("输入凭证字号无效，凭证日期所在期间已经存在此凭证字号。"));

    // A carried last line that holds nothing but the explanation goes.
    int remembered = line.Active() && !line.IsEmpty() ? line.RecNo() : 0;
    if (in.dropCarriedLine && DropEmptyLastLine(line, dm.LineCount())) {
        dm.SetLineCount(dm.LineCount() - 1);
        remembered = std::min(remembered, dm.LineCount());
    }

    const bool open = !Flag(e, "DueTag");
    QString failure;
    bool unassigned = false;
    platform::Decimal unassignedSum;
    // Limited to the counted lines, so a blank entry row after them does not fail for its missing
    // account.
    const int lines = std::min(dm.LineCount(), line.RecordCount());
    for (int row = 1; row <= lines && failure.isEmpty(); ++row) {
        line.SetRecNo(row);
        const int n = line.FieldByName(QStringLiteral("ItNum")).AsInteger();
        // Records the focus and the text but does not move the cursor, so a column focus applies
        // to the row that failed.
        const auto fail = [&](CheckFocus::Kind kind, const QString& name, const QString& text) {
            out.focus = {kind, name};
            failure = text;
        };
        if (row == 1 && Blank(line, "ItExplanation")) {
            fail(CheckFocus::Column, QStringLiteral("ItExplanation"), QStringLiteral("必须输入凭证第一行分录的摘要信息。"));
            break;
        }
        // The account's ID is tested, not the code: a code that was typed but led to no account
        // fails too.
        if (line.FieldByName(QStringLiteral("ItAcctID")).AsInteger() <= 0) {
            fail(CheckFocus::Column, QStringLiteral("ItAcctCode"), LineText(n, QStringLiteral("会计科目")));
            break;
        }
        if (ZeroAmounts(line)) {
            fail(CheckFocus::Column, QStringLiteral("ItDebit"),
                 QStringLiteral("必须输入凭证第 %1 行分录的发生金额。").arg(n));
            break;
        }
        if (!open)
            continue;
        const bool bank = Flag(line, "AcctIsBank");
        // Bank, cash and journal accounts are the ones that need an assignment.
        if (in.cashFlowRequired && (bank || Flag(line, "AcctIsCash") || Flag(line, "AcctJournal")) &&
            !FlowAssigned(dm.cdsFlowItem, line.FieldByName(QStringLiteral("DocIt")).Value())) {
            // Debits add and credits subtract, so a transfer between two cash accounts needs no
            // assignment: 500 debit and 500 credit give 0. With 500 and 300 the sum is 200, and
            // the save is refused after the loop.
            unassignedSum += PartLineRules::Value(line, "ItDebit") - PartLineRules::Value(line, "ItCredit");
            unassigned = true;
            continue;
        }
        // The method is asked for before the date, so a line lacking both reports the method.
        if (in.settlementRequired && bank) {
            if (Blank(line, "PayMethod"))
                fail(CheckFocus::Editor, QStringLiteral("edPayMethod"), LineText(n, QStringLiteral("结算方式")));
            else if (Blank(line, "PayDate"))
                fail(CheckFocus::Editor, QStringLiteral("edPayDate"), LineText(n, QStringLiteral("结算日期")));
            if (!failure.isEmpty())
                break;
        }
        const QString format = line.FieldByName(QStringLiteral("ACItemFormat")).AsString();
        for (const VoucherCheckItems::RequiredItem& item : VoucherCheckItems::kRequiredItems) {
            if (!VoucherCheckItems::Requires(format, item) || !Blank(line, item.field))
                continue;
            // The missing item is named by its fixed word if it has one, else by the form's label
            // for its slot, else by the account set's own item word. Without a slotLabel function
            // the name is left empty.
            const QString what = item.word      ? QString::fromUtf8(item.word)
                                 : item.slot > 0 ? (in.slotLabel ? in.slotLabel(item.slot) : QString())
                                                 : in.itemCaption;
            fail(CheckFocus::Editor, QLatin1String(item.editor), LineText(n, what));
            // Leaves only the inner loop; the outer one stops because failure is no longer empty,
            // before the cursor moves on.
            break;
        }
    }
    if (unassigned && !unassignedSum.IsZero())
        failure = QStringLiteral("必须为此凭证指定现金流量表项目。");
    // Handed over on success as well, then as an empty text.
    dm.SetCheckErrorText(failure);

    const auto restore = [&] {
        // Checked again because the dataset may have lost its last line.
        if (remembered > 0 && remembered <= line.RecordCount())
            line.SetRecNo(remembered);
    };
    out.ok = failure.isEmpty();
    // Evaluated left to right, so CheckWordRules runs only when the lines passed and the voucher
    // is neither automatic nor approved.
    if (out.ok && e.FieldByName(QStringLiteral("AutoTag")).AsString() != QLatin1String("Y") && !Flag(e, "ApproveTag") &&
        !dm.CheckWordRules()) {
        out.ok = false;
        out.focus = {CheckFocus::Grid, QString()};
        // Needed here because ok is now false and the restore below is skipped; this failure
        // concerns the whole voucher, not the line the walk ended on.
        restore();
    }
    // After a line failure the cursor stays where it stopped, so the form's focus lands on that
    // line.
    if (out.ok)
        restore();
    return out;
}

} // namespace FinVoucherMRules
