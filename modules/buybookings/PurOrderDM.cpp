// TPurOrderDM: providers, the defaults of a new order, the line checks,
// the copy from requisitions, the order change and its save, line cancel,
// and the order's cancel, restore and close.

#include "modules/buybookings/PurOrderDM.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/RequestedDates.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buybookings/PurOrderPickers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QLabel>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

using DocArithmetic::Text;
using EntryData::HasRow;
using PartLineRules::Value;

int IntOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

int LineDigits(const ClientDataSet& line)
{
    const Field* f = line.FindField(QStringLiteral("DeciDigit"));
    return f && !f->IsNull() && !f->AsString().isEmpty() ? f->AsInteger() : QXDllExport::SysValues.CurDigit;
}

// The whole packs that hold a quantity: rounded to the quantity decimals,
// then up to a whole number (a rate of 0 counts as 1).
Decimal WholePacks(const Decimal& qty, const Decimal& rate, int digits)
{
    const Decimal perPack = rate.IsZero() ? Decimal::FromInteger(1) : rate;
    const Decimal packs = Decimal::Divide(qty, perPack, digits);
    const Decimal whole = packs.Round(0);
    return whole < packs ? whole + Decimal::FromInteger(1) : whole;
}

} // namespace

TPurOrderDM::TPurOrderDM(QObject* owner) : TPurEntryDM(owner, ObjType)
{
    cdsEntry.SetProviderName(QStringLiteral("QX_PURDocOrder"));
    cdsItem.SetProviderName(QStringLiteral("QX_PURDocOrderIt"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_PURDocOrder"));
    cdsExpns.SetProviderName(QStringLiteral("QX_PURDocOrderExpns"));
    UseServerHooks = true;
    ChangeBeginRoutine = QStringLiteral("P0330106");
    ChangeEndRoutine = QStringLiteral("P0330107");
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TPurOrderFindFrom>(parent); };
}

TPurOrderDM::~TPurOrderDM()
{
    delete m_requisitionPicker.data();
}

TSelReqitForm* TPurOrderDM::RequisitionPicker()
{
    if (!m_requisitionPicker) {
        m_requisitionPicker = TQXCustomForm::Create<TSelReqitForm>(Host() ? Host()->HostWidget() : nullptr);
        m_requisitionPicker->TemplateView = Host() ? Host()->LineView() : nullptr;
    }
    return m_requisitionPicker;
}

// ------------------------------------------------------------------ new order and loading

void TPurOrderDM::EntryAfterInsert()
{
    TPurEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    EntryData::SetIf(e, "DlvDate", Variant(QXDllExport::GetSysDate()));
    EntryData::SetIf(e, "DlvExValue", Variant(0));
    for (const char* name : {"ForDemand", "ToCustomer"})
        EntryData::SetIf(e, name, Variant(false));
    for (const char* name : {"UpdOpening", "DlvStatus", "InvoStatus", "IntoOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
}

void TPurOrderDM::LoadContacts()
{
    TPurEntryDM::LoadContacts();
    SetAmendment(false);
}

// ------------------------------------------------------------------ checks

bool TPurOrderDM::ValidateDocument()
{
    ClientDataSet& line = cdsItem;
    if (LineCount() <= 0) {
        ValidationText = EntryData::NoLinesText();
        return false;
    }
    const auto fail = [this](const QString& text) {
        ValidationText = text;
        return false;
    };
    RequestedDates::WalkRules rules;
    rules.emptyIsEarly = true;
    rules.keepWhenNoneLater = true;
    return RequestedDates::WalkLines(
        *this,
        [&](const QString& lead, const RequestedDates::LineDates& dates) {
            if (Value(line, "ItTotalFC").IsZero())
                return fail(QStringLiteral("无效行总计"));
            if (dates.early)
                return fail(lead + QStringLiteral("的预交日期输入无效。"));
            return CheckMaximumPrice(lead);
        },
        rules);
}

void TPurOrderDM::ItReqDateChanged(const Variant& date)
{
    RequestedDates::RaiseExValue(*this, date);
}

// ------------------------------------------------------------------ copy from requisitions

bool TPurOrderDM::CopyRequisitionLines()
{
    ClientDataSet& e = cdsEntry;
    if (!HasRow(e) || !CanEdit())
        return false;
    TSelReqitForm* picker = RequisitionPicker();
    picker->lbPartner->setText(Text(e, "DocSuppName"));
    picker->SetFixedWhere(QStringLiteral("(ItStatus = 'N' OR ItStatus = 'Y') AND FTCode = ") +
                          EntryData::Quoted(Text(e, "FTCode")) +
                          QStringLiteral(" AND (OpenQty > 0) AND (OpenQty IS NOT NULL)"));
    picker->SupplierID = IntOf(e, "SupplierID");
    if (picker->exec() != QDialog::Accepted)
        return false;
    TakeRequisitionLines();
    DistributeExpenses();
    if (Host())
        Host()->RefreshShellActions();
    return true;
}

void TPurOrderDM::TakeRequisitionLines()
{
    TSelReqitForm* picker = RequisitionPicker();
    ClientDataSet& source = *picker->cdsData;
    const QList<Variant> rows = picker->SelectedRowIDs();
    ClientDataSet& line = cdsItem;
    ClientDataSet& e = cdsEntry;
    const QString plant = Text(e, "FTCode");
    const int qtyDigits = QXDllExport::SysDecimal.Quantities;
    RunLineBatch(
        [&] {
            for (const Variant& rowID : rows) {
                if (!source.Locate(QStringLiteral("RowID"), rowID))
                    continue;
                line.Last();
                line.Append();
                EntryData::SetIf(line, "ItNum", Variant(LineCount() + 1));
                EntryData::SetIf(line, "DocIt", Variant(LineCount() + 1));
                const int partID = IntOf(source, "PartID");
                line.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
                OpenBuyItem(partID, plant);
                ItemChanged();
                PartLineRules::EnsureEdit(line);
                for (const char* field : {"PartCode", "ItDesc", "UMCode", "UMName"})
                    EntryData::CopyIf(line, source, field);
                if (Value(line, "ExchRate").IsZero())
                    EntryData::SetIf(line, "ExchRate", Variant(1));
                const Decimal purPrice = Value(source, "PurPrice");
                const Decimal asked = purPrice > Decimal() ? purPrice : Value(source, "Price");
                const Decimal price = Decimal::Divide(asked, Value(line, "ExchRate"), LineDigits(line));
                PartLineRules::StoreIfPresent(line, "Price", price);
                PartLineRules::StoreIfPresent(line, "FixPrice", price);
                const Decimal qty = Value(source, "OpenQty");
                for (const char* field : {"Qty", "OpenQty", "DemQty"})
                    PartLineRules::StoreIfPresent(line, field, qty);
                if (Field* req = line.FindField(QStringLiteral("ItReqDate")))
                    req->SetValue(source.FieldByName(QStringLiteral("DemDate")).Value());
                EntryData::SetIf(line, "BaseRef", Variant(QString()));
                EntryData::SetIf(line, "BaseType", Variant(3308));
                EntryData::SetIf(line, "BaseEntry", Variant(IntOf(source, "DocEntry")));
                EntryData::SetIf(line, "BaseIt", Variant(IntOf(source, "DocIt")));
                for (int i = 0; i < 10; ++i) {
                    const QByteArray name = QByteArray("DefProp") + QByteArray::number(i);
                    EntryData::CopyIf(line, source, name.constData());
                }
                PartLineRules::StoreIfPresent(line, "PackQty",
                                              WholePacks(qty, Value(line, "PackUMRate"), qtyDigits));
                FinishNewLine();
            }
        },
        0);
    PartLineRules::EnsureEdit(e);
    EntryData::SetIf(e, "ForDemand", Variant(true));
    for (const char* field : {"CustomerID", "SalDocNum", "SalDocType"})
        if (Field* f = e.FindField(QLatin1String(field)))
            f->Clear();
}

// ------------------------------------------------------------------ order change

void TPurOrderDM::EnterChangeMode()
{
    // Full access only (the base's amendment checks it).
    BeginAmendment([this] {
        ClientDataSet& e = cdsEntry;
        // The module's reference look-up (on its server connection).
        ClientDataSet& supplier = cdsRef;
        EntryData::OpenLookup(supplier, QStringLiteral("QX_BMListSupplier"),
                              QStringLiteral("WHERE SupplierID = %1").arg(IntOf(e, "SupplierID")));
        if (!HasRow(supplier))
            return;
        const QScopedValueRollback<bool> loading(m_loading, true);
        PartLineRules::EnsureEdit(e);
        const Decimal balance = Value(supplier, "SuppBalance") + Value(supplier, "DlvBalance") -
                                Value(supplier, "ReturnBalance") - Value(supplier, "LoanBalance") -
                                Value(supplier, "Advance");
        PartLineRules::StoreIfPresent(e, "SDocBalance", balance);
        e.Post();
        supplier.Close();
    });
}

void TPurOrderDM::CancelLine()
{
    if (!Text(cdsEntry, "SalDocNum").isEmpty())
        return;
    CancelAmendedLine();
}

void TPurOrderDM::AuditDocument()
{
    const bool changing = Amendment;
    TPurEntryDM::AuditDocument();
    EndStoredAmendment(changing && HasRow(cdsEntry) && Text(cdsEntry, "DocStatus") == QLatin1String("AC") &&
                       !IsModified(false) && m_stateCode != 1);
}

bool TPurOrderDM::SaveDocument()
{
    const bool saved = TPurEntryDM::SaveDocument();
    EndStoredAmendment(saved && Text(cdsEntry, "DocStatus") == QLatin1String("AC"));
    return saved;
}

// ------------------------------------------------------------------ cancel

void TPurOrderDM::CancelDocument()
{
    if (HasRow(cdsEntry) && Text(cdsEntry, "DocType") == QLatin1String("03")) {
        QXUtils::ShowInformation(QStringLiteral("不可以取消直运采购订单。"));
        return;
    }
    TPurEntryDM::CancelDocument();
}
