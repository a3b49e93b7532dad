// The account of a voucher line, its description and its explanation: the
// typed account code (looked up among the leaf accounts), the account
// applied to a line with its currency and check items, the line
// description from the account and the check items, and the explanation
// with its two repeat shortcuts.

#include "modules/voucherdesk/FinVoucherDM.h"

#include "client/QXListData_DM.h"
#include "documents/DocumentCore.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/PartLineRules.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// Account row field -> line field.
constexpr std::pair<const char*, const char*> kAccountFields[] = {
    {"AcctID", "ItAcctID"},       {"AcctCode", "ItAcctCode"},      {"FullName", "ItAcctName"},
    {"DC", "AcctDC"},             {"ACurrAcct", "AcctACurrAcct"},  {"QtyEnter", "AcctQtyEnter"},
    {"UMCode", "UMCode"},         {"UMName", "UMName"},            {"IsCash", "AcctIsCash"},
    {"IsBank", "AcctIsBank"},     {"Journal", "AcctJournal"},      {"IsCashFlow", "AcctIsCashFlow"},
    {"CurrCode", "AcctCurrCode"}, {"ACItemFormat", "ACItemFormat"},
};

// The account fields of a line that ClearLineAccount empties.
constexpr const char* kLineAccountFields[] = {
    "ItAcctID",  "ItAcctCode", "ItAcctName", "ItDesc",     "AcctDC",         "AcctACurrAcct", "AcctQtyEnter", "UMCode",
    "UMName",    "AcctIsCash", "AcctIsBank", "AcctJournal", "AcctIsCashFlow", "AcctCurrCode",  "ACItemFormat", "AdjustRate",
    "CarryForward",
};

// The check-item groups a line drops when its account's format lacks the
// marker.
struct CheckItemGroup {
    // Searched for in the line's ACItemFormat with a plain, case-sensitive contains, so a marker
    // counts wherever it stands in the format.
    const char* marker;
    // These fields are emptied together, so that no code or name stays behind without its ID.
    QStringList fields;
};

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. LineDescription does not read it: a new group needs its own add call there to appear
// in the description.
const QList<CheckItemGroup>& CheckItemGroups()
{
    static const QList<CheckItemGroup> groups = [] {
        QList<CheckItemGroup> g{
            {"S:", {"SupplierID", "SuppCode", "SuppName"}},
            {"C:", {"CustomerID", "CustCode", "CustName"}},
            {"D:", {"DeptID", "DeptCode", "DeptName"}},
            {"E:", {"EmpID", "EmpCode", "EmpName"}},
            {"W:", {"FTCode", "WHCode", "WHName"}},
            {"P:", {"PartID", "PartCode", "PartDesc"}},
        };
        static const char* const markers[] = {"DR1:", "DR2:", "DR3:", "DR4:", "DR5:", "DR6:", "DR7:", "DR8:"};
        // n runs from 1 while the array starts at 0, hence n - 1. For n = 3 the group is marker
        // "DR3:" with DefRef3, DefRef3Code and DefRef3Name.
        for (int n = 1; n <= 8; ++n)
            g.append({markers[n - 1],
                      {QStringLiteral("DefRef%1").arg(n), QStringLiteral("DefRef%1Code").arg(n),
                       QStringLiteral("DefRef%1Name").arg(n)}});
        return g;
    }();
    return groups;
}

// Does not change the dataset's state; the callers here run EnsureLineEdit first.
void ClearFields(ClientDataSet& ds, const QStringList& fields)
{
    for (const QString& f : fields)
        ds.FieldByName(f).Clear();
}

// A list dataset of the shell, or null when the session has none of that
// name.
ClientDataSet* ShellList(const QString& name)
{
    // Without the shell's list module there is nothing to look in, and callers fall back as they
    // do for a missing list.
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        ClientDataSet& ds = QXDllExport::ListData->DataSetByName(name);
        // A list that exists but is not open counts as missing. The pointer is only borrowed from
        // the list module and must not be deleted.
        return ds.Active() ? &ds : nullptr;
    } catch (const std::exception&) {
        // An exception raised for the name is turned into null here, so callers need one test
        // only.
        return nullptr;
    }
}

// The department code of an organisation row in a shell list (CDS_POCode,
// CDS_SalSO); the organisation's own code when the list has no row for it
// or carries no department code.
QString OrganisationCode(const char* list, const char* keyField, const QString& code)
{
    // Locate moves the current row of the shell's list, and the next read depends on that row.
    // Once a row is found its DeptCode is returned even when empty; the fallback to code covers
    // only a missing list, column or row.
    ClientDataSet* ds = ShellList(QLatin1String(list));
    if (ds && ds->FindField(QStringLiteral("DeptCode")) && ds->Locate(QLatin1String(keyField), Variant(code)))
        return ds->FieldByName(QStringLiteral("DeptCode")).AsString();
    return code;
}

} // namespace

QString TFinVoucherDM::AccountSearchCommand(const QString& text)
{
    // For the text 1001 this matches codes and help codes that start with 1001 and names that
    // contain it. With TOP 1 and the order by AcctCode, the lowest matching code wins, whichever
    // of the three conditions it met. The percent signs are added before Quoted, so they end up
    // inside the quoted literal.
    return QStringLiteral("TOP 1 WHERE IsNode = 1 AND ((AcctCode Like ") + DocumentCore::Quoted(text + u'%') +
           QStringLiteral(") OR (FullName Like ") + DocumentCore::Quoted(u'%' + text + u'%') +
           QStringLiteral(") OR (HelpCode Like ") + DocumentCore::Quoted(text + u'%') + QStringLiteral(")) ORDER BY AcctCode");
}

// Runs in three stages: an empty code is settled without a query, a typed one is looked up through
// cdsPublic, and the account found goes to ApplyLineAccount. A refusal is reported through
// errorText and error, and value is left as typed.
void TFinVoucherDM::AccountCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (Loading)
        return;
    FieldGuard = false;
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        // With m_lineCount at 3, row 4 is the blank row after the last line: emptying the code
        // there just resets it. On rows 1 to 3 an empty code is refused.
        if (cdsItem.RecNo() == m_lineCount + 1) {
            ResetLine();
            FieldGuard = true;
            return;
        }
        errorText = QStringLiteral("科目不能为空！");
        error = true;
        FieldGuard = true;
        return;
    }
    // Sets FieldGuard on each way out from here on, including exceptions. It sets true rather than
    // the earlier value, because FieldGuard was already switched off above.
    struct End {
        bool& fieldGuard;
        ~End() { fieldGuard = true; }
    } end{FieldGuard};
    // cdsPublic is shared by several queries, so it is closed before its provider and command
    // change, and its earlier rows are gone afterwards.
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_BMListAccounting"));
    cdsPublic.SetCommandText(AccountSearchCommand(text));
    cdsPublic.Open();
    if (cdsPublic.IsEmpty()) {
        errorText = QStringLiteral("未找到指定科目！");
        error = true;
        Scrolling = false;
        return;
    }
    // Typing a code that leads to the line's present account changes nothing, so currency, amounts
    // and check items survive.
    const Field& line = cdsItem.FieldByName(QStringLiteral("ItAcctID"));
    if (!line.IsNull() && cdsPublic.FieldByName(QStringLiteral("AcctID")).AsInteger() == line.AsInteger())
        return;
    ApplyLineAccount(cdsPublic);
    // The check-item dialog follows only when the account asks for more input: check items, a
    // quantity or a currency other than the system's. The flags are read from the line, so
    // ApplyLineAccount has to run first.
    if (!cdsItem.FieldByName(QStringLiteral("ACItemFormat")).AsString().isEmpty() ||
        cdsItem.FieldByName(QStringLiteral("AcctQtyEnter")).AsBoolean() ||
        !IsSystemCurrency(cdsItem.FieldByName(QStringLiteral("AcctCurrCode")).AsString()))
        EditLineCheckItems();
    Scrolling = false;
}

// Turns the line into a system-currency line. Rate, digits and format come from the session, and
// the line-currency amounts become copies of the base amounts.
void TFinVoucherDM::MakeSystemCurrencyLine()
{
    const QXFrame::TSysValues& sys = QXDllExport::SysValues;
    partlines::Store(cdsItem.FieldByName(QStringLiteral("ExchRate")), Decimal::FromDouble(sys.CurRates));
    cdsItem.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(sys.CurDigit);
    cdsItem.FieldByName(QStringLiteral("FormatStr")).SetAsString(sys.CurFormat);
    cdsItem.FieldByName(QStringLiteral("ItCur")).SetAsString(sys.SysCur);
    const Decimal debit = Get("ItDebit");
    const Decimal credit = Get("ItCredit");
    PutOrNull("ItDebitFC", debit);
    PutOrNull("ItCreditFC", credit);
    // The debit is tested for nonzero, not for positive, so a negative debit counts too. With
    // debit 0 and credit 250 the total is 250.
    PutOrNull("ItTotalFC", !debit.IsZero() ? debit : credit);
    // Comes last because it works from the total just written.
    PriceFromTotal();
}

// Order matters here: the row becomes a line, old account fields go, new ones are copied, then the
// payment, quantity, currency and check-item fields that depend on them are adjusted. Description
// and amounts come last, when their inputs are settled.
void TFinVoucherDM::ApplyLineAccount(ClientDataSet& account)
{
    // While LineEventGuard is off, the call is ignored unless accounts are being picked.
    if (Loading || (!LineEventGuard && !PickingAccounts))
        return;
    const Field& lineAcct = cdsItem.FieldByName(QStringLiteral("ItAcctID"));
    if (!lineAcct.IsNull() && account.FieldByName(QStringLiteral("AcctID")).AsInteger() == lineAcct.AsInteger())
        return;
    // Puts back the value FieldGuard had on entry, so a caller that had it off still finds it off.
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    // A row without an account becomes a line first (and the next empty row
    // opens after it).
    if (lineAcct.IsNull() || lineAcct.AsInteger() < 1) {
        // An account ID below 1 includes the -1 that ExplanationEntered stores for a line with
        // only an explanation. Both flags hold just for the commit and return to their earlier
        // values at the end of this block.
        const QScopedValueRollback<bool> appending(AppendingAccountLine, true);
        const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
        TAccEntryDM::CommitNewLine();
    }
    EnsureLineEdit();
    // Clearing before copying matters: a field the account dataset lacks is skipped by the loop
    // and must end up empty, not keep the previous account's value.
    ClearLineAccount();
    for (const auto& [from, to] : kAccountFields) {
        if (const Field* f = account.FindField(QLatin1String(from)))
            cdsItem.FieldByName(QLatin1String(to)).SetValue(f->Value());
    }
    // ClearLineAccount left these two null; they are stored as a definite false.
    cdsItem.FieldByName(QStringLiteral("AdjustRate")).SetAsBoolean(false);
    cdsItem.FieldByName(QStringLiteral("CarryForward")).SetAsBoolean(false);

    if (cdsItem.FieldByName(QStringLiteral("AcctIsBank")).AsBoolean()) {
        // A payment date already entered is kept; only an empty one takes the voucher's date.
        if (cdsItem.FieldByName(QStringLiteral("PayDate")).IsNull())
            cdsItem.FieldByName(QStringLiteral("PayDate")).SetValue(cdsEntry.FieldByName(QStringLiteral("DocDate")).Value());
    } else {
        ClearFields(cdsItem, {QStringLiteral("PayMethod"), QStringLiteral("PayDate"), QStringLiteral("PayNum")});
    }
    if (!cdsItem.FieldByName(QStringLiteral("AcctQtyEnter")).AsBoolean())
        ClearFields(cdsItem, {QStringLiteral("Qty"), QStringLiteral("Price")});

    const QString currency = cdsItem.FieldByName(QStringLiteral("AcctCurrCode")).AsString();
    const QString lineCurrency = cdsItem.FieldByName(QStringLiteral("ItCur")).AsString();
    const QString& sysCur = QXDllExport::SysValues.SysCur;
    bool derivePrice = false;
    if (IsSystemCurrency(currency)) {
        // A line already in the system currency keeps its rate and amounts.
        if (lineCurrency != sysCur)
            MakeSystemCurrencyLine();
    } else if (currency == QLatin1String("ALLCUR")) {
        // An ALLCUR account accepts the currency the line already has, so only a line without one
        // gets the system currency.
        if (lineCurrency.isEmpty())
            MakeSystemCurrencyLine();
    } else if (lineCurrency != currency) {
        const double fixRate = QXDllExport::GetCurrencyFixRate(currency);
        // OpenCurrency loads the currency into cdsPublic. AccountCodeEntered passes that same
        // dataset as account, so the account must not be read after this call; all its fields were
        // copied above.
        OpenCurrency(currency);
        const bool known = !cdsPublic.IsEmpty();
        // A negative fixed rate is stored as 0. A currency the query does not find gets 2 decimals
        // and no format.
        partlines::Store(cdsItem.FieldByName(QStringLiteral("ExchRate")), Decimal::FromDouble(fixRate < 0 ? 0 : fixRate));
        cdsItem.FieldByName(QStringLiteral("DeciDigit"))
            .SetValue(known ? cdsPublic.FieldByName(QStringLiteral("DeciDigit")).Value() : Variant(2));
        cdsItem.FieldByName(QStringLiteral("FormatStr"))
            .SetValue(known ? cdsPublic.FieldByName(QStringLiteral("FormatStr")).Value() : Variant::Null());
        cdsItem.FieldByName(QStringLiteral("ItCur")).SetAsString(currency);
        // The old amount was in another currency, so it is zeroed. The price is derived later, and
        // only when there is a quantity.
        Put("ItTotalFC", Decimal());
        derivePrice = !Get("Qty").IsZero();
    }

    const QString format = cdsItem.FieldByName(QStringLiteral("ACItemFormat")).AsString();
    // An empty format contains no marker, so such an account drops all the groups.
    for (const CheckItemGroup& group : CheckItemGroups()) {
        if (!format.contains(QLatin1String(group.marker)))
            ClearFields(cdsItem, group.fields);
    }
    // Has to follow the group clearing, or dropped check items would still appear in the text.
    BuildLineDescription();
    RecalcLineAmounts();
    // The price of a line that moved to another currency follows its
    // recomputed line-currency amount.
    if (derivePrice)
        PriceFromTotal();
    Scrolling = false;
}

void TFinVoucherDM::ClearLine()
{
    ClearLineAccount();
}

void TFinVoucherDM::ClearLineAccount()
{
    // An inactive or empty dataset has no row to edit, so the call does nothing.
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    EnsureLineEdit();
    for (const char* f : kLineAccountFields)
        cdsItem.FieldByName(QLatin1String(f)).Clear();
}

// Goes further than ClearLineAccount: payment, quantity, currency, line-currency amounts and check
// items are emptied as well. ItDesc and ItExplanation keep their text.
void TFinVoucherDM::ResetLine()
{
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    EnsureLineEdit();
    for (const char* f : kLineAccountFields) {
        // Compares the characters; comparing the pointers would not be reliable.
        if (qstrcmp(f, "ItDesc") != 0)
            cdsItem.FieldByName(QLatin1String(f)).Clear();
    }
    cdsItem.FieldByName(QStringLiteral("AdjustRate")).SetAsBoolean(false);
    cdsItem.FieldByName(QStringLiteral("CarryForward")).SetAsBoolean(false);
    ClearFields(cdsItem, {"PayMethod", "PayDate", "PayNum", "Qty", "Price", "ExchRate", "DeciDigit", "FormatStr", "ItCur",
                          "ItDebitFC", "ItCreditFC", "ItTotalFC"});
    for (const CheckItemGroup& group : CheckItemGroups())
        ClearFields(cdsItem, group.fields);
}

// Builds both forms in one pass. Account 1001 Cash with department D1 Sales gives "1001 - Cash/D1
// - Sales" with codes and "Cash/Sales" without.
QString TFinVoucherDM::LineDescription(const ClientDataSet& line, bool includeCode)
{
    const auto text = [&line](const char* name) {
        // A field the dataset lacks reads as empty text, so its part is left out.
        const Field* f = line.FindField(QLatin1String(name));
        return f ? f->AsString() : QString();
    };
    QString longText = text("ItAcctCode") + QStringLiteral(" - ") + text("ItAcctName");
    QString shortText;
    const auto add = [&](const QString& code, const QString& name) {
        // The code decides: a name without a code is not shown.
        if (code.isEmpty())
            return;
        longText += u'/' + code + QStringLiteral(" - ") + name;
        shortText += u'/' + name;
    };
    add(text("ProjCode"), text("ProjTitle"));
    add(text("SuppCode"), text("SuppName"));
    add(text("CustCode"), text("CustName"));
    add(text("DeptCode"), text("DeptName"));
    if (!text("POCode").isEmpty())
        add(OrganisationCode("CDS_POCode", "POCode", text("POCode")), text("POName"));
    add(text("OGCode"), text("OGName"));
    if (!text("SOCode").isEmpty())
        add(OrganisationCode("CDS_SalSO", "SOCode", text("SOCode")), text("SOName"));
    add(text("EmpCode"), text("EmpName"));
    // The joined code always holds " - " and is never empty, so add could not skip a line without
    // a warehouse; the test has to be made here.
    if (!text("FTCode").isEmpty() || !text("WHCode").isEmpty())
        add(text("FTCode") + QStringLiteral(" - ") + text("WHCode"), text("WHName"));
    add(text("PartCode"), text("PartDesc"));
    for (int n = 1; n <= 8; ++n) {
        // The byte arrays are named variables because constData points into them and must stay
        // valid during the call.
        const QByteArray code = QStringLiteral("DefRef%1Code").arg(n).toLatin1();
        const QByteArray name = QStringLiteral("DefRef%1Name").arg(n).toLatin1();
        add(text(code.constData()), text(name.constData()));
    }
    return includeCode ? longText : text("ItAcctName") + shortText;
}

void TFinVoucherDM::BuildLineDescription()
{
    if (!cdsItem.Active() || cdsItem.IsEmpty() || cdsItem.FieldByName(QStringLiteral("ItAcctCode")).AsString().isEmpty())
        return;
    bool includeCode = false;
    // Without the list or its field, the description is built without codes.
    if (ClientDataSet* init = ShellList(QStringLiteral("CDS_SysInitInfo"))) {
        if (const Field* f = init->FindField(QStringLiteral("IncludeAcctCode")))
            includeCode = f->AsBoolean();
    }
    EnsureLineEdit();
    cdsItem.FieldByName(QStringLiteral("ItDesc")).SetAsString(LineDescription(cdsItem, includeCode));
    // The row is posted here, so code that writes to the line afterwards has to put it into edit
    // state again.
    cdsItem.Post();
}

void TFinVoucherDM::ExplanationEntered(Variant& value, QString& errorText, bool& error)
{
    if (Loading)
        return;
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    // Taken before CommitNewLine can run, so the later tests see the row the text was typed in.
    const int row = cdsItem.RecNo();
    if (text.isEmpty() && row == 1) {
        errorText = QStringLiteral("必须输入记账凭证第一行的摘要信息。");
        error = true;
        return;
    }
    EnsureLineEdit();
    cdsItem.FieldByName(QStringLiteral("ItExplanation")).SetAsString(text);
    if (row == 1) {
        if (cdsEntry.State() == platform::dsBrowse)
            cdsEntry.Edit();
        // The first line's explanation doubles as the voucher's memo.
        cdsEntry.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(text);
    }
    Field& acct = cdsItem.FieldByName(QStringLiteral("ItAcctID"));
    if (!text.isEmpty() && acct.AsInteger() == 0) {
        // -1 marks a line that has an explanation but no account yet. ApplyLineAccount treats it
        // as no account, and the branch below uses it to recognise a line with nothing left.
        acct.SetAsInteger(-1);
        // An explanation alone makes the new row a line.
        if (row == m_lineCount + 1)
            TAccEntryDM::CommitNewLine();
    } else if (text.isEmpty() && acct.AsInteger() == -1) {
        // Clearing the only content of such a line deletes it. The pending edit is posted before
        // the deletion.
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Post();
        DeleteLine();
        return;
    }
    if (text == QLatin1String("..") || text == QLatin1String("//")) {
        const int at = cdsItem.RecNo();
        // In row 5, ".." reads row 4 and "//" reads row 1. qMax keeps the source from falling
        // below the first row.
        const int source = text == QLatin1String("..") ? qMax(1, at - 1) : 1;
        QString repeated;
        BeginEndItemUpdate(true);
        try {
            // The typed shortcut is posted before the cursor leaves the row; the text found then
            // replaces it.
            if (cdsItem.State() != platform::dsBrowse)
                cdsItem.Post();
            cdsItem.SetRecNo(source);
            repeated = cdsItem.FieldByName(QStringLiteral("ItExplanation")).AsString();
            cdsItem.SetRecNo(at);
            if (!repeated.isEmpty()) {
                cdsItem.Edit();
                cdsItem.FieldByName(QStringLiteral("ItExplanation")).SetAsString(repeated);
                cdsItem.Post();
            }
        } catch (...) {
            // Each BeginEndItemUpdate(true) needs its false, on the failing path as well.
            BeginEndItemUpdate(false);
            throw;
        }
        BeginEndItemUpdate(false);
        // The editor still holds the shortcut, so it is handed the text found. If the source row
        // has no explanation, the shortcut stays.
        if (!repeated.isEmpty())
            value = Variant(repeated);
    }
}
