// The write-off's rules (see FinGLComeGoCheckRules.h).

#include "modules/contrareconcile/FinGLComeGoCheckRules.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace contrareconcile::writeoff {

// SameItem looks for each entry with a plain substring search in the format, so no entry may be
// the tail of another: an added "XS:Y" would also be found by the search for "S:Y". TakeReference
// stores all nine columns, whatever the format names.
const ItemMark kItemMarks[9] = {
    {"S:Y", "SupplierID", false}, {"C:Y", "CustomerID", false}, {"D:Y", "DeptID", false},
    {"E:Y", "EmpID", false},      {"W:Y", "WHCode", true},      {"P:Y", "PartID", false},
    {"OG:Y", "OGCode", true},     {"SO:Y", "SOCode", true},     {"PO:Y", "POCode", true},
};

const QString kSystemLineQuestion = QStringLiteral("此项为系统自动产生分录，是否继续进行手工核销！");

namespace {

const Field* FieldOf(const ClientDataSet& ds, const char* name)
{
    return ds.FindField(QLatin1String(name));
}

// A mark stored as a bit, a number or a letter ("Y", "TRUE").
bool Marked(const ClientDataSet& ds, const char* field)
{
    const Field* f = FieldOf(ds, field);
    // A missing field and NULL both read as unmarked, so a list without AutoTag raises no
    // system-line question.
    if (!f || f->IsNull())
        return false;
    if (f->DataType() == platform::FieldType::Boolean)
        return f->AsBoolean();
    const QString text = f->AsString().trimmed();
    return text == QLatin1String("Y") || text == QLatin1String("1") || text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

bool Ticked(const ClientDataSet& lines)
{
    return Marked(lines, "ComeAndGoTag");
}

// The column's type decides how the tag is written, in forms Marked reads back: a boolean, or 1
// and 0.
void SetTick(ClientDataSet& lines, bool on)
{
    Field& f = lines.FieldByName(QStringLiteral("ComeAndGoTag"));
    if (f.DataType() == platform::FieldType::Boolean)
        f.SetAsBoolean(on);
    else
        f.SetAsInteger(on ? 1 : 0);
}

void EditRow(ClientDataSet& ds)
{
    if (ds.State() != platform::dsEdit && ds.State() != platform::dsInsert)
        ds.Edit();
}

// An amount into a field; zero is stored empty.
void SetAmount(ClientDataSet& ds, const char* field, const Decimal& value)
{
    Field& f = ds.FieldByName(QLatin1String(field));
    // Amount reads an empty field as 0, so later sums and comparisons are not changed by the
    // clearing.
    if (value.IsZero())
        f.Clear();
    else
        f.SetValue(value.ToVariant());
}

// The value a check-item column is compared by.
QString Compared(const ClientDataSet& lines, const ItemMark& mark)
{
    const Field* f = FieldOf(lines, mark.column);
    // An empty or missing id compares as "0" and a code as "", so a line with a NULL DeptID
    // matches one whose DeptID is 0.
    if (!f || f->IsNull())
        return mark.text ? QString() : QStringLiteral("0");
    return mark.text ? f->AsString() : QString::number(f->AsInteger());
}

} // namespace

Decimal Amount(const ClientDataSet& ds, const char* field)
{
    const Field* f = FieldOf(ds, field);
    return f ? Decimal::FromVariant(f->Value()) : Decimal();
}

Opening ReadOpening(ClientDataSet& openings, const QString& direction)
{
    Opening sums;
    if (!openings.Active())
        return sums;
    for (openings.First(); !openings.Eof(); openings.Next()) {
        const bool own = openings.FieldByName(QStringLiteral("InitDC")).AsString() == direction;
        // With direction "D", a "D" row of 100 and a "C" row of 30 give 70. The cleared amounts
        // take the same sign, so Remainder is a net figure in the account's direction and can be
        // negative.
        const auto add = [own](Decimal& sum, const Decimal& v) { sum = own ? sum + v : sum - v; };
        add(sums.local, Amount(openings, "InitBalance"));
        add(sums.foreign, Amount(openings, "InitBalanceFC"));
        add(sums.localCleared, Amount(openings, "CheckValue"));
        add(sums.foreignCleared, Amount(openings, "CheckValueFC"));
    }
    // The loop moves the list's cursor; it ends on the first row, not on the row the caller had.
    openings.First();
    return sums;
}

QString TickMessage(TickOutcome outcome)
{
    switch (outcome) {
    case TickOutcome::Cleared:
        return QStringLiteral("此笔分录已经清算完成，不可以重复清算！");
    case TickOutcome::OtherItem:
        return QStringLiteral("此分录核销项目与已选择分录核销项目不一致，不可以与此分录核销！");
    default:
        return QString();
    }
}

LineSide SideOf(const ClientDataSet& lines)
{
    // The local amount picks the side and the foreign amount is then read from that same side:
    // ItDebit 0 with ItCredit 50 takes ItCreditFC.
    const bool debit = !Amount(lines, "ItDebit").IsZero();
    return {debit, Amount(lines, debit ? "ItDebit" : "ItCredit"), Amount(lines, debit ? "ItDebitFC" : "ItCreditFC")};
}

bool ClearedInFull(const ClientDataSet& lines)
{
    // ItBalanceFC holds what has been cleared so far, not what is still open. A line whose foreign
    // amount and ItBalanceFC are both empty therefore also counts as cleared, and Tick refuses it.
    return Amount(lines, "ItBalanceFC") == SideOf(lines).amountFC;
}

// ------------------------------------------------------------------ ticking

void TickState::StartLoad(const QString& direction, const QString& format, const Opening& opening)
{
    m_direction = direction;
    m_format = format;
    m_opening = opening;
    m_count = 0;
    m_debitFC = m_creditFC = Decimal();
    m_systemAgreed = false;
    m_reference.clear();
    // The remainder keeps its sign: -20 on a "D" account starts the debit sum at -20 instead of
    // moving 20 to the credit side. A direction other than "D" starts the credit sum.
    const Decimal remainder = opening.Remainder();
    if (!remainder.IsZero())
        (direction == QLatin1String("D") ? m_debitFC : m_creditFC) += remainder;
}

bool TickState::SameItem(const ClientDataSet& lines) const
{
    for (const ItemMark& mark : kItemMarks)
        if (m_format.contains(QLatin1String(mark.entry)) &&
            m_reference.value(QLatin1String(mark.column)) != Compared(lines, mark))
            return false;
    return true;
}

void TickState::TakeReference(const ClientDataSet& lines)
{
    m_reference.clear();
    for (const ItemMark& mark : kItemMarks)
        m_reference.insert(QLatin1String(mark.column), Compared(lines, mark));
}

// Every refusal comes before the row is edited, so a refused tick leaves the row, the count and
// the sums as they were. An agreement given to the question stays in force even if the same call
// then ends in OtherItem.
TickOutcome TickState::Tick(ClientDataSet& lines, const std::function<bool()>& ask)
{
    if (ClearedInFull(lines))
        return TickOutcome::Cleared;
    const bool ticked = Ticked(lines);
    if (!ticked && Marked(lines, "AutoTag") && !m_systemAgreed) {
        // Without a callback a system-made line is declined. Unticking such a line does not ask.
        if (!ask || !ask())
            return TickOutcome::Declined;
        m_systemAgreed = true;
    }
    // With nothing ticked the check is skipped, so a reference left over from earlier ticks has no
    // effect.
    if (m_count > 0 && !SameItem(lines))
        return TickOutcome::OtherItem;
    EditRow(lines);
    SetTick(lines, !ticked);
    lines.Post();
    const LineSide side = SideOf(lines);
    // A debit line of 1000 with 400 already cleared adds 600 to the debit sum, and unticking takes
    // the same 600 off, because ticking changes only ComeAndGoTag and not ItBalanceFC.
    const Decimal open = side.amountFC - Amount(lines, "ItBalanceFC");
    Decimal& sum = side.debit ? m_debitFC : m_creditFC;
    if (!ticked) {
        ++m_count;
        sum += open;
    } else {
        --m_count;
        sum -= open;
    }
    // This is also reached when unticking brings the count from 2 to 1. The reference then comes
    // from the line just unticked, which agreed with the remaining one in the columns the format
    // names.
    if (m_count == 1)
        TakeReference(lines);
    return ticked ? TickOutcome::Unticked : TickOutcome::Ticked;
}

TickState::Looks TickState::SumLooks() const
{
    // Without this test two empty sums, 0 and 0, would be drawn as Equal.
    if (m_count == 0 && m_opening.Remainder().IsZero())
        return Looks::Plain;
    return Balanced() ? Looks::Equal : Looks::Unequal;
}

// ------------------------------------------------------------------ the write-off's rows

namespace {

void AppendHistory(ClientDataSet& history, int docEntry, const Variant& docIt, const Variant& currency,
                   const QString& maker, const QDate& date, bool debit, const Decimal& local, const Decimal& foreign)
{
    history.Append();
    history.FieldByName(QStringLiteral("ComeAndGoCheckID")).SetAsInteger(-1);
    history.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
    history.FieldByName(QStringLiteral("DocIt")).SetValue(docIt);
    history.FieldByName(QStringLiteral("ItCur")).SetValue(currency);
    history.FieldByName(QStringLiteral("MakerID")).SetAsString(maker);
    history.FieldByName(QStringLiteral("MakeDate")).SetValue(Variant(platform::DateTime::FromDate(date)));
    SetAmount(history, debit ? "ItDebit" : "ItCredit", local);
    SetAmount(history, debit ? "ItDebitFC" : "ItCreditFC", foreign);
    // The same amounts go in twice, on the line's side and as the cleared balance, because the row
    // stands for exactly the part cleared now. RecordID is left for SetWriteOffIds.
    SetAmount(history, "ItBalance", local);
    SetAmount(history, "ItBalanceFC", foreign);
    history.Post();
}

} // namespace

// CanWriteOff is not tested here, so the caller must do it first. The state is not changed either:
// its count and sums stand until the next StartLoad. The openings must be the list this state's
// sums were read from, since those stored sums decide whether it is cleared.
WriteOffWrite PrepareWriteOff(const TickState& state, ClientDataSet& lines, ClientDataSet& openings,
                              ClientDataSet& history, const QString& maker, const QDate& date)
{
    WriteOffWrite done;
    if (!state.OpeningSums().Remainder().IsZero() && openings.Active()) {
        for (openings.First(); !openings.Eof(); openings.Next()) {
            // Both remainders must be taken before CheckValue and CheckValueFC are overwritten
            // below; read afterwards they would be 0.
            const Decimal local = Amount(openings, "InitBalance") - Amount(openings, "CheckValue");
            const Decimal foreign = Amount(openings, "InitBalanceFC") - Amount(openings, "CheckValueFC");
            const bool debit = openings.FieldByName(QStringLiteral("InitDC")).AsString() == QLatin1String("D");
            AppendHistory(history, -1, openings.FieldByName(QStringLiteral("InitID")).Value(),
                          openings.FieldByName(QStringLiteral("CurrCode")).Value(), maker, date, debit, local, foreign);
            ++done.historyRows;
            EditRow(openings);
            SetAmount(openings, "CheckValue", Amount(openings, "InitBalance"));
            SetAmount(openings, "CheckValueFC", Amount(openings, "InitBalanceFC"));
            openings.Post();
        }
        done.openingsCleared = true;
    }
    lines.DisableControls();
    // Turns the controls on again however the function is left, also when an Edit or Post throws
    // midway.
    struct Enable {
        ClientDataSet& ds;
        ~Enable() { ds.EnableControls(); }
    } enable{lines};
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (!Ticked(lines))
            continue;
        const LineSide side = SideOf(lines);
        const Decimal cleared = Amount(lines, "ItBalance"), clearedFC = Amount(lines, "ItBalanceFC");
        if (cleared == side.amount && clearedFC == side.amountFC)
            continue;
        // A line of 1000 foreign and 7000 local with 400 and 2800 cleared gets a history row of
        // 600 and 4200; only then do its cleared amounts rise to 1000 and 7000.
        AppendHistory(history, lines.FieldByName(QStringLiteral("DocEntry")).AsInteger(),
                      lines.FieldByName(QStringLiteral("DocIt")).Value(), lines.FieldByName(QStringLiteral("ItCur")).Value(),
                      maker, date, side.debit, side.amount - cleared, side.amountFC - clearedFC);
        ++done.historyRows;
        EditRow(lines);
        SetAmount(lines, "ItBalance", side.amount);
        SetAmount(lines, "ItBalanceFC", side.amountFC);
        lines.Post();
        ++done.lines;
    }
    return done;
}

// Every row in the list is renumbered, so it must hold just this write-off's rows. Three rows with
// firstRecord 501 get 501, 502 and 503 and share one id.
void SetWriteOffIds(ClientDataSet& history, int id, int firstRecord)
{
    int record = firstRecord;
    for (history.First(); !history.Eof(); history.Next()) {
        EditRow(history);
        history.FieldByName(QStringLiteral("RecordID")).SetAsInteger(record++);
        history.FieldByName(QStringLiteral("ComeAndGoCheckID")).SetAsInteger(id);
        history.Post();
    }
}

} // namespace contrareconcile::writeoff
