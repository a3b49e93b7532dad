// TSalDeliveryDM: providers, the header defaults of a new delivery, the
// take-over of source lines, the unit change of a taken line and the save
// flags of the approving save.

#include "modules/salesshipping/SalDeliveryDM.h"

#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/salesshipping/SalDeliveryPickers.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

QString Text(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

Decimal Number(const ClientDataSet& ds, const char* name)
{
    return PartLineRules::Exact(ds.FindField(QLatin1String(name)));
}

void SetFrom(ClientDataSet& line, const char* to, const ClientDataSet& source, const char* from)
{
    Field* f = line.FindField(QLatin1String(to));
    const Field* g = source.FindField(QLatin1String(from));
    if (f && g)
        f->SetValue(g->Value());
}

void ClearFields(ClientDataSet& line, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (Field* f = line.FindField(QLatin1String(name)))
            f->Clear();
}

// The quantity decimals of the current line: 0 for whole packs, else its
// QtyDecimal, else the session's.
int QtyDigits(const ClientDataSet& line)
{
    const Field* toInt = line.FindField(QStringLiteral("PackQtyToInt"));
    if (toInt && !toInt->IsNull() && toInt->AsBoolean())
        return 0;
    const Field* digits = line.FindField(QStringLiteral("QtyDecimal"));
    return digits && !digits->IsNull() ? digits->AsInteger() : QXDllExport::SysDecimal.Quantities;
}

// Qty, OpenQty := qty and PackQty := qty / PackUMRate at the line's digits.
void SetLineQuantity(ClientDataSet& line, const Decimal& qty)
{
    PartLineRules::Store(line.FieldByName(QStringLiteral("Qty")), qty);
    PartLineRules::Store(line.FieldByName(QStringLiteral("OpenQty")), qty);
    PartLineRules::Store(line.FieldByName(QStringLiteral("PackQty")),
                         PartLineRules::SafeQuotient(Number(line, "Qty"), Number(line, "PackUMRate"), QtyDigits(line)));
}

} // namespace

TSalDeliveryDM::TSalDeliveryDM(QObject* owner) : TSalEntryDM(owner, ObjType)
{
    cdsEntry.SetProviderName(QStringLiteral("QX_SALDocDelivery"));
    cdsItem.SetProviderName(QStringLiteral("QX_SALDocDeliveryIt"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_SALDocDelivery"));
    cdsExpns.SetProviderName(QStringLiteral("QX_SALDocDeliveryExpns"));
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TSalDeliveryFindForm>(parent); };
}

TSalDeliveryDM::~TSalDeliveryDM()
{
    delete m_linePicker.data();
    delete m_docPicker.data();
}

void TSalDeliveryDM::CancelDocument() {}
void TSalDeliveryDM::RestoreDocument() {}
void TSalDeliveryDM::CloseDocument() {}

void TSalDeliveryDM::EntryAfterInsert()
{
    TSalEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"UpdOpening", "WHOpening", "IntoOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    EntryData::SetIf(e, "Instalment", Variant(false));
    EntryData::SetIf(e, "OpenDlvBalance", Variant(0));
    EntryData::SetIf(e, "ImmStocks", Variant(SalOption(QStringLiteral("ImmStocks")).ToBool()));
}

void TSalDeliveryDM::cdsEntryBeforeApplyUpdates()
{
    ClientDataSet& e = cdsEntry;
    UseServerHooks = true;
    const bool approving = DocState() != 3 && EntryData::HasRow(e) &&
                           e.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("AC");
    ImmediateStock = approving;
    StockMark = approving ? QStringLiteral("D") : QStringLiteral("-");
}

void TSalDeliveryDM::ChangeLineUnit()
{
    ClientDataSet& line = cdsItem;
    if (!EntryData::HasRow(line))
        return TSalEntryDM::ChangeLineUnit();
    // The line as it was, to put back when WaitQty cannot follow the unit.
    std::vector<Variant> before;
    before.reserve(size_t(line.FieldCount()));
    for (int i = 0; i < line.FieldCount(); ++i)
        before.push_back(line.Fields(i).Value());
    const QString oldUnit = Text(line, "UMCode");
    TSalEntryDM::ChangeLineUnit();
    const QString newUnit = Text(line, "UMCode");
    const Decimal wait = Number(line, "WaitQty");
    if (newUnit == oldUnit || wait.IsZero())
        return;
    try {
        const double converted = QXDllExport::ConvertUnitQty(line.FieldByName(QStringLiteral("PartID")).AsInteger(), oldUnit,
                                                             newUnit, wait.ToDouble());
        PartLineRules::EnsureEdit(line);
        PartLineRules::Store(line.FieldByName(QStringLiteral("WaitQty")),
                             Decimal::FromDouble(converted).Round(QtyDigits(line)));
    } catch (...) {
        PartLineRules::EnsureEdit(line);
        for (int i = 0; i < line.FieldCount(); ++i) {
            Field& f = line.Fields(i);
            if (!f.ReadOnly() && !f.IsCalculated())
                f.SetValue(before[size_t(i)]);
        }
        throw;
    }
}

QString TSalDeliveryDM::SourceLineProvider(int baseType)
{
    const int type = baseType == 0 ? 8101 : baseType;
    for (const SourceKind& k : SalesDeliverySources().kinds) {
        // Each kind's documents name their type in the first line's ObjType;
        // the record lists them as orders, pre-invoices, returns, issues.
        static const int types[] = {8101, 8103, 8104, 3522};
        const auto at = size_t(&k - SalesDeliverySources().kinds.data());
        if (at < std::size(types) && types[at] == type)
            return k.lineProvider;
    }
    return {};
}

void TSalDeliveryDM::BaseRefEntered(const Variant& value, QString& errorText, bool& error)
{
    ClientDataSet& line = cdsItem;
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        ClearBaseReference();
        return;
    }
    const Field* typeField = line.FindField(QStringLiteral("BaseType"));
    const int type = typeField && !typeField->IsNull() && typeField->AsInteger() != 0 ? typeField->AsInteger() : 8101;
    const QString provider = SourceLineProvider(type);
    if (provider.isEmpty()) {
        error = true;
        errorText = QStringLiteral("输入基础凭证参考号无效。");
        return;
    }
    // The text enters as a quoted literal, its quotes doubled.
    const QString pattern = text;
    cdsPublic.Close();
    cdsPublic.SetProviderName(provider);
    cdsPublic.SetCommandText(QStringLiteral("TOP 1 WHERE PartID = %1 AND OpenQty <> 0 AND ItStatus <> 'A' AND CustomerID = %2 "
                                            "AND DocNum + '-' + CAST(ItNum as varchar) Like %3 ORDER BY DocDate, DocNum")
                                 .arg(line.FieldByName(QStringLiteral("PartID")).AsInteger())
                                 .arg(cdsEntry.FieldByName(QStringLiteral("CustomerID")).AsInteger())
                                 .arg(EntryData::Quoted(pattern + u'%')));
    cdsPublic.Open();
    if (cdsPublic.IsEmpty()) {
        error = true;
        errorText = QStringLiteral("输入基础凭证参考号无效。");
        return;
    }
    RemoveLineFromTotals(false);
    {
        // The copy's fields enter without their change handlers, as a
        // take-over's.
        const QScopedValueRollback<bool> quiet(m_ready, false);
        CopySourceLine(cdsPublic, true);
        PartLineRules::EnsureEdit(line);
        FollowUpRules(cdsPublic, type);
    }
    PartLineRules::EnsureEdit(line);
    SetAmountFromPrice();
    RecalcLine();
    AddLineToTotals(true);
}

TSelRefdocForm* TSalDeliveryDM::DocPicker()
{
    if (!m_docPicker)
        m_docPicker = TQXCustomForm::Create<TSelRefdocForm>(nullptr);
    return m_docPicker;
}

TSelRefitForm* TSalDeliveryDM::LinePicker()
{
    if (!m_linePicker) {
        m_linePicker = TQXCustomForm::Create<TSelRefitForm>(nullptr);
        m_linePicker->TemplateView = Host() ? Host()->LineView() : nullptr;
    }
    return m_linePicker;
}

bool TSalDeliveryDM::CopyFromSources(int mode)
{
    const bool copyMode = mode == 1;
    return TakeCustomerSources(*DocPicker(), *LinePicker(), copyMode,
                               copyMode ? QStringLiteral(" 需复制的发货源凭证") : QStringLiteral(" 待发货处理源凭证"),
                               copyMode ? QStringLiteral("需要拷贝的发货处理行") : QStringLiteral("待发货处理源凭证行"),
                               [this, mode] { TakeSourceLines(mode); });
}

void TSalDeliveryDM::FollowUpRules(const ClientDataSet& source, int sourceType)
{
    ClientDataSet& line = cdsItem;
    const bool fromOrder = sourceType == 8101 || (sourceType == 3522 && Text(source, "BaseType") == QLatin1String("8101"));
    if (fromOrder) {
        SetFrom(line, "BaseItPrice", source, "Price");
    } else {
        SetFrom(line, "BaseItPrice", source, "PostPrice");
        SetFrom(line, "BaseCreditAcctID", source, "CreditAcctID");
        SetFrom(line, "BaseDebitAcctID", source, "DebitAcctID");
    }
    if (sourceType != 8101)
        return;
    const Decimal made = Number(source, "MakeEnter");
    if (made.Sign() <= 0)
        return;
    const Decimal rate = Number(source, "MakeEnterRate");
    if (rate.Sign() > 0)
        PartLineRules::Store(line.FieldByName(QStringLiteral("PackUMRate")), rate);
    SetLineQuantity(line, made);
    if (made != Number(source, "Qty"))
        for (int i = 0; i < 10; ++i)
            if (Field* f = line.FindField(QStringLiteral("Factor%1").arg(i)))
                f->Clear();
}

void TSalDeliveryDM::TakeSourceLines(int mode)
{
    const bool copyMode = mode == 1;
    TSelRefdocForm* docs = DocPicker();
    TSelRefitForm* picker = LinePicker();
    ClientDataSet& source = *picker->cdsData;
    const bool documentRate = !picker->UseCurrentRate();
    const QList<Variant> rows = picker->SelectedRowIDs();
    ClientDataSet& line = cdsItem;
    RunLineBatch(
        [&] {
            DeleteAllLines();
            for (const Variant& rowID : rows) {
                if (!source.Locate(QStringLiteral("RowID"), rowID))
                    continue;
                AppendPartnerLine(source.FieldByName(QStringLiteral("PartID")).AsInteger(), true);
                CopySourceLine(source, documentRate);
                if (copyMode) {
                    ClearFields(line, {"BaseRef", "BaseType", "BaseEntry", "BaseIt", "WaitQty", "OrdEntry", "OrdIt", "OrdRef",
                                       "OrdDate"});
                    SetLineQuantity(line, Number(source, "Qty"));
                } else {
                    FollowUpRules(source, source.FieldByName(QStringLiteral("ObjType")).AsInteger());
                }
                FinishNewLine();
            }
        },
        0);
    if (!copyMode) {
        ClientDataSet& e = cdsEntry;
        PartLineRules::EnsureEdit(e);
        e.FieldByName(QStringLiteral("Remark")).SetAsString(docs->RemarkText);
    }
}
