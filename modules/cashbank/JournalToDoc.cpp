/*
 * Turns journal rows from a dataset into draft vouchers, either one per row or one summarised
 * voucher for them all, and writes the voucher's keys back to the journal table. MakeVouchers
 * reads the rows into Journal values, PairLine mirrors each into a journal-side and an offsetting
 * Line, and SummaryLines folds lines that share a merge key. Lines name their counterpart by
 * number in offsettingDocIt, so steps that merge, renumber or swap lines must repoint those
 * references too. Inside one server transaction the order is period check, lines and keys, saving,
 * then linking, which needs the final line numbers. DeleteMadeVouchers removes such drafts again,
 * recognising them by the ForType that WriteHeader sets.
 */
#include "modules/cashbank/JournalToDoc.h"

#include "client/IQXShell.h"
#include "controls/QXUtils.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/VoucherApply.h"
#include "ledger/VoucherDelete.h"
#include "modules/cashbank/JournalImport.h"
#include "modules/cashbank/LineFields.h"
#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace cashbank {

namespace {

// Used for the entity id, the ObjType field and the document number. The link batches repeat the
// same number as text in their first line, so the two have to change together.
constexpr int VoucherType = 2101;

// The journal line a voucher is made from.
struct Journal {
    int journalID = 0;
    QDate date;
    int dateIndex = 0;
    int periodID = 0, periodYear = 0, periodNo = 0;
    int acctID = 0, offsettingAcctID = 0;
    QString acctCode, acctName, itCur, offsettingDesc, offsettingCurr, explanation, handler;
    Decimal exchRate, debit, credit, debitFC, creditFC, totalFC;
    int accesCount = 0;
    // True when the source has a PayDate field at all, whatever its value. It decides whether the
    // payment fields are written to the voucher line.
    bool hasPayment = false;
    Variant payDate, payNum, payMethod, payID;
    QHash<QString, Variant> items;   // voucher field → value
};

// A voucher line being made.
struct Line {
    // docIt and itNum are kept equal throughout. offsettingDocIt holds the docIt of the
    // counterpart line, so it goes stale as soon as that line is renumbered without being
    // repointed.
    int docIt = 0, itNum = 0, offsettingDocIt = 0;
    int acctID = 0, offsettingAcctID = 0;
    bool journalSide = false;
    // ref1 is a comma-separated list of the journal ids the line carries. It is not written to the
    // voucher; MakeVouchers turns it into the link from journal rows to voucher lines.
    QString itDesc, offsettingItDesc, explanation, ref1, itCur;
    Decimal exchRate, debit, credit, debitFC, creditFC, totalFC;
    bool hasPayment = false;
    Variant payDate, payNum, payMethod, payID;
    QHash<QString, Variant> items;
};

// The check-item fields a source has, found once for a run over it.
using ItemFields = QList<std::pair<QString, const platform::Field*>>;

// Fields the source lacks are left out of the list, so later reads of a row need neither a lookup
// by name nor a null check.
ItemFields ItemFieldsOf(const ClientDataSet& source)
{
    ItemFields present;
    for (const QString& f : CheckItemFields())
        if (const platform::Field* field = source.FindField(f))
            present.append({f, field});
    return present;
}

// The voucher check items of a journal line: the same names, the project's
// code also as the voucher's Project. Only the items the line has are kept
// (a missing one reads as empty, and the voucher line's field stays NULL).
QHash<QString, Variant> ItemsOf(const ItemFields& present)
{
    // An absent key and an empty value mean the same from here on: ItemsKey reads both as 0 or
    // empty text, and WriteLines touches only the keys present.
    QHash<QString, Variant> items;
    for (const auto& [name, field] : present) {
        Variant v = field->Value();
        if (!v.IsEmpty())
            items.insert(name, std::move(v));
    }
    // Runs after the loop because it copies a value the loop has stored. With no project code in
    // the row, nothing is put under Project here.
    if (items.contains(QStringLiteral("ProjCode")))
        items.insert(QStringLiteral("Project"), items.value(QStringLiteral("ProjCode")));
    return items;
}

// The source's fields a journal line is read from, found once for a run
// (nullptr: the source lacks it, read as empty).
struct JournalFields {
    // The pointers are looked up once and then read for whichever row the source's cursor stands
    // on, so this object is usable only while the source and its fields exist.
    explicit JournalFields(const ClientDataSet& s)
        : items(ItemFieldsOf(s))
    {
        // Each pointer member gets its value solely from this table. The members have no
        // initialisers, so a new one needs a row here or it stays indeterminate; a name the source
        // lacks yields nullptr.
        for (auto& [field, name] : std::initializer_list<std::pair<const Field**, const char*>>{
                 {&journalID, "JournalID"},       {&date, "DocDate"},       {&dateIndex, "DateIndex"},
                 {&periodID, "DocPeriodID"},      {&periodYear, "DocPeriodYear"}, {&periodNo, "DocPeriodNo"},
                 {&acctID, "ItAcctID"},           {&offsettingAcctID, "OffsettingAcctID"},
                 {&acctCode, "AcctCode"},         {&acctName, "AcctName"},  {&itCur, "ItCur"},
                 {&offsettingDesc, "OffsettingDesc"}, {&offsettingCurr, "OAC_CurrCode"},
                 {&explanation, "ItExplanation"}, {&handler, "Handler"},   {&exchRate, "ExchRate"},
                 {&debit, "ItDebit"},             {&credit, "ItCredit"},   {&debitFC, "ItDebitFC"},
                 {&creditFC, "ItCreditFC"},       {&totalFC, "ItTotalFC"}, {&accesCount, "AccesCount"},
                 {&payDate, "PayDate"},           {&payNum, "PayNum"},     {&payMethod, "PayMethod"},
                 {&payID, "PayID"}})
            *field = s.FindField(QLatin1String(name));
    }
    ItemFields items;
    const Field *journalID, *date, *dateIndex, *periodID, *periodYear, *periodNo, *acctID, *offsettingAcctID, *acctCode,
        *acctName, *itCur, *offsettingDesc, *offsettingCurr, *explanation, *handler, *exchRate, *debit, *credit,
        *debitFC, *creditFC, *totalFC, *accesCount, *payDate, *payNum, *payMethod, *payID;
};

// As FieldInt, FieldText, FieldAmount and FieldValue, on a found field.
// Each reads the field's value once.
int IntOf(const Field* f)
{
    if (!f)
        return 0;
    const Variant v = f->Value();
    return v.IsEmpty() ? 0 : v.ToInt();
}

QString TextOf(const Field* f)
{
    if (!f)
        return QString();
    const Variant v = f->Value();
    if (v.IsEmpty())
        return QString();
    // Text is trimmed directly; a value of another type goes through the field's own text form
    // first. Missing and NULL fields both give a null QString, which later code tests with
    // isEmpty.
    return v.Type() == platform::VariantType::String ? v.ToString().trimmed() : f->AsString().trimmed();
}

Decimal AmountOf(const Field* f)
{
    if (!f)
        return Decimal();
    const Variant v = f->Value();
    // Rounding to six places happens once, at reading, because later code picks sides with IsZero
    // and compares sums exactly. An amount of 0.0000004 becomes zero here and counts as no amount
    // on that side.
    return v.IsEmpty() ? Decimal() : Decimal::FromVariant(v).Round(6);
}

Variant ValueOf(const Field* f)
{
    return f ? f->Value() : Variant::Null();
}

// Reads the row under the source's cursor; the caller moves the cursor. A NULL or missing date
// leaves an invalid QDate, and missing numbers read as 0.
Journal ReadJournal(const JournalFields& s)
{
    Journal j;
    j.journalID = IntOf(s.journalID);
    if (s.date && !s.date->IsNull())
        j.date = s.date->AsDateTime().Date();
    j.dateIndex = IntOf(s.dateIndex);
    j.periodID = IntOf(s.periodID);
    j.periodYear = IntOf(s.periodYear);
    j.periodNo = IntOf(s.periodNo);
    j.acctID = IntOf(s.acctID);
    j.offsettingAcctID = IntOf(s.offsettingAcctID);
    j.acctCode = TextOf(s.acctCode);
    j.acctName = TextOf(s.acctName);
    j.itCur = TextOf(s.itCur);
    j.offsettingDesc = TextOf(s.offsettingDesc);
    j.offsettingCurr = TextOf(s.offsettingCurr);
    j.explanation = TextOf(s.explanation);
    j.handler = TextOf(s.handler);
    j.exchRate = AmountOf(s.exchRate);
    j.debit = AmountOf(s.debit);
    j.credit = AmountOf(s.credit);
    j.debitFC = AmountOf(s.debitFC);
    j.creditFC = AmountOf(s.creditFC);
    j.totalFC = AmountOf(s.totalFC);
    j.accesCount = IntOf(s.accesCount);
    // The test is on the field and not on the row's value, so a source with PayDate passes even
    // NULL payment values on to the voucher line.
    j.hasPayment = s.payDate != nullptr;
    if (j.hasPayment) {
        j.payDate = ValueOf(s.payDate);
        j.payNum = ValueOf(s.payNum);
        j.payMethod = ValueOf(s.payMethod);
        j.payID = ValueOf(s.payID);
    }
    j.items = ItemsOf(s.items);
    return j;
}

QString LogHead(const Journal& j)
{
    return QStringLiteral("日期:") + QXUtils::FormatDateYMD(platform::DateTime::FromDate(j.date)) +
           QStringLiteral("顺序号:") + QString::number(j.dateIndex);
}

// Whether j's offsetting line is kept in the system currency (its account
// keeps a currency other than the journal line's).
bool OtherInSysCur(const Journal& j)
{
    // ALLCUR and an empty currency both count as having no currency of its own. For a journal line
    // in USD, an offsetting account in CNY gives true, while one in USD or ALLCUR gives false.
    return j.offsettingCurr != u"ALLCUR" && !j.offsettingCurr.isEmpty() && j.offsettingCurr != j.itCur;
}

// One line of j's pair, numbered after the m lines the voucher has: the
// journal-side line (own) or the offsetting line.
Line PairLine(const Journal& j, const ToDocOptions& o, int m, bool ownSide)
{
    // The side follows the foreign amount, not the local one. OwnFirst makes the same test, and
    // the two must agree or the numbers worked out in SummaryLines would differ from those given
    // here.
    const bool ownIsDebit = !j.debitFC.IsZero();
    const int debitNo = m + 1;
    // The debit line takes m + 1. With m = 2 the credit line is 4 when alternating, so pairs stay
    // together (1, 2, 3, 4); otherwise it is 100003, so credits sort behind the debits (1, 3,
    // 100001, 100003).
    const int creditNo = o.alternate ? m + 2 : m + 100001;
    const QString ownDesc = o.includeAcctCode ? j.acctCode + QStringLiteral(" - ") + j.acctName : j.acctName;
    const int ownNo = ownIsDebit ? debitNo : creditNo;
    const int otherNo = ownIsDebit ? creditNo : debitNo;

    Line l;
    l.explanation = j.explanation;
    if (ownSide) {
        l.journalSide = true;
        l.docIt = l.itNum = ownNo;
        l.offsettingDocIt = otherNo;
        l.acctID = j.acctID;
        l.offsettingAcctID = j.offsettingAcctID;
        l.itDesc = ownDesc;
        l.offsettingItDesc = j.offsettingDesc;
        l.hasPayment = j.hasPayment;
        l.payDate = j.payDate;
        l.payNum = j.payNum;
        l.payMethod = j.payMethod;
        l.payID = j.payID;
        // Only the journal-side line records the journal id, so each journal row starts out
        // carried by exactly one voucher line.
        l.ref1 = QString::number(j.journalID);
        l.debit = j.debit;
        l.credit = j.credit;
        l.itCur = j.itCur;
        l.exchRate = j.exchRate;
        l.debitFC = j.debitFC;
        l.creditFC = j.creditFC;
        l.totalFC = j.totalFC;
        return l;
    }
    l.docIt = l.itNum = otherNo;
    l.offsettingDocIt = ownNo;
    l.acctID = j.offsettingAcctID;
    l.offsettingAcctID = j.acctID;
    l.itDesc = j.offsettingDesc;
    l.offsettingItDesc = ownDesc;
    l.items = j.items;
    // The offsetting line mirrors the amounts: a journal debit of 700 becomes a credit of 700
    // here, which keeps every pair balanced in local currency.
    l.debit = j.credit;
    l.credit = j.debit;
    if (OtherInSysCur(j)) {
        // An offsetting account kept in another currency: the line in the
        // system currency, its local amounts as its amounts.
        l.itCur = QXDllExport::SysValues.SysCur;
        l.exchRate = Decimal::FromDouble(QXDllExport::SysValues.CurRates);
        // Example: a journal debit of 700 local and 100 foreign against such an account gives
        // creditFC 700 and totalFC 700, where the branch below would give 100 for both.
        l.debitFC = j.credit;
        l.creditFC = j.debit;
        l.totalFC = ownIsDebit ? j.debit : j.credit;
    } else {
        l.itCur = j.itCur;
        l.exchRate = j.exchRate;
        l.debitFC = j.creditFC;
        l.creditFC = j.debitFC;
        l.totalFC = j.totalFC;
    }
    return l;
}

// Whether j's own line comes first in its pair (takes number m + 1).
bool OwnFirst(const Journal& j)
{
    return !j.debitFC.IsZero();
}

// Stable by ItNum. The positions are sorted and each line moved once: a
// line is a few hundred bytes, and sorting the lines themselves moved each
// of thousands about a dozen times.
void SortByNumber(std::vector<Line>& lines)
{
    std::vector<int> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return lines[size_t(a)].itNum < lines[size_t(b)].itNum; });
    // If the sorted positions are still 0, 1, 2 and so on, the lines are in order already and
    // nothing is moved.
    bool sorted = true;
    for (size_t i = 0; i < order.size() && sorted; ++i)
        sorted = order[i] == int(i);
    if (sorted)
        return;
    std::vector<Line> moved;
    moved.reserve(lines.size());
    for (int i : order)
        moved.push_back(std::move(lines[size_t(i)]));
    lines = std::move(moved);
}

// Repoints every counterpart reference from oldNo to newNo; it does not change the number of the
// renumbered line itself. The line at index except is passed over, and -1 passes over none.
void Renumber(std::vector<Line>& lines, int oldNo, int newNo, int except = -1)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (int(i) != except && lines[i].offsettingDocIt == oldNo)
            lines[i].offsettingDocIt = newNo;
}

QString TextValue(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

int IntValue(const Variant& v)
{
    return v.IsEmpty() ? 0 : v.ToInt();
}

// Netting's zero lines, the sign pass and the alternating order of the
// summarised voucher's merged lines (sorted by ItNum on entry and on return).
void FinishSummaryLines(std::vector<Line>& lines, const ToDocOptions& o)
{
    if (o.net) {
        // Zero lines go until a debit and a credit line have been seen.
        bool seenDebit = false, seenCredit = false;
        for (size_t i = 0; i < lines.size() && !(seenDebit && seenCredit);) {
            if (lines[i].debit.IsZero() && lines[i].credit.IsZero()) {
                lines.erase(lines.begin() + std::ptrdiff_t(i));
                continue;
            }
            seenDebit = seenDebit || !lines[i].debit.IsZero();
            seenCredit = seenCredit || !lines[i].credit.IsZero();
            ++i;
        }
        bool changed = false;
        if (seenDebit && seenCredit) {
            for (Line& l : lines) {
                // Netting can leave a negative amount on the side a head began on. A debit of -30
                // becomes a credit of 30, foreign amount included, so the voucher shows positive
                // amounts on the opposite side.
                if (l.debit < Decimal()) {
                    l.credit = -l.debit;
                    l.creditFC = -l.debitFC;
                    l.debit = l.debitFC = Decimal();
                    changed = true;
                } else if (l.credit < Decimal()) {
                    l.debit = -l.credit;
                    l.debitFC = -l.creditFC;
                    l.credit = l.creditFC = Decimal();
                    changed = true;
                }
                // The flag stays set, so totalFC is recomputed for the first flipped line and for
                // all lines after it.
                if (changed)
                    l.totalFC = !l.creditFC.IsZero() ? l.creditFC : l.debitFC;
            }
        }
        if (changed) {
            // A flipped line still has the number of its old side. Lines without a debit are
            // therefore renumbered 501000, 502000 and so on in their present order, which places
            // them behind debit lines numbered below 500000 once sorted.
            int k = 0;
            for (size_t i = 0; i < lines.size(); ++i) {
                Line& l = lines[i];
                if (!l.debit.IsZero() || l.itNum >= 500000)
                    continue;
                const int no = 500000 + 1000 * ++k;
                // Must come before docIt is overwritten, because the old number is what the other
                // lines still refer to.
                Renumber(lines, l.docIt, no, int(i));
                l.docIt = l.itNum = no;
            }
            SortByNumber(lines);
        }
    }

    if (o.alternate) {
        // d and c are the debit and credit sums since the lines last balanced, and open is the
        // index of the first credit line in that stretch, or -1 for none. The pass moves later
        // debits in front of that credit until the stretch balances.
        Decimal d, c;
        int open = -1;
        for (size_t i = 0; i < lines.size(); ++i) {
            Line& v = lines[i];
            if (!v.debit.IsZero() && !c.IsZero() && open >= 0) {
                if (d == c) {
                    d = c = Decimal();
                    open = -1;
                } else {
                    // Example: debit 50, credit 80, debit 30. At the third line d is 50 and c is
                    // 80, so it changes places with the credit, giving 50, 30, 80. Now d is 80,
                    // the credit is counted again at its new place, and the stretch closes
                    // balanced.
                    Line& credit = lines[size_t(open)];
                    const int vNo = v.docIt, cNo = credit.docIt;
                    // Both directions are exchanged in a single pass. Two separate replacements
                    // would catch references already changed by the first and leave them all on
                    // one number.
                    for (Line& l : lines) {
                        if (l.offsettingDocIt == vNo)
                            l.offsettingDocIt = cNo;
                        else if (l.offsettingDocIt == cNo)
                            l.offsettingDocIt = vNo;
                    }
                    // The credit is taken out of the sum because the code below adds it again at
                    // index i. The debit is added here because its new place has already been
                    // passed.
                    c -= credit.credit;
                    d += v.debit;
                    // Numbers are exchanged together with positions, so the vector stays sorted by
                    // itNum without another sort.
                    credit.docIt = credit.itNum = vNo;
                    v.docIt = v.itNum = cNo;
                    std::swap(lines[size_t(open)], lines[i]);
                    open = open + 1;
                    // The moved credit line is visited now in V's place.
                }
            }
            // After a swap this is the moved credit line, not the debit that stood here when the
            // iteration began.
            Line& now = lines[i];
            if (!now.credit.IsZero() && open < 0)
                open = int(i);
            d += now.debit;
            c += now.credit;
            if (d == c) {
                d = c = Decimal();
                open = -1;
            }
        }
    }
}

// The check items a merge compares, as one text: ids by number, codes
// trimmed (a missing item reads as 0 or empty, as a NULL one does).
QString ItemsKey(const QHash<QString, Variant>& items)
{
    static const QStringList ids{QStringLiteral("SupplierID"), QStringLiteral("CustomerID"), QStringLiteral("DeptID"),
                                 QStringLiteral("EmpID"),      QStringLiteral("PartID"),     QStringLiteral("DefRef1"),
                                 QStringLiteral("DefRef2"),    QStringLiteral("DefRef3"),    QStringLiteral("DefRef4"),
                                 QStringLiteral("DefRef5"),    QStringLiteral("DefRef6"),    QStringLiteral("DefRef7"),
                                 QStringLiteral("DefRef8")};
    static const QStringList codes{QStringLiteral("Project"), QStringLiteral("POCode"), QStringLiteral("OGCode"),
                                   QStringLiteral("SOCode"),  QStringLiteral("FTCode"), QStringLiteral("WHCode")};
    // Each item ends with a separator, so a value in one position cannot run into the next: a
    // project A with no POCode differs from a POCode A with no project.
    QString key;
    for (const QString& f : ids) {
        const auto it = items.constFind(f);
        key += QString::number(it == items.cend() ? 0 : IntValue(*it));
        key += u'\x1f';
    }
    for (const QString& f : codes) {
        const auto it = items.constFind(f);
        if (it != items.cend())
            key += TextValue(*it);
        key += u'\x1f';
    }
    return key;
}

// The summarised voucher's lines, sorted by ItNum, with the lines of a side
// the options merge folded as they are made: each line goes into the first
// earlier line still standing with the same merge key (account, currency,
// check items, and the explanation or payment when the options ask) whose
// sums take it; a line no earlier line takes stands, and heads later ones
// when its kind is merged. Only the lines that stand are built.
std::vector<Line> SummaryLines(const QList<Journal>& journals, const ToDocOptions& o)
{
    const bool merging = o.mergeOwn || o.mergeOffsetting;
    // An account counts as a journal account if any row has it as its own. The offsetting line of
    // a transfer between two such accounts is therefore merged under mergeOwn and not under
    // mergeOffsetting.
    QSet<int> ownAccounts;
    for (const Journal& j : journals)
        ownAccounts.insert(j.acctID);

    std::vector<Line> lines;
    // ownDebit remembers the side the head stood on when it was made, because folding under net
    // can put amounts on both sides and the result has to go back to one.
    struct Head {
        size_t line;
        bool ownDebit;
    };
    std::vector<Head> heads;                         // every head, in order
    QHash<QString, std::vector<size_t>> headsByKey;  // merge key → indexes into heads
    QHash<int, int> mergedInto;                      // a folded line's number → its head's
    const QString noItems = ItemsKey({});
    QString otherItems;                              // the items key of the journal line in hand
    const Journal* itemsOf = nullptr;

    // Line `ownSide` of the k-th journal line.
    const auto take = [&](const Journal& j, int k, bool ownSide) {
        // Each journal row reserves two numbers whether or not its lines are folded, so a number
        // always identifies one side of one row. For k = 2, m is 4 and the debit line is 5.
        const int m = 2 * k;
        if (!merging) {
            lines.push_back(PairLine(j, o, m, ownSide));
            return;
        }
        const int acctID = ownSide ? j.acctID : j.offsettingAcctID;
        const bool journalSide = ownAccounts.contains(acctID);
        if (!((journalSide && o.mergeOwn) || (!journalSide && o.mergeOffsetting))) {
            lines.push_back(PairLine(j, o, m, ownSide));
            lines.back().journalSide = journalSide;
            return;
        }
        // The line's amounts and number, as PairLine gives them.
        const bool foreign = !ownSide && OtherInSysCur(j);
        // These values repeat PairLine's rules so that a line about to be folded need not be
        // built. A change to the amounts, currency or numbering in PairLine has to be made here as
        // well.
        const QString& itCur = foreign ? QXDllExport::SysValues.SysCur : j.itCur;
        const Decimal& debit = ownSide ? j.debit : j.credit;
        const Decimal& credit = ownSide ? j.credit : j.debit;
        const Decimal& debitFC = ownSide ? j.debitFC : foreign ? j.credit : j.creditFC;
        const Decimal& creditFC = ownSide ? j.creditFC : foreign ? j.debit : j.debitFC;
        const int number = (ownSide == OwnFirst(j)) ? m + 1 : (o.alternate ? m + 2 : m + 100001);

        // The key holds account, currency, explanation, payment and check items in fixed places.
        // An option that is off leaves its place empty, so lines differing only in that respect
        // share a key.
        QString key = QString::number(acctID) + u'\x1e' + itCur + u'\x1e';
        if (o.sameExplanation)
            key += j.explanation;
        key += u'\x1e';
        // Own lines are told apart by payment method and date; the payment number is not compared.
        // Offsetting lines share one constant here, so payment never keeps them apart.
        if (o.samePayment && ownSide)
            key += QString::number(IntValue(j.payMethod)) + u'\x1f' + TextValue(j.payDate);
        else if (o.samePayment)
            key += QStringLiteral("0\x1f");
        key += u'\x1e';
        if (ownSide) {
            key += noItems;
        } else {
            if (itemsOf != &j) {
                otherItems = j.items.isEmpty() ? noItems : ItemsKey(j.items);
                itemsOf = &j;
            }
            key += otherItems;
        }

        // The reference stays valid to the end of the lambda because headsByKey gets no further
        // insertion during this call.
        std::vector<size_t>& candidates = headsByKey[key];
        for (size_t h : candidates) {
            Line& w = lines[heads[h].line];
            // The test uses the head's sums as they stand now. A debit head of 100 takes another
            // debit of 50 under mergeDebits; once its debit has returned to zero, it takes nothing
            // more unless net is on.
            const bool takes = (!w.credit.IsZero() && debit.IsZero() && o.mergeCredits) ||
                               (!w.debit.IsZero() && credit.IsZero() && o.mergeDebits) || o.net;
            if (!takes)
                continue;
            // The test is for a substring, so a text already contained in the head's explanation
            // is not added again. New texts are joined with a semicolon, as in rent;water.
            if (!o.sameExplanation && !j.explanation.isEmpty() && !w.explanation.contains(j.explanation))
                w.explanation += u';' + j.explanation;
            if (ownSide) {   // the offsetting line carries no Ref1
                if (!w.ref1.isEmpty())
                    w.ref1 += u',';
                w.ref1 += QString::number(j.journalID);
            }
            // Recorded because the counterpart still points at the number of the line that is not
            // being built. The references are corrected in one pass after all lines have been
            // taken.
            mergedInto.insert(number, w.docIt);
            w.debit += debit;
            w.credit += credit;
            w.debitFC += debitFC;
            w.creditFC += creditFC;
            return;
        }
        lines.push_back(PairLine(j, o, m, ownSide));
        Line& l = lines.back();
        l.journalSide = journalSide;
        const bool kind = o.net || (o.mergeDebits && !l.debit.IsZero()) || (o.mergeCredits && !l.credit.IsZero());
        if (kind) {
            // The index is read before the head is added, so it names the entry pushed on the next
            // line.
            candidates.push_back(heads.size());
            heads.push_back({lines.size() - 1, !l.debit.IsZero()});
        }
    };

    lines.reserve(merging ? 64 : 2 * size_t(journals.size()));
    // In ItNum order: pair by pair ("借贷借贷"), or every pair's first line
    // and then every second line ("借借贷贷").
    if (o.alternate) {
        for (int k = 0; k < journals.size(); ++k) {
            const Journal& j = journals[k];
            take(j, k, OwnFirst(j));
            take(j, k, !OwnFirst(j));
        }
    } else {
        for (int k = 0; k < journals.size(); ++k)
            take(journals[k], k, OwnFirst(journals[k]));
        for (int k = 0; k < journals.size(); ++k)
            take(journals[k], k, !OwnFirst(journals[k]));
    }

    for (const Head& h : heads) {
        Line& w = lines[h.line];
        if (o.net) {
            // A head begun as a debit with sums of 100 debit and 30 credit ends as debit 70. With
            // 130 credit it ends as debit -30, which FinishSummaryLines may then move to the
            // credit side.
            if (h.ownDebit) {
                w.debit -= w.credit;
                w.debitFC -= w.creditFC;
                w.credit = w.creditFC = Decimal();
            } else {
                w.credit -= w.debit;
                w.creditFC -= w.debitFC;
                w.debit = w.debitFC = Decimal();
            }
        }
        w.totalFC = !w.creditFC.IsZero() ? w.creditFC : w.debitFC;
    }
    if (!mergedInto.isEmpty())
        for (Line& l : lines)
            if (const auto to = mergedInto.constFind(l.offsettingDocIt); to != mergedInto.cend())
                l.offsettingDocIt = *to;
    if (merging)
        FinishSummaryLines(lines, o);
    return lines;
}

// Everything needed to save and link one voucher. head supplies date, period, handler and
// accesCount, journalIDs the rows to link, and total the local amount written to both header
// sides.
struct Voucher {
    int docEntry = 0;
    QString docNum;
    Journal head;
    std::vector<Line> lines;
    QList<int> journalIDs;
    Decimal total;
};

// A new voucher header and its number (taken now, before any voucher lock).
void TakeKey(Voucher& v, const ToDocOptions& o)
{
    // The key must be at least 1 and the number not empty; otherwise an Error is thrown and no
    // voucher of the run has been saved yet, since keys are taken before the saving loop.
    v.docEntry = QXDllExport::GetNewEntityID(QString::number(VoucherType), true);
    if (v.docEntry < 1)
        throw platform::Error(QXDllExport::GetServerErrorText());
    v.docNum = QXDllExport::GetNextDocNum(VoucherType, o.numCa, true, platform::DateTime::FromDate(v.head.date));
    if (v.docNum.isEmpty()) {
        const QString text = QXDllExport::GetServerErrorText();
        throw platform::Error(text.isEmpty() ? QStringLiteral("没有取得凭证号，不能保存凭证（凭证字 %1）。").arg(o.numCa) : text);
    }
}

void WriteHeader(ClientDataSet& e, const Voucher& v, const ToDocOptions& o, const Decimal& total)
{
    const Variant date(platform::DateTime::FromDate(v.head.date));
    e.Append();
    PutField(e, "DocEntry", Variant(v.docEntry));
    PutField(e, "ObjType", Variant(VoucherType));
    PutField(e, "DocType", Variant(QStringLiteral("01")));
    PutField(e, "NumCa", Variant(o.numCa));
    PutField(e, "DocNum", Variant(v.docNum));
    PutField(e, "DocDate", date);
    PutField(e, "TaxDate", date);
    PutField(e, "DueDate", date);
    PutField(e, "PeriodID", Variant(v.head.periodID));
    PutField(e, "DocIndex", Variant(0));   // the voucher hook gives it under the voucher lock
    for (const char* f : {"HandWrtten", "Printed", "ApproveTag", "CheckTag", "DueTag", "Reverse", "AdjustmentTran",
                          "FixedExRate"})
        PutField(e, f, Variant(false));
    PutField(e, "AutoTag", Variant(QStringLiteral("N")));
    PutField(e, "AccesCount", Variant(v.head.accesCount));
    PutField(e, "Handler", v.head.handler.isEmpty() ? Variant::Null() : Variant(v.head.handler));
    // The header is always in the system currency, matching the total, which is summed from local
    // amounts; foreign currencies appear only on the lines.
    PutField(e, "DocCur", Variant(QXDllExport::SysValues.SysCur));
    PutField(e, "DocRate", Variant(QXDllExport::SysValues.CurRates));
    PutField(e, "DocDebit", total.ToVariant());
    PutField(e, "DocCredit", total.ToVariant());
    // DeleteMadeVouchers filters on this value, so vouchers written with another one would no
    // longer be found by it.
    PutField(e, "ForType", Variant(QStringLiteral("Cash")));
    PutField(e, "DocStatus", Variant(QStringLiteral("CG")));
    PutField(e, "StatusDesc", Variant(QStringLiteral("草稿")));
    PutField(e, "Maker", Variant(QXDllExport::GetUserName()));
    PutField(e, "MakerID", Variant(QXDllExport::GetUserID()));
    PutField(e, "MakeDate", Variant(QXDllExport::GetSysDate()));
    e.Post();
}

void WriteLines(ClientDataSet& ds, const Voucher& v)
{
    const Variant date(platform::DateTime::FromDate(v.head.date));
    for (const Line& l : v.lines) {
        ds.Append();
        PutField(ds, "DocEntry", Variant(v.docEntry));
        PutField(ds, "DocIt", Variant(l.docIt));
        PutField(ds, "ItNum", Variant(l.itNum));
        PutField(ds, "OffsettingDocIt", Variant(l.offsettingDocIt));
        PutField(ds, "DueDate", date);
        PutField(ds, "TaxDate", date);
        PutField(ds, "PostDate", date);
        PutField(ds, "ItStatus", Variant(QStringLiteral("0")));
        PutField(ds, "ItAcctID", Variant(l.acctID));
        PutField(ds, "OffsettingAcctID", Variant(l.offsettingAcctID));
        PutField(ds, "ItDesc", Variant(l.itDesc));
        PutField(ds, "OffsettingItDesc", Variant(l.offsettingItDesc));
        PutField(ds, "ItExplanation", Variant(l.explanation));
        PutField(ds, "ItExExplanation", Variant(l.explanation));
        // Without payment data the fields are left untouched in the new row. Offsetting lines
        // always come this way, since PairLine copies payments to the journal-side line only.
        if (l.hasPayment) {
            PutField(ds, "PayDate", l.payDate);
            PutField(ds, "PayNum", l.payNum);
            PutField(ds, "PayMethod", l.payMethod);
            PutField(ds, "PayID", l.payID);
        }
        for (auto it = l.items.cbegin(); it != l.items.cend(); ++it)
            PutField(ds, it.key(), it.value());
        PutField(ds, "AdjustRate", Variant(false));
        PutField(ds, "CarryForward", Variant(false));
        PutField(ds, "ItGroupIndex", Variant(0));
        PutField(ds, "ItCur", Variant(l.itCur));
        PutField(ds, "ExchRate", l.exchRate.ToVariant());
        PutField(ds, "ItDebit", NullIfZero(l.debit));
        PutField(ds, "ItCredit", NullIfZero(l.credit));
        PutField(ds, "ItDebitFC", NullIfZero(l.debitFC));
        PutField(ds, "ItCreditFC", NullIfZero(l.creditFC));
        PutField(ds, "ItTotalFC", NullIfZero(l.totalFC));
        // A line whose debit is zero is marked C, and that includes a line with no amount on
        // either side.
        PutField(ds, "ItDC", Variant(l.debit.IsZero() ? QStringLiteral("C") : QStringLiteral("D")));
        ds.Post();
    }
}

// Builds the update for a voucher made from a single journal row. The same header values are
// stamped by SummaryLinkText, so a link column added to one belongs in the other.
QString LinkText(const QString& table, const Voucher& v, const ToDocOptions& o, int docIt, const QString& condition)
{
    return QStringLiteral("-- rights: 2101\n-- writes: %1\nUPDATE %1 SET ItYear = %2, PeriodID = %3, PeriodNo = %4, "
                          "NumCa = %5, DocNum = '%6', DocEntry = %7, DocIt = %8 WHERE %9")
        .arg(table)
        .arg(v.head.periodYear)
        .arg(v.head.periodID)
        .arg(v.head.periodNo)
        .arg(o.numCa)
        .arg(QString(v.docNum).replace(u'\'', QLatin1String("''")))
        .arg(v.docEntry)
        .arg(docIt)
        .arg(condition);
}

// The links of a summarised voucher in one statement: each journal line a
// voucher line carries links to it (a line carried twice, to the later
// one); every other selected line still without a voucher links to line 0.
// "No voucher yet" is written COALESCE(DocEntry, 0) < 1, not DocEntry IS
// NULL: the planner would take the (DocEntry, DocIt) index for IS NULL and
// walk every unlinked line of the table instead of the listed keys.
QString SummaryLinkText(const QString& table, const Voucher& v, const ToDocOptions& o,
                        const std::vector<std::pair<int, QString>>& carried)
{
    QSet<int> listed;
    QString cases;
    for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
        cases += QStringLiteral(" WHEN JournalID IN (") + it->second + QStringLiteral(") THEN ") +
                 QString::number(it->first);
        for (const QStringView id : QStringView(it->second).split(u','))
            listed.insert(id.trimmed().toInt());
    }
    QStringList carriedIds, others;
    // Sorts the rows by whether a voucher line carries them. The rest are those whose carrying
    // line was dropped by netting.
    for (int id : v.journalIDs)
        (listed.contains(id) ? carriedIds : others) << QString::number(id);
    carriedIds.removeDuplicates();
    others.removeDuplicates();
    QStringList where;
    if (!carriedIds.isEmpty())
        where << QStringLiteral("JournalID IN (") + carriedIds.join(u',') + u')';
    // Unlike the carried rows, these are updated only while they have no voucher, so a link they
    // already have is kept.
    if (!others.isEmpty())
        where << QStringLiteral("(JournalID IN (") + others.join(u',') + QStringLiteral(") AND COALESCE(DocEntry, 0) < 1)");
    // One voucher line carrying every listed line (the bank side merged):
    // its number, with no CASE to test each row against the list again.
    const QString docIt = cases.isEmpty()                           ? QStringLiteral("0")
                          : carried.size() == 1 && others.isEmpty() ? QString::number(carried.front().first)
                                                                    : QStringLiteral("CASE") + cases +
                                                                          QStringLiteral(" ELSE 0 END");
    return QStringLiteral("-- rights: 2101\n-- writes: %1\nUPDATE %1 SET ItYear = %2, PeriodID = %3, PeriodNo = %4, "
                          "NumCa = %5, DocNum = '%6', DocEntry = %7, DocIt = %8 WHERE %9")
        .arg(table)
        .arg(v.head.periodYear)
        .arg(v.head.periodID)
        .arg(v.head.periodNo)
        .arg(o.numCa)
        .arg(QString(v.docNum).replace(u'\'', QLatin1String("''")))
        .arg(v.docEntry)
        .arg(docIt)
        .arg(where.join(QStringLiteral(" OR ")));
}

std::unique_ptr<ClientDataSet> EmptyOf(const QString& provider, ClientDataSet& kept)
{
    // kept is opened once with a condition that matches no row, and later calls reuse its empty
    // structure. A run of 50 single-row vouchers thus opens each provider once, not 50 times.
    if (!kept.Active()) {
        kept.SetRemoteServer(QXDllExport::ShellConnection);
        kept.SetProviderName(provider);
        kept.SetCommandText(QStringLiteral("WHERE -1=1"));
        kept.Open();
    }
    auto ds = std::make_unique<ClientDataSet>();
    ds->SetRemoteServer(QXDllExport::ShellConnection);
    ds->SetProviderName(provider);
    ds->SetData(kept.Data());
    return ds;
}

int LedgerPeriodNow()
{
    ClientDataSet now;
    now.SetRemoteServer(QXDllExport::ShellConnection);
    now.SetProviderName(QStringLiteral("QX_SysInitInfo"));
    now.Open();
    // With no row the result is 0, and the caller's comparison against it then rejects no period
    // with a positive id.
    return now.IsEmpty() ? 0 : FieldInt(now, "GLNowPeriodID");
}

} // namespace

// Per-line vouchers need only a positive numCa. For a summary, any merge option requires both a
// side to merge and a way to merge it: mergeOwn with net passes, while mergeOwn alone or
// sameExplanation alone fails. Choosing no merge option at all is valid.
bool ToDocOptionsValid(const ToDocOptions& o)
{
    if (o.numCa <= 0)
        return false;
    if (o.perLine)
        return true;
    const bool any = o.mergeOwn || o.mergeOffsetting || o.net || o.samePayment || o.sameExplanation || o.mergeDebits ||
                     o.mergeCredits;
    return !any || ((o.mergeOwn || o.mergeOffsetting) && (o.net || o.mergeDebits || o.mergeCredits));
}

// Gives the count and a log on success. On a platform::Error it gives count 0 and a log with the
// error text, and the commit is not reached. Rows with a JournalID below 1 are ignored, and with
// none left it returns before any server work.
ToDocResult MakeVouchers(const ToDocOptions& o, ClientDataSet& source, const QString& table)
{
    ToDocResult r;
    QList<Journal> journals;
    const JournalFields fields(source);
    journals.reserve(source.RecordCount());
    for (source.First(); !source.Eof(); source.Next())
        if (IntOf(fields.journalID) > 0)
            journals.append(ReadJournal(fields));
    // Puts the caller's cursor back on the first row after the read; the rest of the work uses the
    // journals list alone.
    source.First();
    if (journals.isEmpty())
        return r;

    QStringList log;
    QXDllExport::WaitScope wait;
    // Points at the journal row being worked on, so the failure log of a per-line run can name it.
    // The list must not grow after this, or the pointer would dangle.
    const Journal* current = &journals.front();
    try {
        QXDllExport::ServerTransaction transaction;
        // No voucher into a period the ledger has closed meanwhile.
        const int ledgerNow = LedgerPeriodNow();
        for (const Journal& j : journals)
            if (j.periodID < 1 || j.periodID < ledgerNow) {
                // Set before throwing so that the log names the row with the closed period and not
                // the first one.
                current = &j;
                throw platform::Error(QStringLiteral("日记账日期所在会计期间已经结账，不能产生凭证。"));
            }

        // The vouchers, their keys and numbers first.
        std::vector<Voucher> vouchers;
        if (o.perLine) {
            for (const Journal& j : journals) {
                current = &j;
                Voucher v;
                v.head = j;
                v.lines.push_back(PairLine(j, o, 0, OwnFirst(j)));
                v.lines.push_back(PairLine(j, o, 0, !OwnFirst(j)));
                v.lines[0].docIt = v.lines[0].itNum = 1;
                v.lines[0].offsettingDocIt = 2;
                v.lines[1].docIt = v.lines[1].itNum = 2;
                v.lines[1].offsettingDocIt = 1;
                v.journalIDs = {j.journalID};
                v.total = !j.debit.IsZero() ? j.debit : j.credit;
                TakeKey(v, o);
                vouchers.push_back(std::move(v));
            }
        } else {
            Voucher v;
            // The whole summary takes its date, period and handler from the first row, and the
            // link update later stamps that period on all the rows.
            v.head = journals.front();
            v.journalIDs.reserve(journals.size());
            for (const Journal& j : journals)
                v.journalIDs.append(j.journalID);
            v.lines = SummaryLines(journals, o);
            Decimal debit, credit;
            for (const Line& l : v.lines) {
                debit += l.debit;
                credit += l.credit;
            }
            // Checked before the balance test, since zero on both sides would pass that test, and
            // before TakeKey, so that a refused summary uses up no number.
            if (credit.IsZero() && debit.IsZero()) {
                QStringList ids;
                for (int id : v.journalIDs)
                    ids << QString::number(id);
                throw platform::Error(QStringLiteral("选择的日记账条目（序号 %1）借贷相抵后金额为零，没有产生凭证。")
                                          .arg(ids.join(u',')));
            }
            // Only local amounts are compared. Foreign amounts may differ legitimately, for
            // instance when an offsetting line was put into the system currency.
            if (debit != credit)
                throw platform::Error(QStringLiteral("汇总凭证借方合计 %1 与贷方合计 %2 不等，没有产生凭证。")
                                          .arg(debit.ToString(), credit.ToString()));
            v.total = debit;
            TakeKey(v, o);
            vouchers.push_back(std::move(v));
        }

        // Saved through the voucher path, then linked.
        const Variant ctr = [] {
            Variant value;
            // Without a shell or a stored value the variant stays empty, and 0 is passed to the
            // voucher server below.
            if (QXDllExport::ShellIntf)
                QXDllExport::ShellIntf->GetVar(QStringLiteral("CTRQTY"), value);
            return value;
        }();
        const VoucherApply::VoucherServer server{QXDllExport::RunDocumentHook,
                                                 [](ClientDataSet& ds) { QXDllExport::ApplyUpdatesChecked(ds); },
                                                 ctr.IsEmpty() ? 0 : ctr.ToInt()};
        ClientDataSet keptHeader, keptLines;
        for (size_t n = 0; n < vouchers.size(); ++n) {
            Voucher& v = vouchers[n];
            current = o.perLine ? &journals[qsizetype(n)] : &journals.front();
            auto header = EmptyOf(QStringLiteral("QX_FINDocVoucher"), keptHeader);
            auto items = EmptyOf(QStringLiteral("QX_FINDocVoucherIt"), keptLines);
            if (o.perLine) {
                WriteHeader(*header, v, o, v.total);
                WriteLines(*items, v);
                VoucherApply::ApplyVoucher(server, v.docEntry, *header, *items);
                const int carrying = v.lines[0].journalSide ? 1 : 2;
                QXDllExport::ExecuteBatch(
                    LinkText(table, v, o, carrying, QStringLiteral("JournalID = %1").arg(v.journalIDs.front())));
                log << LogHead(*current) + QStringLiteral("条目 - 成功创建凭证:") + o.numCaText + QStringLiteral(" - ") +
                           v.docNum + u'!';
            } else {
                // Renumbered 1, 2, … in order; each line carrying journal
                // lines links them to its number.
                QHash<int, int> number;
                // The map has to be complete before any line changes, because references can point
                // forwards as well as back. Numbers 1, 3, 100001 become 1, 2, 3.
                for (size_t i = 0; i < v.lines.size(); ++i)
                    number.insert(v.lines[i].docIt, int(i) + 1);
                std::vector<std::pair<int, QString>> carried;   // voucher line, the journal lines it carries
                for (size_t i = 0; i < v.lines.size(); ++i) {
                    Line& l = v.lines[i];
                    // A reference to a line that netting removed is not in the map and becomes 0.
                    l.offsettingDocIt = number.value(l.offsettingDocIt, 0);
                    l.docIt = l.itNum = int(i) + 1;
                    if (!l.ref1.isEmpty())
                        carried.emplace_back(l.docIt, l.ref1);
                    l.ref1.clear();
                }
                WriteHeader(*header, v, o, v.total);
                WriteLines(*items, v);
                VoucherApply::ApplyVoucher(server, v.docEntry, *header, *items);
                // Runs after the voucher is saved and uses the numbers just assigned, inside the
                // same transaction as the save.
                QXDllExport::ExecuteBatch(SummaryLinkText(table, v, o, carried));
                // One line per journal line; the date's text made once per date.
                const QString made = QStringLiteral("条目 - 成功创建凭证:") + o.numCaText + QStringLiteral(" - ") +
                                     v.docNum + u'!';
                QDate day;
                QString dayText;
                log.reserve(log.size() + journals.size());
                for (const Journal& j : journals) {
                    // The empty-text test covers the first row, whose date could be invalid and so
                    // equal to the initial day. The prefix has to match the one LogHead builds for
                    // per-line runs.
                    if (j.date != day || dayText.isEmpty()) {
                        day = j.date;
                        dayText = QStringLiteral("日期:") + QXUtils::FormatDateYMD(platform::DateTime::FromDate(day)) +
                                  QStringLiteral("顺序号:");
                    }
                    log << dayText + QString::number(j.dateIndex) + made;
                }
            }
            ++r.count;
        }
        transaction.Commit();
        r.ok = true;
        r.log = log.join(u'\n');
    } catch (const platform::Error& e) {
        r.ok = false;
        r.count = 0;
        // A per-line run adds the failure to its log under the row in hand. A summary has no
        // single row to blame, so the message alone becomes the log.
        if (o.perLine)
            log << LogHead(*current) + QStringLiteral("条目 - 创建凭证失败:") + e.Message();
        else
            log = QStringList{e.Message()};
        r.log = log.join(u'\n');
    }
    return r;
}

// Hands the entries to DeleteDrafts with a condition limiting it to the ForType written by
// WriteHeader, and returns the size of the list that comes back. No transaction is opened here,
// and errors are not caught.
int DeleteMadeVouchers(const QList<int>& docEntries)
{
    const VoucherDelete::Server server{
        [](const QString& provider, const QString& where) {
            auto ds = std::make_unique<ClientDataSet>();
            ds->SetRemoteServer(QXDllExport::ShellConnection);
            ds->SetProviderName(provider);
            ds->SetCommandText(QStringLiteral("WHERE ") + where);
            ds->Open();
            return ds;
        },
        [](ClientDataSet& ds) { QXDllExport::ApplyUpdatesChecked(ds); },
        [](const QString& batch) { QXDllExport::ExecuteBatch(batch); }};
    return int(VoucherDelete::DeleteDrafts(server, docEntries, QStringLiteral(" AND ForType = 'Cash'")).size());
}

} // namespace cashbank
