// The cost carry-forward's vouchers (TInvAutoPostMForm): the movement lines
// of cdsData grouped by the summing mode, one debit and one credit line per
// movement line, check items and descriptions by the account, the shared
// keyed merge, the save in batches through the voucher providers and hooks,
// and the marks of the headers each voucher took. Everything runs in the
// run's transaction and raises on the first failure.

#include "modules/stockplus/InvAutoPostMForm.h"

#include "client/docvouchers/PostingValues.h"
#include "client/docvouchers/VoucherLineMerge.h"
#include "controls/forms/QXFrame.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"
#include "ledger/rules/VoucherNumberText.h"
#include "ledger/rules/VoucherPeriod.h"

#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSet>

#include <iterator>
#include <utility>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using PostingValues::Exact;
using PostingValues::Store;

namespace {

// Credit lines are numbered after every debit line of a voucher however
// many debit lines it has; the merge renumbers both from 1.
constexpr int DebitBase = 10;
constexpr int CreditBase = 1'000'000'000;
// Vouchers marked by one call of P0105924.
constexpr int MarksPerBatch = 500;

// The line break ends the SQL comment. Without it the exec that SendMarks puts behind this head
// would be part of the comment and would not run.
QString RightsHead()
{
    return QStringLiteral("-- rights: %1\n").arg(TInvAutoPostMForm::FormObjType);
}

// Indexed by property slot, 0 to 9, next to the CheckID field of the same number. DefRefs below is
// indexed by reference number less one, so a reference number must lie in 1 to 8.
constexpr const char* DefProps[10] = {"DefProp0", "DefProp1", "DefProp2", "DefProp3", "DefProp4",
                                      "DefProp5", "DefProp6", "DefProp7", "DefProp8", "DefProp9"};
constexpr const char* DefRefs[8] = {"DefRef1", "DefRef2", "DefRef3", "DefRef4",
                                    "DefRef5", "DefRef6", "DefRef7", "DefRef8"};

// Asked by both FillLineCheckItems and LineDescription, so the part a line carries and the part
// its description names follow one choice.
bool IsProductionIssue(int objType)
{
    return objType == 3526 || objType == 3516;
}

} // namespace

// Looks in a small slot table first, then in a map, and asks cdsData only for a name neither
// holds. A name that shares a slot with another just replaces it there, as the map keeps both.
// Returns null for a field cdsData lacks.
const Field* TInvAutoPostMForm::DataField(const char* field) const
{
    auto& slot = m_dataSlots.table[m_dataSlots.Of(field)];
    if (slot.name == field)
        return slot.field;
    const Field* f = nullptr;
    if (const auto known = m_dataFields.constFind(field); known != m_dataFields.constEnd()) {
        f = *known;
    } else {
        f = cdsData->FindField(QLatin1String(field));
        // A null result is kept too, so a missing field is searched for once and not again on each
        // movement line.
        m_dataFields.insert(field, f);
    }
    slot = {field, f};
    return f;
}

// The same two-level lookup for the voucher lines. The pointers belong to the fields of the
// current cdsVIt, which NewVoucher closes and restores for each voucher, so it clears both levels
// at that point.
Field* TInvAutoPostMForm::LineField(const char* field)
{
    auto& slot = m_lineSlots.table[m_lineSlots.Of(field)];
    if (slot.name == field)
        return slot.field;
    Field* f = nullptr;
    if (const auto known = m_lineFields.constFind(field); known != m_lineFields.constEnd()) {
        f = *known;
    } else {
        f = cdsVIt->FindField(QLatin1String(field));
        m_lineFields.insert(field, f);
    }
    slot = {field, f};
    return f;
}

// A column the movement query does not deliver reads as an empty value, the same way for every
// caller, instead of stopping the run.
Variant TInvAutoPostMForm::DataValue(const char* field) const
{
    const Field* f = DataField(field);
    return f ? f->Value() : Variant();
}

// One setter for two targets: while m_collecting is on, the value goes to the merge folder and no
// row is touched; otherwise it goes into the current row of cdsVIt, which must then be in insert
// or edit state. A field the line table lacks is skipped silently.
void TInvAutoPostMForm::SetLine(const char* field, const Variant& value)
{
    Field* f = LineField(field);
    if (!f)
        return;
    if (!m_collecting)
        f->SetValue(value);
    else if (m_folder->Wants(*f))
        m_folder->Put(*f, value);
}

// The amount twin of SetLine. It hands the Decimal on as it is, without a Variant in between, and
// does not ask the folder whether it wants the field.
void TInvAutoPostMForm::PutAmount(const char* field, const Decimal& amount)
{
    Field* f = LineField(field);
    if (!f)
        return;
    if (m_collecting)
        m_folder->PutDecimal(*f, amount);
    else
        Store(*f, amount);
}

// Walks the movement lines once and closes a voucher whenever the group key changes. Only
// neighbouring rows are compared, so cdsData must come sorted by the key: types 1, 1, 2, 1 would
// give three vouchers, not two.
void TInvAutoPostMForm::MakeVouchers()
{
    if (cdsData->IsEmpty())
        return;
    // These references follow the cursor, so each read in the loop gives the value of the row
    // cdsData then stands on.
    const Field& objTypeField = cdsData->FieldByName(QStringLiteral("ObjType"));
    const Field& entryField = cdsData->FieldByName(QStringLiteral("DocEntry"));
    const Field& dateField = cdsData->FieldByName(QStringLiteral("DocDate"));
    cdsData->First();
    int groupType = objTypeField.AsInteger();
    int groupEntry = entryField.AsInteger();
    QDate groupDate = dateField.AsDateTime().Date();
    QList<int> entries;
    // Needs the cursor on the first row of the group, because the header takes its base document,
    // date and memo from the current movement line.
    NewVoucher();
    int debitNo = DebitBase, creditNo = CreditBase;
    m_marks.clear();
    for (; !cdsData->Eof(); cdsData->Next()) {
        const int type = objTypeField.AsInteger();
        const int entry = entryField.AsInteger();
        const QDate date = dateField.AsDateTime().Date();
        // The document type splits in every mode; rb2 adds the document and rb3 the day. With
        // neither checked, all neighbouring documents of one type share a voucher.
        const bool next = type != groupType || (rb2->isChecked() && entry != groupEntry) ||
                          (rb3->isChecked() && date != groupDate);
        if (next) {
            // Must run before the group variables change, since the finished voucher is marked
            // with the old type and the old entries. NewVoucher follows, when the cursor already
            // stands on the new group's first row.
            FinishVoucher(groupType, entries);
            groupType = type;
            groupEntry = entry;
            groupDate = date;
            entries.clear();
            NewVoucher();
            debitNo = DebitBase;
            creditNo = CreditBase;
        }
        // Drops repeats of a document only while its lines are adjacent: entries 5, 5, 6 are
        // listed as 5, 6, but 5, 6, 5 stays as it is.
        if (entries.isEmpty() || entries.back() != entry)
            entries.append(entry);
        const Account* debit = AccountOf("DebitAcctID", "借方");
        AppendLine(*debit, true, debitNo);
        const Account* credit = AccountOf("CreditAcctID", "贷方");
        AppendLine(*credit, false, creditNo);
        ++debitNo;
        ++creditNo;
    }
    // The loop closes a voucher only when another group begins, so the last one is finished here.
    // Then the partly filled batch is saved, which adds its marks, and only after that are the
    // remaining marks sent.
    FinishVoucher(groupType, entries);
    SaveQueuedVouchers();
    SendMarks();
}

// Never returns null: an empty or unknown account ID raises with the document, the item and the
// side in the message. MakeVouchers relies on this when it dereferences the result. The pointer
// leads into m_accounts, which must not change while a line is being built.
const TInvAutoPostMForm::Account* TInvAutoPostMForm::AccountOf(const char* field, const char* side)
{
    const Variant id = DataValue(field);
    const auto found = id.IsEmpty() ? m_accounts.constEnd() : m_accounts.constFind(id.ToInt());
    if (found == m_accounts.constEnd())
        throw platform::Error(QStringLiteral("未设置[%1:%2]单据中%3 - '%4' 的%5记账科目，记账失败！")
                                  .arg(DataValue("ObjName").ToString(), DataValue("DocNum").ToString(), m_itemCaption,
                                       DataValue("ItDesc").ToString(), QString::fromUtf8(side)));
    return &*found;
}

// Starts an empty voucher in cdsV and cdsVIt and posts its header from the current movement line.
// DocEntry -1 and the period set here are placeholders for the save, where SaveQueuedVouchers
// writes the real ID and m_runPeriodID.
void TInvAutoPostMForm::NewVoucher()
{
    if (!cdsVNull->Active()) {
        cdsVNull->Open();
        cdsVItNull->Open();
    }
    // The two empty sets are captured once and restored for each voucher, so a new voucher needs
    // no further opening of the source sets.
    if (m_emptyHeader.IsEmpty()) {
        m_emptyHeader = cdsVNull->TakeSnapshot();
        m_emptyLines = cdsVItNull->TakeSnapshot();
    }
    cdsV->Close();
    cdsVIt->Close();
    cdsV->RestoreSnapshot(m_emptyHeader);
    cdsVIt->RestoreSnapshot(m_emptyLines);
    // The cached field pointers came from the cdsVIt just closed; keeping them would let LineField
    // hand out fields of the previous voucher.
    m_lineFields.clear();
    m_lineSlots.Clear();
    // A folder per voucher keeps lines from folding into a line of an earlier voucher.
    m_folder = std::make_unique<VoucherLineMerge::Folder>(*cdsVIt);
    const auto set = [this](const char* name, const Variant& value) {
        cdsV->FieldByName(QLatin1String(name)).SetValue(value);
    };
    cdsV->Append();
    set("DocEntry", Variant(-1));
    for (const char* flag :
         {"HandWrtten", "Printed", "ApproveTag", "CheckTag", "DueTag", "Reverse", "AdjustmentTran", "FixedExRate"})
        set(flag, Variant(false));
    set("AutoTag", Variant(QStringLiteral("Y")));
    set("AccesCount", Variant(0));
    set("ObjType", Variant(2101));
    set("PeriodID", Variant(PeriodID));
    set("DocDate", rb1->isChecked() ? Variant(platform::DateTime::FromDate(edDate->date())) : DataValue("DocDate"));
    if (Field* docType = cdsV->FindField(QStringLiteral("DocType")))   // the voucher table may keep none
        docType->SetValue(Variant(QStringLiteral("01")));
    set("NumCa", edNumCa->currentIndex() >= 0 ? Variant(edNumCa->currentData().toInt()) : Variant::Null());
    set("TaxDate", DataValue("DocDate"));
    set("BaseType", DataValue("ObjType"));
    set("BaseEntry", DataValue("DocEntry"));
    set("BaseRef", DataValue("DocNum"));
    set("DocCur", Variant(QXDllExport::SysValues.SysCur));
    set("DocRate", Variant(QXDllExport::SysValues.CurRates));
    // Kept for the lines as well: InitVoucherLine uses it for a movement that has no memo of its
    // own.
    m_voucherMemo = Variant(Explanation(DataValue("ObjName").ToString()));
    set("JrnlMemo", m_voucherMemo);
    set("DocDebit", Variant(0));
    set("DocCredit", Variant(0));
    if (Field* userDoc = cdsV->FindField(QStringLiteral("UserDocID")))
        userDoc->SetValue(Variant::Null());
    set("DocStatus", Variant(QStringLiteral("CG")));
    set("StatusDesc", Variant(QStringLiteral("系统产生")));
    set("Maker", Variant(QXDllExport::GetUserName()));
    set("MakerID", Variant(QXDllExport::GetUserID()));
    set("MakeDate", Variant(QXDllExport::GetSysDateTime()));
    cdsV->Post();
    // Read back from the posted header, so the lines' dates match it whether it came from edDate
    // or from the movement.
    m_voucherDate = cdsV->FieldByName(QStringLiteral("DocDate")).Value();
}

// Builds one side of a movement line, running the same fill twice: first into the merge folder,
// then, only if the folder reports a new line, into an appended row. m_account must be set first
// because the fill steps read it.
void TInvAutoPostMForm::AppendLine(const Account& account, bool debit, int itNum)
{
    m_account = &account;
    m_debitLine = debit;
    const Decimal in = Exact(DataField("InTotal"));
    // The incoming total wins unless it is zero. With InTotal 0 and OutTotal 120.50 the amount is
    // 120.50. Debit and credit line of a movement use this same rule, so each pair balances.
    const Decimal amount = in.IsZero() ? Exact(DataField("OutTotal")) : in;
    const auto fill = [&] {
        SetLine("ItNum", Variant(itNum));
        InitVoucherLine();
        FillLineCheckItems();
        PutAmount(debit ? "ItDebit" : "ItCredit", amount);
        PutAmount("ItTotalFC", amount);
    };
    // The merge's values first (no description): a line that folds into
    // one made before needs no row.
    {
        m_collecting = true;
        struct Collected {
            bool& on;
            ~Collected() { on = false; }
        } collected{m_collecting};
        // The guard above turns collecting off even if a step in here raises. A flag left on would
        // send later SetLine calls to the folder instead of the row.
        fill();
    }
    // The line was folded into an earlier one, which now carries its amount, so no row is added.
    if (!m_folder->Add())
        return;
    cdsVIt->Append();
    // The second pass writes all fields, including those the folder did not ask for, and this time
    // the description.
    fill();
    cdsVIt->Post();
}

// Sets what does not depend on the account's check items. It runs in both passes of AppendLine and
// reads the current movement line and m_account.
void TInvAutoPostMForm::InitVoucherLine()
{
    // Lines posted before this one.
    const int posted = cdsVIt->RecordCount() - (cdsVIt->State() == platform::dsInsert ? 0 : 1);
    SetLine("DocEntry", Variant(-1));
    // Lines get negative numbers within their voucher: a row appended after two posted ones gets
    // -3.
    SetLine("DocIt", Variant(-(posted + 1)));
    const QString memo = DataValue("JrnlMemo").ToString();
    // The movement's own memo goes before the voucher's.
    SetLine("ItExplanation", memo.isEmpty() ? m_voucherMemo : Variant(memo));
    SetLine("ItAcctID", Variant(m_account->id));
    SetLine("ItAcctCode", Variant(m_account->code));
    SetLine("ItAcctName", Variant(m_account->name));
    SetLine("PostDate", m_voucherDate);
    SetLine("TaxDate", m_voucherDate);
    SetLine("DueDate", Variant::Null());
    SetLine("ItStatus", Variant(QStringLiteral("1")));
    SetLine("AdjustRate", Variant(false));
    SetLine("CarryForward", Variant(false));
    // Points the line back to the movement document it came from, which matters when a voucher
    // covers several documents.
    SetLine("RefEntry", DataValue("DocEntry"));
    SetLine("RefObjType", DataValue("ObjType"));
    SetLine("ItGroupIndex", Variant(0));
}

// Fills just the check items the account asks for. LineDescription reads these fields back from
// the row, so it has to come last, and a field left unset here adds no part to the text.
void TInvAutoPostMForm::FillLineCheckItems()
{
    SetLine("ItCur", Variant(QXDllExport::SysValues.SysCur));
    SetLine("ExchRate", Variant(QXDllExport::SysValues.CurRates));
    SetLine("Ref1", DataValue("DocNum"));
    // The product of a production issue stands for the item on its debit
    // account.
    const int objType = DataValue("ObjType").ToInt();
    // The test compares account IDs, not sides: if a movement has the same account on debit and
    // credit, the product stands on both lines.
    const bool product = IsProductionIssue(objType) && DataValue("DocPartID").ToInt() > 0 &&
                         m_account->id == DataValue("DebitAcctID").ToInt();
    if (m_account->qtyEnter) {
        // A product line gets its unit and quantity from the document and no price.
        if (product) {
            SetLine("UMCode", DataValue("DocUMCode"));
            SetLine("Qty", DataValue("DocQty"));
        } else {
            SetLine("UMCode", DataValue("UMCode"));
            // Quantity and price are taken from the same direction. With InQty 0 and OutQty 5 the
            // line gets quantity 5 and OutPrice.
            const bool in = !Exact(DataField("InQty")).IsZero();
            SetLine("Qty", DataValue(in ? "InQty" : "OutQty"));
            SetLine("Price", DataValue(in ? "InPrice" : "OutPrice"));
        }
    }
    const Account& a = *m_account;
    // An office by the movement's department: its code.
    const auto office = [&](ClientDataSet* list, const char* deptField, const char* codeField) {
        if (!list->Active())
            list->Open();
        // Some office lists may not have the preferred department field; they are then searched by
        // DeptID.
        const QString key = list->FindField(QLatin1String(deptField)) ? QLatin1String(deptField) : QStringLiteral("DeptID");
        const Variant dept = DataValue("DeptID");
        if (!dept.IsEmpty() && list->Locate(key, dept))
            return list->FieldByName(QLatin1String(codeField)).Value();
        // No department, or none in the list, leaves the code null and the line without that part
        // in its description.
        return Variant::Null();
    };
    if (a.po)
        SetLine("POCode", office(cdsPO, "PODeptID", "POCode"));
    if (a.so)
        SetLine("SOCode", office(cdsSO, "DeptID", "SOCode"));
    if (a.supplier)
        SetLine("SupplierID", DataValue("SupplierID"));
    if (a.customer)
        SetLine("CustomerID", DataValue("CustomerID"));
    if (a.dept)
        SetLine("DeptID", DataValue("DeptID"));
    if (a.emp)
        SetLine("EmpID", DataValue("EmpID"));
    if (a.wh) {
        SetLine("FTCode", DataValue("FTCode"));
        SetLine("WHCode", DataValue("WHCode"));
    }
    // Must make the same choice as LineDescription, or the part ID and the described part would
    // differ.
    if (a.part)
        SetLine("PartID", product ? DataValue("DocPartID") : DataValue("PartID"));

    // User-defined check items from the item properties.
    m_codedSuffix.clear();
    // Both suffixes start empty on each call, because the fill runs twice for a line that gets a
    // row; otherwise the second pass would append the same items again.
    m_plainSuffix.clear();
    // Each entry pairs a reference number n with a check class. Say n is 2 and the class 7: if
    // CheckID3 is 7 and DefProp3 holds "Red", the item named "Red" is looked up, its ID goes into
    // DefRef2 and "/Red" into the plain suffix.
    for (const auto& [n, classID] : a.userItems) {
        if (!cdsPartCustom->Active() || cdsPartCustom->IsEmpty())
            break;
        for (int slot = 0; slot <= 9; ++slot) {
            const Field* check = cdsPartCustom->FindField(QStringLiteral("CheckID%1").arg(slot));
            const QString value = DataValue(DefProps[slot]).ToString();
            if (!check || check->AsInteger() != classID || value.isEmpty())
                continue;
            ClientDataSet& items = *CheckItemSets[std::size_t(slot)];
            // Each slot's list is opened once, for the class found in that slot, and stays open
            // for later lines.
            if (!items.Active()) {
                items.SetCommandText(QStringLiteral("WHERE ACheckID = %1 ORDER BY DacvName ").arg(classID));
                items.Open();
            }
            const int nameAt = items.FieldByName(QStringLiteral("DacvName")).Index();
            // Matches by name and stops at the first hit. The rows are read by index, so the
            // list's cursor does not move. A name not found leaves both the reference and the
            // suffixes as they were.
            for (int row = 0; row < items.RecordCount(); ++row) {
                if (items.ValueAt(row, nameAt).ToString() != value)
                    continue;
                SetLine(DefRefs[n - 1],
                        items.ValueAt(row, items.FieldByName(QStringLiteral("DacvID")).Index()));
                m_codedSuffix +=
                    u'/' + items.ValueAt(row, items.FieldByName(QStringLiteral("DacvCode")).Index()).ToString() +
                    QStringLiteral(" - ") + value;
                m_plainSuffix += u'/' + value;
                break;
            }
        }
    }
    // The description only for a row: a line the merge folds away keeps
    // none.
    if (!m_collecting)
        SetLine("ItDesc", Variant(LineDescription() + (IncludeAcctCode ? m_codedSuffix : m_plainSuffix)));
}

// Builds the text from the account and the check items already in the row, in a fixed order. With
// codes it reads like "1405 - Stock/D01 - Assembly", without them "Stock/Assembly". The
// user-defined items are appended by the caller.
QString TInvAutoPostMForm::LineDescription()
{
    // Only the form the run shows is built: with the codes ("code - name"
    // per part) or the names alone.
    const bool coded = IncludeAcctCode;
    QString text = coded ? m_account->code + QStringLiteral(" - ") + m_account->name : m_account->name;
    text.reserve(128);
    const auto part = [&](const QString& code, const QString& name) {
        text += u'/';
        if (coded) {
            text += code;
            text += QStringLiteral(" - ");
        }
        text += name;
    };
    // Reads the voucher line, not the movement, so a customer or department the account does not
    // ask for stays out even if the movement has one.
    const auto line = [this](const char* name) {
        const Field* f = LineField(name);
        return f ? f->Value() : Variant();
    };
    const auto data = [this](const char* name) { return DataValue(name).ToString(); };
    const auto dataPart = [&](const char* codeField, const char* nameField) {
        part(coded ? data(codeField) : QString(), data(nameField));
    };
    const auto listed = [&](ClientDataSet* list, const char* keyField, const QString& key, const char* nameField) {
        if (!list->Active())
            list->Open();
        // A code missing from the list still shows when codes are on, followed by an empty name.
        part(key, list->Locate(QLatin1String(keyField), Variant(key))
                      ? list->FieldByName(QLatin1String(nameField)).AsString()
                      : QString());
    };
    if (line("CustomerID").ToInt() > 0)
        dataPart("CustCode", "CustName");
    if (const QString so = line("SOCode").ToString(); !so.isEmpty())
        listed(cdsSO, "SOCode", so, "SOName");
    if (line("SupplierID").ToInt() > 0)
        dataPart("SuppCode", "SuppName");
    if (const QString po = line("POCode").ToString(); !po.isEmpty())
        listed(cdsPO, "POCode", po, "POName");
    if (line("DeptID").ToInt() > 0)
        dataPart("DeptCode", "DeptName");
    if (line("EmpID").ToInt() > 0)
        dataPart("EmpCode", "EmpName");
    const QString wh = line("WHCode").ToString();
    if (coded) {
        const QString ft = line("FTCode").ToString();
        // With codes, a warehouse shows as FTCode, WHCode and name; an FTCode alone is shown as it
        // is. Without codes only the name of a filled warehouse appears.
        if (!wh.isEmpty())
            text += u'/' + ft + QStringLiteral(" - ") + wh + QStringLiteral(" - ") + data("WHName");
        else if (!ft.isEmpty())
            text += u'/' + ft;
    } else if (!wh.isEmpty()) {
        text += u'/' + data("WHName");
    }
    if (line("PartID").ToInt() > 0) {
        // The same test as in FillLineCheckItems; change both together.
        const bool product = IsProductionIssue(DataValue("ObjType").ToInt()) && DataValue("DocPartID").ToInt() > 0 &&
                             m_account->id == DataValue("DebitAcctID").ToInt();
        if (product)
            dataPart("DocPartCode", "DocPartDesc");
        else
            dataPart("PartCode", "ItDesc");
    }
    return text;
}

// Writes the folded lines to cdsVIt. It must run once all lines of the voucher are appended and
// before totals are taken.
void TInvAutoPostMForm::MergeVoucherLines()
{
    VoucherLineMerge::Options options;
    options.convert = [](int partID, const QString& from, const QString& to, const Decimal& qty) {
        // Each conversion is a server call, and the quantity travels as a double, not as a
        // Decimal.
        return Decimal::FromVariant(QXDllExport::CallServer(
            QStringLiteral("UnitConvert"), {Variant(partID), Variant(from), Variant(to), Variant(qty.ToDouble())}));
    };
    options.priceDigits = [](const QString&) { return 2; };
    options.unsignedPrice = false;
    m_folder->Write(*cdsVIt, options);
}

// Closes the current voucher: merge, totals, balance check, then queueing. Nothing reaches the
// database here unless a batch is full or SaveVoucher has to flush one.
void TInvAutoPostMForm::FinishVoucher(int objType, const QList<int>& entries)
{
    MergeVoucherLines();
    // Both totals are the real line sums; a voucher that does not balance
    // is never stored.
    Decimal debit, credit;
    const Field* debitField = cdsVIt->FindField(QStringLiteral("ItDebit"));
    const Field* creditField = cdsVIt->FindField(QStringLiteral("ItCredit"));
    for (cdsVIt->First(); !cdsVIt->Eof(); cdsVIt->Next()) {
        debit += Exact(debitField);
        credit += Exact(creditField);
    }
    // An exact comparison of decimals with no tolerance: 100.00 against 99.99 raises and ends the
    // run.
    if (debit != credit)
        throw platform::Error(QStringLiteral("单据 '%1' 生成的期末成本结转凭证借贷不平衡（借方 %2，贷方 %3），记账失败！")
                                  .arg(cdsV->FieldByName(QStringLiteral("BaseRef")).AsString(), debit.ToString(),
                                       credit.ToString()));
    cdsV->Edit();
    // Stored before SaveVoucher, which reads DocDebit to decide whether the voucher is worth
    // keeping.
    Store(cdsV->FieldByName(QStringLiteral("DocDebit")), debit);
    Store(cdsV->FieldByName(QStringLiteral("DocCredit")), credit);
    cdsV->Post();
    if (!SaveVoucher()) {
        // The voucher is dropped, but its documents are still marked, with -1 in place of a
        // voucher ID.
        AddMark(-1, objType, entries);
        return;
    }
    // SaveVoucher has just pushed this voucher, so it is the last in the queue even if older ones
    // were saved on the way. Type and entries must be filled in before the size check, because
    // saving the queue uses them for the marks.
    m_queued.back().objType = objType;
    m_queued.back().entries = entries;
    if (int(m_queued.size()) >= VouchersPerSave)
        SaveQueuedVouchers();
}

void TInvAutoPostMForm::AddMark(int jrnlID, int objType, const QList<int>& entries)
{
    m_marks << MarkStatement(jrnlID, objType, entries);
    if (m_marks.size() >= MarksPerBatch)
        SendMarks();
}

// Sends the collected marks as one call with three arguments per voucher after PostID, for example
// "7, 901, 15, '3,4', 902, 15, '5'". Does nothing when there are none, so it may be called at any
// time.
void TInvAutoPostMForm::SendMarks()
{
    if (m_marks.isEmpty())
        return;
    QXDllExport::ExecuteBatch(RightsHead() + QStringLiteral("exec P0105924 %1, ").arg(PostID) +
                              m_marks.join(QStringLiteral(", ")));
    // Cleared only after the call has returned.
    m_marks.clear();
}

// Gives one voucher's three arguments: its ID or -1, the document type, and the document entries
// as a quoted list with commas.
QString TInvAutoPostMForm::MarkStatement(int jrnlID, int objType, const QList<int>& entries) const
{
    QStringList ids;
    ids.reserve(entries.size());
    for (int e : entries)
        ids << QString::number(e);
    return QStringLiteral("%1, %2, '%3'").arg(jrnlID).arg(objType).arg(ids.join(u','));
}

// Completes the lines and queues the voucher. Returns false, with nothing queued, for a zero debit
// total or fewer than two lines; debits of 100 and -100 also add up to zero. The real save is left
// to SaveQueuedVouchers.
bool TInvAutoPostMForm::SaveVoucher()
{
    if (Exact(cdsV->FindField(QStringLiteral("DocDebit"))).IsZero() || cdsVIt->RecordCount() < 2)
        return false;
    cdsVIt->First();
    const Variant firstExplanation = cdsVIt->FieldByName(QStringLiteral("ItExplanation")).Value();
    cdsV->Edit();
    // The first merged line's explanation replaces the memo NewVoucher gave the header.
    cdsV->FieldByName(QStringLiteral("JrnlMemo")).SetValue(firstExplanation);
    cdsV->Post();

    // 1. Lines: explanations filled down, the side's foreign amount, the
    // largest line of each side (the first of equals).
    const Field& debitField = cdsVIt->FieldByName(QStringLiteral("ItDebit"));
    const Field& creditField = cdsVIt->FieldByName(QStringLiteral("ItCredit"));
    const Field& totalFC = cdsVIt->FieldByName(QStringLiteral("ItTotalFC"));
    const Field& explanation = cdsVIt->FieldByName(QStringLiteral("ItExplanation"));
    QString carried;
    int largestDebit = -1, largestCredit = -1, row = 0;
    Decimal maxDebit, maxCredit;
    for (cdsVIt->First(); !cdsVIt->Eof(); cdsVIt->Next(), ++row) {
        const Decimal d = Exact(&debitField);
        const Decimal c = Exact(&creditField);
        cdsVIt->Edit();
        // Explanations "A", empty, "B" give "A", "A", "B" in ItExExplanation; ItExplanation itself
        // is not changed.
        if (const QString e = explanation.AsString(); !e.isEmpty())
            carried = e;
        SetLine("ItExExplanation", Variant(carried));
        const auto side = [&](const Decimal& amount, const char* fcField, Decimal& largest, int& largestRow) {
            SetLine(fcField, totalFC.Value());
            // Size ignores the sign, so -300 beats 200. The strict comparison below keeps the
            // first of equal lines.
            const Decimal size = amount.Sign() < 0 ? -amount : amount;
            if (size > largest) {
                largest = size;
                largestRow = row;
            }
        };
        // A line with a debit counts as a debit line even if it has a credit too; one with neither
        // gets no foreign amount and cannot become an offset.
        if (!d.IsZero())
            side(d, "ItDebitFC", maxDebit, largestDebit);
        else if (!c.IsZero())
            side(c, "ItCreditFC", maxCredit, largestCredit);
        cdsVIt->Post();
    }
    // 2. The largest debit and credit lines are each other's offset.
    if (largestDebit >= 0 && largestCredit >= 0) {
        const auto values = [this](int at) {
            // The rows were counted from 0, while record numbers start at 1.
            cdsVIt->SetRecNo(at + 1);
            return std::array<Variant, 3>{cdsVIt->FieldByName(QStringLiteral("DocIt")).Value(),
                                          cdsVIt->FieldByName(QStringLiteral("ItAcctID")).Value(),
                                          cdsVIt->FieldByName(QStringLiteral("ItDesc")).Value()};
        };
        const auto pair = [this](int at, const std::array<Variant, 3>& other) {
            cdsVIt->SetRecNo(at + 1);
            cdsVIt->Edit();
            SetLine("OffsettingDocIt", other[0]);
            SetLine("OffsettingAcctID", other[1]);
            SetLine("OffsettingItDesc", other[2]);
            cdsVIt->Post();
        };
        const auto debitValues = values(largestDebit);
        const auto creditValues = values(largestCredit);
        // Only these two lines get an offset; the others keep theirs as it was.
        pair(largestDebit, creditValues);
        pair(largestCredit, debitValues);
    }

    // 3. Queued: its delta rows join the batch's packets (a voucher of
    // other fields, which the same providers never give, starts a batch of
    // its own).
    platform::DataPacket header = cdsV->Delta();
    platform::DataPacket lines = cdsVIt->Delta();
    // Compares names, types and order, because the batch keeps rows by field position and
    // SaveQueuedVouchers looks up each position once for all of them.
    const auto sameFields = [](const platform::DataPacket& a, const platform::DataPacket& b) {
        if (a.fields.size() != b.fields.size())
            return false;
        for (qsizetype i = 0; i < a.fields.size(); ++i)
            if (a.fields[i].name != b.fields[i].name || a.fields[i].type != b.fields[i].type)
                return false;
        return true;
    };
    if (!m_queued.empty() &&
        (!sameFields(header, m_queuedHeaders) || !sameFields(lines, m_queuedLines)))
        SaveQueuedVouchers();
    Queued queued;
    queued.date = cdsV->FieldByName(QStringLiteral("DocDate")).AsDateTime();
    // The row counts tell later which rows of the batch belong to this voucher. They must be taken
    // before the packets are moved away below.
    queued.headers = header.rows.size();
    queued.lines = lines.rows.size();
    if (m_queued.empty()) {
        m_queuedHeaders = std::move(header);
        m_queuedLines = std::move(lines);
    } else {
        for (platform::DataPacket* into : {&m_queuedHeaders, &m_queuedLines}) {
            platform::DataPacket& from = into == &m_queuedHeaders ? header : lines;
            into->rows.insert(into->rows.end(), std::make_move_iterator(from.rows.begin()),
                              std::make_move_iterator(from.rows.end()));
        }
    }
    // Pushed in the same order as its rows, which the save depends on when it walks the packets.
    m_queued.push_back(std::move(queued));
    return true;
}

// Returns the reason why the run's period takes no voucher, or an empty text if it does. The
// period is read anew on each call, so a change made since the last batch is seen.
QString TInvAutoPostMForm::PeriodRefusal()
{
    cdsRunPeriod->Close();
    cdsRunPeriod->SetCommandText(QStringLiteral("WHERE PeriodID = %1").arg(m_runPeriodID));
    cdsRunPeriod->Open();
    if (cdsRunPeriod->IsEmpty())
        return QStringLiteral("记账凭证记账日期所在期间不存在，不能保存。");
    const auto text = [this](const char* name) {
        const Field& f = cdsRunPeriod->FieldByName(QLatin1String(name));
        return f.IsNull() ? QString() : f.AsString().trimmed();
    };
    const Field& closed = cdsRunPeriod->FieldByName(QStringLiteral("GLPost"));
    return VoucherPeriod::NewVoucherRefusal(text("Active"), text("Locked"), !closed.IsNull() && closed.Value().ToBool());
}

// Saves the whole queue: checks dates and period, takes IDs, numbers and indexes, writes them into
// the queued rows, applies the rows between the hooks, and adds the marks. An empty queue is a
// no-op.
void TInvAutoPostMForm::SaveQueuedVouchers()
{
    if (m_queued.empty())
        return;
    const int count = int(m_queued.size());
    // Every date is checked before any ID or number is taken. Both FirstDay and LastDay are
    // allowed.
    for (const Queued& q : m_queued)
        if (q.date.Date() < FirstDay || q.date.Date() > LastDay)
            throw platform::Error(QStringLiteral("凭证日期必须在指定会计期间之内。"));
    if (const QString refusal = PeriodRefusal(); !refusal.isEmpty())
        throw platform::Error(refusal);
    // With no voucher word chosen, the number series is 0 and the word is empty.
    const int numCa = edNumCa->currentIndex() >= 0 ? edNumCa->currentData().toInt() : 0;
    const QString word = edNumCa->currentIndex() >= 0 ? edNumCa->currentText().trimmed() : QString();

    // The ids, then the numbers: one take per run of vouchers of one date,
    // so each voucher gets the number it would get saved alone; a number a
    // voucher of the period and word already holds (typed by hand) is
    // passed over, as the save of one voucher passes over it.
    const int first = QXDllExport::GetNewEntityIDs(QStringLiteral("2101"), count);
    // Returns which of the given numbers are already in use. The list must not be empty, as it
    // becomes an SQL IN list; the loop below checks that. Quotes inside a number are doubled.
    const auto heldOf = [&](const QStringList& numbers) {
        QStringList quoted;
        for (const QString& n : numbers)
            quoted << u'\'' + QString(n).replace(u'\'', QStringLiteral("''")) + u'\'';
        cdsHeldNumbers->Close();
        cdsHeldNumbers->SetCommandText(QStringLiteral("WHERE PeriodID = %1 AND NumCa = %2 AND DocNum IN (%3)")
                                           .arg(m_runPeriodID)
                                           .arg(numCa)
                                           .arg(quoted.join(u',')));
        cdsHeldNumbers->Open();
        QSet<QString> held;
        const Field& docNum = cdsHeldNumbers->FieldByName(QStringLiteral("DocNum"));
        for (cdsHeldNumbers->First(); !cdsHeldNumbers->Eof(); cdsHeldNumbers->Next())
            held.insert(docNum.AsString());
        cdsHeldNumbers->Close();
        return held;
    };
    QStringList numbers;
    numbers.reserve(count);
    for (int at = 0; at < count;) {
        int end = at + 1;
        // Only neighbouring vouchers with an equal date are taken together: dates 3, 3, 5 mean one
        // call for two numbers and one for a single number.
        while (end < count && m_queued[std::size_t(end)].date == m_queued[std::size_t(at)].date)
            ++end;
        const platform::DateTime day = m_queued[std::size_t(at)].date;
        QStringList taken = QXDllExport::GetNextDocNums(2101, numCa, day, end - at);
        // Bounded as the one-call save's passing over is: a number still
        // held then is refused by the after-hook's number check.
        for (int round = 0; round < 1000 && !taken.isEmpty(); ++round) {
            const QSet<QString> held = heldOf(taken);
            QStringList free;
            for (const QString& n : taken)
                if (!held.contains(n))
                    free << n;
            numbers << free;
            // If 7, 8 and 9 are taken and 8 is held, 7 and 9 are kept and one more is taken, say
            // 10. The vouchers then get 7, 9 and 10 in queue order.
            const int missing = int(taken.size() - free.size());
            taken = missing > 0 ? QXDllExport::GetNextDocNums(2101, numCa, day, missing) : QStringList();
        }
        // Normally empty. After the last allowed round it holds the numbers taken last, added
        // unchecked so that the list is not left short.
        numbers << taken;
        at = end;
    }

    // The running index: the largest of the period (finance option 21) or
    // of all vouchers, read under the run's voucher lock, counted on.
    const Variant largest = QXDllExport::QueryFieldMaxValue(
        QStringLiteral("T0210100"), QStringLiteral("DocIndex"),
        m_indexByPeriod ? QStringLiteral("PeriodID = %1").arg(m_runPeriodID) : QString(), QStringLiteral("I"));
    // With no voucher yet the count starts at 0. It is raised before use, so a largest index of 41
    // gives 42 to the next voucher.
    int nextIndex = largest.IsEmpty() ? 0 : largest.ToInt();

    // Other rows in the packets still count towards a voucher's share, but keep their values.
    const auto changes = [](const platform::PacketRow& row) {
        return row.state == platform::rsInserted || row.state == platform::rsModified;
    };
    const auto put = [](platform::PacketRow& row, int at, const Variant& value) {
        // A negative position means the packet has no such field, and the value is skipped.
        if (at >= 0)
            row.Set(at, value);
    };
    const int entryAt = m_queuedHeaders.FieldIndex(QStringLiteral("DocEntry"));
    const int numberAt = m_queuedHeaders.FieldIndex(QStringLiteral("DocNum"));
    const int indexAt = m_queuedHeaders.FieldIndex(QStringLiteral("DocIndex"));
    const int periodAt = m_queuedHeaders.FieldIndex(QStringLiteral("PeriodID"));
    const int wordAt = m_queuedHeaders.FieldIndex(QStringLiteral("NumDesc"));
    const int sNumAt = m_queuedHeaders.FieldIndex(QStringLiteral("DocSNum"));
    const int lineEntryAt = m_queuedLines.FieldIndex(QStringLiteral("DocEntry"));
    // Both positions run on through the whole batch. Vouchers with 2 and 4 line rows own rows 0 to
    // 1 and 2 to 5, so the counts and the queue order must match the packets exactly.
    std::size_t headerRow = 0, lineRow = 0;
    for (int i = 0; i < count; ++i) {
        const Queued& q = m_queued[std::size_t(i)];
        const Variant entry(first + i);
        const QString& number = numbers[i];
        for (std::size_t end = headerRow + q.headers; headerRow < end; ++headerRow) {
            platform::PacketRow& row = m_queuedHeaders.rows[headerRow];
            if (!changes(row))
                continue;
            put(row, entryAt, entry);
            put(row, numberAt, Variant(number));
            put(row, indexAt, Variant(++nextIndex));
            put(row, periodAt, Variant(m_runPeriodID));
            // The word and the display number the after-hook would write.
            put(row, wordAt, word.isEmpty() ? Variant::Null() : Variant(word));
            const QString sNum = VoucherNumberText::Of(word, number);
            put(row, sNumAt, sNum.isEmpty() ? Variant::Null() : Variant(sNum));
        }
        for (std::size_t end = lineRow + q.lines; lineRow < end; ++lineRow)
            if (changes(m_queuedLines.rows[lineRow]))
                put(m_queuedLines.rows[lineRow], lineEntryAt, entry);
    }

    // The vouchers' save as each one's alone: the before-hooks, the
    // headers, the lines, the after-hooks (number, index and sign-off
    // checks under the voucher lock), in the run's transaction.
    const auto hooks = [&](const QString& hook) {
        // Runs one hook for each voucher in turn; the first non-empty answer is raised and stops
        // the batch.
        for (int i = 0; i < count; ++i) {
            const QString refusal = QXDllExport::RunDocumentHook(hook, 2101, first + i, 0);
            if (!refusal.isEmpty())
                throw platform::Error(refusal);
        }
    };
    hooks(QStringLiteral("DocBeforeUpdates"));
    // The headers go in before the lines that refer to them.
    QXDllExport::ApplyDeltaChecked(cdsV->ProviderName(), m_queuedHeaders);
    QXDllExport::ApplyDeltaChecked(cdsVIt->ProviderName(), m_queuedLines);
    hooks(QStringLiteral("DocAfterUpdates"));
    // The queue is emptied before marking but its contents are kept, since the marks need the type
    // and entries of each voucher. Emptying the packets as well lets the next voucher start a new
    // batch.
    std::vector<Queued> saved = std::exchange(m_queued, {});
    m_queuedHeaders = {};
    m_queuedLines = {};
    SavedCount += count;
    for (int i = 0; i < count; ++i)
        AddMark(first + i, saved[std::size_t(i)].objType, saved[std::size_t(i)].entries);
}
