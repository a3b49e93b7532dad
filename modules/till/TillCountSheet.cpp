/*
 * Computes line, bundle and sheet totals from the quantities in the lines and the piece counts in
 * the bundle rows. SetPackQty is the path of one cell edit: it stores the quantity, lets
 * RecomputeLine update the line, then has RefreshTotals rescan everything. Both go through Money,
 * so line values and bundle totals add up the same rounded products. The functions work on the
 * datasets' current row and several move the cursor, so callers must position the lines first.
 */
#include "modules/till/TillCountSheet.h"

#include "modules/cashbank/LineFields.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QUuid>

using cashbank::FieldAmount;
using cashbank::FieldInt;
using cashbank::FieldText;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace till::countsheet {

namespace {

QString Qty(int n)
{
    return QStringLiteral("PackQty%1").arg(n);
}

// A field the dataset lacks is skipped silently. A read-only field is unlocked and stays writable
// afterwards.
void Set(ClientDataSet& ds, const QString& name, const Variant& v)
{
    if (Field* f = ds.FindField(name)) {
        if (f->ReadOnly())
            f->SetReadOnly(false);
        f->SetValue(v);
    }
}

Variant OrNull(const Decimal& d)
{
    return d.IsZero() ? Variant::Null() : d.ToVariant();
}

// Keeps an edit or insert already in progress instead of starting another.
void Editing(ClientDataSet& ds)
{
    if (ds.State() != platform::dsEdit && ds.State() != platform::dsInsert)
        ds.Edit();
}

// The bundle rows' pieces, in PackOrder order (at most nine).
QList<int> Pieces(const ClientDataSet& packs)
{
    QList<int> pieces;
    auto& p = const_cast<ClientDataSet&>(packs);
    // The scan moves the shared cursor, despite the const parameter, so the row number is kept and
    // restored below; a position of 0 or less has no row to return to.
    const int at = p.RecNo();
    for (p.First(); !p.Eof() && pieces.size() < 9; p.Next())
        pieces << FieldInt(p, "CashPackValue");
    if (at > 0)
        p.SetRecNo(at);
    return pieces;
}

// Three bundles of 100 pieces at face value 0.1 give 300 × 0.1 = 30.00 with two digits. A missing
// or NULL quantity counts as zero. The product is formed in 64 bits, so a large count does not
// overflow an int.
Decimal Money(const ClientDataSet& lines, int n, int pieces, int digits)
{
    const Field* q = lines.FindField(Qty(n));
    if (!q || q->IsNull())
        return {};
    const Decimal face = FieldAmount(lines, "CashParValue");
    return (Decimal::FromInteger(qint64(q->AsInteger()) * pieces) * face).Round(digits);
}

} // namespace

bool IsTotalRow(const ClientDataSet& lines)
{
    const Field* id = lines.FindField(QStringLiteral("CheckID"));
    return id && !id->IsNull() && id->AsInteger() < -1;
}

Decimal PackMoney(const ClientDataSet& lines, const ClientDataSet& packs, int n, int digits)
{
    const QList<int> pieces = Pieces(packs);
    return n >= 1 && n <= pieces.size() ? Money(lines, n, pieces[n - 1], digits) : Decimal();
}

// Existing lines are kept, so calling this on a filled sheet adds the denominations a second time.
// The cursor of pars ends past its last row.
void AppendDenominations(ClientDataSet& lines, const ClientDataSet& pars, const Sheet& sheet)
{
    auto& p = const_cast<ClientDataSet&>(pars);
    for (p.First(); !p.Eof(); p.Next()) {
        lines.Append();
        Set(lines, QStringLiteral("CheckID"), Variant(sheet.checkID));
        Set(lines, QStringLiteral("DeciDigit"), Variant(sheet.deciDigit));
        Set(lines, QStringLiteral("FormatStr"), Variant(sheet.format));
        Set(lines, QStringLiteral("CurrCode"), Variant(sheet.currCode));
        for (const char* name : {"CashParCode", "CashParDesc", "CashParValue", "ParOrder"})
            Set(lines, QLatin1String(name), p.FieldByName(QLatin1String(name)).Value());
        lines.Post();
    }
}

void RecomputeLine(ClientDataSet& lines, const ClientDataSet& packs, int digits)
{
    const QList<int> pieces = Pieces(packs);
    Decimal value;
    for (int n = 1; n <= pieces.size(); ++n)
        value += Money(lines, n, pieces[n - 1], digits);
    Editing(lines);
    Set(lines, QStringLiteral("CheckValue"), OrNull(value));
}

// The sums are rebuilt from the quantities, not from the stored CheckValue of each line. An open
// edit is posted first because the scan leaves the row.
void RefreshTotals(ClientDataSet& lines, ClientDataSet& packs, const Sheet& sheet, bool withCurrency)
{
    if (lines.State() == platform::dsEdit || lines.State() == platform::dsInsert)
        lines.Post();
    const QList<int> pieces = Pieces(packs);
    QList<Decimal> sums(pieces.size());
    int rows = 0;
    bool total = false;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        // Skipping the total row keeps the old total out of the new sums and out of the row count.
        if (IsTotalRow(lines)) {
            total = true;
            continue;
        }
        ++rows;
        for (int n = 1; n <= pieces.size(); ++n)
            sums[n - 1] += Money(lines, n, pieces[n - 1], sheet.deciDigit);
    }
    // The bundle rows' totals (client only).
    int n = 0;
    for (packs.First(); !packs.Eof() && n < sums.size(); packs.Next(), ++n) {
        packs.Edit();
        Set(packs, QStringLiteral("CashPackSUM"), sums[n].ToVariant());
        packs.Post();
    }
    // Keeps the client-only sums from counting as changes to the bundle rows.
    packs.MergeChangeLog();
    // The bundle sums were already set to zero above, so an empty sheet shows no leftovers from an
    // earlier one.
    if (rows == 0) {
        lines.First();
        return;
    }
    if (total) {
        // Relies on the total row being last; lines appended after it would make this edit a
        // denomination line.
        lines.Last();
        lines.Edit();
    } else {
        lines.Append();
        Set(lines, QStringLiteral("CashParDesc"), Variant(QString::fromUtf8(TotalCaption)));
        Set(lines, QStringLiteral("CashParCode"), Variant(QUuid::createUuid().toString()));
        Set(lines, QStringLiteral("ParOrder"), Variant(rows + 100000));
        // With 13 denominations the marker is −14 and ParOrder 100013. Even a single line gives
        // −2, which stays apart from the −1 of a new sheet's lines.
        Set(lines, QStringLiteral("CheckID"), Variant(-1 - rows));
        Set(lines, QStringLiteral("FormatStr"), Variant(sheet.format));
        if (withCurrency) {
            Set(lines, QStringLiteral("CurrCode"), Variant(sheet.currCode));
            Set(lines, QStringLiteral("DeciDigit"), Variant(sheet.deciDigit));
        }
    }
    // The quantity columns are whole numbers: the total row shows the
    // bundles' money from CashPackSUM (TotalText) and keeps them empty.
    Decimal all;
    for (const Decimal& s : sums)
        all += s;
    Set(lines, QStringLiteral("CheckValue"), all.ToVariant());
    lines.Post();
    lines.First();
}

// An n beyond the bundle rows gives an empty text, the same as a zero total.
QString TotalText(const ClientDataSet& packs, int n)
{
    auto& p = const_cast<ClientDataSet&>(packs);
    const int at = p.RecNo();
    QString text;
    int i = 1;
    for (p.First(); !p.Eof(); p.Next(), ++i)
        if (i == n) {
            const Decimal s = FieldAmount(p, "CashPackSUM");
            text = s.IsZero() ? QString() : s.ToString();
            break;
        }
    if (at > 0)
        p.SetRecNo(at);
    return text;
}

void SetPackQty(ClientDataSet& lines, ClientDataSet& packs, const Sheet& sheet, int n, const Variant& value)
{
    // The total row takes no quantities, and only PackQty1 to PackQty9 are addressed.
    if (IsTotalRow(lines) || n < 1 || n > 9)
        return;
    const int at = lines.RecNo();
    Editing(lines);
    const bool empty = value.IsNull() || value.IsEmpty() || value.ToString().trimmed().isEmpty() || value.ToInt() == 0;
    Set(lines, Qty(n), empty ? Variant::Null() : Variant(value.ToInt()));
    RecomputeLine(lines, packs, sheet.deciDigit);
    lines.Post();
    RefreshTotals(lines, packs, sheet, true);
    // RefreshTotals went to the first line. The row number still fits because a new total row is
    // appended behind the existing lines.
    lines.SetRecNo(at);
}

} // namespace till::countsheet
