#include "modules/cashbank/JournalImport.h"
#include "modules/cashbank/LineFields.h"

#include "controls/QXUtils.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QHash>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace cashbank {

namespace {

struct Period {
    int year = 0, no = 0;
    QString code, name;
};

} // namespace

const QStringList& CheckItemFields()
{
    static const QStringList fields = [] {
        QStringList f{QStringLiteral("SupplierID"), QStringLiteral("SuppCode"), QStringLiteral("SuppName"),
                      QStringLiteral("CustomerID"), QStringLiteral("CustCode"), QStringLiteral("CustName"),
                      QStringLiteral("DeptID"),     QStringLiteral("DeptCode"), QStringLiteral("DeptName"),
                      QStringLiteral("EmpID"),      QStringLiteral("EmpCode"),  QStringLiteral("EmpName"),
                      QStringLiteral("FTCode"),     QStringLiteral("WHCode"),   QStringLiteral("WHName"),
                      QStringLiteral("PartID"),     QStringLiteral("PartCode"), QStringLiteral("PartDesc"),
                      QStringLiteral("ProjCode"),   QStringLiteral("ProjTitle"), QStringLiteral("OGCode"),
                      QStringLiteral("OGName"),     QStringLiteral("SOCode"),   QStringLiteral("SOName"),
                      QStringLiteral("POCode"),     QStringLiteral("POName")};
        for (int n = 1; n <= 8; ++n)
            f << QStringLiteral("DefRef%1").arg(n) << QStringLiteral("DefRef%1Code").arg(n)
              << QStringLiteral("DefRef%1Name").arg(n);
        return f;
    }();
    return fields;
}

const ImportTarget& BankJournalImport()
{
    static const ImportTarget t{BankJournal(),
                                QStringLiteral("QX_FINVoucherImportToBankJournal"),
                                QStringLiteral(" 引入银行存款日记账：依据总账日记账条目"),
                                QStringLiteral("按银行科目"),
                                QStringLiteral("引入银行存款日记账完毕。"),
                                QStringLiteral("从总账引入，按银行科目引入"),
                                QStringLiteral("从总账引入，按对方科目引入"),
                                true};
    return t;
}

void CreateImportAccounts(ClientDataSet& accounts)
{
    accounts.Close();
    accounts.ClearFields();
    auto& defs = accounts.GetFieldDefs();
    defs.Clear();
    defs.Add(QStringLiteral("RowID"), platform::FieldType::Integer);
    defs.Add(QStringLiteral("AcctID"), platform::FieldType::Integer);
    defs.Add(QStringLiteral("SelectTag"), platform::FieldType::Boolean);
    defs.Add(QStringLiteral("AcctCode"), platform::FieldType::WideString, 64);
    defs.Add(QStringLiteral("CurrCode"), platform::FieldType::WideString, 8);
    defs.Add(QStringLiteral("AcctDesc"), platform::FieldType::WideString, 128);
    defs.Add(QStringLiteral("ResultDesc"), platform::FieldType::WideString, 256);
    defs.Add(QStringLiteral("BeginPeriod"), platform::FieldType::Integer);
    defs.Add(QStringLiteral("LastPeriod"), platform::FieldType::Integer);
    defs.Add(QStringLiteral("DeciDigit"), platform::FieldType::Integer);
    accounts.CreateDataSet();
}

ImportCondition ComposeImport(const ImportTarget& target, const ImportOptions& o, ClientDataSet& accounts,
                              ImportResult& r)
{
    Q_UNUSED(target);
    ImportCondition c;
    if (o.year < 1900) {
        r.information = true;
        r.focus = ImportResult::Year;
        r.message = QStringLiteral("没有输入凭证年。");
        return c;
    }
    if (o.periodNo <= 0) {
        r.information = true;
        r.focus = ImportResult::Period;
        r.message = QStringLiteral("没有输入期间号。");
        return c;
    }
    QString where = QStringLiteral("DocStatus <> 'CA' AND PeriodYear = %1 AND PeriodNo = %2").arg(o.year).arg(o.periodNo);

    // The target period.
    {
        ClientDataSet p;
        p.SetRemoteServer(QXDllExport::ShellConnection);
        p.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
        p.SetCommandText(o.systemDate ? QStringLiteral("WHERE PostingFrom <= ") + IsoDateText(o.today) +
                                            QStringLiteral(" AND PostingTo >= ") + IsoDateText(o.today)
                                      : QStringLiteral("WHERE [Year] = %1 AND [No] = %2").arg(o.year).arg(o.periodNo));
        p.Open();
        if (p.IsEmpty()) {
            r.focus = ImportResult::Period;
            r.message = QStringLiteral("引入凭证期间无效。");
            return c;
        }
        c.targetPeriod = FieldInt(p, "PeriodID");
        c.postingFrom = p.FieldByName(QStringLiteral("PostingFrom")).AsDateTime().Date();
        c.postingTo = p.FieldByName(QStringLiteral("PostingTo")).AsDateTime().Date();
    }

    // The accounts selected, in grid order.
    QStringList terms;
    accounts.DisableControls();
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        accounts.Edit();
        accounts.FieldByName(QStringLiteral("ResultDesc")).Clear();
        accounts.Post();
    }
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const Field& tag = accounts.FieldByName(QStringLiteral("SelectTag"));
        if (tag.IsNull() || !tag.AsBoolean())
            continue;
        if (c.targetPeriod < FieldInt(accounts, "LastPeriod")) {
            r.message = QStringLiteral("引入账户第 %1 行的引入期间无效。").arg(accounts.RecNo());
            accounts.EnableControls();
            return c;
        }
        const QString code = QuotedText(FieldText(accounts, "AcctCode"));
        const QString curr = QuotedText(FieldText(accounts, "CurrCode"));
        terms << (o.basis == 0 ? QStringLiteral("(ItAcctCode = ") + code + QStringLiteral(" AND ItCur = ") + curr + u')'
                               : QStringLiteral("(OffsettingAcctCode = ") + code + QStringLiteral(" AND OffsItCur = ") +
                                     curr + u')');
    }
    accounts.First();
    accounts.EnableControls();
    if (terms.isEmpty()) {
        r.focus = ImportResult::Accounts;
        r.message = QStringLiteral("没有选择需要引入的账户。");
        return c;
    }

    if (o.todayOnly)
        where += QStringLiteral(" AND DocDate = ") + IsoDateText(o.today);
    if (o.numCa != -1)
        where += QStringLiteral(" AND NumCa = %1").arg(o.numCa);
    if (!o.maker.trimmed().isEmpty())
        where += QStringLiteral(" AND Maker = ") + QuotedText(o.maker.trimmed());
    if (!o.numFrom.isEmpty() && !o.numTo.isEmpty())
        where += QStringLiteral(" AND (DocNum >= ") + QuotedText(o.numFrom) + QStringLiteral(" AND DocNum <= ") +
                 QuotedText(o.numTo) + u')';
    else if (!o.numFrom.isEmpty())
        where += QStringLiteral(" AND DocNum = ") + QuotedText(o.numFrom);
    if (o.approve == 0)
        where += QStringLiteral(" AND ApproveTag = 1");
    else if (o.approve == 1)
        where += QStringLiteral(" AND ApproveTag <> 1");
    if (o.posted == 0)
        where += QStringLiteral(" AND DueTag = 1");
    else if (o.posted == 1)
        where += QStringLiteral(" AND DueTag <> 1");

    c.commandText = QStringLiteral("WHERE ") + where + QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) +
                    u')' +
                    (o.basis == 0 ? QStringLiteral(" ORDER BY ItAcctCode, ItCur, PeriodYear, PeriodNo, DocIndex, DocDate, "
                                                   "NumCa, DocNum")
                                  : QStringLiteral(" ORDER BY OffsettingAcctCode, OffsItCur, PeriodYear, PeriodNo, "
                                                   "DocIndex, DocDate, NumCa, DocNum"));
    return c;
}

ImportResult RunImport(const ImportTarget& target, const ImportOptions& o, ClientDataSet& accounts,
                       ClientDataSet& candidates, ClientDataSet& lines)
{
    ImportResult r;
    const ImportCondition c = ComposeImport(target, o, accounts, r);
    if (!r.message.isEmpty())
        return r;

    QXDllExport::WaitScope wait;
    // The periods, for the lines' period columns.
    QHash<int, Period> periods;
    {
        ClientDataSet p;
        p.SetRemoteServer(QXDllExport::ShellConnection);
        p.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
        p.SetCommandText(QStringLiteral("WHERE 1=1"));
        p.Open();
        for (p.First(); !p.Eof(); p.Next())
            periods.insert(FieldInt(p, "PeriodID"),
                           {FieldInt(p, "Year"), FieldInt(p, "No"), FieldText(p, "PeriodCode"), FieldText(p, "PeriodName")});
    }

    lines.Close();
    lines.SetRemoteServer(QXDllExport::ShellConnection);
    lines.SetProviderName(target.table.provider);
    lines.SetCommandText(QStringLiteral("WHERE -1=1"));
    lines.Open();
    candidates.Close();
    candidates.SetRemoteServer(QXDllExport::ShellConnection);
    candidates.SetProviderName(target.candidateProvider);
    candidates.SetCommandText(c.commandText);
    candidates.Open();

    const bool byOwn = o.basis == 0;
    const QString groupCode = byOwn ? QStringLiteral("ItAcctCode") : QStringLiteral("OffsettingAcctCode");
    const QString groupCurr = byOwn ? QStringLiteral("ItCur") : QStringLiteral("OffsItCur");
    const auto setResult = [&](const QString& code, const QString& curr, const QString& text) {
        const Variant key(QList<Variant>{Variant(code), Variant(curr)});
        if (accounts.Locate(QStringLiteral("AcctCode;CurrCode"), key)) {
            accounts.Edit();
            accounts.FieldByName(QStringLiteral("ResultDesc")).SetAsString(text);
            accounts.Post();
        }
    };
    const auto deciDigitOf = [&](const QString& curr) {
        // The first account row kept in that currency.
        for (int row = 1; row <= accounts.RecordCount(); ++row) {
            accounts.SetRecNo(row);
            if (FieldText(accounts, "CurrCode") == curr)
                return FieldInt(accounts, "DeciDigit");
        }
        return 2;
    };

    // Check items: by own line the offsetting line's (O_…), by offsetting
    // line the row's own.
    QList<std::pair<QString, QString>> items;
    for (const QString& f : CheckItemFields()) {
        const QString from = byOwn ? QStringLiteral("O_") + f : f;
        if (lines.FindField(f) && candidates.FindField(from))
            items.append({f, from});
    }

    QString code, curr;
    int voucherCount = 0, lineCount = 0, lastEntry = 0;
    bool inGroup = false;
    QHash<QDate, int> dateIndexes;   // of the current account: the last day sequence given
    int dateIndex = 0;
    const QString userName = QXDllExport::GetUserName();
    const QString userID = QXDllExport::GetUserID();
    const Variant now(QXDllExport::GetSysDateTime());
    // One server transaction from the keys to the commit: the lines' keys
    // are taken inside it as one block (one call and one commit for the
    // run; a failed run gives them back with the rollback) and the day
    // sequences read in it.
    bool begun = false;
    try {
        QXDllExport::ServerBeginTrans();
        begun = true;
        int nextKey = candidates.IsEmpty() ? 0 : NewLineKeys(target.table, candidates.RecordCount());
        for (candidates.First(); !candidates.Eof(); candidates.Next()) {
            const QString rowCode = candidates.FieldByName(groupCode).AsString();
            const QString rowCurr = candidates.FieldByName(groupCurr).AsString();
            const int entry = FieldInt(candidates, "DocEntry");
            if (!inGroup || rowCode != code || rowCurr != curr) {
                if (inGroup)
                    setResult(code, curr,
                              QStringLiteral("凭证数目为：%1；引入的条目数为%2；").arg(voucherCount).arg(lineCount));
                code = rowCode;
                curr = rowCurr;
                inGroup = true;
                setResult(code, curr, QStringLiteral("正在引入..."));
                voucherCount = 1;
                lineCount = 1;
                dateIndexes.clear();
            } else {
                ++lineCount;
                if (entry != lastEntry)
                    ++voucherCount;
            }
            lastEntry = entry;

            lines.Append();
            PutField(lines, "JournalID", Variant(nextKey++));
            if (target.bankSide) {
                const char* pre = byOwn ? "" : "O_";
                for (const char* f : {"PayDate", "PayNum", "PayMethod", "PayID"})
                    PutField(lines, f, FieldValue(candidates, QLatin1String(pre) + QLatin1String(f)));
                PutField(lines, "CollateTag", Variant(QStringLiteral("N")));
                PutField(lines, "InitTag", Variant(false));
            }
            Decimal debit, credit, totalFC;
            const Decimal rowTotalFC = FieldAmount(candidates, "ItTotalFC");
            if (byOwn) {
                PutField(lines, "ItAcctID", FieldValue(candidates, QStringLiteral("ItAcctID")));
                PutField(lines, "ItCur", FieldValue(candidates, QStringLiteral("ItCur")));
                PutField(lines, "OffsettingAcctID", FieldValue(candidates, QStringLiteral("OffsettingAcctID")));
                PutField(lines, "OffsettingAcctCode", FieldValue(candidates, QStringLiteral("OffsettingAcctCode")));
                PutField(lines, "OffsettingAcctName", FieldValue(candidates, QStringLiteral("OffsettingFullName")));
                PutField(lines, "SourceDesc", Variant(target.sourceOwn));
                QString text;
                for (const char* f : {"ItExplanation", "ItExExplanation", "OffsettingFullName", "ItDesc"})
                    if (text.isEmpty())
                        text = FieldText(candidates, f);
                PutField(lines, "ItExplanation", Variant(text));
                debit = FieldAmount(candidates, "ItDebit");
                credit = FieldAmount(candidates, "ItCredit");
                PutField(lines, "ExchRate", FieldValue(candidates, QStringLiteral("ExchRate")));
                totalFC = rowTotalFC;
                PutField(lines, "OffsettingDesc", FieldValue(candidates, QStringLiteral("O_ItDesc")));
            } else {
                PutField(lines, "ItAcctID", FieldValue(candidates, QStringLiteral("OffsettingAcctID")));
                PutField(lines, "OffsettingAcctID", FieldValue(candidates, QStringLiteral("ItAcctID")));
                PutField(lines, "OffsettingAcctCode", FieldValue(candidates, QStringLiteral("ItAcctCode")));
                PutField(lines, "OffsettingAcctName", FieldValue(candidates, QStringLiteral("ItAcctName")));
                PutField(lines, "ItCur", Variant(rowCurr));
                PutField(lines, "SourceDesc", Variant(target.sourceOffsetting));
                QString text;
                for (const char* f : {"ItExplanation", "ItExExplanation", "ItAcctName"})
                    if (text.isEmpty())
                        text = FieldText(candidates, f);
                PutField(lines, "ItExplanation", Variant(text));
                debit = FieldAmount(candidates, "ItCredit");
                credit = FieldAmount(candidates, "ItDebit");
                const Decimal offsRate = FieldAmount(candidates, "OffsExchRate");
                if (offsRate.IsZero())
                    throw platform::Error(QStringLiteral("凭证 %1 第 %2 行的对方分录汇率为零或为空，不能引入。")
                                              .arg(FieldText(candidates, "DocNum"))
                                              .arg(FieldInt(candidates, "DocIt")));
                PutField(lines, "ExchRate", offsRate.ToVariant());
                if (FieldText(candidates, "ItCur") != rowCurr)
                    totalFC = Decimal::Divide(rowTotalFC * FieldAmount(candidates, "ExchRate"), offsRate, 12)
                                  .Round(deciDigitOf(rowCurr));
                else
                    totalFC = rowTotalFC;
                PutField(lines, "OffsettingDesc", FieldValue(candidates, QStringLiteral("ItDesc")));
            }
            for (const auto& [to, from] : items)
                PutField(lines, to, FieldValue(candidates, from));

            // The date and its period.
            QDate date = candidates.FieldByName(QStringLiteral("DocDate")).AsDateTime().Date();
            int period = FieldInt(candidates, "PeriodID");
            if (o.systemDate && (date < c.postingFrom || date > c.postingTo)) {
                date = o.today;
                period = c.targetPeriod;
            }
            PutField(lines, "DocDate", Variant(platform::DateTime::FromDate(date)));
            PutField(lines, "DocPeriodID", Variant(period));
            if (const auto p = periods.constFind(period); p != periods.cend()) {
                PutField(lines, "DocPeriodNo", Variant(p->no));
                PutField(lines, "DocPeriodCode", Variant(p->code));
                PutField(lines, "DocPeriodName", Variant(p->name));
            }

            // The voucher link.
            PutField(lines, "ItYear", FieldValue(candidates, QStringLiteral("PeriodYear")));
            for (const char* f : {"PeriodID", "PeriodNo", "NumCa", "DocNum", "DocEntry", "DocIt"})
                PutField(lines, f, FieldValue(candidates, QLatin1String(f)));

            // One side: the line's local amounts decide it; a voucher line
            // kept in local money only takes its local amount as the line's.
            const bool noForeign = rowTotalFC.IsZero() && FieldAmount(candidates, "ItDebitFC").IsZero() &&
                                   FieldAmount(candidates, "ItCreditFC").IsZero();
            const bool debitSide = !debit.IsZero();
            PutField(lines, "ItDebit", NullIfZero(debit));
            PutField(lines, "ItCredit", NullIfZero(credit));
            Decimal sideFC = byOwn ? (debitSide ? FieldAmount(candidates, "ItDebitFC") : FieldAmount(candidates, "ItCreditFC"))
                                   : totalFC;
            if (noForeign) {
                sideFC = debitSide ? debit : credit;
                totalFC = sideFC;
            }
            PutField(lines, "ItDC", Variant(debitSide ? QStringLiteral("D") : QStringLiteral("C")));
            PutField(lines, debitSide ? "ItDebitFC" : "ItCreditFC", NullIfZero(sideFC));
            PutField(lines, "ItTotalFC", NullIfZero(totalFC));

            // The day sequence, per account and date: the first line of a
            // date counts on from the stored lines of that date, the next
            // ones of the run from it (one read per date and account).
            if (const auto given = dateIndexes.find(date); given != dateIndexes.end())
                dateIndex = ++given.value();
            else
                dateIndexes.insert(date, dateIndex = NextDateIndex(target.table, date));
            PutField(lines, "DateIndex", Variant(dateIndex));

            PutField(lines, "AccesCount", FieldValue(candidates, QStringLiteral("AccesCount")));
            PutField(lines, "Handler", FieldValue(candidates, QStringLiteral("Handler")));
            PutField(lines, "HandWrtten", Variant(false));
            PutField(lines, "Maker", Variant(userName));
            PutField(lines, "MakerID", Variant(userID));
            PutField(lines, "MakeDate", now);
            lines.Post();
        }
    } catch (const platform::Error& e) {
        if (begun)
            QXDllExport::ServerRollbackTrans();
        r.message = e.Message();
        return r;
    }
    if (inGroup)
        setResult(code, curr, QStringLiteral("凭证数目为：%1；引入条目数为%2；").arg(voucherCount).arg(lineCount));
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const Field& tag = accounts.FieldByName(QStringLiteral("SelectTag"));
        const QString result = FieldText(accounts, "ResultDesc");
        if (!tag.IsNull() && tag.AsBoolean() && (result.isEmpty() || result == u"正在引入...")) {
            accounts.Edit();
            accounts.FieldByName(QStringLiteral("ResultDesc")).SetAsString(QStringLiteral("没有需要引入的条目！"));
            accounts.Post();
        }
    }
    accounts.First();

    if (lines.IsEmpty()) {
        QXDllExport::ServerRollbackTrans();
    } else {
        try {
            QXDllExport::ApplyUpdatesChecked(lines, false);
            QXDllExport::ServerCommitTrans();
        } catch (const platform::Error& e) {
            QXDllExport::ServerRollbackTrans();
            r.message = e.Message();
            return r;
        }
        r.lines = lines.RecordCount();
        r.imported = true;
    }
    r.information = true;
    r.message = target.doneText;
    return r;
}

} // namespace cashbank
