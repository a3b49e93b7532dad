// TPriceListDM: the price list's defaults, code proposal, line pricing and
// rounding-method re-pricing.

#include "modules/tariffbooks/PriceListDM.h"

#include "controls/QXPriceRules.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/remote/ServerConnection.h"
#include "modules/tariffbooks/PriceListFindForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QStringList>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace {

// Server, provider and command are set before Open, which needs them. Failures derived from
// std::exception end here so that one look-up cannot stop the module's construction; the caller
// gets no result and must allow for a closed dataset.
void Open(ClientDataSet& ds, const char* provider, const QString& command = QString())
{
    ds.SetRemoteServer(QXDllExport::AppServer);
    ds.SetProviderName(QLatin1String(provider));
    ds.SetCommandText(command);
    try {
        ds.Open();
    } catch (const std::exception&) {
        // A missing look-up leaves its editor empty; the list stays usable.
    }
}

} // namespace

TPriceListDM::TPriceListDM(QObject* owner) : TTariffEntryDM(owner, TariffSide::PriceList())
{
    FindFormClass = [](QWidget* parent) -> TDocFindForm* { return TPriceListFindForm::CreateFor(parent); };
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { EntryBeforeApply(); };
    Open(cdsSA, "QX_DefSalSA");
    Open(cdsDC, "QX_DefSalDC");
    // The command supplies only what follows the select, so "WHERE 1 = 1" keeps all rows and
    // carries the sort order.
    Open(cdsRndMthd, "QX_DMCurrencyRndMthd", QStringLiteral("WHERE 1 = 1 ORDER BY SortNo"));
}

// Fills a new header. The one new id serves as both PLCode and DocEntry, and the factor of 1
// leaves a base price unchanged before rounding.
void TPriceListDM::EntryAfterInsert()
{
    ClientDataSet& e = cdsEntry;
    const int code = QXDllExport::GetNewEntityID(QStringLiteral("8020"), true);
    e.FieldByName(QStringLiteral("PLCode")).SetAsInteger(code);
    EntryData::SetIf(e, "DocEntry", Variant(code));
    EntryData::SetIf(e, "NumCa", Variant(1));
    e.FieldByName(QStringLiteral("BasePL")).SetAsInteger(1);
    e.FieldByName(QStringLiteral("PLDisc")).SetValue(Variant(1));
    e.FieldByName(QStringLiteral("RndMthd")).SetAsString(QStringLiteral("N"));
    e.FieldByName(QStringLiteral("ExpireTag")).SetAsBoolean(false);
    EntryData::SetIf(e, "IsTemp", Variant(false));
    e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
    e.FieldByName(QStringLiteral("StatusDesc")).SetAsString(QStringLiteral("草稿"));
    e.FieldByName(QStringLiteral("CurrCode")).SetValue(EntryData::SessionVar(QStringLiteral("SYSCUR")));
    e.FieldByName(QStringLiteral("StartDate")).SetValue(ServerDate());
    EntryData::SetIf(e, "DocDate", ServerDate());
    EntryData::SetIf(e, "MakerID", EntryData::SessionVar(QStringLiteral("UserID")));
    // Posting makes the defaults a stored row and Edit opens it again, so a later Cancel returns
    // to these defaults instead of removing the row.
    e.Post();
    e.Edit();
}

void TPriceListDM::EntryBeforeApply()
{
    // Only a row not yet saved takes a number; saving an existing list again leaves the counter
    // alone.
    if (!HasRow(cdsEntry) || cdsEntry.GetUpdateStatus() != platform::usInserted)
        return;
    // The number of the first save, taken whatever the code is.
    QXDllExport::GetNextDocNum(8020, 1, true, ServerDate().ToDateTime());
}

// Builds a code from the next number and four scope parts, without taking that number for the new
// list. With number 17 and the parts "A", blank, " B " and blank, the result is "17-(A-N-B-N)".
QString TPriceListDM::ProposeCode(const QString& sa, const QString& dc, const QString& so, const QString& og)
{
    // One date serves all the counter calls, so they cannot fall on different days around
    // midnight.
    const platform::DateTime date = ServerDate().ToDateTime();
    QString number = QXDllExport::GetNextDocNum(8020, 1, false, date);
    // The base list holds its code: the counter passes over it.
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_DefPriceList"), QStringLiteral("WHERE PLCode = 1"));
    if (HasRow(cdsPublic) && EntryData::TextOf(cdsPublic, "PLName") == number) {
        // The argument true advances the counter and false only reads it, so the taken number is
        // used up first and the following one is then read.
        QXDllExport::GetNextDocNum(8020, 1, true, date);
        number = QXDllExport::GetNextDocNum(8020, 1, false, date);
    }
    QStringList scope;
    for (const QString& part : {sa, dc, so, og})
        scope << (part.trimmed().isEmpty() ? QStringLiteral("N") : part.trimmed());
    return number + QStringLiteral("-(") + scope.join(QLatin1Char('-')) + QLatin1Char(')');
}

// Reads the method from the header at each call, so a new method must be in RndMthd before prices
// are computed. A base of 80 and a factor of 0.85 give 68 before the two rounding steps.
Decimal TPriceListDM::ListPrice(const Decimal& base, const Decimal& factor) const
{
    QString method = EntryData::TextOf(cdsEntry, "RndMthd");
    return R(QXUtils::RoundByMethod(method, base * factor));
}

void TPriceListDM::LineDefaults()
{
    // A new line starts with the header's factor, and RecalcLinePrice later reads the line's own
    // DiscRat, which may differ from it.
    cdsItem.FieldByName(QStringLiteral("DiscRat")).SetValue(cdsEntry.FieldByName(QStringLiteral("PLDisc")).Value());
    EntryData::SetIf(cdsItem, "FlucRat", Variant(1));
}

void TPriceListDM::RecalcLinePrice()
{
    SetLinePrice(ListPrice(EntryData::ExactOf(cdsItem, "SalBasePrice"), EntryData::ExactOf(cdsItem, "DiscRat")));
}

void TPriceListDM::FactorEntered(Variant& value, QString&, bool&)
{
    RateEntered(value, "PLDisc");
}

// The reverse of the product in ListPrice before rounding: a price of 68 on a base of 80 gives
// back 0.85.
Decimal TPriceListDM::RateOfPrice(const Decimal& price, const Decimal& base) const
{
    return Decimal::Divide(price, base, 12);
}

// Carries a changed line price on to the item's breaks, which are found by PartID.
void TPriceListDM::LinePriceChanged()
{
    RepriceBreaks(cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger(), EntryData::ExactOf(cdsItem, "Price"));
}

// Stores the method and then prices each line with an item again from its base price and factor,
// whatever price it held before. A blank code counts as "N". Without lines only the header
// changes.
void TPriceListDM::SetRoundingMethod(const QString& code)
{
    if (!CanEditNow())
        return;
    EntryData::EnsureEdit(cdsEntry);
    cdsEntry.FieldByName(QStringLiteral("RndMthd")).SetAsString(code.trimmed().isEmpty() ? QStringLiteral("N") : code);
    if (m_lineCount <= 0)
        return;
    const QXDllExport::WaitScope wait;
    // The line being edited is posted before the loop moves the cursor away from it.
    EntryData::PostIf(cdsItem);
    const int at = cdsItem.RecNo();
    BeginEndItemUpdate(true);
    try {
        for (int r = 1; r <= m_lineCount && r <= cdsItem.RecordCount(); ++r) {
            cdsItem.SetRecNo(r);
            if (!LineHasItem())
                continue;
            RecalcLinePrice();
            // The line is posted before its breaks are repriced, since they are worked out from
            // its new Price.
            cdsItem.Post();
            RepriceBreaks(cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger(), EntryData::ExactOf(cdsItem, "Price"));
        }
    } catch (...) {
        // The update opened above has to be closed on failure too, before the error goes on to the
        // caller.
        BeginEndItemUpdate(false);
        throw;
    }
    BeginEndItemUpdate(false);
    // Returns to the line the user was on, if that record number is still valid.
    if (at >= 1 && at <= cdsItem.RecordCount())
        cdsItem.SetRecNo(at);
}
