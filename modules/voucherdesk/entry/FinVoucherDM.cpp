// The GL voucher data module: construction, finance options, the defaults

// of a new voucher and of a line, the counter accounts of the cash-flow
// dialogs, the source document and the template, and the approval tags.

#include "modules/voucherdesk/entry/FinVoucherDM.h"

#include "modules/voucherdesk/entry/FinVoucherFindForm.h"

#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXFrameSettings.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/rules/FinanceOptions.h"
#include "platform/remote/ServerConnection.h"

#include <algorithm>
#include "platform/core/Errors.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/voucherdesk/lines/VoucherLineRules.h"
#include "documents/entry/BillEntryForm.h"
#include "platform/data/Field.h"
#include <utility>

using platform::ClientDataSet;
using platform::Field;
using platform::FieldType;
using platform::Variant;

void TFinVoucherDM::DefineFlowToAcct(ClientDataSet& ds)
{
    ds.AddField(QStringLiteral("DocIt"), FieldType::Integer);
    ds.AddField(QStringLiteral("ItTotal"), FieldType::Float);
    ds.AddField(QStringLiteral("ItTotalFC"), FieldType::Float);
    ds.AddField(QStringLiteral("AcctTotal"), FieldType::Float);
    ds.AddField(QStringLiteral("AcctTotalFC"), FieldType::Float);
    ds.AddField(QStringLiteral("AcctID"), FieldType::Integer);
    ds.AddField(QStringLiteral("AcctCode"), FieldType::WideString, 68);
    ds.AddField(QStringLiteral("AcctName"), FieldType::WideString, 128);
    ds.AddField(QStringLiteral("AcctDesc"), FieldType::WideString, 256);
    ds.AddField(QStringLiteral("ItDC"), FieldType::WideString, 1);
    ds.AddField(QStringLiteral("AcctDC"), FieldType::WideString, 8);
    ds.AddField(QStringLiteral("CurrCode"), FieldType::WideString, 8);
    ds.AddField(QStringLiteral("DocEntry"), FieldType::Integer);
    ds.AddField(QStringLiteral("DeciDigit"), FieldType::Integer);
    ds.AddField(QStringLiteral("FormatStr"), FieldType::WideString, 64);
    ds.AddField(QStringLiteral("ExchRate"), FieldType::Float);
    ds.CreateDataSet();
}

QString TFinVoucherDM::FinanceOptionText()
{
    if (!QXDllExport::ListData)
        return QString();
    // A set whose finance options were never written has no such list:
    // every option is off.
    const ClientDataSet* options = QXDllExport::ListData->FindDataSet(QStringLiteral("CDS_FinOption"));
    const Field* text = options && options->Active() ? options->FindField(QStringLiteral("BooleanStr")) : nullptr;
    return text && !options->IsEmpty() ? text->AsString() : QString();
}

bool TFinVoucherDM::FinanceOption(int position)
{
    return FinanceOptions::IsOn(FinanceOptionText(), position);
}

bool TFinVoucherDM::IsSystemCurrency(const QString& currCode)
{
    return currCode == QXDllExport::SysValues.SysCur || currCode == QLatin1String("SYSCUR");
}

bool TFinVoucherDM::EnterOption(int position) const
{
    const QString& text = QXFrame::CAcctEnterOption;
    return position >= 1 && position <= text.size() && text.at(position - 1) == u'1';
}

TFinVoucherDM::TFinVoucherDM(QObject* owner) : TAccEntryDM(owner, ObjectType)
{
    platform::remote::ServerConnection* connection = QXDllExport::AppServer;
    for (ClientDataSet* ds : {&cdsFlow, &cdsFlowItem, &cdsItemPayInfo, &cdsBalance})
        ds->SetRemoteServer(connection);
    cdsEntry.SetProviderName(QStringLiteral("QX_FINDocVoucher"));
    cdsItem.SetProviderName(QStringLiteral("QX_FINDocVoucherIt"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_FINDocVoucher"));
    FindFormClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TFinVoucherFindForm>(parent); };
    cdsFlow.SetProviderName(QStringLiteral("QX_FINDocVoucherFlow"));
    cdsFlowItem.SetProviderName(QStringLiteral("QX_FINDocVoucherFlowItem"));
    cdsItemPayInfo.SetProviderName(QStringLiteral("QX_DOCPayInfo"));
    cdsBalance.SetProviderName(QStringLiteral("QX_FINAcctCBalance"));
    DefineFlowToAcct(cdsFlowToAcct);
    // The lists the base opens for its tag-1 datasets.
    VoucherLineRules::SetUpSharedLists({cdsCostRules, cdsACheck, cdsProject, cdsPZZ, cdsOffsettingAcct, cdsCheckAcct});

    RegisterDataSets({&cdsEntry, &cdsItem, &cdsFlow, &cdsFlowItem});
    Bearing.clear();
    UseDocHooks = true;
    // The voucher's own sign-offs never approve: every voucher save ends with
    // the after-hook.
    AfterHookOnEverySave = true;
    AccountKeyField = QStringLiteral("ItAcctID");
    FocusField = QStringLiteral("ItAcctCode");
    NavigationWhere = QStringLiteral("DueTag = 0");
    NavigationOrder = QStringLiteral("ORDER BY PeriodID, DocIndex, DocDate, DocEntry, NumCa, DocNum");
    cdsEntry.AfterOpen = [this](ClientDataSet&) { cdsEntryAfterOpen(); };
    cdsEntry.AfterClose = [this](ClientDataSet&) { cdsEntryAfterClose(); };
    // save33: the header's before-apply (FinVoucherSave.cpp).
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    // cash-flow working sets and offsetting lines (FinVoucherCashFlow.cpp)
    // Each ends with the handler it replaces (the line-event guard of the
    // bill base, the running total of the accounting base).
    cdsItem.AfterPost = [this, inherited = cdsItem.AfterPost](ClientDataSet& ds) {
        cdsItemAfterPost();
        if (inherited)
            inherited(ds);
    };
    cdsItem.BeforeDelete = [this, inherited = cdsItem.BeforeDelete](ClientDataSet& ds) {
        cdsItemBeforeDelete();
        if (inherited)
            inherited(ds);
    };
}

TFinVoucherDM::~TFinVoucherDM()
{
    delete m_checkEnterForm.data();
    delete m_accountPicker.data();
    delete m_payInfoForm.data();
    // cash-flow dialogs
    delete m_flowForm.data();
    delete m_rowFlowForm.data();
}

void TFinVoucherDM::LoadFinanceOptions()
{
    WarnDeficit = FinanceOption(6);
    RequireFlowSchedule = FinanceOption(14);
    RequireSettlement = FinanceOption(15);
    ProtectSystemVouchers = FinanceOption(19);
}

// ------------------------------------------------------------------ header

void TFinVoucherDM::EntryAfterInsert()
{
    TBillEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QStringLiteral("AccesCount")).SetAsInteger(0);
    e.FieldByName(QStringLiteral("DocIndex")).SetAsInteger(0);
    e.FieldByName(QStringLiteral("ApproveTag")).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("CheckTag")).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("DueTag")).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("AutoTag")).SetAsString(QStringLiteral("N"));
    e.FieldByName(QStringLiteral("DocCur")).SetAsString(QXDllExport::SysValues.SysCur);
    e.FieldByName(QStringLiteral("DocRate")).SetAsFloat(QXDllExport::SysValues.CurRates);
    e.FieldByName(QStringLiteral("Reverse")).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("AdjustmentTran")).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("FixedExRate")).SetAsBoolean(false);
    // Option 26 "0": a default date outside the current posting period
    // becomes the period's last day, numbered for that date (a preview: no
    // counter advances). A numbering failure ends the new voucher.
    const QString& enter = QXFrame::CAcctEnterOption;
    if (enter.size() >= 26 && enter.at(25) == u'0') {
        ClientDataSet& init = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_SysInitInfo"));
        const Field* from = init.FindField(QStringLiteral("GLNowPostingFrom"));
        const Field* to = init.FindField(QStringLiteral("GLNowPostingTo"));
        Field& docDate = e.FieldByName(QStringLiteral("DocDate"));
        if (from && to && !to->IsNull() && !docDate.IsNull()) {
            const QDate date = docDate.AsDateTime().Date();
            const QDate first = from->IsNull() ? QDate() : from->AsDateTime().Date();
            const QDate last = to->AsDateTime().Date();
            if ((first.isValid() && date < first) || date > last) {
                const platform::DateTime moved = platform::DateTime::FromDate(last);
                docDate.SetAsDateTime(moved);
                e.FieldByName(QStringLiteral("DocNum"))
                    .SetAsString(QXDllExport::GetNextDocNum(m_objType, e.FieldByName(QStringLiteral("NumCa")).AsInteger(),
                                                            false, moved));
            }
        }
    }
    e.FieldByName(QStringLiteral("TaxDate")).SetValue(e.FieldByName(QStringLiteral("DocDate")).Value());
    // The period shown: the row read for the last voucher serves when it
    // covers the date (the save reads the period again before it stores).
    int periodID = 0;
    if (FindPeriodOfDate(periodID, true))
        e.FieldByName(QStringLiteral("PeriodID")).SetAsInteger(periodID);
    else
        e.FieldByName(QStringLiteral("PeriodID")).Clear();
}

void TFinVoucherDM::cdsEntryAfterOpen()
{
    cdsItemPayInfo.Close();
    if (HasRow(cdsEntry))
        EntryData::SetKeyCommand(cdsItemPayInfo, QStringLiteral("KeepAccounts"),
                                 cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger());
    else {
        // No rows: no key parameter either (one text, kept by NewBill).
        cdsItemPayInfo.SetCommandText(QStringLiteral("WHERE -1=1"));
        cdsItemPayInfo.GetParams().Clear();
    }
    cdsItemPayInfo.Open();
    // The words follow every header read, except the first after a save:
    // the save's reload has just read them (a new voucher after a save
    // takes that list).
    if (std::exchange(m_wordsOfSave, false) && cdsNumCa.Active())
        return;
    cdsNumCa.DisableControls();
    try {
        cdsNumCa.Close();
        cdsNumCa.Open();
    } catch (...) {
        cdsNumCa.EnableControls();
        throw;
    }
    cdsNumCa.EnableControls();
}

void TFinVoucherDM::cdsEntryAfterClose()
{
    cdsItemPayInfo.Close();
}

void TFinVoucherDM::UpdateStateCode()
{
    TBillEntryDM::UpdateStateCode();
    // save33: VoucherMode on the state code and the shell's actions.
    ApplyModeToActions();
    // The mode of the entry form and the offsetting list come with the
    // entry form's modes; the counter accounts are rebuilt here.
    // cash-flow working sets and offsetting lines: the pick list first.
    RebuildOffsettingList();
    RebuildFlowToAcct();
}

namespace {

// The characters of a text, a pair of surrogates counted as one.
qsizetype CharacterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()))
            ++count;
    }
    return count;
}

} // namespace

QString TFinVoucherDM::CounterAccountText(int itNum, const QString& acctCode, const QString& acctName)
{
    // The number padded to two characters and the code to eight (a pair of
    // surrogates counts as one; longer texts stay whole), in one
    // allocation: every save lists the offset lines anew.
    const QString number = QString::number(itNum);
    const qsizetype numberPad = std::max<qsizetype>(0, 2 - CharacterCount(number));
    const qsizetype codePad = std::max<qsizetype>(0, 8 - CharacterCount(acctCode));
    QString text;
    text.reserve(number.size() + numberPad + acctCode.size() + codePad + 6 + acctName.size());
    text.append(number);
    text.resize(text.size() + numberPad, u' ');
    text.append(QLatin1String(" : ")).append(acctCode);
    text.resize(text.size() + codePad, u' ');
    text.append(QLatin1String(" - ")).append(acctName);
    return text;
}

void TFinVoucherDM::RebuildFlowToAcct()
{
    if (!HasRow(cdsEntry))
        return;
    const bool posted = cdsEntry.FieldByName(QStringLiteral("DueTag")).AsBoolean();
    if (!posted && VoucherMode == QLatin1String("E"))
        return;
    if (!cdsFlow.Active() || cdsFlow.IsEmpty() || !cdsItem.Active())
        return;
    cdsFlowToAcct.EmptyDataSet();
    const int docEntry = cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    for (int row = 1; row <= m_lineCount && row <= cdsItem.RecordCount(); ++row) {
        cdsItem.SetRecNo(row);
        if (cdsItem.FieldByName(QStringLiteral("AcctIsCashFlow")).AsBoolean())
            continue;
        const auto text = [this](const char* name) { return cdsItem.FieldByName(QLatin1String(name)).AsString(); };
        cdsFlowToAcct.Append();
        const auto set = [this](const char* name, const Variant& value) {
            cdsFlowToAcct.FieldByName(QLatin1String(name)).SetValue(value);
        };
        set("DocIt", cdsItem.FieldByName(QStringLiteral("DocIt")).Value());
        set("DocEntry", Variant(docEntry));
        set("AcctID", cdsItem.FieldByName(QStringLiteral("ItAcctID")).Value());
        set("AcctCode", Variant(text("ItAcctCode")));
        set("AcctName", Variant(text("ItAcctName")));
        set("AcctDesc", Variant(CounterAccountText(cdsItem.FieldByName(QStringLiteral("ItNum")).AsInteger(), text("ItAcctCode"),
                                                   text("ItAcctName"))));
        set("AcctDC", Variant(text("AcctDC")));
        set("CurrCode", Variant(text("ItCur")));
        set("DeciDigit", cdsItem.FieldByName(QStringLiteral("DeciDigit")).Value());
        set("FormatStr", Variant(text("FormatStr")));
        set("ExchRate", cdsItem.FieldByName(QStringLiteral("ExchRate")).Value());
        const bool debit = PartLineRules::Exact(cdsItem.FindField(QStringLiteral("ItDebit"))).Sign() > 0;
        set("ItDC", Variant(debit ? QStringLiteral("D") : QStringLiteral("C")));
        set("ItTotal", cdsItem.FieldByName(debit ? QStringLiteral("ItDebit") : QStringLiteral("ItCredit")).Value());
        set("ItTotalFC", cdsItem.FieldByName(debit ? QStringLiteral("ItDebitFC") : QStringLiteral("ItCreditFC")).Value());
        cdsFlowToAcct.Post();
    }
    if (!cdsItem.IsEmpty())
        cdsItem.First();
}

void TFinVoucherDM::OpenModuleOfType(int objType, int key)
{
    const QString module = QXDllExport::ObjTypeToModuleCode(objType);
    if (module.isEmpty())
        return;
    QXDllExport::OpenModule(module, m_form ? m_form->Handle() : 0, QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(key));
}

void TFinVoucherDM::OpenBaseDocument()
{
    if (!cdsEntry.Active() || !HasRow(cdsEntry))
        return;
    const int baseType = cdsEntry.FieldByName(QStringLiteral("BaseType")).AsInteger();
    if (baseType <= 0)
        return;
    const int level = QXDllExport::CheckRight(baseType);
    if (level < 1 || level > 3)
        throw platform::Error(QStringLiteral("没有访问参照凭证的权限！"));
    OpenModuleOfType(baseType, cdsEntry.FieldByName(QStringLiteral("BaseEntry")).AsInteger());
}

void TFinVoucherDM::OpenTemplate()
{
    if (!cdsEntry.Active() || !HasRow(cdsEntry))
        return;
    const int templet = cdsEntry.FieldByName(QStringLiteral("VTempletID")).AsInteger();
    if (templet > 0)
        OpenModuleOfType(2102, templet);
}

void TFinVoucherDM::ApprovalHook()
{
    if (cdsEntry.State() == platform::dsBrowse)
        cdsEntry.Edit();
    cdsEntry.FieldByName(QStringLiteral("ApproveTag")).SetAsBoolean(true);
}

void TFinVoucherDM::ClearDraftApproveTag()
{
    if (!HasRow(cdsEntry) || cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString() != QLatin1String("CG"))
        return;
    if (cdsEntry.State() == platform::dsBrowse)
        cdsEntry.Edit();
    cdsEntry.FieldByName(QStringLiteral("ApproveTag")).SetAsBoolean(false);
}

void TFinVoucherDM::AfterApprovalHook()
{
    ClearDraftApproveTag();
}

void TFinVoucherDM::ItTotalChanged(Variant& value, QString& errorText, bool& error)
{
    // A voucher keeps no running document total.
    (void)value;
    (void)errorText;
    (void)error;
}

// ------------------------------------------------------------------ line defaults

void TFinVoucherDM::ItemChanged()
{
    if (cdsItem.State() == platform::dsBrowse)
        cdsItem.Edit();
    const auto set = [this](const char* name, const Variant& value) { cdsItem.FieldByName(QLatin1String(name)).SetValue(value); };
    set("DueDate", EntryData::SessionVar(QStringLiteral("DATE")));
    set("PostDate", cdsEntry.FieldByName(QStringLiteral("DocDate")).Value());
    set("TaxDate", cdsEntry.FieldByName(QStringLiteral("TaxDate")).Value());
    set("ItStatus", Variant(QStringLiteral("0")));
    if (cdsItem.FieldByName(QStringLiteral("ItGroupIndex")).IsNull())
        set("ItGroupIndex", Variant(0));
    set("AdjustRate", Variant(false));
    set("AdjustRatePeriod", Variant::Null());
    set("CarryForward", Variant(false));
    set("CarryForwardPeriod", Variant::Null());
    set("ComeAndGoID", Variant::Null());
    set("ComeAndGoDesc", Variant::Null());
    set("ComeAndGoTag", Variant::Null());
}
