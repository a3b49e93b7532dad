// The voucher template data module: construction, the defaults of a new

// template, the state, the save validation and the period before the
// apply, the template change of an approved template, the category and
// the source document.

#include "modules/voucherdesk/templates/FinVTempletDM.h"
#include "modules/voucherdesk/templates/FinVTempletFindForm.h"

#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/voucherdesk/lines/VoucherLineRules.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// The header and line sums are stored with 6 decimals; a template balances
// when its sums agree there.
constexpr int kStoredDigits = 6;

// Each pair names the column of the category row first and the header column it fills second.
// SetTempletCategory walks this table both to clear and to copy, so a pair added here takes part
// in both.
const char* const kCategoryFields[][2] = {
    {"ID", "VTempletID"},         {"Code", "VTempletCode"},         {"Name", "VTempletName"},
    {"FullName", "VTempletFullName"}, {"LevelCode", "VLevelCode"},
};

// The level group of the template categories.
constexpr int kCategoryGroup = 21;

} // namespace

TFinVTempletDM::TFinVTempletDM(QObject* owner) : TAccEntryDM(owner, ObjectType)
{
    cdsTax.SetRemoteServer(QXDllExport::AppServer);
    cdsEntry.SetProviderName(QStringLiteral("QX_FINDocVTemplet"));
    cdsItem.SetProviderName(QStringLiteral("QX_FINDocVTempletIt"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_FINDocVTemplet"));
    FindFormClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TFinVTempletFindForm>(parent); };
    cdsTax.SetProviderName(QStringLiteral("QX_DMTax"));
    // Tax codes carry no type of their own: by code.
    cdsTax.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY Tax"));
    // The lists opened with the module.
    VoucherLineRules::SetUpSharedLists({cdsCostRules, cdsACheck, cdsProject, cdsPZZ, cdsOffsettingAcct, cdsCheckAcct});
    // Opened after its server, provider and command are set, and before the blank group is
    // appended, which needs an active data set.
    cdsTax.Open();

    RegisterDataSets({&cdsEntry, &cdsItem});
    // A template moves no stock; its saves run the server's document hooks.
    Bearing.clear();
    UseDocHooks = true;
    AccountKeyField = QStringLiteral("ItAcctID");
    FocusField = QStringLiteral("ItAcctCode");
    if (cdsTax.Active()) {
        // The blank group sets a line's tax group back to none.
        cdsTax.Append();
        cdsTax.FieldByName(QStringLiteral("TaxID")).SetAsInteger(0);
        cdsTax.Post();
        // Merging the change log makes the blank group part of the loaded data, so it does not
        // count as a pending insert on the tax list.
        cdsTax.MergeChangeLog();
    }
    cdsEntry.AfterOpen = [this](ClientDataSet&) { cdsEntryAfterOpen(); };
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { FillPeriodID(); };
    // The offsetting list first, then the base's re-arming of the line
    // events (also when the list update fails).
    const auto inherited = cdsItem.AfterPost;
    // The handler found on cdsItem is copied before it is replaced, since calling AfterPost from
    // inside the new handler would call itself without end. The local object runs the copy in its
    // destructor, which happens after cdsItemAfterPost returns or throws.
    cdsItem.AfterPost = [this, inherited](ClientDataSet& lines) {
        struct Inherited {
            const std::function<void(ClientDataSet&)>& handler;
            ClientDataSet& lines;
            ~Inherited()
            {
                // Calling an empty std::function throws, so a base that set no handler is passed
                // over.
                if (handler)
                    handler(lines);
            }
        } after{inherited, lines};
        cdsItemAfterPost();
    };
}

TFinVTempletDM::~TFinVTempletDM()
{
    delete m_accountPicker.data();
}

// ------------------------------------------------------------------ header

void TFinVTempletDM::EntryAfterInsert()
{
    // The call names TBillEntryDM and not the direct base TAccEntryDM, so any override in
    // TAccEntryDM is bypassed for a new template.
    TBillEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    // Field values can be written only in edit or insert state. A row the base left posted is
    // reopened, while a row still being inserted stays as it is.
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QStringLiteral("AccesCount")).SetAsInteger(0);
    // Copies DocDate as it stands at this moment, so it has to follow the base call that sets up
    // the new row.
    e.FieldByName(QStringLiteral("TaxDate")).SetValue(e.FieldByName(QStringLiteral("DocDate")).Value());
    for (const char* tag : {"ApproveTag", "CheckTag", "DueTag", "Reverse", "AdjustmentTran", "FixedExRate"})
        e.FieldByName(QLatin1String(tag)).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("SelectTag")).SetAsBoolean(true);
    e.FieldByName(QStringLiteral("AutoTag")).SetAsString(QStringLiteral("N"));
    e.FieldByName(QStringLiteral("DocCur")).SetAsString(QXDllExport::SysValues.SysCur);
    PartLineRules::Store(e.FieldByName(QStringLiteral("DocRate")), Decimal::FromDouble(QXDllExport::SysValues.CurRates));
}

void TFinVTempletDM::cdsEntryAfterOpen()
{
    // Voucher words added since the module was made are offered too.
    cdsNumCa.DisableControls();
    // The destructor turns the controls on again even when the reopening throws; otherwise the
    // voucher word list would stay frozen on screen.
    struct Enable {
        ClientDataSet& ds;
        ~Enable() { ds.EnableControls(); }
    } enable{cdsNumCa};
    cdsNumCa.Close();
    cdsNumCa.Open();
}

// SaveBill holds m_saving true while the base saves, which is how a reload within a save is told
// from an ordinary one. The flag is cleared before the base loads, so a state update during that
// load no longer forces state 1.
void TFinVTempletDM::LoadBill(int docEntry)
{
    // Opening or refreshing a template ends a template change; the reload
    // of a save leaves it to AfterSave.
    if (!m_saving)
        m_templetChanging = false;
    TAccEntryDM::LoadBill(docEntry);
}

void TFinVTempletDM::UpdateStateCode()
{
    TAccEntryDM::UpdateStateCode();
    // Comes after the base has worked out its own state and overrides it, so a recalculation in
    // the middle of a template change cannot drop the state 1 set by BeginTempletChange.
    if (m_templetChanging && HasRow(cdsEntry))
        m_stateCode = 1;
    RebuildOffsettingAccounts();
}

// Walks the lines once, checking each and adding up both sides, then compares the sums and writes
// them to the header. The header is touched only when every check has passed, so a refusal leaves
// DocDebit and DocCredit as they were.
bool TFinVTempletDM::Validate()
{
    ClientDataSet& lines = cdsItem;
    ClientDataSet& e = cdsEntry;
    const bool percentage = e.FieldByName(QStringLiteral("DocType")).AsString() == QLatin1String("01");
    Decimal debit;
    Decimal credit;
    const int remembered = lines.Active() ? lines.RecNo() : 0;
    // Rows beyond m_lineCount are not checked or summed: with 3 lines in 5 records, rows 1 to 3
    // are walked. An inactive data set gives 0, and its sums of 0 agree.
    const int count = lines.Active() ? qMin(m_lineCount, lines.RecordCount()) : 0;
    // A line still being edited is posted before the cursor moves, so its typed amounts are in the
    // sums.
    if (lines.Active() && lines.State() != platform::dsBrowse)
        lines.Post();
    for (int row = 1; row <= count; ++row) {
        lines.SetRecNo(row);
        const Decimal d = PartLineRules::Exact(lines.FindField(QStringLiteral("ItDebit")));
        const Decimal c = PartLineRules::Exact(lines.FindField(QStringLiteral("ItCredit")));
        debit += d;
        credit += c;
        // The refused line stays current; the entry form's own check has
        // already told the user why.
        if (row == 1 && lines.FieldByName(QStringLiteral("ItExplanation")).AsString().isEmpty())
            return false;
        // Refuses 0 as well as the -1 that marks an explanation line, so each counted line must
        // name a real account.
        if (lines.FieldByName(QStringLiteral("ItAcctID")).AsInteger() <= 0)
            return false;
        // Applies to DocType "01" alone; templates of other types may hold lines with neither a
        // debit nor a credit.
        if (percentage && d.IsZero() && c.IsZero())
            return false;
        if (lines.FieldByName(QStringLiteral("AcctIsBank")).AsBoolean() &&
            lines.FieldByName(QStringLiteral("PayMethod")).AsString().isEmpty())
            return false;
    }
    if (remembered > 0 && remembered <= lines.RecordCount())
        lines.SetRecNo(remembered);
    // Rounding happens once, on the exact sums. Three debits of 33.3333334 add up to 100.0000002,
    // which rounds to 100.000000 and balances a credit of 100, while a difference of 0.000001
    // between the rounded sums is refused.
    if (debit.Round(kStoredDigits) != credit.Round(kStoredDigits)) {
        m_checkErrorText = QStringLiteral("模板借贷不平衡，不能保存。");
        return false;
    }
    if (e.State() == platform::dsBrowse)
        e.Edit();
    PartLineRules::Store(e.FieldByName(QStringLiteral("DocDebit")), debit.Round(kStoredDigits));
    PartLineRules::Store(e.FieldByName(QStringLiteral("DocCredit")), credit.Round(kStoredDigits));
    e.Post();
    return true;
}

// Runs from cdsEntry's BeforeApplyUpdates, so the period follows the DocDate being saved. Without
// a row, a date or a matching period, PeriodID is left alone.
void TFinVTempletDM::FillPeriodID()
{
    ClientDataSet& e = cdsEntry;
    const Field* date = HasRow(e) ? e.FindField(QStringLiteral("DocDate")) : nullptr;
    if (!date || date->IsNull())
        return;
    // The day enters as an ISO literal: the period that holds it.
    const QString day = u'\'' + date->AsDateTime().Date().toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
    // cdsPublic is a shared scratch set that the number check and the category look-up also
    // reopen, so a result in it must be used before another of these runs.
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    // Both ends are inclusive, and the literal carries no time of day. Should periods overlap, the
    // one that starts first is taken.
    cdsPublic.SetCommandText(QStringLiteral("TOP 1 WHERE PostingFrom <= %1 AND PostingTo >= %1 ORDER BY PostingFrom").arg(day));
    cdsPublic.Open();
    if (cdsPublic.IsEmpty())
        return;   // PeriodID keeps its value
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QStringLiteral("PeriodID")).SetValue(cdsPublic.FieldByName(QStringLiteral("PeriodID")).Value());
    e.Post();
}

bool TFinVTempletDM::DocNumTaken()
{
    ClientDataSet& e = cdsEntry;
    if (!HasRow(e))
        return false;
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_FINDocVTemplet"));
    // The template's own DocEntry is excluded, so it does not clash with itself. DocNum is filled
    // in last because a "%1" or "%2" inside it would otherwise be replaced by a later arg call.
    cdsPublic.SetCommandText(QStringLiteral("TOP 1 WHERE DocEntry <> %1 AND NumCa = %2 AND DocNum = %3")
                                 .arg(e.FieldByName(QStringLiteral("DocEntry")).AsInteger())
                                 .arg(e.FieldByName(QStringLiteral("NumCa")).AsInteger())
                                 .arg(EntryData::Quoted(e.FieldByName(QStringLiteral("DocNum")).AsString())));
    cdsPublic.Open();
    return !cdsPublic.IsEmpty();
}

bool TFinVTempletDM::SaveBill()
{
    {
        // The inner block ends before the number check, so m_saving is back to its former value by
        // then, also when the base save throws.
        const QScopedValueRollback<bool> saving(m_saving, true);
        if (TAccEntryDM::SaveBill())
            return true;
    }
    // The server is asked only after a failed save of a template with HandWrtten set. If the
    // number is taken, this text replaces the message of the failed save; otherwise that message
    // stands.
    if (HasRow(cdsEntry) && cdsEntry.FieldByName(QStringLiteral("HandWrtten")).AsBoolean() && DocNumTaken())
        m_messageText = QStringLiteral("输入凭证字编号无效，已经存在此凭证字编号的凭证模板。");
    return false;
}

void TFinVTempletDM::BeginTempletChange()
{
    if (m_accessLevel != 1)
        return;
    const QScopedValueRollback<bool> loading(Loading, true);
    const QXDllExport::WaitScope wait;
    BeginEndUpdate(true);
    // Declared after the Loading rollback and the wait scope, so it is destroyed before them: the
    // view is refreshed and the update bracket closed while Loading is still true.
    struct End {
        TFinVTempletDM& dm;
        ~End()
        {
            // An exception leaving a destructor would end the program, so it is caught here, and
            // the closing BeginEndUpdate(false) below still runs.
            try {
                dm.RefreshItemView();
            } catch (const std::exception&) {
                // The change's own failure is the one to report.
            }
            dm.BeginEndUpdate(false);
            if (dm.m_form)
                dm.m_form->UpdateShellActions();
        }
    } end{*this};
    // Set together with the state code: the flag makes later UpdateStateCode calls keep state 1,
    // and AfterSave uses it to recognise that a change has to be closed.
    m_templetChanging = true;
    m_stateCode = 1;
    if (m_form)
        m_form->SetEditMode(3);
    TrimItemRows();
    if (m_form)
        m_form->SetGridEditable();
}

void TFinVTempletDM::AfterSave()
{
    TAccEntryDM::AfterSave();
    if (!m_templetChanging)
        return;
    // Line events are held off while the form returns to read-only, and the guard then gets back
    // its previous value, whatever that was.
    const QScopedValueRollback<bool> lineEvents(LineEventGuard, false);
    m_templetChanging = false;
    m_stateCode = 3;
    if (m_form) {
        m_form->SetEditMode(2);
        m_form->SetGridReadOnly();
    }
}

// Empty or blank text removes the category. Other text is matched against the beginning of
// FullName, and among several matches the lowest LevelCode wins, so a short prefix may pick a
// parent node. A miss reports the error and keeps the previous category columns.
void TFinVTempletDM::SetTempletCategory(const Variant& text, QString& errorText, bool& error)
{
    if (Loading)
        return;
    ClientDataSet& e = cdsEntry;
    const QString typed = text.IsEmpty() ? QString() : text.ToString().trimmed();
    if (e.State() == platform::dsBrowse)
        e.Edit();
    if (typed.isEmpty()) {
        for (const auto& field : kCategoryFields)
            e.FieldByName(QLatin1String(field[1])).Clear();
        return;
    }
    // Only the nodes of the template category tree are categories.
    if (!VoucherLineRules::OpenTypedLookup(cdsPublic, QStringLiteral("QX_DMLevel"),
                                           QStringLiteral("GroupID = %1").arg(kCategoryGroup), {{"FullName", false}}, typed,
                                           QStringLiteral("ORDER BY LevelCode"))) {
        errorText = QStringLiteral("输入模板分类无效！");
        error = true;
        return;
    }
    for (const auto& field : kCategoryFields)
        e.FieldByName(QLatin1String(field[1])).SetValue(cdsPublic.FieldByName(QLatin1String(field[0])).Value());
}

void TFinVTempletDM::OpenBaseDocument()
{
    if (!cdsEntry.Active() || !HasRow(cdsEntry))
        return;
    const int baseType = cdsEntry.FieldByName(QStringLiteral("BaseType")).AsInteger();
    if (baseType <= 0)
        return;
    const QString module = QXDllExport::ObjTypeToModuleCode(baseType);
    if (module.isEmpty())
        return;
    // A data module without a form passes 0 as the window handle. BaseEntry travels as the
    // DocEntry value that identifies the source document.
    QXDllExport::OpenModule(module, m_form ? m_form->Handle() : 0, QStringLiteral("O"), QStringLiteral("DocEntry"),
                            cdsEntry.FieldByName(QStringLiteral("BaseEntry")).Value());
}

// The value and the error flag are left as they came in, so the typed total is neither changed nor
// refused here.
void TFinVTempletDM::ItTotalChanged(Variant& value, QString& errorText, bool& error)
{
    // A typed line total has no effect on a template.
    (void)value;
    (void)errorText;
    (void)error;
}
