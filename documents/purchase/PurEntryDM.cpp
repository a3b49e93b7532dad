// TPurEntryDM (documents/purchase/PurEntryDM.h): defaults of a new header,
// the supplier fill with contacts and addresses, the purchase office, buyer
// and plant, the item pick and the line fill, the purchase checks, the
// posting hand-off and the information commands.
//
// Fields a document's header or line lacks are skipped (an order has no
// SDocBalance, a receipt no DlvDate), so one module serves every purchase
// type.

#include "documents/purchase/PurEntryDM.h"

#include "client/DocPosting.h"
#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "documents/purchase/PurPriceListForm.h"
#include "documents/purchase/PurRules.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/PartnerInfoForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/pickers/SelTradePartForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTabWidget>

namespace {

using namespace DocArithmetic;
using EntryData::CopyIf;
using EntryData::HasRow;
using EntryData::Quoted;
using EntryData::SessionVar;
using EntryData::SetIf;

using EntryData::IntOf;
using EntryData::Reopen;
using EntryData::ShellList;
using EntryData::ValueOf;

// The supplier as the document's partner.
const TDocEntryDM::PartnerSide kSupplierSide{
    u"供应商", "SupplierID", "SuppCode", "DocSuppName", "TempSupp", "SDocBalance", "GetSuppBalance",
    "QX_BMListSLinkMan", "QX_BMListSuppAddress",
    // A cleared supplier sets ForMRP (where the header has it) and leaves
    // the addresses; a header without supplier keeps its contact.
    "ForMRP", false, false,
    &TDocEntryDM::OpenSupplier, &TDocEntryDM::FindSuppliers, &TDocEntryDM::SupplierSearchWhere,
    [](QWidget* parent) -> TSelPartnerForm* { return TQXCustomForm::Create<TSelSupplierForm>(parent); },
    [](QWidget* parent) -> TPartnerInfoForm* { return TQXCustomForm::Create<TShowSuppInfoForm>(parent); }, u"供应商主文件",
    "S"};

// The purchase line fill: the plant's warehouse of the item, the purchase
// unit and tax; the header's plant and buyer.
const TDocEntryDM::FieldCopy kPurchaseLineHeader[]{{"FTCode", "FTCode"}, {"BuyerID", "BuyerID"}};
// In each pair the line's field comes first and the item row's field second, so the line's WHCode
// is filled from the item's FTWHCode and its TaxPrcnt from PurTaxRate.
const TDocEntryDM::FieldCopy kPurchaseLineItem[]{
    {"WHCode", "FTWHCode"},         {"PurUM", "PurUM"},          {"PurPricePol", "PurPricePol"},
    {"PurPricLimit", "PurPricLimit"}, {"PurBasePrice", "PurBasePrice"}, {"PackUM", "PurPackUM"},
    {"PackUMName", "PurPackUMName"}, {"TaxID", "PartPurTaxID"},  {"TaxPrcnt", "PurTaxRate"}};
const TDocEntryDM::LineFill kPurchaseLineFill{kPurchaseLineHeader, kPurchaseLineItem, "PurUM", "PurUMName", nullptr,
                                              "VendorNum"};

// The purchase items of the header's plant.
const TDocEntryDM::ItemSide kPurchaseItems{
    [](QWidget* parent) -> TSelTradePartForm* { return TQXCustomForm::Create<TSelBuyPartForm>(parent); },
    &TDocEntryDM::OpenBuyItem,
    [](TDocEntryDM& dm, const QString& text, const QString& plant) { dm.FindBuyItems(text, plant, false); },
    [](const QString& text, const QString& plant) {
        // The base's condition is written for sales items, so its IsSale test is swapped for
        // IsBuy. QString::replace changes nothing when the text is absent, so this literal must
        // stay spelled exactly as ItemSearchWhere writes it, or the search would no longer ask for
        // purchase items.
        QString where = TDocEntryDM::ItemSearchWhere(text, plant);
        where.replace(QStringLiteral("IsSale = 1"), QStringLiteral("IsBuy = 1"));
        return where;
    },
    [](const TDocEntryDM& dm, const QString&) { return Text(dm.cdsEntry, "FTCode"); }, &kPurchaseLineFill};

// The purchase fees: the dialog's purchase tax list, SuppTag on a new fee
// line, "W" spread by the lines' Weight1.
const TDocEntryDM::FeeSide kPurchaseFees{"P", "SuppTag", true};

} // namespace

// The three side tables are passed as pointers to constants of this source, which live as long as
// the program, so the base never has to own or free them.
TPurEntryDM::TPurEntryDM(QObject* owner, int objType)
    : TDocEntryDM(owner, objType, &kSupplierSide, &kPurchaseItems, &kPurchaseFees)
{
    platform::remote::ServerConnection* connection = QXDllExport::AppServer;
    // These are the five data sets this class declares itself. cdsRef gets the connection but no
    // provider name here.
    for (ClientDataSet* ds : {&cdsRef, &cdsBuyer, &cdsFTAddress, &cdsWH, &cdsPrice})
        ds->SetRemoteServer(connection);
    cdsBuyer.SetProviderName(QStringLiteral("QX_BMListBuyer"));
    cdsFTAddress.SetProviderName(QStringLiteral("QX_BMListFTAddress"));
    cdsWH.SetProviderName(QStringLiteral("QX_BMListWH"));
    cdsPrice.SetProviderName(QStringLiteral("QX_BMListPurSource"));

    // The handler runs before the row goes, while its amounts can still be read and taken out of
    // the header's totals.
    cdsItem.BeforeDelete = [this](ClientDataSet&) { ItemBeforeDelete(); };
    RegisterDataSets({&cdsEntry, &cdsItem, &cdsExpns});
}

TPurEntryDM::~TPurEntryDM() = default;


// Builds every provider name from one stem: for a name X the header and navigation read
// QX_PURDocX, the lines QX_PURDocXIt and the expenses QX_PURDocXExpns. The server's names must
// follow the same pattern.
void TPurEntryDM::UseProviders(const char* name)
{
    const QString provider = QStringLiteral("QX_PURDoc") + QLatin1String(name);
    cdsEntry.SetProviderName(provider);
    cdsItem.SetProviderName(provider + QStringLiteral("It"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(provider);
    cdsExpns.SetProviderName(provider + QStringLiteral("Expns"));
}

// An empty DeciDigit counts as missing and falls back to the session's digits, but a stored 0 is a
// real value and means prices without decimals.
int TPurEntryDM::LinePriceDigits(const ClientDataSet& line)
{
    const Field* f = line.FindField(QStringLiteral("DeciDigit"));
    return f && !f->IsNull() && !f->AsString().isEmpty() ? f->AsInteger() : QXDllExport::SysValues.CurDigit;
}

// The order of the tests matters. Without a QtyDecimal column the session's digits are returned
// before PackQtyToInt is looked at; with the column, whole packs win over its value, so QtyDecimal
// 3 with PackQtyToInt set gives 0.
int TPurEntryDM::LinePackDigits(const ClientDataSet& line)
{
    const Field* digits = line.FindField(QStringLiteral("QtyDecimal"));
    if (!digits)
        return QXDllExport::SysDecimal.Quantities;
    const Field* whole = line.FindField(QStringLiteral("PackQtyToInt"));
    if (whole && !whole->IsNull() && whole->AsBoolean())
        return 0;
    return digits->IsNull() || digits->AsString().isEmpty() ? QXDllExport::SysDecimal.Quantities : digits->AsInteger();
}

Variant TPurEntryDM::PurOption(const QString& name)
{
    return EntryData::RowValue(QXDllExport::InitPurValueData, name);
}

// ------------------------------------------------------------------ header

void TPurEntryDM::EntryAfterInsert()
{
    // The base's defaults come first so that the purchase defaults below build on them. Nothing
    // here posts the header.
    TDocEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    SetIf(e, "TempSupp", Variant(false));
    // The session's purchase office, else the first of the list.
    QString po = SessionVar(QStringLiteral("POCODE")).ToString().trimmed();
    if (po.isEmpty())
        if (ClientDataSet* list = ShellList(QStringLiteral("CDS_POCode")); list && HasRow(*list))
            po = Text(*list, "POCode");
    if (!po.isEmpty()) {
        SetIf(e, "POCode", Variant(po));
        // The buyer default at the end of this method reads cdsBuyer, so the list has to be opened
        // for the chosen office before that.
        Reopen(cdsBuyer, QStringLiteral("WHERE POCode = ") + Quoted(po));
    }
    // The session's plant, else the first of the list; its default
    // addresses and warehouses.
    QString ft = SessionVar(QStringLiteral("FTCODE")).ToString().trimmed();
    if (ft.isEmpty())
        if (ClientDataSet* list = ShellList(QStringLiteral("CDS_Plant")); list && HasRow(*list))
            ft = Text(*list, "FTCode");
    if (!ft.isEmpty()) {
        SetIf(e, "FTCode", Variant(ft));
        Reopen(cdsFTAddress, QStringLiteral("WHERE FTCode = ") + Quoted(ft));
        Reopen(cdsWH, QStringLiteral("WHERE FTCode = ") + Quoted(ft));
        // Both defaults are looked up in the plant's address list, so they must follow its
        // reopening for this plant.
        TakeDefaultAddress(e, cdsFTAddress, "DefShipTo", "ShipToID", "ShipTo");
        TakeDefaultAddress(e, cdsFTAddress, "DefPayTo", "PayToID", "PayTo");
    }
    // The user as buyer when the office has the user among its buyers, else
    // the office's first buyer.
    if (HasRow(cdsBuyer)) {
        // The result of Locate is ignored on purpose of the fallback: when the user is not among
        // the buyers, the cursor stays on the first row of the freshly opened list and the next
        // line takes that buyer.
        cdsBuyer.Locate(QStringLiteral("BuyerID"), Variant(SessionVar(QStringLiteral("EmpID")).ToInt()));
        SetIf(e, "BuyerID", ValueOf(cdsBuyer, "BuyerID"));
    }
}

// Restores the look-up lists that belong to a loaded document. The plant and office codes are only
// read from the header here, and the stored addresses and buyer are not replaced by defaults as
// they are for a new document. An empty code opens no list.
void TPurEntryDM::LoadContacts()
{
    LoadPartnerBalance();
    OpenPartnerContacts();
    // The plant's lists for the line checks and the address editors.
    const QString ft = Text(cdsEntry, "FTCode");
    if (!ft.isEmpty()) {
        Reopen(cdsFTAddress, QStringLiteral("WHERE FTCode = ") + Quoted(ft));
        Reopen(cdsWH, QStringLiteral("WHERE FTCode = ") + Quoted(ft));
    }
    const QString po = Text(cdsEntry, "POCode");
    if (!po.isEmpty())
        Reopen(cdsBuyer, QStringLiteral("WHERE POCode = ") + Quoted(po));
    // The expense rows were read with the other registered datasets.
    LoadPartnerAddresses();
}

// Only replaces a type that is already there: a header whose DocType is still empty is left alone.
// A blank new type is refused with a warning before the header enters edit state, so the old type
// stays.
void TPurEntryDM::DocTypeChanged(const QString& docType)
{
    if (!CanEdit() || Text(cdsEntry, "DocType").isEmpty())
        return;
    if (docType.trimmed().isEmpty()) {
        QXUtils::ShowWarningInfo(QStringLiteral("凭证类型不可以为空。"));
        return;
    }
    EnsureEdit(cdsEntry);
    SetIf(cdsEntry, "DocType", Variant(docType));
    cdsEntry.Post();
}

// ------------------------------------------------------------------ supplier

void TPurEntryDM::ApplyPartner()
{
    ClientDataSet& e = cdsEntry;
    // This is a reference to cdsPublic, not a copy. Anything added below that reopens or moves
    // cdsPublic would change the supplier row the remaining steps read.
    const ClientDataSet& s = cdsPublic;
    if (!HasRow(e) || !HasRow(s))
        return;
    EnsureEdit(e);
    CopyIf(e, s, "SupplierID");
    CopyIf(e, s, "SuppCode");
    CopyIf(e, "DocSuppName", s, "SuppName");
    SetIf(e, "TempSupp", Variant(false));
    for (const char* name : {"PayTerm", "PayMethod", "TrnspCode", "Project", "CouTaxNo", "POCode", "BuyerID"})
        CopyIf(e, s, name);
    // A supplier without an advance rate leaves the header's rate as it is, instead of overwriting
    // it with 0.
    if (e.FindField(QStringLiteral("AdvanRat")) && !Value(s, "AdvanRat").IsZero())
        CopyIf(e, s, "AdvanRat");
    // When HeaderDiscount yields no value the field is set to Null, so the discount of a supplier
    // chosen earlier does not stay behind.
    if (Field* disc = e.FindField(QStringLiteral("DiscPrcnt"))) {
        if (const std::optional<Decimal> d = PurRules::HeaderDiscount(Value(s, "DiscPrcnt")))
            PartLineRules::Store(*disc, *d);
        else
            disc->SetValue(Variant::Null());
    }
    CopyIf(e, s, "BizTerm");
    // The two options decide whether the supplier's code and name go into the memo text.
    // JournalMemo then decides by document type and the Cashbill flag whether a memo is written;
    // with no result the header keeps its JrnlMemo.
    const QString memoText =
        PurRules::MemoText(Text(s, "SuppCode"), Text(s, "SuppName"), PurOption(QStringLiteral("JrnlForCode")).ToBool(),
                           PurOption(QStringLiteral("JrnlForName")).ToBool());
    if (const std::optional<QString> memo = PurRules::JournalMemo(m_objType, Flag(e, "Cashbill"), memoText))
        SetIf(e, "JrnlMemo", Variant(*memo));
    // Credit days count from the system date, not from a date in the document: on 1 March with 30
    // days the due date is 31 March. With 0 or fewer days DueDate is left unchanged.
    if (PurRules::DueDateFromCredit(m_objType) && IntOf(s, "CreditDays") > 0)
        SetIf(e, "DueDate", Variant(QXDllExport::GetSysDate().AddDays(IntOf(s, "CreditDays"))));
    // The supplier's balance, contact and currency.
    SetPartnerBalance();
    // The balance is written while the header is still in edit state; the contact and currency
    // step starts from the posted header and still needs the supplier row.
    e.Post();
    TakePartnerContactAndCurrency(s);
}

// ------------------------------------------------------------------ addresses

void TPurEntryDM::ShipToChanged(int addressID)
{
    // Returns (3304) and credit notes (3307) look the id up among the supplier's addresses, the
    // other types among the plant's. Only the address text is written here; ShipToID is not
    // touched.
    ClientDataSet& list = SupplierAddresses() ? cdsAddress : cdsFTAddress;
    if (!CanEdit() || !list.Active())
        return;
    EnsureEdit(cdsEntry);
    // The id -1 stands for no address and empties the text. An id that is not in the list leaves
    // the text as it was.
    if (addressID == -1)
        SetNull(cdsEntry, "ShipTo");
    else if (list.Locate(QStringLiteral("AddressID"), Variant(addressID)))
        SetIf(cdsEntry, "ShipTo", ValueOf(list, "AddrDesc"));
    cdsEntry.Post();
}

// Works as ShipToChanged does, with the same choice of list and the same meaning of -1, but writes
// PayTo; PayToID is not touched.
void TPurEntryDM::PayToChanged(int addressID)
{
    ClientDataSet& list = SupplierAddresses() ? cdsAddress : cdsFTAddress;
    if (!CanEdit() || !list.Active())
        return;
    EnsureEdit(cdsEntry);
    if (addressID == -1)
        SetNull(cdsEntry, "PayTo");
    else if (list.Locate(QStringLiteral("AddressID"), Variant(addressID)))
        SetIf(cdsEntry, "PayTo", ValueOf(list, "AddrDesc"));
    cdsEntry.Post();
}

// ------------------------------------------------------------------ purchase office, buyer, plant

void TPurEntryDM::PurchaseOfficeChanged(const QString& poCode)
{
    // The buyer list is renewed before the edit check, so it follows the office even in a document
    // that can't be changed.
    cdsBuyer.Close();
    if (!poCode.isEmpty())
        Reopen(cdsBuyer, QStringLiteral("WHERE POCode = ") + Quoted(poCode));
    if (!CanEdit())
        return;
    // The office code itself is not written here, only what depends on it: the director is
    // cleared, and the buyer becomes the new office's first one, or Null without an office.
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    SetNull(e, "DirectorID");
    if (poCode.isEmpty()) {
        SetNull(e, "BuyerID");
    } else if (HasRow(cdsBuyer)) {
        cdsBuyer.First();
        SetIf(e, "BuyerID", ValueOf(cdsBuyer, "BuyerID"));
    }
    e.Post();
    ApplyBuyerToLines();
}

// The key 0 is stored as Null, so the header never refers to a buyer numbered 0. The lines follow
// after the header is posted.
void TPurEntryDM::BuyerChanged(int buyerID)
{
    if (!CanEdit())
        return;
    EnsureEdit(cdsEntry);
    SetIf(cdsEntry, "BuyerID", buyerID != 0 ? Variant(buyerID) : Variant::Null());
    cdsEntry.Post();
    ApplyBuyerToLines();
}

void TPurEntryDM::ApplyBuyerToLines()
{
    // Line types without a BuyerID field and documents without counted lines have nothing to
    // update.
    if (!cdsItem.Active() || !cdsItem.FindField(QStringLiteral("BuyerID")) || m_lineCount <= 0)
        return;
    // The scope object has to keep its name: an unnamed one would be destroyed at the end of this
    // statement, before the lines are walked.
    const QXDllExport::WaitScope wait;
    CopyHeaderToLines("BuyerID");
}

void TPurEntryDM::LineBuyerChanged(int buyerID)
{
    // A line keeps the buyer typed into it; nothing follows from it.
    (void)buyerID;
}

void TPurEntryDM::PlantChanged(const QString& ftCode)
{
    {
        // Line events are off only while the two lists are closed and reopened. The rollback
        // restores the earlier value at the end of this block, even after an exception, so the
        // line updates further down run with the events as they were.
        const QScopedValueRollback<bool> events(m_lineEvents, false);
        cdsFTAddress.Close();
        cdsWH.Close();
        if (!ftCode.isEmpty()) {
            Reopen(cdsFTAddress, QStringLiteral("WHERE FTCode = ") + Quoted(ftCode));
            Reopen(cdsWH, QStringLiteral("WHERE FTCode = ") + Quoted(ftCode));
        }
    }
    // As with the purchase office, the lists above are renewed even when the document can't be
    // edited; from here on the document itself changes.
    if (!CanEdit())
        return;
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    SetIf(e, "FTCode", ftCode.isEmpty() ? Variant::Null() : Variant(ftCode));
    // Addresses taken from the supplier don't depend on the plant and stay. Otherwise all four
    // fields are emptied first, so that a new plant without a default address doesn't keep the old
    // plant's.
    if (!SupplierAddresses()) {
        for (const char* name : {"ShipToID", "ShipTo", "PayToID", "PayTo"})
            SetNull(e, name);
        if (!ftCode.isEmpty()) {
            TakeDefaultAddress(e, cdsFTAddress, "DefShipTo", "ShipToID", "ShipTo");
            TakeDefaultAddress(e, cdsFTAddress, "DefPayTo", "PayToID", "PayTo");
        }
    }
    e.Post();
    // Must come after FTCode is set, because ApplyPlantToLines takes the plant from the header and
    // not from a parameter.
    ApplyPlantToLines();
}

void TPurEntryDM::ApplyPlantToLines()
{
    if (!cdsItem.Active() || m_lineCount <= 0)
        return;
    const QXDllExport::WaitScope wait;
    const QString ft = Text(cdsEntry, "FTCode");
    // Only the plant and the warehouse of a line are changed here; its price, units and quantities
    // are not set again.
    WalkCountedLines([this, &ft](int) {
        EnsureEdit(cdsItem);
        SetIf(cdsItem, "FTCode", ft.isEmpty() ? Variant::Null() : Variant(ft));
        // Loads the item's row for the new plant into cdsPublic, replacing what was there, with
        // one look-up per line walked. If the plant doesn't have the item, the line's warehouse
        // becomes Null, so the old plant's warehouse does not remain.
        OpenBuyItem(IntOf(cdsItem, "PartID"), ft);
        SetIf(cdsItem, "WHCode", HasRow(cdsPublic) ? ValueOf(cdsPublic, "FTWHCode") : Variant::Null());
        cdsItem.Post();
    });
}

// ------------------------------------------------------------------ items and lines

void TPurEntryDM::CountNewLine()
{
    PutPublicItemIntoLine();
}

ClientDataSet* TPurEntryDM::PartnerItemRows()
{
    // LineDefaultPrice reads this same data set, so the supplier's row of the item must be current
    // in it before the price step runs.
    return &cdsPrice;
}

void TPurEntryDM::LineDefaultPrice()
{
    // The default price by the purchase option PriceFor, from the
    // supplier's row of the item (current in cdsPrice) and the item's prices.
    ClientDataSet& line = cdsItem;
    // Expects the chosen item still current in cdsPublic.
    const ClientDataSet& item = cdsPublic;
    PurRules::PriceSources sources;
    if (HasRow(cdsPrice)) {
        // Keeps a missing supplier row apart from a row whose price is 0; the price rule could not
        // tell them apart by the price alone.
        sources.sourceFound = true;
        sources.sourcePrice = Value(cdsPrice, "Price");
        sources.sourceFeePrice = Value(cdsPrice, "FeePrice");
    }
    sources.basePrice = Value(item, "PurBasePrice");
    sources.lowPrice = Value(item, "LowPurPric");
    sources.lastPrice = Value(item, "LastPurPric");
    // The decimals come from the line's PriceDecimal when that column exists and is filled, else
    // from the document. This is a different field from the DeciDigit that LinePriceDigits reads.
    const int pd = Has(line, "PriceDecimal") && !line.FieldByName(QStringLiteral("PriceDecimal")).IsNull()
                       ? IntOf(line, "PriceDecimal")
                       : DocDigits(cdsEntry);
    const PurRules::DefaultPrices prices = PurRules::DefaultPrice(PurOption(QStringLiteral("PriceFor")).ToString(), sources,
                                                                  RateOf(line, "ExchRate"), pd);
    // Without a result the line's prices stay untouched. With one, FixPrice and Price start out
    // equal: a default of 12.5 goes into both.
    if (prices.fixPrice) {
        Set(line, "FixPrice", *prices.fixPrice);
        Set(line, "Price", *prices.fixPrice);
    }
    // The fee price is separate from the main price: it is written when the rule gives one and the
    // line has the column, whether or not a main price was found.
    if (prices.feePrice && Has(line, "FeePrice"))
        Set(line, "FeePrice", *prices.feePrice);
}

void TPurEntryDM::LineTypeFields()
{
    // Only order lines (3301) get these values: the header's delivery date as the requested date,
    // and zero for the quantities received, invoiced and returned. Other types are left as filled.
    if (m_objType == 3301) {
        SetIf(cdsItem, "ItReqDate", ValueOf(cdsEntry, "DlvDate"));
        for (const char* name : {"ReceiveQty", "InvoiceQty", "ReturnQty"})
            SetIf(cdsItem, name, Variant(0));
    }
}

void TPurEntryDM::ItemBeforeDelete()
{
    // The m_lineLeftTotals flag keeps an amount from being subtracted twice: with a total of 300,
    // deleting a line of 100 must leave 200, not 100. A line without an item is skipped.
    if (!m_lineLeftTotals && CanEdit() && IntOf(cdsItem, "PartID") != 0)
        RemoveLineFromTotals(true);
}

// ------------------------------------------------------------------ checks, approval and posting

bool TPurEntryDM::CheckMaximumPrice(const QString& lead)
{
    // The limit is checked only if all conditions hold: the type has a limit option, an approval
    // is running, the session and purchase options are on, and the line's PurPricePol is set.
    // Otherwise the line passes, so a draft can be saved at a price an approval would refuse.
    const char* option = PurRules::PriceLimitOption(m_objType);
    if (!option || !m_inAudit || !EntryData::SessionFlag(QStringLiteral("CTRPRICE")) ||
        !PurOption(QLatin1String(option)).ToBool() || !Flag(cdsItem, "PurPricePol"))
        return true;
    // Price and limit may be in different currencies, so the price is first brought to a
    // comparable value with the line's and the document's rates.
    const Decimal local = PurRules::PriceForLimit(Value(cdsItem, "Price"), RateOf(cdsItem, "ExchRate"),
                                                  Value(cdsEntry, "DocRate"), DocDigits(cdsEntry));
    const Decimal perUnit = Decimal::FromDouble(QXDllExport::ConvertUnitQty(
        IntOf(cdsItem, "PartID"), Text(cdsItem, "PurUM"), Text(cdsItem, "UMCode"), local.ToDouble()));
    // A price equal to the limit passes: at a limit of 50, 50 is accepted and 50.01 refused.
    if (perUnit <= Value(cdsItem, "PurPricLimit"))
        return true;
    ValidationText = QStringLiteral("价格限制：") + lead + QStringLiteral("的采购价格大于最高限制采购价。");
    return false;
}

bool TPurEntryDM::ValidateDocument()
{
    ClientDataSet& line = cdsItem;
    // Stores the message and returns false in one step, so a failed check ends the walk with its
    // own text still in ValidationText.
    const auto fail = [this](const QString& text) {
        ValidationText = text;
        return false;
    };
    const QString docType = Text(cdsEntry, "DocType");
    return WalkTradeLines([&](const QString& lead) {
        // The general line checks come first, then the price, then the warehouse and source rules,
        // so a line with several errors reports the first in this order. Both calls leave their
        // own message.
        if (!CheckTradeLine(lead, {}))
            return false;
        if (!CheckMaximumPrice(lead))
            return false;
        const QString wh = Text(line, "WHCode").trimmed();
        // This only demands that a warehouse is entered; whether it exists in the plant is the
        // next check.
        if (PurRules::NeedsWarehouse(m_objType) && wh.isEmpty())
            return fail(QStringLiteral("必须指定") + lead + QStringLiteral("的业务发生仓库。"));
        if (PurRules::WarehouseOfPlant(m_objType)) {
            // Locate does two jobs: it proves that the warehouse is in the plant's list, and it
            // moves cdsWH to the row whose Fiduciary flag is read next. A list that isn't open
            // counts as an invalid warehouse.
            if (!cdsWH.Active() || !cdsWH.Locate(QStringLiteral("WHCode"), Variant(wh)))
                return fail(QStringLiteral("选择的") + lead + QStringLiteral("的业务发生仓库无效。"));
            const bool fiduciary = Flag(cdsWH, "Fiduciary");
            // The rule works both ways: type 02 must use a fiduciary warehouse, and any other type
            // must not.
            if (docType == QLatin1String("02") && !fiduciary)
                return fail(QStringLiteral("选择的") + lead + QStringLiteral("的业务发生仓库必须为受托仓库。"));
            if (docType != QLatin1String("02") && fiduciary)
                return fail(QStringLiteral("选择的") + lead + QStringLiteral("的业务发生仓库不能是受托仓库。"));
        }
        // A type 02 return has to name the source line it takes goods back from; a BaseIt of 0
        // means there is none.
        if (m_objType == 3304 && docType == QLatin1String("02") && IntOf(line, "BaseIt") == 0)
            return fail(QStringLiteral("需要指定") + lead + QStringLiteral("的供应商寄存收货行。"));
        // For a type 02 credit note a source line is not enough: it must come from a document of
        // type 3303.
        if (m_objType == 3307 && docType == QLatin1String("02") && IntOf(line, "BaseType") != 3303)
            return fail(QStringLiteral("需要指定") + lead + QStringLiteral("的退票账单行。"));
        return true;
    });
}

void TPurEntryDM::AuditDocument()
{
    // CheckMaximumPrice lets every line pass unless this flag is set, so it has to cover the whole
    // inherited approval. The rollback restores it even when the approval throws, so a later plain
    // save isn't held to the limit.
    const QScopedValueRollback<bool> audit(m_inAudit, true);
    TDocEntryDM::AuditDocument();
}

void TPurEntryDM::AutoPost()
{
    HandToShellPosting(cdsExpns);
}

void TPurEntryDM::ShowLastPrice()
{
    // Only a factory is handed over; the form is created when the base calls it with the parent
    // widget.
    ShowPriceHistory([](QWidget* parent) { return TQXCustomForm::Create<TPurPriceListForm>(parent); });
}
