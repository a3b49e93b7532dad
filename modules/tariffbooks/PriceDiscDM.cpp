// TPriceDiscDM: the discount's defaults, its price list and customer
// look-ups, the target switch and the line pricing.

#include "modules/tariffbooks/PriceDiscDM.h"

#include "controls/QXPriceRules.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/remote/ServerConnection.h"
#include "modules/tariffbooks/PriceListFindForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

TPriceDiscDM::TPriceDiscDM(QObject* owner) : TTariffEntryDM(owner, TariffSide::Discount())
{
    // Only a factory is stored here; the finder form is created when the factory is called.
    FindFormClass = [](QWidget* parent) -> TDocFindForm* { return TPriceDiscFindForm::CreateFor(parent); };
    cdsPLIt.SetRemoteServer(QXDllExport::AppServer);
    cdsPLIt.SetProviderName(QStringLiteral("QX_DefPriceListIt"));
    cdsCustGroup.SetRemoteServer(QXDllExport::AppServer);
    cdsCustGroup.SetProviderName(QStringLiteral("QX_BMListCustGroup"));
    cdsTree.SetRemoteServer(QXDllExport::AppServer);
    cdsTree.SetProviderName(QStringLiteral("QX_BMListMaterielClass"));
    cdsTree.SetCommandText(QStringLiteral("ORDER BY MCCodeName"));
    // Both look-ups share one try block. If the class tree fails to open, the customer groups are
    // not tried either, and construction still completes.
    try {
        cdsTree.Open();
        cdsCustGroup.Open();
    } catch (const std::exception&) {
        // Without groups the group editor stays empty.
    }
}

// Gives a new discount its id, the base list with factor 1, the target "A" and draft status. The
// id is written to DiscCode and to DocEntry, so both carry the same number.
void TPriceDiscDM::EntryAfterInsert()
{
    ClientDataSet& e = cdsEntry;
    const int code = QXDllExport::GetNewEntityID(QStringLiteral("8030"), true);
    e.FieldByName(QStringLiteral("DiscCode")).SetAsInteger(code);
    EntryData::SetIf(e, "DocEntry", Variant(code));
    e.FieldByName(QStringLiteral("PLCode")).SetAsInteger(1);
    e.FieldByName(QStringLiteral("PLName")).SetAsString(QStringLiteral("001(N-N-N-N)"));
    e.FieldByName(QStringLiteral("PLDesc")).SetAsString(QStringLiteral("基准价目表"));
    e.FieldByName(QStringLiteral("PLDisc")).SetValue(Variant(1));
    e.FieldByName(QStringLiteral("RndMthd")).Clear();
    e.FieldByName(QStringLiteral("DiscObj")).SetAsString(QStringLiteral("A"));
    e.FieldByName(QStringLiteral("Comb")).SetAsString(QStringLiteral("H"));
    e.FieldByName(QStringLiteral("DiscRat")).SetValue(Variant(0));
    e.FieldByName(QStringLiteral("ExpireTag")).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
    e.FieldByName(QStringLiteral("StatusDesc")).SetAsString(QStringLiteral("草稿"));
    e.FieldByName(QStringLiteral("StartDate")).SetValue(ServerDate());
    EntryData::SetIf(e, "DocDate", ServerDate());
    EntryData::SetIf(e, "MakerID", EntryData::SessionVar(QStringLiteral("UserID")));
    // Posting stores the defaults as a row, and editing starts again on top of it. A later cancel
    // then takes back only what was typed since, not the new record.
    e.Post();
    e.Edit();
}

void TPriceDiscDM::LineDefaults()
{
    // The header's percent is copied into the line, so a later change of the header does not reach
    // the line through this method.
    cdsItem.FieldByName(QStringLiteral("DiscRat")).SetValue(cdsEntry.FieldByName(QStringLiteral("DiscRat")).Value());
    EntryData::SetIf(cdsItem, "PLCode", cdsEntry.FieldByName(QStringLiteral("PLCode")).Value());
}

void TPriceDiscDM::FillLineFromItem()
{
    // The item's price under the header's list, before the engine fills.
    const int partID = cdsPublic.FieldByName(QStringLiteral("PartID")).AsInteger();
    const Decimal itemBase = EntryData::ExactOf(cdsPublic, "SalBasePrice");
    // A header without a list, as PriceListNameEntered leaves it for an empty text, is priced from
    // list 1.
    const int plCode = EntryData::IntOf(cdsEntry, "PLCode") > 0 ? EntryData::IntOf(cdsEntry, "PLCode") : 1;
    Decimal factor = EntryData::ExactOf(cdsEntry, "PLDisc");
    Decimal base = itemBase;
    // cdsPublic holds the item: the list line is read into cdsPLIt.
    EntryData::Reopen(cdsPLIt, QStringLiteral("WHERE PLCode = %1 AND PartID = %2").arg(plCode).arg(partID));
    // DiscRat means two things here: in the list line it is a factor to multiply by, in cdsItem a
    // percent to take off. With header factor 0.9 and item base 100 the product is 90; a list line
    // with factor 0.8 and base 120 replaces both values and gives 96.
    if (HasRow(cdsPLIt)) {
        factor = EntryData::ExactOf(cdsPLIt, "DiscRat");
        base = EntryData::ExactOf(cdsPLIt, "SalBasePrice");
    }
    // The engine's fill runs first, so that the SalPrice set below is the one that stays in the
    // line.
    TTariffEntryDM::FillLineFromItem();
    EntryData::EnsureEdit(cdsItem);
    // The list's rounding method is applied to the product first, and R to its result.
    const Decimal salPrice =
        R(QXUtils::RoundByMethod(EntryData::TextOf(cdsEntry, "RndMthd"), base * factor));
    cdsItem.FieldByName(QStringLiteral("SalPrice")).SetValue(salPrice.ToVariant());
    // Reads the SalPrice just written, so it must follow that assignment: 96 with a DiscRat of 10
    // gives 86.4.
    RecalcLinePrice();
    cdsItem.Post();
}

void TPriceDiscDM::RecalcLinePrice()
{
    SetLinePrice(LessPercent(EntryData::ExactOf(cdsItem, "SalPrice"), EntryData::ExactOf(cdsItem, "DiscRat")));
}

// Line percents arrive here through LineRateEntered as well. The error parameters are left
// untouched.
void TPriceDiscDM::DiscountEntered(Variant& value, QString&, bool&)
{
    RateEntered(value, "DiscRat");
}

// A price of 80 on a base of 100 gives 20, and 110 gives -10. The quotient is carried to 12
// places, so rounding is left to the caller. The base must not be zero; ZeroBaseText holds the
// message for that case.
Decimal TPriceDiscDM::RateOfPrice(const Decimal& price, const Decimal& base) const
{
    return (Decimal::FromInteger(1) - Decimal::Divide(price, base, 12)) * Decimal::FromInteger(100);
}

QString TPriceDiscDM::ListLockedText() const
{
    return QStringLiteral("修改价目表需要首先清除") + EntryData::ItemWord() + QStringLiteral("行。");
}

void TPriceDiscDM::TakeList(const ClientDataSet& list)
{
    EntryData::EnsureEdit(cdsEntry);
    // The factor and the rounding method travel with the code, because FillLineFromItem reads them
    // from the header. Copying the code alone would price new lines with the former list's terms.
    for (const char* name : {"PLCode", "PLDesc", "PLName", "PLDisc", "RndMthd"})
        EntryData::CopyIf(cdsEntry, list, name);
}

void TPriceDiscDM::PickPriceList(int plCode)
{
    if (!CanEditNow())
        return;
    // A locked list is refused by an exception here, while the typed path reports the same text
    // through its error parameters. A code that is not found leaves the header as it was.
    if (ListLocked())
        throw platform::Error(ListLockedText());
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_DefPriceList"), QStringLiteral("WHERE PLCode = %1").arg(plCode));
    if (HasRow(cdsPublic))
        TakeList(cdsPublic);
}

void TPriceDiscDM::PriceListNameEntered(Variant& value, QString& errorText, bool& error)
{
    if (!CanEditNow())
        return;
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    // Tested before the lock, so that leaving the field unchanged raises no error on a discount
    // that already has lines.
    if (text == EntryData::TextOf(cdsEntry, "PLName"))
        return;
    if (ListLocked()) {
        error = true;
        errorText = ListLockedText();
        return;
    }
    if (text.isEmpty()) {
        EntryData::EnsureEdit(cdsEntry);
        for (const char* name : {"PLCode", "PLDesc", "PLName"})
            cdsEntry.FieldByName(QLatin1String(name)).Clear();
        cdsEntry.FieldByName(QStringLiteral("PLDisc")).SetValue(Variant(1));
        cdsEntry.FieldByName(QStringLiteral("RndMthd")).SetAsString(QStringLiteral("N"));
        return;
    }
    // Of several matches the first by name wins: "00" takes "001..." before "002...".
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_DefPriceList"),
                          QStringLiteral("TOP 1 WHERE PLName%1 AND %2 ORDER BY PLName")
                              .arg(EntryData::Begins(text), OfferedListsCondition()));
    if (!HasRow(cdsPublic)) {
        error = true;
        errorText = QStringLiteral("输入价目表代码错误。");
        return;
    }
    TakeList(cdsPublic);
    // The typed beginning is replaced by the full name of the list found.
    value = cdsEntry.FieldByName(QStringLiteral("PLName")).Value();
}

// Reads the customer from cdsPublic, which other look-ups reuse. The caller must have just run the
// customer look-up and checked that it found a row.
void TPriceDiscDM::FillCustomer()
{
    EntryData::EnsureEdit(cdsEntry);
    for (const char* name : {"CustomerID", "CustCode", "CustName"})
        EntryData::CopyIf(cdsEntry, cdsPublic, name);
}

void TPriceDiscDM::PickCustomer(int customerID)
{
    if (!CanEditNow())
        return;
    OpenCustomer(customerID);
    if (HasRow(cdsPublic))
        FillCustomer();
}

void TPriceDiscDM::CustomerCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (!CanEditNow())
        return;
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (text == EntryData::TextOf(cdsEntry, "CustCode"))
        return;
    if (text.isEmpty()) {
        for (const char* name : {"CustomerID", "CustCode", "CustName"})
            cdsEntry.FieldByName(QLatin1String(name)).Clear();
        return;
    }
    FindCustomers(text);
    if (!HasRow(cdsPublic)) {
        error = true;
        errorText = QStringLiteral("输入客户代码错误。");
        return;
    }
    // Several customers may match the text; the first one is taken, and its full code replaces
    // what was typed.
    cdsPublic.First();
    FillCustomer();
    value = cdsEntry.FieldByName(QStringLiteral("CustCode")).Value();
}

// Goes by the code passed in, not by the DiscObj field. "C" empties the two group fields, "G" the
// three customer fields, and any other code, such as "A", all five, so no customer or group of the
// former target stays in the header.
void TPriceDiscDM::DiscountObjectChanged(const QString& code)
{
    if (!CanEditNow())
        return;
    QList<const char*> cleared;
    if (code != QLatin1String("C"))
        cleared << "CustomerID" << "CustCode" << "CustName";
    if (code != QLatin1String("G"))
        cleared << "CustGroupID" << "CustGroupName";
    for (const char* name : cleared)
        cdsEntry.FieldByName(QLatin1String(name)).Clear();
}

void TPriceDiscDM::PickClass(const ClientDataSet& classes)
{
    // Without a class row the header keeps its present class. Otherwise id, code and name are
    // taken together, so they describe the same class.
    if (!CanEditNow() || !HasRow(classes))
        return;
    for (const char* name : {"MCID", "MCCode", "MCName"})
        EntryData::CopyIf(cdsEntry, classes, name);
}
