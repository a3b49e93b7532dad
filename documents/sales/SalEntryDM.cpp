// TSalEntryDM (documents/sales/SalEntryDM.h): defaults of a new header, the
// customer fill with contacts and addresses, the sales organisation, the
// item pick and the line fill, the line
// warehouse, the sales checks, the posting hand-off and the information
// commands.
//
// Fields a document's header or line lacks are skipped (a return has no
// BizTerm, an order no WHName), so one module serves every sales type.

#include "documents/sales/SalEntryDM.h"

#include "client/DocPosting.h"
#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "documents/sales/SalPriceListForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/PartnerInfoForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelTradePartForm.h"
#include "framework/common/pickers/SelWHForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

using namespace DocArithmetic;
using EntryData::HasRow;
using EntryData::Quoted;
using EntryData::SessionVar;

using EntryData::CopyIf;
using EntryData::SetIf;

using EntryData::IntOf;
using EntryData::Reopen;
using EntryData::ShellList;
using EntryData::ValueOf;

// The journal memo prefix of an object type; null: the memo is not set.
const char16_t* MemoPrefix(int objType, bool cashBill)
{
    switch (objType) {
    case 8101: return u"销售订单 - ";
    case 8102: return u"发货 - ";
    case 8103: return cashBill ? u"销售 + 收款 - " : u"销售 - ";
    case 8104: return u"销售退货 - ";
    case 8106: return u"代销发货 - ";
    case 8107: return cashBill ? u"贷项销售 + 退款 - " : u"贷项销售 - ";
    case 8108: return u"预留账单 - ";
    case 8109: return u"零售 - ";
    default: return nullptr;
    }
}

// The customer as the document's partner.
const TDocEntryDM::PartnerSide kCustomerSide{
    u"客户", "CustomerID", "CustCode", "DocCustName", "TempCust", "CDocBalance", "GetCustBalance",
    "QX_BMListCLinkMan", "QX_BMListCustAddress",
    // A cleared customer sets no flag and takes its addresses along; a
    // header without customer has no contact.
    nullptr, true, true,
    &TDocEntryDM::OpenCustomer, &TDocEntryDM::FindCustomers, &TDocEntryDM::CustomerSearchWhere,
    [](QWidget* parent) -> TSelPartnerForm* { return TQXCustomForm::Create<TSelCustomerForm>(parent); },
    [](QWidget* parent) -> TPartnerInfoForm* { return TQXCustomForm::Create<TShowCustInfoForm>(parent); }, u"客户主文件",
    "C"};

// The sales line fill: the item's plant and warehouse, the sales unit with
// its gross purchase price, the sales tax; the header's salesperson.
const TDocEntryDM::FieldCopy kSalesLineHeader[]{{"SpID", "SpID"}};
const TDocEntryDM::FieldCopy kSalesLineItem[]{
    {"FTCode", "PartFTCode"},       {"WHCode", "PartWHCode"},   {"WHName", "WHName"},
    {"SalUM", "SalUM"},             {"SalPricePol", "SalPricePol"}, {"SalPricLimit", "SalPricLimit"},
    {"SalGrossBuyPr", "SalGrossBuyPr"}, {"SalBasePrice", "SalBasePrice"}, {"PackUM", "SalPackUM"},
    {"PackUMName", "SalPackUMName"}, {"TaxID", "PartSalTaxID"}, {"TaxPrcnt", "SalTaxRate"}};
const TDocEntryDM::LineFill kSalesLineFill{kSalesLineHeader, kSalesLineItem, "SalUM", "SalUMName", "SalGrossBuyPr",
                                           "VendeeNum"};

// The sales items, of the given plant or the session's.
const TDocEntryDM::ItemSide kSalesItems{
    [](QWidget* parent) -> TSelTradePartForm* { return TQXCustomForm::Create<TSelSalPartForm>(parent); },
    &TDocEntryDM::OpenSalesItem,
    [](TDocEntryDM& dm, const QString& text, const QString& plant) { dm.FindSalesItems(text, plant); },
    &TDocEntryDM::ItemSearchWhere,
    [](const TDocEntryDM&, const QString& given) { return EntryData::DefaultPlant(given); }, &kSalesLineFill};

// The sales fees: the dialog's sales tax list, CustTag on a new fee line,
// "W" on the last line (sales lines carry no weight the fee may follow).
const TDocEntryDM::FeeSide kSalesFees{"S", "CustTag", false};

} // namespace

TSalEntryDM::TSalEntryDM(QObject* owner, int objType)
    : TDocEntryDM(owner, objType, &kCustomerSide, &kSalesItems, &kSalesFees)
{
    platform::remote::ServerConnection* connection = QXDllExport::AppServer;
    for (ClientDataSet* ds : {&cdsSp, &cdsSO, &cdsPL, &cdsDiscList, &cdsPLIt, &cdsPLSubIt, &cdsPLDiscIt,
                              &cdsPLDiscSubIt, &cdsCheck, &cdsTemp, &cdsPrice})
        ds->SetRemoteServer(connection);
    cdsSp.SetProviderName(QStringLiteral("QX_BMListSP"));
    cdsSO.SetProviderName(QStringLiteral("QX_BMListSO"));
    cdsPL.SetProviderName(QStringLiteral("QX_BMListSalPL"));
    cdsDiscList.SetProviderName(QStringLiteral("QX_BMListSalDisc"));
    cdsPLIt.SetProviderName(QStringLiteral("QX_DefPriceListIt"));
    cdsPLSubIt.SetProviderName(QStringLiteral("QX_DefPriceListSubIt"));
    cdsPLDiscIt.SetProviderName(QStringLiteral("QX_DefPriceDiscIt"));
    cdsPLDiscSubIt.SetProviderName(QStringLiteral("QX_DefPriceDiscSubIt"));
    cdsCheck.SetProviderName(QStringLiteral("QX_BMListCustomer"));
    cdsTemp.SetProviderName(QStringLiteral("QX_BMListSalSource"));
    cdsPrice.SetProviderName(QStringLiteral("QX_BMListSalSource"));

    cdsItem.BeforeDelete = [this](ClientDataSet&) { ItemBeforeDelete(); };

    // Every sales office, for the new header's default.
    cdsSO.Open();
    RegisterDataSets({&cdsEntry, &cdsItem, &cdsExpns});
}

TSalEntryDM::~TSalEntryDM()
{
    delete m_whPicker.data();
}

Variant TSalEntryDM::SalOption(const QString& name)
{
    return EntryData::RowValue(QXDllExport::InitSalValueData, name);
}

bool TSalEntryDM::IssuingSaveFlags()
{
    ClientDataSet& e = cdsEntry;
    UseServerHooks = true;
    const bool approving = DocState() != 3 && HasRow(e) && e.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("AC");
    ImmediateStock = approving;
    StockMark = approving ? QStringLiteral("D") : QStringLiteral("-");
    return approving;
}

// ------------------------------------------------------------------ header

void TSalEntryDM::EntryAfterInsert()
{
    TDocEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    // No temporary customer.
    SetIf(e, "TempCust", Variant(false));
    // The first sales organisation.
    if (ClientDataSet* og = ShellList(QStringLiteral("CDS_SalOG")); og && HasRow(*og))
        SetIf(e, "OGCode", ValueOf(*og, "OGCode"));
    // The session's sales office, else the first.
    const QString so = SessionVar(QStringLiteral("SOCODE")).ToString().trimmed();
    if (!so.isEmpty())
        SetIf(e, "SOCode", Variant(so));
    else if (HasRow(cdsSO))
        SetIf(e, "SOCode", ValueOf(cdsSO, "SOCode"));
    // The session's employee as salesperson.
    if (HasRow(cdsSp)) {
        cdsSp.Locate(QStringLiteral("SpID"), Variant(SessionVar(QStringLiteral("EmpID")).ToInt()));
        SetIf(e, "SpID", ValueOf(cdsSp, "SpID"));
    }
    // The first price list and discount list.
    SetIf(e, "PLCode", Variant(1));
    SetIf(e, "DiscCode", Variant(1));
    Reopen(cdsPL, QStringLiteral("WHERE PLCode = 1 "));
    Reopen(cdsDiscList, QStringLiteral("WHERE DiscCode = 1 "));
}

void TSalEntryDM::LoadContacts()
{
    // After the header was read (the entry forms keep cdsEntry's own
    // after-open handler for their editors).
    LoadPartnerBalance();
    m_pricingChanged = false;
    OpenPartnerContacts();
    // The fee lines were read with the other registered datasets.
    LoadPartnerAddresses();
    CheckPriceLists();
    m_checkPriceLists = true;
    m_checkDiscountLists = true;
}

void TSalEntryDM::DocTypeChanged(const QString& docType)
{
    (void)docType;
    // The type carries no rule of its own; the editor only needs the
    // document to be editable.
    (void)CanEdit();
}

void TSalEntryDM::LineSalespersonChanged(int spID)
{
    (void)spID;
}

// ------------------------------------------------------------------ customer

void TSalEntryDM::ApplyPartner()
{
    ClientDataSet& e = cdsEntry;
    const ClientDataSet& c = cdsPublic;
    if (!HasRow(e) || !HasRow(c))
        return;
    // One price-list check at the end covers both lists.
    m_checkPriceLists = false;
    m_checkDiscountLists = false;
    try {
        EnsureEdit(e);
        // The customer's key, name and terms.
        CopyIf(e, c, "CustomerID");
        CopyIf(e, c, "CustCode");
        CopyIf(e, "DocCustName", c, "CustName");
        for (const char* name : {"TempCust", "PayTerm", "PayMethod", "TrnspCode", "Project", "CouTaxNo", "DCCode", "SACode",
                                 "SOCode", "SpID", "CustGroupID"})
            CopyIf(e, c, name);
        // The advance rate when the customer has one.
        if (e.FindField(QStringLiteral("AdvanRat")) && !Value(c, "AdvanRat").IsZero())
            CopyIf(e, c, "AdvanRat");
        // A customer discount of 0 or 100 percent is none.
        if (Field* disc = e.FindField(QStringLiteral("DiscPrcnt"))) {
            const Decimal d = Value(c, "DiscPrcnt");
            if (!d.IsZero() && d != Hundred())
                PartLineRules::Store(*disc, d);
            else
                disc->SetValue(Variant::Null());
        }
        // The customer's price list and discount list, else the first.
        for (const char* name : {"PLCode", "DiscCode"}) {
            const int code = IntOf(c, name);
            SetIf(e, name, Variant(code != 0 ? code : 1));
        }
        // The business terms.
        CopyIf(e, c, "BizTerm");
        // The journal memo.
        const QString memo =
            EntryData::PartnerMemoText(Text(c, "CustCode"), Text(c, "CustName"), SalOption(QStringLiteral("JrnlForCode")).ToBool(),
                                       SalOption(QStringLiteral("JrnlForName")).ToBool());
        const bool cashBill = Flag(e, "Cashbill");
        if ((m_objType == 8103 || m_objType == 8107) && IntOf(c, "CreditDays") > 0)
            SetIf(e, "DueDate",
                Variant(QXDllExport::GetSysDate().AddDays(IntOf(c, "CreditDays"))));
        if (m_objType == 8105)
            CopyIf(e, c, "BizTerm");
        else if (const char16_t* prefix = MemoPrefix(m_objType, cashBill))
            SetIf(e, "JrnlMemo", Variant(QString::fromUtf16(prefix) + memo));
        // The customer's balance, contact and currency.
        SetPartnerBalance();
        e.Post();
        TakePartnerContactAndCurrency(c);
    } catch (...) {
        m_checkPriceLists = true;
        m_checkDiscountLists = true;
        throw;
    }
    // The price lists checked once for both.
    m_checkPriceLists = true;
    m_checkDiscountLists = true;
    CheckPriceLists();
}

// ------------------------------------------------------------------ addresses

void TSalEntryDM::ApplyShipToAddress(int addressID)
{
    if (!CanEdit() || !cdsAddress.Active() || addressID == -1)
        return;
    EnsureEdit(cdsEntry);
    SetIf(cdsEntry, "ShipTo",
        cdsAddress.Locate(QStringLiteral("AddressID"), Variant(addressID)) ? ValueOf(cdsAddress, "AddrDesc") : Variant::Null());
    cdsEntry.Post();
}

void TSalEntryDM::ApplyPayToAddress(int addressID)
{
    if (!CanEdit() || !cdsAddress.Active() || addressID == -1)
        return;
    EnsureEdit(cdsEntry);
    SetIf(cdsEntry, "PayTo",
        cdsAddress.Locate(QStringLiteral("AddressID"), Variant(addressID)) ? ValueOf(cdsAddress, "AddrDesc") : Variant::Null());
    cdsEntry.Post();
}

// ------------------------------------------------------------------ sales office and salesperson

void TSalEntryDM::ApplySalesOffice(const QString& soCode)
{
    cdsSp.Close();
    if (!soCode.isEmpty())
        Reopen(cdsSp, QStringLiteral("WHERE SOCode = ") + Quoted(soCode));
    if (CanEdit()) {
        ClientDataSet& e = cdsEntry;
        if (soCode.isEmpty()) {
            EnsureEdit(e);
            SetNull(e, "SOCode");
            SetNull(e, "SpID");
            e.Post();
        } else if (HasRow(cdsSp)) {
            EnsureEdit(e);
            SetIf(e, "SOCode", Variant(soCode));
            cdsSp.First();
            SetIf(e, "SpID", ValueOf(cdsSp, "SpID"));
            e.Post();
        }
        CopySalespersonToLines();
    }
    if (!m_loading) {
        CheckPriceLists();
        RepriceAllLines(true);
    }
}

void TSalEntryDM::ApplySalesperson(int spID)
{
    if (!CanEdit())
        return;
    EnsureEdit(cdsEntry);
    SetIf(cdsEntry, "SpID", spID != 0 ? Variant(spID) : Variant::Null());
    cdsEntry.Post();
    CopySalespersonToLines();
}

void TSalEntryDM::CopySalespersonToLines()
{
    CopyHeaderToLines("SpID");
}

// ------------------------------------------------------------------ items and lines

void TSalEntryDM::CountNewLine()
{
    PutPublicItemIntoLine();
}

ClientDataSet* TSalEntryDM::PartnerItemRows()
{
    return &cdsPrice;
}

void TSalEntryDM::LineDefaultPrice()
{
    ApplyDefaultPrice();
}

void TSalEntryDM::LineTypeFields()
{
    ClientDataSet& line = cdsItem;
    const ClientDataSet& h = cdsEntry;
    switch (m_objType) {
    case 8101:
        SetIf(line, "ItReqDate", ValueOf(h, "DlvDate"));
        SetIf(line, "DeliveryQty", Variant(0));
        SetIf(line, "InvoiceQty", Variant(0));
        SetIf(line, "ToPurchase", Variant(false));
        break;
    case 8103:
        SetIf(line, "ToPurchase", Variant(false));
        SetIf(line, "LoanNoteQty", Variant(0));
        SetIf(line, "DeliveryQty", Variant(0));
        break;
    case 8105:
        SetIf(line, "ItReqDate", ValueOf(h, "DlvDate"));
        break;
    default:
        break;
    }
}

void TSalEntryDM::ItemBeforeDelete()
{
    if (!m_lineLeftTotals && CanEdit() && IntOf(cdsItem, "PartID") != 0)
        RemoveLineFromTotals(true);
}

// ------------------------------------------------------------------ line warehouse

void TSalEntryDM::PickLineWarehouse()
{
    if (!CanEdit() || !HasRow(cdsItem))
        return;
    const QString plant = Text(cdsItem, "FTCode");
    if (plant.isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("请选择交货场所!"));
        return;
    }
    if (!m_whPicker)
        m_whPicker = TQXCustomForm::Create<TSelWHForm>(Host() ? Host()->HostWidget() : nullptr);
    m_whPicker->FixedWhereText = QStringLiteral("FTCode = ") + Quoted(plant);
    if (m_whPicker->exec() != QDialog::Accepted)
        return;
    EnsureEdit(cdsItem);
    SetIf(cdsItem, "WHCode", Variant(m_whPicker->WHCode));
    SetIf(cdsItem, "WHName", Variant(m_whPicker->WHName));
    cdsItem.Post();
}

void TSalEntryDM::ClearLineWarehouse()
{
    if (!CanEdit() || !HasRow(cdsItem))
        return;
    EnsureEdit(cdsItem);
    SetNull(cdsItem, "WHCode");
    SetNull(cdsItem, "WHName");
    cdsItem.Post();
}

// ------------------------------------------------------------------ checks and posting

bool TSalEntryDM::ValidateDocument()
{
    ClientDataSet& line = cdsItem;
    static const int issuing[] = {8102, 8103, 8104, 8106, 8107, 8112};
    const bool needsWarehouse = std::find(std::begin(issuing), std::end(issuing), m_objType) != std::end(issuing);
    const bool priceLimit = m_objType == 8101 || m_objType == 8105 || m_objType == 8109;
    return WalkTradeLines([&](const QString& lead) {
        if (!CheckTradeLine(lead, {true, true}))
            return false;
        // A warehouse for the issuing types.
        if (needsWarehouse && Text(line, "WHCode").trimmed().isEmpty()) {
            ValidationText = QStringLiteral("需要指定") + lead + QStringLiteral("的发货仓库。");
            return false;
        }
        // Only while auditing.
        return !(priceLimit && m_inAudit) || CheckMinimumPrice();
    });
}

void TSalEntryDM::AutoPost()
{
    HandToShellPosting(cdsExpns);
}

// ------------------------------------------------------------------ information commands

void TSalEntryDM::ShowLastPrice()
{
    ShowPriceHistory([](QWidget* parent) { return TQXCustomForm::Create<TSalPriceListForm>(parent); });
}
