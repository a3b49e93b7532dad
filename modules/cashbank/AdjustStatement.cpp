/*
 * Works out the adjusted balances of a bank account from both sides and lays them out as rows of
 * paired halves. The two starting balances come from SideBalance and the open lines from
 * ReadOpenLines; BuildStatement takes all of them, works in plain Row and Half values and writes
 * the dataset only at the end. The halves keep pointers into the two line datasets, so both must
 * stay open and unchanged until the rows are written. AdjustedDiffer then reads the finished rows
 * to tell whether the two sides still disagree.
 */
#include "modules/cashbank/AdjustStatement.h"

#include "framework/QXDllExport.h"
#include "ledger/rules/CashBankRules.h"
#include "modules/cashbank/LineFields.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QList>

#include <iterator>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace cashbank::adjust {

namespace {

// Closing comes first because one dataset is opened on several providers in turn: SideBalance uses
// its q up to three times. Opening replaces the earlier rows, so anything needed from them must be
// read before the next call.
void OpenOn(ClientDataSet& ds, const QString& provider, const QString& text)
{
    ds.Close();
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetProviderName(provider);
    ds.SetCommandText(text);
    ds.Open();
}

QString Opposite(const QString& dc)
{
    return dc == u"D" ? QStringLiteral("C") : QStringLiteral("D");
}

// One half of a row: a fixed row's caption and direction, or an item.
struct Half {
    bool filled = false;
    QString desc, dc;
    Decimal total, totalFC;
    // Each amount empty on its own (a zero figure of a fixed row).
    bool emptyTotal = true, emptyFC = true;
    // Set for items only; a fixed row leaves it null and writes desc instead. The dataset is
    // borrowed, and lineRow is the line's index in it.
    const ClientDataSet* line = nullptr;
    int lineRow = -1;
};

// In an item row r is a statement line and j a journal line, but in the balance rows r carries the
// book's figures and j the bank's. Fixed rows have ids below 0, items count up from 5.
struct Row {
    int id = 0;
    Half r, j;
};

// The sums of one side's open lines.
struct Sums {
    Decimal debit, credit, debitFC, creditFC;
};

// A fixed row's amounts: a figure is emptied only when it is itself 0.
void SetFixed(Half& h, const Decimal& total, const Decimal& fc)
{
    h.total = total;
    h.totalFC = fc;
    h.emptyTotal = total.IsZero();
    h.emptyFC = fc.IsZero();
}

// The index of a column, -1 when the dataset lacks it.
int IndexOf(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f ? f->Index() : -1;
}

} // namespace

QString OpenLinesText(const Account& a, const QDate& cutOff)
{
    // Both sides share this text, so both providers must know the columns it names. BuildStatement
    // places the lines as they come, so this order also decides which items end up side by side.
    return QStringLiteral("WHERE DocDate <= ") + IsoDateText(cutOff) + QStringLiteral(" AND IsBank = 1 ") +
           QStringLiteral(" AND CollateTag = 'N'") + QStringLiteral(" AND AcctCode = ") + QuotedText(a.acctCode) +
           QStringLiteral(" AND ItCur = ") + QuotedText(a.currCode) +
           QStringLiteral(" ORDER BY ItDC, DocDate, DocPeriodNo, JournalID");
}

void ReadOpenLines(const Account& a, const QDate& cutOff, ClientDataSet& statementLines, ClientDataSet& journalLines)
{
    const QString text = OpenLinesText(a, cutOff);
    OpenOn(statementLines, QStringLiteral("QX_TreasuryAdjustRecord"), text);
    OpenOn(journalLines, QStringLiteral("QX_TreasuryAdjustJournal"), text);
}

// Takes up to three reads: the closing, the opening if there is no closing, then the sum of the
// movements that bound lets through. For a debit account closed at 1000 for period 5, later
// movements of 300 debit and 100 credit give 1000 + 300 - 100 = 1200.
Balance SideBalance(const Account& a, const QDate& cutOff, bool bank)
{
    ClientDataSet q;
    const QString account = QStringLiteral("(AcctCode = ") + QuotedText(a.acctCode) + QStringLiteral(" AND CurrCode = ") +
                            QuotedText(a.currCode) + u')';
    OpenOn(q, bank ? QStringLiteral("QX_TillWasteBookPost") : QStringLiteral("QX_TillAccountPost"),
           QStringLiteral("TOP 1 WHERE ") + account + QStringLiteral(" AND PostingTo <= ") + IsoDateText(cutOff) +
               QStringLiteral(" AND CashierPost = 1 ORDER BY PeriodID DESC"));
    Balance b;
    QString bound;
    if (!q.IsEmpty()) {
        b.local = FieldAmount(q, "Balance");
        b.fc = FieldAmount(q, "BalanceFC");
        // The closing already covers its own period, so movements start strictly after it. An
        // opening stands before BeginPeriod, so that branch includes the period with >=. PeriodID
        // must be read here, before q is opened again.
        bound = QStringLiteral(" AND DocPeriodID > ") + QString::number(FieldInt(q, "PeriodID"));
    } else {
        OpenOn(q, QStringLiteral("QX_TillAccount"), QStringLiteral("TOP 1 WHERE ") + account);
        if (!q.IsEmpty()) {
            b.local = FieldAmount(q, bank ? "BankBalance" : "Balance");
            b.fc = FieldAmount(q, bank ? "BankBalanceFC" : "BalanceFC");
            bound = QStringLiteral(" AND DocPeriodID >= ") + QString::number(FieldInt(q, "BeginPeriod"));
        } else {
            // With neither a closing nor an account row the balance starts from 0 and every period
            // above 0 counts.
            bound = QStringLiteral(" AND DocPeriodID > 0");
        }
    }
    // Items tagged as opening are left out because the starting balance stands for them; a null
    // tag counts as an ordinary movement.
    OpenOn(q, bank ? QStringLiteral("QX_TreasuryRecordSum") : QStringLiteral("QX_TreasuryJournalSum"),
           QStringLiteral("WHERE (AcctCode = ") + QuotedText(a.acctCode) + QStringLiteral(" AND ItCur = ") +
               QuotedText(a.currCode) + QStringLiteral(" AND (InitTag = 0 OR InitTag IS NULL) ") +
               QStringLiteral(" AND DocDate <= ") + IsoDateText(cutOff) + u')' + bound +
               QStringLiteral(" GROUPWHERE 1=1 "));
    const Decimal d = FieldAmount(q, "ItDebit"), c = FieldAmount(q, "ItCredit");
    const Decimal dfc = FieldAmount(q, "ItDebitFC"), cfc = FieldAmount(q, "ItCreditFC");
    // The statement side grows in the direction of balanceDC, the journal side in that of acctDC.
    // With "C" for the bank, credits of 300 and debits of 100 raise its balance by 200.
    if ((bank ? a.balanceDC : a.acctDC) == u"D") {
        b.local += d - c;
        b.fc += dfc - cfc;
    } else {
        b.local += c - d;
        b.fc += cfc - dfc;
    }
    return b;
}

// Example with acctDC "D" and balanceDC "C": a book balance of 1000 with open statement credits of
// 200 and debits of 50 becomes 1150; a bank balance of 900 with open journal debits of 300 and
// credits of 50 becomes 1150 too. Rows are only appended, so leftovers in the dataset would stay
// above the statement.
void BuildStatement(ClientDataSet& rows, const Account& a, const Balance& book, const Balance& bank,
                    ClientDataSet& statementLines, ClientDataSet& journalLines)
{
    Row fixed[4];
    const char* left[] = {"银行存款日记账余额", "加：银行已收，企业未收", "减：银行已付，企业未付",
                          "调整后（银行存款日记账）余额"};
    const char* right[] = {"银行对账单余额", "加：企业已收，银行未收", "减：企业已付，银行未付", "调整后（银行对账单）余额"};
    // Rows −2 and −3 on the left carry the statement's directions, because the items under them
    // are statement lines, although the balance they adjust is the book's. The right half mirrors
    // this with the journal's directions.
    const QString leftDC[] = {a.acctDC, a.balanceDC, Opposite(a.balanceDC), a.acctDC};
    const QString rightDC[] = {a.balanceDC, a.acctDC, Opposite(a.acctDC), a.balanceDC};
    for (int i = 0; i < 4; ++i) {
        fixed[i].id = -(i + 1);
        fixed[i].r.filled = fixed[i].j.filled = true;
        fixed[i].r.desc = QString::fromUtf8(left[i]);
        fixed[i].r.dc = leftDC[i];
        fixed[i].j.desc = QString::fromUtf8(right[i]);
        fixed[i].j.dc = rightDC[i];
    }
    Balance bb = book, sb = bank;
    SetFixed(fixed[0].r, bb.local, bb.fc);
    SetFixed(fixed[0].j, sb.local, sb.fc);

    // The item rows of the adding (0) and subtracting (1) groups.
    QList<Row> groups[2];
    // Per side and group, the first row that may still take an item: the
    // rows above it have their own half filled or the other half empty, and
    // stay so (the statement's items are placed first), so the search for
    // a free row does not start from the top for every line.
    qsizetype next[2][2] = {{0, 0}, {0, 0}};
    int rowCount = 4;
    Sums sums[2];   // statement, journal
    const auto place = [&](ClientDataSet& lines, bool journal) {
        const int dcIndex = lines.FieldByName(QStringLiteral("ItDC")).Index();
        // A line in the reference direction adds to the other side's balance. With balanceDC "C",
        // a statement line marked C is money the bank has received and goes to group 0, one marked
        // D goes to group 1.
        const QString reference = journal ? a.acctDC : a.balanceDC;
        Sums& s = sums[journal ? 1 : 0];
        const int debitIndex = IndexOf(lines, "ItDebit"), creditIndex = IndexOf(lines, "ItCredit");
        const int debitFCIndex = IndexOf(lines, "ItDebitFC"), creditFCIndex = IndexOf(lines, "ItCreditFC");
        const auto amount = [&](int row, int index) {
            if (index < 0)
                return Decimal();
            const Variant v = lines.ValueAt(row, index);
            return v.IsEmpty() ? Decimal() : Decimal::FromVariant(v).Round(6);
        };
        for (int row = 0; row < lines.RecordCount(); ++row) {
            const Decimal d = amount(row, debitIndex), c = amount(row, creditIndex);
            const Decimal dfc = amount(row, debitFCIndex), cfc = amount(row, creditFCIndex);
            s.debit += d;
            s.credit += c;
            s.debitFC += dfc;
            s.creditFC += cfc;
            const int g = lines.ValueAt(row, dcIndex).ToString() == reference ? 0 : 1;
            Half item;
            item.filled = true;
            item.dc = lines.ValueAt(row, dcIndex).ToString();
            item.emptyTotal = item.emptyFC = false;
            if (cfc > Decimal()) {
                item.total = c;
                item.totalFC = cfc;
            } else {
                item.total = d;
                item.totalFC = dfc;
            }
            item.line = &lines;
            item.lineRow = row;
            // A row of the group whose other half is filled and own half free.
            Row* target = nullptr;
            const QString& otherDC = journal ? fixed[g + 1].r.dc : fixed[g + 1].j.dc;
            // k is a reference, so the place reached is kept for the next line. It stays on the
            // row just taken, which the next search passes because its own half is now filled. Two
            // items share a row by position alone, which does not mean that they match.
            for (qsizetype& k = next[journal ? 1 : 0][g]; k < groups[g].size(); ++k) {
                Row& r = groups[g][k];
                const Half& other = journal ? r.r : r.j;
                const Half& own = journal ? r.j : r.r;
                if (other.filled && other.dc == otherDC && !own.filled) {
                    target = &r;
                    break;
                }
            }
            if (!target) {
                Row added;
                // Three statement items and five journal items, all in the adding group, give rows
                // 5 to 9: the first three hold both halves, the last two only the journal's.
                added.id = ++rowCount;
                groups[g].append(added);
                target = &groups[g].last();
            }
            (journal ? target->j : target->r) = item;
        }
    };
    // The statement has to go first: journal lines look for rows whose left half is filled, and
    // the kept search positions rely on this order.
    place(statementLines, false);
    place(journalLines, true);

    const auto side = [](const Sums& s, const QString& dc) {
        return dc == u"D" ? Balance{s.debit, s.debitFC} : Balance{s.credit, s.creditFC};
    };
    const Balance addR = side(sums[0], fixed[1].r.dc), addJ = side(sums[1], fixed[1].j.dc);
    // An emptied figure is 0, so the balances take every figure as it is.
    SetFixed(fixed[1].r, addR.local, addR.fc);
    SetFixed(fixed[1].j, addJ.local, addJ.fc);
    bb.local += addR.local;
    bb.fc += addR.fc;
    sb.local += addJ.local;
    sb.fc += addJ.fc;
    const Balance subR = side(sums[0], fixed[2].r.dc == u"C" ? QStringLiteral("C") : QStringLiteral("D"));
    const Balance subJ = side(sums[1], fixed[2].j.dc == u"C" ? QStringLiteral("C") : QStringLiteral("D"));
    SetFixed(fixed[2].r, subR.local, subR.fc);
    SetFixed(fixed[2].j, subJ.local, subJ.fc);
    bb.local -= subR.local;
    bb.fc -= subR.fc;
    sb.local -= subJ.local;
    sb.fc -= subJ.fc;

    // Row −5: what the rounded local amounts above miss of the record's
    // local adjusted balance (rate × currency balance), on either half.
    Row difference;
    difference.id = -5;
    bool differs = false;
    for (const bool journal : {false, true}) {
        Balance& b = journal ? sb : bb;
        Half& h = journal ? difference.j : difference.r;
        h.filled = true;
        h.desc = QStringLiteral("本币折算差额");
        h.dc = journal ? fixed[3].j.dc : fixed[3].r.dc;
        // In another currency the rate decides: local amounts summing to 1.00 beside a currency
        // total of 0.66 at rate 1.5 give 0.99 to two decimals, so row −5 shows −0.01 and row −4
        // shows 0.99. In the local currency record is the sum itself, so the difference is 0 and
        // the row is left out.
        const Decimal record =
            a.localCurrency ? b.local : CashBankRules::LocalAmount(a.exchRate, b.fc, a.localDigits);
        SetFixed(h, record - b.local, Decimal());
        differs = differs || !h.emptyTotal;
        b.local = record;
    }
    SetFixed(fixed[3].r, bb.local, bb.fc);
    SetFixed(fixed[3].j, sb.local, sb.fc);

    // Rows are appended in this order, so the ids run −1, −2, adding items, −3, subtracting items,
    // −5 if present, −4.
    QList<Row> ordered{fixed[0], fixed[1]};
    ordered += groups[0];
    ordered.append(fixed[2]);
    ordered += groups[1];
    if (differs)
        ordered.append(difference);
    ordered.append(fixed[3]);

    // The rows' fields and the lines' columns, found once.
    const auto target = [&](const QString& name) {
        platform::Field* f = rows.FindField(name);
        if (f && f->ReadOnly())
            f->SetReadOnly(false);
        return f;
    };
    const auto put = [](platform::Field* f, const Variant& v) {
        if (f)
            f->SetValue(v);
    };
    // These names serve twice: as a line's column and, behind R_ or J_, as the row's field. Either
    // may be missing, in which case nothing is written.
    const char* const copied[] = {"PayMethod", "PayNum", "CollateTag", "Maker", "MakeDate", "SourceDesc", "Remark"};
    constexpr int Copied = int(std::size(copied));
    struct HalfFields {
        platform::Field *format, *dc, *total, *totalFC, *desc, *date;
        platform::Field* copy[Copied];
    };
    HalfFields out[2];
    for (const bool journal : {false, true}) {
        const QString p = journal ? QStringLiteral("J_") : QStringLiteral("R_");
        HalfFields& h = out[journal ? 1 : 0];
        h.format = target(p + QStringLiteral("FormatStr"));
        h.dc = target(p + QStringLiteral("ItDC"));
        h.total = target(p + QStringLiteral("ItTotal"));
        h.totalFC = target(p + QStringLiteral("ItTotalFC"));
        h.desc = target(p + QStringLiteral("ItemDesc"));
        h.date = target(p + QStringLiteral("ItemDate"));
        for (int i = 0; i < Copied; ++i)
            h.copy[i] = target(p + QLatin1String(copied[i]));
    }
    platform::Field* const adjustID = target(QStringLiteral("BankAdjustID"));
    platform::Field* const numDesc = target(QStringLiteral("J_NumDesc"));
    platform::Field* const offsetting = target(QStringLiteral("J_OffsettingExplanation"));
    platform::Field* const baseType = target(QStringLiteral("J_BaseType"));
    platform::Field* const baseEntry = target(QStringLiteral("J_BaseEntry"));
    platform::Field* const docEntry = target(QStringLiteral("J_DocEntry"));
    struct LineColumns {
        int explanation, memo, date, copy[Copied], sNum, offsetting, offsettingName, baseType, baseEntry, docEntry;
    };
    const auto columns = [&](const ClientDataSet& lines) {
        LineColumns c;
        c.explanation = IndexOf(lines, "ItExplanation");
        c.memo = IndexOf(lines, "JrnlMemo");
        c.date = IndexOf(lines, "DocDate");
        for (int i = 0; i < Copied; ++i)
            c.copy[i] = IndexOf(lines, copied[i]);
        c.sNum = IndexOf(lines, "DocSNum");
        c.offsetting = IndexOf(lines, "OffsettingExplanation");
        c.offsettingName = IndexOf(lines, "OffsettingAcctName");
        c.baseType = IndexOf(lines, "BaseType");
        c.baseEntry = IndexOf(lines, "BaseEntry");
        c.docEntry = IndexOf(lines, "DocEntry");
        return c;
    };
    const LineColumns lineColumns[2] = {columns(statementLines), columns(journalLines)};
    const Variant format(a.format);

    rows.DisableControls();
    for (const Row& row : ordered) {
        rows.Append();
        put(adjustID, Variant(row.id));
        for (const bool journal : {false, true}) {
            const Half& h = journal ? row.j : row.r;
            const HalfFields& f = out[journal ? 1 : 0];
            put(f.format, format);
            if (!h.filled)
                continue;
            put(f.dc, Variant(h.dc));
            // Only a fixed row can skip an amount here; an item's flags are false, so its 0 is
            // written as 0.
            if (!h.emptyTotal)
                put(f.total, h.total.ToVariant());
            if (!h.emptyFC)
                put(f.totalFC, h.totalFC.ToVariant());
            if (!h.line) {
                put(f.desc, Variant(h.desc));
                continue;
            }
            ClientDataSet& lines = *const_cast<ClientDataSet*>(h.line);
            const LineColumns& c = lineColumns[journal ? 1 : 0];
            const auto value = [&](int index) { return index >= 0 ? lines.ValueAt(h.lineRow, index) : Variant::Null(); };
            const QString text = value(c.explanation).ToString();
            // The leading ideographic space (U+3000) indents an item under its fixed row's
            // caption. The memo stands in when the line has no explanation.
            put(f.desc, Variant(QChar(0x3000) + (text.isEmpty() ? value(c.memo).ToString() : text)));
            put(f.date, value(c.date));
            for (int i = 0; i < Copied; ++i)
                put(f.copy[i], value(c.copy[i]));
            if (journal) {
                put(numDesc, value(c.sNum));
                const QString explanation = value(c.offsetting).ToString();
                put(offsetting, explanation.isEmpty() ? value(c.offsettingName) : Variant(explanation));
                put(baseType, value(c.baseType));
                put(baseEntry, value(c.baseEntry));
                put(docEntry, value(c.docEntry));
            }
        }
        rows.Post();
    }
    rows.MergeChangeLog();
    rows.First();
    rows.EnableControls();
}

// Finds the row by its id, as its position varies with the number of items. Local amounts play no
// part; 1150 against 1150.0000004 counts as equal. A closed dataset or one without row −4 gives
// false.
bool AdjustedDiffer(ClientDataSet& rows)
{
    if (!rows.Active())
        return false;
    const int id = rows.FieldByName(QStringLiteral("BankAdjustID")).Index();
    const int r = rows.FieldByName(QStringLiteral("R_ItTotalFC")).Index();
    const int j = rows.FieldByName(QStringLiteral("J_ItTotalFC")).Index();
    const auto amount = [](const Variant& v) { return v.IsEmpty() ? Decimal() : Decimal::FromVariant(v); };
    for (int row = 0; row < rows.RecordCount(); ++row)
        if (rows.ValueAt(row, id).ToInt() == -4)
            return !(amount(rows.ValueAt(row, r)) - amount(rows.ValueAt(row, j))).Round(6).IsZero();
    return false;
}

} // namespace cashbank::adjust
