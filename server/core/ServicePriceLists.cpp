// The server's rules over the sales price lists and discounts, run row by
// row inside the apply's transaction (a refusal fails the whole apply):
//
// Heads (QX_DefPriceList on T0108130, type 8021 for the base list 1 and
// 8020 for every other; QX_DefPriceDisc on T0108140, type 8030), checked
// against the stored head before the row is written:
//   - a change of DocStatus (approving, or a new head written approved)
//     needs the full level on the type ("操作权限限制！");
//   - only a stored draft ("CG") is deleted ("只有草稿状态的凭证可以删除。").
// At the draft level the other fields and the lines of an approved list
// may change.
//
// Repricing, with the server's authority (no right on the lists it
// reprices is needed), by server/routines/ItemPricing:
//   - a base-list row (QX_DefPriceListIt, PLCode 1) written with a price
//     other than the item's sales base price (T0101012 SalBasePrice, at the
//     four stored decimals): the item's SalBasePrice takes the price and
//     every other list's and discount's rows of the item follow
//     (RepriceLists; the base list's own breaks are left to the editor,
//     which applies them with the line);
//   - a list's head written with a new factor or rounding method, or lines
//     of a list other than the base written: the discount rows on the list
//     follow (RepriceDiscounts), once a list per apply.

#include "server/core/ServiceModule.h"
#include "server/core/ServiceCore.h"

#include "platform/core/Decimal.h"
#include "server/routines/ItemPricing.h"

#include <QSet>

using platform::Decimal;
using platform::Variant;
using platform::sql::Statement;

namespace {

QString TrimmedText(const Variant& value)
{
    return value.IsEmpty() || value.IsUnassigned() ? QString() : value.ToString().trimmed();
}

bool IsBaseList(const Variant& code)
{
    return TrimmedText(code) == QLatin1String("1");
}

} // namespace

void TZarnServiceNWA::GuardPriceListWrites(TQXDataSetProvider& provider)
{
    const QString& name = provider.Name;
    const bool listHead = name.compare(QLatin1String("QX_DefPriceList"), Qt::CaseInsensitive) == 0;
    const bool discountHead = name.compare(QLatin1String("QX_DefPriceDisc"), Qt::CaseInsensitive) == 0;
    const bool listItems = name.compare(QLatin1String("QX_DefPriceListIt"), Qt::CaseInsensitive) == 0;
    if (!listHead && !discountHead && !listItems)
        return;

    // The lists whose discounts this apply repriced.
    auto repriced = std::make_shared<QSet<QString>>();
    provider.BeforeApplyUpdates = [repriced, before = provider.BeforeApplyUpdates](TQXCustomProvider& sender,
                                                                                   Variant& ownerData) {
        repriced->clear();
        if (before)
            before(sender, ownerData);
    };
    const auto repriceDiscounts = [this, repriced](const Variant& code) {
        const QString key = TrimmedText(code);
        if (key.isEmpty() || repriced->contains(key))
            return;
        repriced->insert(key);
        ItemPricing::RepriceDiscounts(*m_connection, code.ToInt(), m_info.DeciDigit);
    };

    if (listHead || discountHead) {
        const QString table = listHead ? QStringLiteral("T0108130") : QStringLiteral("T0108140");
        const QString keyName = listHead ? QStringLiteral("PLCode") : QStringLiteral("DiscCode");
        auto earlier = provider.BeforeUpdateRecord;
        provider.BeforeUpdateRecord = [this, earlier, table, keyName, listHead](TQXBaseProvider& p, TQXPacketDataSet& delta,
                                                                               TUpdateKind kind, bool& applied) {
            if (earlier)
                earlier(p, delta, kind, applied);
            const int keyAt = delta.FieldIndex(keyName);
            const int statusAt = delta.FieldIndex(QStringLiteral("DocStatus"));
            if (keyAt < 0)
                return;
            const Variant code = kind == ukInsert ? delta.Value(keyAt) : delta.OldValue(keyAt);
            QString stored;
            bool found = false;
            if (kind != ukInsert) {
                Statement st = m_query->OpenStatement(
                    QStringLiteral("SELECT DocStatus FROM %1 WHERE %2 = ?").arg(table, keyName), {code});
                found = st.Next();
                if (found)
                    stored = TrimmedText(st.Value(0));
            }
            if (kind == ukDelete) {
                // A head gone already fails as the resolver's conflict.
                if (found && stored != QLatin1String("CG"))
                    RefuseRow(QStringLiteral("只有草稿状态的凭证可以删除。"));
                return;
            }
            if (statusAt < 0 || !m_core.RightsChecks())
                return;
            const Variant status = delta.NewValue(statusAt);
            const bool changes = kind == ukInsert ? !TrimmedText(delta.Value(statusAt)).isEmpty() &&
                                                        TrimmedText(delta.Value(statusAt)) != QLatin1String("CG")
                                                  : !status.IsUnassigned() && TrimmedText(status) != stored;
            if (!changes)
                return;
            const int type = !listHead ? 8030 : IsBaseList(code) ? 8021 : 8020;
            if (Levels().Level(type) != RightMap::FullLevel)
                RefuseRow(RightMap::RefusalText());
        };
    }

    auto after = provider.AfterUpdateRecord;
    if (listHead) {
        provider.AfterUpdateRecord = [after, repriceDiscounts](TQXBaseProvider& p, TQXPacketDataSet& delta,
                                                               TUpdateKind kind) {
            if (after)
                after(p, delta, kind);
            if (kind != ukModify)
                return;   // a new list has no discounts yet
            const int keyAt = delta.FieldIndex(QStringLiteral("PLCode"));
            const auto changed = [&delta](const char* field) {
                const int at = delta.FieldIndex(QLatin1String(field));
                return at >= 0 && !delta.NewValue(at).IsUnassigned();
            };
            if (keyAt >= 0 && (changed("PLDisc") || changed("RndMthd")))
                repriceDiscounts(delta.Value(keyAt));
        };
    } else if (listItems) {
        provider.AfterUpdateRecord = [this, after, repriceDiscounts](TQXBaseProvider& p, TQXPacketDataSet& delta,
                                                                     TUpdateKind kind) {
            if (after)
                after(p, delta, kind);
            const int keyAt = delta.FieldIndex(QStringLiteral("PLCode"));
            if (keyAt < 0)
                return;
            const Variant code = kind == ukDelete ? delta.OldValue(keyAt) : delta.Value(keyAt);
            if (!IsBaseList(code)) {
                repriceDiscounts(code);
                return;
            }
            const int partAt = delta.FieldIndex(QStringLiteral("PartID"));
            const int priceAt = delta.FieldIndex(QStringLiteral("Price"));
            if (kind == ukDelete || partAt < 0 || priceAt < 0 ||
                (kind == ukModify && delta.NewValue(priceAt).IsUnassigned()))
                return;
            const Variant part = delta.Value(partAt);
            const Variant priceValue = delta.Value(priceAt);
            if (part.IsEmpty() || priceValue.IsUnassigned())
                return;
            const Decimal price = Decimal::FromCurrency(Decimal::FromVariant(priceValue).ToCurrency());
            QString unit;
            {
                Statement st = m_query->OpenStatement(
                    QStringLiteral("SELECT SalBasePrice, SalUM FROM T0101012 WHERE SalPartID = ?"), {part});
                if (!st.Next())
                    return;   // not a sales item: no list follows it
                if (Decimal::FromCurrency(Decimal::FromVariant(st.Value(0)).ToCurrency()) == price)
                    return;   // the base price stands
                unit = TrimmedText(st.Value(1));
            }
            m_query->ExecuteStatement(QStringLiteral("UPDATE T0101012 SET SalBasePrice = ? WHERE SalPartID = ?"),
                                      {Variant(price.ToCurrency()), part});
            // The base list's own breaks are the editor's: it applies them
            // with the line, priced from the new price.
            ItemPricing::RepriceLists(*m_connection, part.ToInt(), price, unit, m_info.DeciDigit, false);
        };
    }
}
