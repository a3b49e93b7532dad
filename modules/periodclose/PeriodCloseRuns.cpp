// The rate-adjustment (期末调汇) and carry-forward (结转损益) runs of
// TPeriodCloseDM: one engine; RunKind holds what the two runs do
// differently (which balances, which rows count, the offset account of a
// row, the amounts of a source line, the texts).
//
// The engine, for each balance row that counts: item lines from the
// check-item balances of an account that keeps them, an account line for
// the rest, each gathered into the offset accumulator (cdsCFT) of its
// offset account and nature, whose offset line carries the gathered sum;
// then like lines merged, zero lines swept, each buffer renumbered and
// totalled, and, in one server transaction after the option row's lock,
// the vouchers saved with the run's own rows (the currency rates or the
// carry-forward set-up).

#include "modules/periodclose/PeriodCloseDM.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/GLPostRun.h"
#include "ledger/PeriodCloseRows.h"
#include "ledger/GLBalanceBatches.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/SqlLiteral.h"

#include <QApplication>

#include <functional>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using namespace PeriodCloseRows;

namespace {

int SessionInt(const char* name, int fallback)
{
    const Variant v = EntryData::SessionVar(QLatin1String(name));
    return v.IsEmpty() || v.IsNull() ? fallback : v.ToInt();
}

int RateDigits() { return SessionInt("RATES", 6); }
int CurrencyDigits() { return SessionInt("CURDIGIT", 2); }

bool IncludeAcctCode()
{
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    if (!init || !init->Active() || init->IsEmpty())
        return false;
    return Flag(*init, "IncludeAcctCode");
}

// "code - name" with the account codes shown, else the name.
QString AccountText(const QString& code, const QString& name)
{
    return IncludeAcctCode() ? code + QStringLiteral(" - ") + name : name;
}

bool DebitNatured(const ClientDataSet& row)
{
    return Text(row, "AcctDC") != u"C";
}

// |balance / foreign| at the rate decimals.
Decimal BookRate(const Decimal& balance, const Decimal& foreign)
{
    return Abs(Decimal::Divide(balance, foreign, RateDigits()));
}

bool KeepsItemBalances(const ClientDataSet& row)
{
    return Text(row, "ACItemFormat").contains(QStringLiteral(":Y"));
}

// A line on one side: amount, foreign amount and quantity, the other side
// null.
void PutOnSide(ClientDataSet& line, bool debit, const Decimal& amount, const Decimal& foreign, const Decimal& qty)
{
    const char* own = debit ? "ItDebit" : "ItCredit";
    const char* ownFC = debit ? "ItDebitFC" : "ItCreditFC";
    line.FieldByName(QLatin1String(debit ? "ItCredit" : "ItDebit")).Clear();
    line.FieldByName(QLatin1String(debit ? "ItCreditFC" : "ItDebitFC")).Clear();
    Store(line, own, amount);
    Store(line, ownFC, foreign);
    Store(line, "ItTotalFC", foreign);
    if (!qty.IsZero())
        Store(line, "Qty", qty);
}

const char* const kItemColumns[] = {"Project", "SupplierID", "CustomerID", "DeptID",  "EmpID",   "PartID",
                                    "DefRef1", "DefRef2",    "DefRef3",    "DefRef4", "DefRef5", "DefRef6",
                                    "DefRef7", "DefRef8",    "POCode",     "OGCode",  "SOCode",  "FTCode",
                                    "WHCode"};

// The check-item columns after the balance order, so that the item
// lines of an account come in one order on every database.
QString ItemOrder()
{
    QString out;
    for (const char* f : kItemColumns) {
        const bool text = QLatin1String(f) == u"Project" || QLatin1String(f).endsWith(QLatin1String("Code"));
        out += QStringLiteral(", ISNULL(%1,%2)").arg(QLatin1String(f), text ? QStringLiteral("''") : QStringLiteral("0"));
    }
    return out;
}

} // namespace

// What the two runs do differently.
struct TPeriodCloseDM::RunKind {
    // The balance conditions (after "WHERE") of the account and item rows.
    QString accountWhere, itemWhere;
    QString accountOrder, itemOrder;
    // Nothing to read / nothing left after the sweep.
    QString noBalances, nothingToSave;
    // "…完成，系统生成" + "两张"/"一张" + voucherWord + "，".
    QString doneHead, voucherWord;
    // Which nature takes the first block of sort keys (its offset line at
    // n×100000 − 1, the line's sum credited when its debits prevail).
    bool firstBlockDebitNatured = true;
    // Sweep: a line whose two amounts round to 0 at these places goes (-1:
    // both exactly 0).
    int sweepDigits = -1;
    bool qtyZeroAsNull = false;
    // The row counts (and prepares its line state); false skips it.
    std::function<bool(ClientDataSet& row)> accepts;
    // An item row of an accepted account makes a line.
    std::function<bool(ClientDataSet& item)> itemMakesLine;
    // The offset account of the current row, its code and name.
    std::function<int(bool debitNatured, QString& code, QString& name)> offsetAccount;
    // Fills the source line's amounts, rate and own fields from the rest
    // (L, F, Q) of the row.
    std::function<void(ClientDataSet& line, ClientDataSet& row, bool debitNatured, const Decimal& local,
                       const Decimal& foreign, const Decimal& qty)>
        fillLine;
    // The offset line's own fields (besides account, text and amount).
    std::function<void(ClientDataSet& line)> fillOffsetLine;
    // The buffer of a row by its nature: 1, 2, or 0 for no line.
    std::function<int(bool debitNatured)> buffer;
    // With the item rows' sums: the account row makes a line for the rest.
    std::function<bool(const Decimal& itemLocal, const Decimal& itemForeign, const Decimal& balance,
                       const Decimal& foreign)>
        accountLineNeeded;
    // The run's own rows, applied in the transaction before and after the
    // vouchers.
    std::function<void()> saveBefore, saveAfter;
};

namespace {

// The buffer split shared by both runs: ALLType puts every line into
// buffer 1; otherwise the gain side (DiffGain) into buffer 1, the loss side
// (DiffLoss) into buffer 2.
int SplitBuffer(const ClientDataSet& parameters, bool gainSide)
{
    if (Flag(parameters, "ALLType"))
        return 1;
    if (gainSide)
        return Flag(parameters, "DiffGain") ? 1 : 0;
    return Flag(parameters, "DiffLoss") ? 2 : 0;
}

} // namespace

bool TPeriodCloseDM::Run(const RunKind& kind)
{
    QXDllExport::BeginWait();
    cdsCFT.clear();
    bool saved = false;
    LastReport.clear();
    try {
        const int period = Int(*cdsIF, "PeriodID");
        cdsSource->Close();
        cdsSource->SetProviderName(QStringLiteral("QX_PeriodCloseBalance"));
        cdsSource->SetCommandText(QStringLiteral("WHERE ") + kind.accountWhere + QString::number(period) +
                                  kind.accountOrder);
        cdsSource->Open();
        if (cdsSource->IsEmpty()) {
            QXDllExport::EndWait();
            QXUtils::ShowInformation(kind.noBalances);
            LastReport = kind.noBalances;
            return false;
        }
        cdsSourceItem->Close();
        cdsSourceItem->SetProviderName(QStringLiteral("QX_PeriodCloseItemBalanceALL"));
        cdsSourceItem->SetCommandText(QStringLiteral("WHERE ") + kind.itemWhere + QString::number(period) + kind.itemOrder);
        cdsSourceItem->Open();
        cdsSourceItem->SetFilter(QString());
        cdsSourceItem->SetFiltered(true);

        NewVoucherHeader(1);
        NewVoucherHeader(2);

        const Decimal zero;
        for (cdsSource->First(); !cdsSource->Eof(); cdsSource->Next()) {
            ClientDataSet& row = *cdsSource;
            if (!kind.accepts(row))
                continue;
            const bool debitNatured = DebitNatured(row);
            Decimal itemQty, itemLocal, itemForeign;
            if (KeepsItemBalances(row)) {
                cdsSourceItem->SetFilter(QStringLiteral("AcctID = %1 AND CurrCode = %2")
                                             .arg(Int(row, "AcctID"))
                                             .arg(platform::sql::QuotedLiteral(Text(row, "CurrCode"))));
                for (cdsSourceItem->First(); !cdsSourceItem->Eof(); cdsSourceItem->Next()) {
                    ClientDataSet& item = *cdsSourceItem;
                    itemQty += Amount(item, "BalanceQty");
                    itemLocal += Amount(item, "Balance");
                    itemForeign += Amount(item, "BalanceFC");
                    if (kind.itemMakesLine(item))
                        AddRunLine(kind, item, DebitNatured(item), debitNatured, zero, zero, zero, true);
                }
            }
            const Decimal balance = Amount(row, "Balance");
            const Decimal foreign = Amount(row, "BalanceFC");
            if (kind.accountLineNeeded(itemLocal, itemForeign, balance, foreign))
                AddRunLine(kind, row, debitNatured, debitNatured, itemLocal, itemForeign, itemQty, false);
        }

        for (int b : {1, 2}) {
            ClientDataSet& lines = Lines(b);
            if (lines.State() == platform::dsEdit || lines.State() == platform::dsInsert)
                lines.Post();
        }
        MergeVoucherLines(1);
        if (cdsVIt2->RecordCount() > 0)
            MergeVoucherLines(2);
        for (int b : {1, 2}) {
            ClientDataSet& lines = Lines(b);
            for (lines.First(); !lines.Eof();) {
                const auto isZero = [&](const char* f) {
                    const Decimal v = Amount(lines, f);
                    return (kind.sweepDigits < 0 ? v : v.Round(kind.sweepDigits)).IsZero();
                };
                if (isZero("ItDebit") && isZero("ItCredit"))
                    lines.Delete();
                else
                    lines.Next();
            }
        }
        const Variant explanation = cdsIF->FieldByName(QStringLiteral("Explanation")).Value();
        for (int b : {1, 2}) {
            ClientDataSet& lines = Lines(b);
            if (b == 2 && lines.RecordCount() == 0)
                continue;
            Renumber(lines);
            Decimal debit, credit;
            for (lines.First(); !lines.Eof(); lines.Next()) {
                lines.Edit();
                for (const char* f : {"ItDebit", "ItDebitFC", "ItCredit", "ItCreditFC", "ItTotalFC"})
                    StoreOrNull(lines, f, Amount(lines, f));
                if (kind.qtyZeroAsNull)
                    StoreOrNull(lines, "Qty", Amount(lines, "Qty"));
                Set(lines, "ItExplanation", explanation);
                Set(lines, "ItExExplanation", explanation);
                lines.Post();
                debit += Amount(lines, "ItDebit");
                credit += Amount(lines, "ItCredit");
            }
            ClientDataSet& e = Header(b);
            if (e.State() != platform::dsEdit)
                e.Edit();
            Store(e, "DocDebit", debit);
            Store(e, "DocCredit", credit);
            e.Post();
        }
        const int count1 = cdsVIt->RecordCount();
        const int count2 = cdsVIt2->RecordCount();
        if (count1 <= 1 && count2 <= 1) {
            QXDllExport::EndWait();
            QXUtils::ShowInformation(kind.nothingToSave);
            LastReport = kind.nothingToSave;
            cdsCFT.clear();
            return false;
        }

        QXDllExport::ServerTransaction transaction;
        // The option row's lock: posting, close and these runs follow one
        // another.
        QXDllExport::ExecuteBatch(QStringLiteral("-- rights: 2052, 2053, 2055\n-- writes: T0100000\n") +
                                  GLBalanceBatches::LockStatement());
        // A close or re-open another session committed since the form read
        // the period: the vouchers would land in a period that is no longer
        // the current one.
        if (QXDllExport::ShellConnection && GLPostRun::CurrentPeriod(*QXDllExport::ShellConnection) != period)
            throw platform::Error(QStringLiteral("会计当前期间已改变，不能保存期末凭证。"));
        if (kind.saveBefore)
            kind.saveBefore();
        SaveVouchers();
        if (kind.saveAfter)
            kind.saveAfter();
        transaction.Commit();
        saved = true;
        QXDllExport::EndWait();

        const QString word = Text(*cdsIF, "CaDesc");
        const bool one = count1 > 1, two = count2 > 1;
        QString report;
        if (one && two)
            report = kind.doneHead + QStringLiteral("两张") + kind.voucherWord + QStringLiteral("，\n凭证字号为：") + word +
                QStringLiteral(" - ") + Text(*cdsV, "DocNum") + u'\n' + QString(6, QChar(0x3000)) + word +
                QStringLiteral(" - ") + Text(*cdsV2, "DocNum");
        else if (one)
            report = kind.doneHead + QStringLiteral("一张") + kind.voucherWord + QStringLiteral("，\n凭证字号为：") + word +
                QStringLiteral(" - ") + Text(*cdsV, "DocNum");
        else
            report = kind.doneHead + QStringLiteral("一张") + kind.voucherWord + QStringLiteral("，\n凭证字号为：记 ") + word +
                u' ' + Text(*cdsV2, "DocNum");
        LastReport = report;
        QXUtils::ShowInformation(report);
        cdsSourceItem->Close();
        cdsSourceItem->SetFiltered(false);
    } catch (const std::exception& e) {
        QXDllExport::EndWait();
        QApplication::beep();
        LastReport = EntryData::MessageOf(e);
        QXUtils::ShowErrorInfo(LastReport);
        saved = false;
    }
    cdsCFT.clear();
    return saved;
}

// One source line (item row or account row) and its offset line. For an
// account line, itemLocal/itemForeign/itemQty are the item rows' sums.
void TPeriodCloseDM::AddRunLine(const RunKind& kind, ClientDataSet& row, bool rowDebitNatured, bool accountDebitNatured,
                                const Decimal& itemLocal, const Decimal& itemForeign, const Decimal& itemQty, bool itemRow)
{
    const int buffer = kind.buffer(rowDebitNatured);
    if (buffer == 0)
        return;
    QString offsetCode, offsetName;
    const int offset = kind.offsetAccount(rowDebitNatured, offsetCode, offsetName);

    // The accumulator row of the offset account (row n, counted from 1).
    std::size_t at = 0;
    while (at < cdsCFT.size() && cdsCFT[at].DugAcctID != offset)
        ++at;
    if (at == cdsCFT.size()) {
        const int n = int(at) + 1;
        OffsetRow r;
        r.DugAcctID = offset;
        const int first = n * 100000 - 49998, second = n * 100000 + 2;
        r.DRecNo = kind.firstBlockDebitNatured ? first : second;
        r.CRecNo = kind.firstBlockDebitNatured ? second : first;
        cdsCFT.push_back(r);
    }
    OffsetRow& acc = cdsCFT[at];
    const int n = int(at) + 1;

    ClientDataSet& lines = Lines(buffer);
    lines.Append();
    NewVoucherLine(buffer);
    Set(lines, "ItAcctID", Variant(Int(row, "AcctID")));
    Set(lines, "ItAcctCode", Variant(Text(row, "AcctCode")));
    Set(lines, "ItAcctName", Variant(Text(row, "FullName")));
    Set(lines, "ItCur", Variant(Text(row, "CurrCode")));
    int& recNo = rowDebitNatured ? acc.DRecNo : acc.CRecNo;
    Set(lines, "ItNum", Variant(recNo++));
    Set(lines, "OffsettingAcctID", Variant(offset));
    Decimal local = Amount(row, "Balance"), foreign = Amount(row, "BalanceFC"), qty = Amount(row, "BalanceQty");
    if (!itemLocal.IsZero()) {
        local -= itemLocal;
        foreign -= itemForeign;
        qty -= itemQty;
    }
    kind.fillLine(lines, row, rowDebitNatured, local, foreign, qty);
    if (itemRow) {
        for (const char* f : kItemColumns)
            if (row.FindField(QLatin1String(f)))
                Set(lines, f, row.FieldByName(QLatin1String(f)).Value());
        Set(lines, "ItDesc", Variant(BuildCheckItemText(row)));
    } else {
        Set(lines, "ItDesc", Variant(AccountText(Text(row, "AcctCode"), Text(row, "FullName"))));
    }
    lines.Post();
    const Decimal debit = Amount(lines, "ItDebit"), debitFC = Amount(lines, "ItDebitFC");
    const Decimal credit = Amount(lines, "ItCredit"), creditFC = Amount(lines, "ItCreditFC");
    if (accountDebitNatured) {
        acc.DDebit += debit;
        acc.DDebitFC += debitFC;
        acc.DCredit += credit;
        acc.DCreditFC += creditFC;
    } else {
        acc.CDebit += debit;
        acc.CDebitFC += debitFC;
        acc.CCredit += credit;
        acc.CCreditFC += creditFC;
    }

    // The offset line of this nature: found by its record number or new.
    int& index = accountDebitNatured ? acc.DIndex : acc.CIndex;
    const bool firstBlock = accountDebitNatured == kind.firstBlockDebitNatured;
    if (index == 0) {
        lines.Append();
        NewVoucherLine(buffer);
        Set(lines, "ItNum", Variant(firstBlock ? n * 100000 - 1 : n * 100000 + 1));
        lines.Post();
        index = lines.RecNo();
    }
    lines.SetRecNo(index);
    lines.Edit();
    Set(lines, "ItAcctID", Variant(offset));
    Set(lines, "ItAcctCode", Variant(offsetCode));
    Set(lines, "ItAcctName", Variant(offsetName));
    Set(lines, "ItDesc", Variant(AccountText(offsetCode, offsetName)));
    kind.fillOffsetLine(lines);
    const Decimal sumDebit = accountDebitNatured ? acc.DDebit : acc.CDebit;
    const Decimal sumCredit = accountDebitNatured ? acc.DCredit : acc.CCredit;
    // The first block's offset is credited with the net debit unless credits
    // prevail; the other block's is debited with the net credit unless
    // debits prevail.
    if (firstBlock) {
        const Decimal net = sumDebit - sumCredit;
        if (net.Sign() >= 0 || sumCredit.IsZero())
            PutOnSide(lines, false, net, net, Decimal());
        else
            PutOnSide(lines, true, -net, -net, Decimal());
    } else {
        const Decimal net = sumCredit - sumDebit;
        if (net.Sign() >= 0 || sumDebit.IsZero())
            PutOnSide(lines, true, net, net, Decimal());
        else
            PutOnSide(lines, false, -net, -net, Decimal());
    }
    lines.Post();
}

QString TPeriodCloseDM::OtherPayMethod()
{
    if (!m_payMethodRead) {
        m_payMethodRead = true;
        m_payMethod = 0;
        if (QXDllExport::ListData) {
            try {
                ClientDataSet& list = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_PayMethod"));
                if (list.Active()) {
                    cdsPublic->Close();
                    cdsPublic->SetData(list.Data());
                    for (cdsPublic->First(); !cdsPublic->Eof(); cdsPublic->Next()) {
                        const QString desc = Text(*cdsPublic, "PayMthDesc").trimmed();
                        if (desc == u"其他" || desc.toUpper() == u"OTHER") {
                            m_payMethod = Int(*cdsPublic, "PayMethod");
                            break;
                        }
                    }
                }
            } catch (const platform::Error&) {
                // A set without pay methods: no pay method on bank lines.
            }
        }
    }
    return m_payMethod > 0 ? QString::number(m_payMethod) : QString();
}

bool TPeriodCloseDM::RunRateAdjustment()
{
    const QString systemCurrency = EntryData::SessionVar(QStringLiteral("SYSCUR")).ToString();
    QStringList codes;
    for (cdsCur->First(); !cdsCur->Eof(); cdsCur->Next()) {
        const QString code = Text(*cdsCur, "CurrCode");
        if (Flag(*cdsCur, "AdjustOk") && code != systemCurrency)
            codes << QStringLiteral("CurrCode = ") + platform::sql::QuotedLiteral(code);
    }
    const QString filter = codes.isEmpty() ? QString() : QStringLiteral(" AND (") + codes.join(QStringLiteral(" OR ")) + u')';
    const QString where = QStringLiteral("ISNULL(BalanceFC,0) <> 0 AND AdjustRate = 1  AND PeriodID = ");

    RunKind k;
    k.accountWhere = where;
    k.itemWhere = where;
    k.accountOrder = filter + QStringLiteral(" ORDER BY AcctDC, AcctCode, CurrCode");
    k.itemOrder = filter + QStringLiteral(" ORDER BY CurrCode, AcctDC, AcctCode") + ItemOrder();
    k.noBalances = QStringLiteral("各调汇科目为零，不需要调汇！");
    k.nothingToSave = QStringLiteral("科目不需要调汇！");
    k.doneHead = QStringLiteral("期末调汇完成，系统生成");
    k.voucherWord = QStringLiteral("期末调汇凭证");
    k.firstBlockDebitNatured = true;
    k.sweepDigits = -1;
    // The items leave foreign money uncovered, or cover it but not the local
    // amount.
    k.accountLineNeeded = [](const Decimal& itemLocal, const Decimal& itemForeign, const Decimal& balance,
                             const Decimal& foreign) {
        return itemForeign.IsZero() || itemForeign != foreign || (!itemLocal.IsZero() && itemLocal != balance);
    };
    m_payMethodRead = false;

    // The new rate of the current row's currency.
    const auto locateCurrency = [this](const ClientDataSet& row) {
        return cdsCur->Locate(QStringLiteral("CurrCode"), Variant(Text(row, "CurrCode")));
    };
    k.accepts = [this, locateCurrency](ClientDataSet& row) {
        if (!locateCurrency(row))
            return false;
        return Amount(*cdsCur, "AdjustPrcnt") != BookRate(Amount(row, "Balance"), Amount(row, "BalanceFC"));
    };
    k.itemMakesLine = [this](ClientDataSet& item) {
        return Amount(*cdsCur, "AdjustPrcnt") != BookRate(Amount(item, "Balance"), Amount(item, "BalanceFC"));
    };
    k.offsetAccount = [this](bool debitNatured, QString& code, QString& name) {
        code = Text(*cdsIF, debitNatured ? "REDiffGainCode" : "REDiffLossCode");
        name = Text(*cdsIF, debitNatured ? "REDiffGainName" : "REDiffLossName");
        const int id = Int(*cdsIF, debitNatured ? "REDiffGainID" : "REDiffLossID");
        if (id <= 0)
            throw platform::Error(debitNatured ? QStringLiteral("必须设定汇兑收益科目。") : QStringLiteral("必须设定汇兑损失科目。"));
        return id;
    };
    k.fillLine = [this, locateCurrency](ClientDataSet& line, ClientDataSet& row, bool debitNatured, const Decimal& local,
                                        const Decimal& foreign, const Decimal&) {
        locateCurrency(row);
        const Decimal rate = Amount(*cdsCur, "AdjustPrcnt");
        Store(line, "ExchRate", rate);
        if (Flag(row, "IsBank")) {
            Set(line, "PayDate", cdsIF->FieldByName(QStringLiteral("DocDate")).Value());
            if (const QString method = OtherPayMethod(); !method.isEmpty())
                Set(line, "PayMethod", Variant(method.toInt()));
        }
        // The local amount the foreign balance is worth at the new rate.
        const Decimal adjust = (rate * foreign).Round(CurrencyDigits()) - local;
        bool debit;
        Decimal amount;
        if (Flag(*cdsIF, "DueTag")) {
            debit = debitNatured;
            amount = debitNatured ? adjust : -adjust;
        } else {
            debit = adjust.Sign() > 0;
            amount = debit ? adjust : -adjust;
        }
        PutOnSide(line, debit, amount, Decimal(), Decimal());
    };
    k.fillOffsetLine = [](ClientDataSet&) {};
    k.buffer = [this](bool debitNatured) { return SplitBuffer(*cdsIF, debitNatured); };
    k.saveBefore = [this] {
        for (cdsCur->First(); !cdsCur->Eof(); cdsCur->Next()) {
            cdsCur->Edit();
            Set(*cdsCur, "AdjustTag", Variant(Flag(*cdsCur, "AdjustOk")));
            Set(*cdsCur, "LastPrcnt", cdsCur->FieldByName(QStringLiteral("AdjustPrcnt")).Value());
            cdsCur->Post();
        }
        cdsCur->SetProviderName(QStringLiteral("QX_DMCurrency"));
        QXDllExport::ApplyUpdatesChecked(*cdsCur);
    };
    return Run(k);
}

bool TPeriodCloseDM::RunCarryForward()
{
    cdsCur->Close();
    cdsCur->SetProviderName(QStringLiteral("QX_DMCurrency"));
    cdsCur->SetCommandText(QString());
    cdsCur->Open();

    RunKind k;
    const QString profitAndLoss =
        QStringLiteral("ISNULL(Balance,0) <> 0 AND AcctType IN (SELECT AcctType FROM T0102011 WHERE SYAdjust = 1)");
    k.accountWhere = profitAndLoss + QStringLiteral(" AND PeriodID = ");
    k.itemWhere = profitAndLoss + QStringLiteral("  AND PeriodID = ");
    k.accountOrder = QStringLiteral(" ORDER BY PeriodID, AcctDC, AcctCode, CurrCode");
    k.itemOrder = QStringLiteral(" ORDER BY PeriodID, CurrCode, AcctDC, AcctCode") + ItemOrder();
    k.noBalances = QStringLiteral("各损益科目为零，不需要结转！");
    k.nothingToSave = k.noBalances;
    k.doneHead = QStringLiteral("期末结转损益完成，系统生成");
    k.voucherWord = QStringLiteral("期末损益结转凭证");
    k.firstBlockDebitNatured = false;
    k.sweepDigits = 6;
    k.qtyZeroAsNull = true;
    k.accountLineNeeded = [](const Decimal& itemLocal, const Decimal&, const Decimal& balance, const Decimal&) {
        return itemLocal != balance;
    };
    const int period = Int(*cdsIF, "PeriodID");

    k.accepts = [this](ClientDataSet& row) {
        if (Amount(row, "Balance").IsZero())
            return false;
        if (!cdsCarryForward->Locate(QStringLiteral("AcctID"), Variant(Int(row, "AcctID"))))
            return false;
        if (Int(*cdsCarryForward, "DugAcctID") <= 0)
            throw platform::Error(QStringLiteral("损益科目： %1 - %2 需要指定结转科目。")
                                      .arg(Text(*cdsCarryForward, "AcctCode"), Text(*cdsCarryForward, "AcctName")));
        return true;
    };
    k.itemMakesLine = [](ClientDataSet&) { return true; };
    k.offsetAccount = [this](bool, QString& code, QString& name) {
        code = Text(*cdsCarryForward, "DugAcctCode");
        name = Text(*cdsCarryForward, "DugFullName");
        return Int(*cdsCarryForward, "DugAcctID");
    };
    k.fillLine = [this, period](ClientDataSet& line, ClientDataSet& row, bool debitNatured, const Decimal& local,
                                const Decimal& foreign, const Decimal& qty) {
        if (!foreign.IsZero())
            Store(line, "ExchRate", BookRate(local, foreign));
        else if (cdsCur->Locate(QStringLiteral("CurrCode"), Variant(Text(row, "CurrCode"))))
            Set(line, "ExchRate", cdsCur->FieldByName(QStringLiteral("FixPrcnt")).Value());
        // The balance leaves the account: a credit of the balance, or with
        // 按其余额相反方向结转 on the side opposite its sign.
        bool credit;
        if (Flag(*cdsIF, "DueTag"))
            credit = local.Sign() > 0;
        else
            credit = debitNatured;
        if (credit)
            PutOnSide(line, false, local, foreign, qty);
        else
            PutOnSide(line, true, -local, -foreign, -qty);
        Set(line, "CarryForward", Variant(true));
        Set(line, "CarryForwardPeriod", Variant(period));
        const Decimal lineQty = Amount(line, "Qty");
        const Decimal total = Amount(line, "ItTotalFC");
        if (!lineQty.IsZero() && !total.IsZero())
            Store(line, "Price", Decimal::Divide(total, lineQty, 2));
    };
    k.fillOffsetLine = [period](ClientDataSet& line) {
        Set(line, "CarryForward", Variant(true));
        Set(line, "CarryForwardPeriod", Variant(period));
    };
    k.buffer = [this](bool debitNatured) { return SplitBuffer(*cdsIF, !debitNatured); };
    k.saveAfter = [this] {
        cdsCarryForward->SetProviderName(QStringLiteral("QX_FINGLCarryForward"));
        QXDllExport::ApplyUpdatesChecked(*cdsCarryForward);
    };
    return Run(k);
}
