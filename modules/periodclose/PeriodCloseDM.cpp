/*
 * Builds accounting vouchers in client-side buffers and saves them through the shared voucher
 * path. There are two buffers of header, lines and details; starting a header empties its buffer
 * from cached templates and has to come before lines are added. Lines can then be merged and
 * renumbered, and saving gives the voucher its id and number, links offsetting lines and sends the
 * three datasets. The dataset cdsIF is the shared input for date, period, voucher word and
 * explanation. SQL batches take a separate path: the text is put into cmExecSQL and then sent.
 */
#include "modules/periodclose/PeriodCloseDM.h"

#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "ledger/VoucherApply.h"
#include "ledger/PeriodCloseRows.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <tuple>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using namespace PeriodCloseRows;

namespace {

constexpr int VoucherType = 2101;

// Lifts the read-only marks from the fields so that the builder can write them. NewVoucherHeader
// calls it after loading the template data into the buffer.
void Editable(ClientDataSet& ds)
{
    for (int i = 0; i < ds.FieldCount(); ++i)
        ds.Fields(i).SetReadOnly(false);
}

// The key of like lines: integers with null as 0, texts with null as ''.
const char* const kMergeIntKeys[] = {"ItAcctID", "TaxID",  "SupplierID", "CustomerID", "DeptID",   "EmpID",
                                     "PartID",   "DefRef1", "DefRef2",   "DefRef3",    "DefRef4",  "DefRef5",
                                     "DefRef6",  "DefRef7", "DefRef8",   "OffsettingAcctID"};
// MergeVoucherLines builds its key from the integer names first and these afterwards. Its
// comparison walks both lists with one running index, so the two places must keep the same order.
const char* const kMergeTextKeys[] = {"ItCur", "Project", "POCode", "OGCode", "SOCode", "FTCode", "WHCode"};

// The summed amounts of a merged line.
const char* const kMergeSums[] = {"ItCredit", "ItDebit", "ItCreditFC", "ItDebitFC", "ItTotalFC", "BaseAmount"};

} // namespace

// m_owned holds the datasets, and the cds members are plain pointers into it. They stay valid as
// long as the module lives and must not be deleted separately.
TPeriodCloseDM::TPeriodCloseDM(QObject* owner) : QObject(owner)
{
    const auto make = [this](ClientDataSet*& ds, const char* name, const char* provider) {
        m_owned.push_back(std::make_unique<ClientDataSet>(QLatin1String(name)));
        ds = m_owned.back().get();
        // cdsIF, cdsPublic and cdsSQL come without a provider name.
        if (provider)
            ds->SetProviderName(QLatin1String(provider));
    };
    // The two buffers and the empty templates: header, lines, detail rows.
    for (const auto& [header, lines, details, suffix] :
         {std::tuple{&cdsV, &cdsVIt, &cdsVDetail, ""}, {&cdsV2, &cdsVIt2, &cdsVDetail2, "2"},
          {&cdsVNull, &cdsVItNull, &cdsVDetailNull, "Null"}}) {
        // The suffixes give the names cdsV, cdsV2 and cdsVNull, and likewise for lines and
        // details. The temporary byte array lives until make returns, so the pointer stays valid
        // for the call.
        make(*header, QByteArray("cdsV").append(suffix).constData(), "QX_FINDocVoucherPost");
        make(*lines, QByteArray("cdsVIt").append(suffix).constData(), "QX_FINDocVoucherItPost");
        make(*details, QByteArray("cdsVDetail").append(suffix).constData(), "QX_FINDocVoucherDetailPost");
    }
    make(cdsIF, "cdsIF", nullptr);
    make(cdsCur, "cdsCur", "QX_DMCurrency");
    make(cdsSource, "cdsSource", "QX_PeriodCloseBalance");
    make(cdsSourceItem, "cdsSourceItem", "QX_PeriodCloseItemBalanceALL");
    make(cdsCarryForward, "cdsCarryForward", "QX_FINGLCarryForward");
    make(cdsPublic, "cdsPublic", nullptr);
    make(cdsAutoPost, "cdsAutoPost", "QX_FINGLAutoPost");
    make(cdsItem, "cdsItem", "QX_FINGLAutoPostItem");
    make(cdsForAcct, "cdsForAcct", "QX_FINGLAutoPostItemForAcct");
    make(cdsValue, "cdsValue", "QX_FINAutoPostForValue");
    make(cdsItemValue, "cdsItemValue", "QX_FINAutoPostForItValue");
    make(cdsHistoryAdjust, "cdsHistoryAdjust", "QX_FinGLHistoryAdjust");
    make(cdsSQL, "cdsSQL", nullptr);
    // The condition is never true, so opening a template brings the columns without a row.
    for (ClientDataSet* ds : {cdsVNull, cdsVItNull, cdsVDetailNull})
        ds->SetCommandText(QStringLiteral("WHERE 1=-1"));
    // Comes after the last make, because it passes the connection to what m_owned contains at that
    // moment.
    DataModuleCreate();
    AutoPostCommands();
}

// Defined here, where ClientDataSet is a complete type, which unique_ptr needs in order to delete
// it.
TPeriodCloseDM::~TPeriodCloseDM() = default;

void TPeriodCloseDM::DataModuleCreate()
{
    for (const auto& ds : m_owned)
        ds->SetRemoteServer(QXDllExport::ShellConnection);
}

// A number up to 1 means the first buffer and anything higher the second, in all three accessors.
ClientDataSet& TPeriodCloseDM::Header(int buffer) const { return buffer <= 1 ? *cdsV : *cdsV2; }
ClientDataSet& TPeriodCloseDM::Lines(int buffer) const { return buffer <= 1 ? *cdsVIt : *cdsVIt2; }
ClientDataSet& TPeriodCloseDM::Details(int buffer) const { return buffer <= 1 ? *cdsVDetail : *cdsVDetail2; }

// Begins a new voucher and discards what the buffer held. It leaves one header row in edit state,
// so that the caller can go on setting fields.
void TPeriodCloseDM::NewVoucherHeader(int buffer)
{
    // The empty structures are fetched once and reused for later vouchers. The flag is set last,
    // so a failed open is tried again on the next call.
    if (!m_templatesOpen) {
        for (ClientDataSet* ds : {cdsVNull, cdsVItNull, cdsVDetailNull}) {
            ds->Close();
            ds->Open();
        }
        m_emptyV = cdsVNull->Data();
        m_emptyVIt = cdsVItNull->Data();
        m_emptyVDetail = cdsVDetailNull->Data();
        m_templatesOpen = true;
    }
    ClientDataSet& e = Header(buffer);
    ClientDataSet& lines = Lines(buffer);
    ClientDataSet& details = Details(buffer);
    // The sort order is cleared as well, since Renumber leaves the lines of the previous voucher
    // sorted by DocIt.
    for (ClientDataSet* ds : {&e, &lines, &details}) {
        ds->Close();
        ds->SetIndexFieldNames(QString());
    }
    e.SetData(m_emptyV);
    lines.SetData(m_emptyVIt);
    details.SetData(m_emptyVDetail);
    for (ClientDataSet* ds : {&e, &lines, &details})
        Editable(*ds);

    const Variant docDate = cdsIF->FieldByName(QStringLiteral("DocDate")).Value();
    e.Append();
    // Stands in until SaveBuffer fetches the real id and writes it to header and lines.
    Set(e, "DocEntry", Variant(-1));
    for (const char* flag : {"HandWrtten", "Printed", "CheckTag", "DueTag", "Reverse", "AdjustmentTran", "FixedExRate",
                             "ApproveTag"})
        Set(e, flag, Variant(false));
    Set(e, "AutoTag", Variant(QStringLiteral("N")));
    Set(e, "AccesCount", Variant(0));
    Set(e, "ObjType", Variant(VoucherType));
    Set(e, "DocType", Variant(QStringLiteral("01")));
    // The voucher's period comes from DocPeriodID, a separate field from the PeriodID that the
    // transfer run uses for its values.
    Set(e, "PeriodID", cdsIF->FieldByName(QStringLiteral("DocPeriodID")).Value());
    Set(e, "DocDate", docDate);
    Set(e, "NumCa", cdsIF->FieldByName(QStringLiteral("NumCa")).Value());
    Set(e, "TaxDate", docDate);
    Set(e, "DueDate", docDate);
    Set(e, "DocCur", EntryData::SessionVar(QStringLiteral("SYSCUR")));
    Set(e, "DocRate", EntryData::SessionVar(QStringLiteral("CURRATES")));
    Set(e, "DocDebit", Variant(0));
    Set(e, "DocCredit", Variant(0));
    e.FieldByName(QStringLiteral("UserDocID")).Clear();
    Set(e, "DocStatus", Variant(QStringLiteral("CG")));
    Set(e, "StatusDesc", Variant(QStringLiteral("草稿")));
    for (const char* none : {"Ratifier", "RatifierID", "ApproveDate"})
        e.FieldByName(QLatin1String(none)).Clear();
    Set(e, "Maker", Variant(QXDllExport::GetUserName()));
    Set(e, "MakerID", Variant(QXDllExport::GetUserID()));
    Set(e, "MakeDate", Variant(QXDllExport::GetSysDateTime()));
    // The Post makes the header a real row before lines refer to it, and the Edit after it reopens
    // the row for the caller.
    e.Post();
    e.Edit();
}

// Fills defaults into a line that the caller has already appended, and leaves posting to the
// caller. The header must exist, because its dates and DocEntry are copied.
void TPeriodCloseDM::NewVoucherLine(int buffer)
{
    ClientDataSet& e = Header(buffer);
    ClientDataSet& line = Lines(buffer);
    const Variant explanation = cdsIF->FieldByName(QStringLiteral("Explanation")).Value();
    Set(line, "DocEntry", e.FieldByName(QStringLiteral("DocEntry")).Value());
    // Provisional numbers are negative, so they can't clash with the final ones, which count up
    // from 1. A record count of 2 gives -3.
    Set(line, "DocIt", Variant(-(line.RecordCount() + 1)));
    Set(line, "ItExplanation", explanation);
    Set(line, "ItExExplanation", explanation);
    Set(line, "PostDate", e.FieldByName(QStringLiteral("DocDate")).Value());
    Set(line, "DueDate", e.FieldByName(QStringLiteral("DueDate")).Value());
    Set(line, "TaxDate", e.FieldByName(QStringLiteral("TaxDate")).Value());
    Set(line, "AdjustRate", Variant(false));
    Set(line, "CarryForward", Variant(false));
    Set(line, "ItCur", EntryData::SessionVar(QStringLiteral("SYSCUR")));
    Set(line, "ExchRate", EntryData::SessionVar(QStringLiteral("CURRATES")));
    Set(line, "ItStatus", Variant(QStringLiteral("0")));
}

// Takes the choice between names alone and codes with names from the system settings. If these are
// not loaded, are empty or lack the field, names alone are used.
QString TPeriodCloseDM::BuildCheckItemText(const ClientDataSet& row)
{
    bool withCodes = false;
    if (const ClientDataSet* init = QXDllExport::SysInitInfoData)
        if (init->Active() && !init->IsEmpty())
            if (const Field* f = init->FindField(QStringLiteral("IncludeAcctCode")))
                withCodes = f->AsBoolean();
    return BuildCheckItemText(row, withCodes);
}

QString TPeriodCloseDM::BuildCheckItemText(const ClientDataSet& row, bool withCodes)
{
    // Accepts two kinds of row: voucher lines, known by their ItAcctCode column, and definition or
    // balance rows with AcctCode.
    const bool lineRow = row.FindField(QStringLiteral("ItAcctCode")) != nullptr;
    const QString code = Text(row, lineRow ? "ItAcctCode" : "AcctCode");
    // Without an account code the text stays empty, even if the row carries check items.
    if (code.isEmpty())
        return QString();
    const QString name = Text(row, lineRow ? "ItAcctName" : "AcctName");
    // For account 5001 Travel with department D1 Admin the result is "Travel/Admin", or "5001 -
    // Travel/D1 - Admin" with codes.
    QString out = withCodes ? code + QStringLiteral(" - ") + name : name;
    // Each item by its code and name columns, in the description's order.
    struct Item {
        QString code, name;
    };
    QList<Item> items;
    for (const auto& [c, n] : {std::pair{"ProjCode", "ProjTitle"}, std::pair{"SuppCode", "SuppName"},
                               std::pair{"CustCode", "CustName"}, std::pair{"DeptCode", "DeptName"},
                               std::pair{"POCode", "POName"}, std::pair{"OGCode", "OGName"},
                               std::pair{"SOCode", "SOName"}, std::pair{"EmpCode", "EmpName"}})
        items.append({Text(row, c), Text(row, n)});
    // The warehouse counts by WHCode and shows its site code before it.
    const QString wh = Text(row, "WHCode");
    // The combined code is left empty when there is no warehouse, as the separator alone would
    // make the item look filled. Site S1 and warehouse W2 named Main give "S1 - W2 - Main" with
    // codes.
    items.append({wh.isEmpty() ? QString() : Text(row, "FTCode") + QStringLiteral(" - ") + wh, Text(row, "WHName")});
    items.append({Text(row, "PartCode"), Text(row, "PartDesc")});
    for (int n = 1; n <= 8; ++n)
        items.append({Text(row, QStringLiteral("DefRef%1Code").arg(n).toLatin1().constData()),
                      Text(row, QStringLiteral("DefRef%1Name").arg(n).toLatin1().constData())});
    for (const Item& item : items) {
        // The code decides whether an item is present; a name without a code is not shown.
        if (item.code.isEmpty())
            continue;
        out += u'/' + (withCodes ? item.code + QStringLiteral(" - ") + item.name : item.name);
    }
    return out;
}

// Folds each later line with the same key and side into the first such line, which keeps its
// remaining fields such as explanation and unit. The rows absorbed are deleted and the rest
// renumbered.
void TPeriodCloseDM::MergeVoucherLines(int buffer)
{
    ClientDataSet& lines = Lines(buffer);
    // An open edit is completed first, so that the sorting and moving below work on posted rows.
    if (lines.State() == platform::dsEdit || lines.State() == platform::dsInsert)
        lines.Post();
    // Sorted by ItNum, the line with the lowest number is met first and is the one that survives.
    lines.SetIndexFieldNames(QStringLiteral("ItNum"));
    const auto sameKey = [&lines](const QList<Variant>& kept) {
        int i = 0;
        for (const char* f : kMergeIntKeys)
            if (Int(lines, f) != kept[i++].ToInt())
                return false;
        for (const char* f : kMergeTextKeys)
            if (Text(lines, f) != kept[i++].ToString())
                return false;
        return true;
    };
    for (int k = 1; k <= lines.RecordCount(); ++k) {
        lines.SetRecNo(k);
        // Copied out of the row, because the cursor moves to the other lines while they are
        // compared.
        QList<Variant> key;
        for (const char* f : kMergeIntKeys)
            key.append(Variant(Int(lines, f)));
        for (const char* f : kMergeTextKeys)
            key.append(Variant(Text(lines, f)));
        // The positions follow kMergeSums: 0 is the credit, 1 the debit, 4 ItTotalFC and 5
        // BaseAmount. The side test and the write-back below rely on them, so reordering that list
        // means changing these indexes too.
        Decimal sums[std::size(kMergeSums)];
        for (std::size_t s = 0; s < std::size(kMergeSums); ++s)
            sums[s] = Amount(lines, kMergeSums[s]);
        Decimal qty = Amount(lines, "Qty");
        const QString unit = Text(lines, "UMCode");
        bool merged = false;
        // The loop header has no step. After a Delete the next line moves up to position j, so j
        // advances only when a line is left alone.
        for (int j = k + 1; j <= lines.RecordCount();) {
            lines.SetRecNo(j);
            // Keeps debits and credits apart. A kept credit of 100 takes in a credit of 50 and
            // becomes 150, while a debit of 50 on the same account remains a line of its own.
            const bool sameSide = (!sums[0].IsZero() && Amount(lines, "ItDebit").IsZero())
                || (!sums[1].IsZero() && Amount(lines, "ItCredit").IsZero());
            if (!sameSide || !sameKey(key)) {
                ++j;
                continue;
            }
            for (std::size_t s = 0; s < std::size(kMergeSums); ++s)
                sums[s] += Amount(lines, kMergeSums[s]);
            Decimal lineQty = Amount(lines, "Qty");
            const int partID = Int(lines, "PartID");
            const QString lineUnit = Text(lines, "UMCode");
            // The unit is not part of the key, so a quantity in another unit is converted to the
            // kept line's unit before it is added. With 12 pieces to a box, 2 boxes add 24 to a
            // line kept in pieces.
            if (lineUnit != unit && partID > 0 && !lineQty.IsZero())
                lineQty = Decimal::FromDouble(QXDllExport::ConvertUnitQty(partID, lineUnit, unit, lineQty.ToDouble()));
            qty += lineQty;
            // The amounts have been added to the sums by now. RecordCount shrinks with the row,
            // and both loops read it afresh on each turn.
            lines.Delete();
            merged = true;
        }
        if (!merged)
            continue;
        // Only rows after k were deleted, so k still points at the kept line.
        lines.SetRecNo(k);
        lines.Edit();
        PartLineRules::Store(lines.FieldByName(QStringLiteral("ItTotalFC")), sums[4]);
        // The remaining sums are written only where the dataset has the column; ItTotalFC above is
        // required.
        for (std::size_t s : {0u, 1u, 2u, 3u, 5u})
            if (Field* f = lines.FindField(QLatin1String(kMergeSums[s])))
                PartLineRules::StoreOrNull(*f, sums[s]);
        // Lines without quantities keep none.
        PartLineRules::StoreOrNull(lines.FieldByName(QStringLiteral("Qty")), qty);
        lines.Post();
    }
    Renumber(lines);
}

void TPeriodCloseDM::Renumber(ClientDataSet& lines)
{
    lines.SetIndexFieldNames(QStringLiteral("ItNum"));
    // The order is recorded as bookmarks before anything is written. Changing ItNum while the
    // dataset is sorted by it would shift rows during the walk.
    QList<platform::Bookmark> order;
    for (lines.First(); !lines.Eof(); lines.Next())
        order.append(lines.GetBookmark());
    lines.SetIndexFieldNames(QString());
    int n = 0;
    for (const platform::Bookmark& b : order) {
        lines.GotoBookmark(b);
        lines.Edit();
        ++n;
        Set(lines, "DocIt", Variant(n));
        Set(lines, "ItNum", Variant(n));
        lines.Post();
    }
    // The lines stay in their voucher order.
    lines.SetIndexFieldNames(QStringLiteral("DocIt"));
    lines.First();
}

// Looks for the first line of the account on the given side, where "D" wants a non-zero debit and
// another value a zero one. On success the cursor stays on the line found, which SaveBuffer relies
// on; callers must remember their own position.
bool TPeriodCloseDM::FindOffsetLine(ClientDataSet& lines, int acctID, const QString& side)
{
    const bool debit = side == u"D";
    for (lines.First(); !lines.Eof(); lines.Next())
        if (Int(lines, "ItAcctID") == acctID && Amount(lines, "ItDebit").IsZero() != debit)
            return true;
    return false;
}

// Opens no transaction of its own; RunAutoTransfers calls it inside one. The second buffer stays
// closed until a header is begun in it, so runs that use one voucher skip it here.
void TPeriodCloseDM::SaveVouchers()
{
    SaveBuffer(1);
    if (cdsV2->Active())
        SaveBuffer(2);
}

// Saves one buffer. With fewer than two lines it returns silently and takes neither an id nor a
// voucher number, so callers that report a result have to check the line count themselves.
void TPeriodCloseDM::SaveBuffer(int buffer)
{
    ClientDataSet& e = Header(buffer);
    ClientDataSet& lines = Lines(buffer);
    if (lines.State() == platform::dsEdit || lines.State() == platform::dsInsert)
        lines.Post();
    if (!e.Active() || lines.RecordCount() < 2)
        return;

    // 1. The header: a new id and the number of its date, taken now.
    if (e.State() != platform::dsEdit)
        e.Edit();
    // The id is taken first because header and lines both carry it.
    const int docEntry = QXDllExport::GetNewEntityID(QStringLiteral("2101"), true);
    Set(e, "DocEntry", Variant(docEntry));
    const int numCa = Int(e, "NumCa");
    const QString docNum =
        QXDllExport::GetNextDocNum(VoucherType, numCa, true, e.FieldByName(QStringLiteral("DocDate")).AsDateTime());
    // Thrown before the lines are touched or anything is sent.
    if (docNum.isEmpty())
        throw platform::Error(QStringLiteral("没有取得凭证号，不能保存凭证（凭证字 %1）。").arg(numCa));
    Set(e, "DocNum", Variant(docNum));
    // The voucher hook gives the index under the voucher lock (per period
    // with finance option 21).
    Set(e, "DocIndex", Variant(0));
    // Buffer 2 keeps the memo that was set while it was being built.
    if (buffer <= 1)
        Set(e, "JrnlMemo", cdsIF->FieldByName(QStringLiteral("Explanation")).Value());
    e.Post();

    // 2. The lines in their order.
    QString explanation;
    platform::Bookmark largestDebit, largestCredit;
    Decimal maxDebit, maxCredit;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        // FindOffsetLine walks the same dataset and moves its cursor, so the position is needed to
        // come back to this line.
        const platform::Bookmark here = lines.GetBookmark();
        // A line with a zero debit is treated as a credit line from here on.
        const bool debitLine = !Amount(lines, "ItDebit").IsZero();
        QString offsetDesc;
        int offsetDocIt = 0;
        bool found = false;
        // The partner is sought on the opposite side: a debit line looks for a credit line of its
        // OffsettingAcctID. If there is none, the offset fields stay as they were.
        if (const int offsetAcct = Int(lines, "OffsettingAcctID"); offsetAcct >= 1) {
            if (FindOffsetLine(lines, offsetAcct, debitLine ? QStringLiteral("C") : QStringLiteral("D"))) {
                found = true;
                // Read while the cursor is still on the partner line, before the jump back below.
                offsetDocIt = Int(lines, "DocIt");
                offsetDesc = Text(lines, "ItDesc");
            }
            lines.GotoBookmark(here);
        }
        lines.Edit();
        if (found) {
            Set(lines, "OffsettingDocIt", Variant(offsetDocIt));
            Set(lines, "OffsettingItDesc", Variant(offsetDesc));
        }
        Set(lines, "DocEntry", Variant(docEntry));
        const QString own = Text(lines, "ItExplanation");
        if (!own.isEmpty())
            explanation = own;
        if (Text(lines, "ItExExplanation").isEmpty())
            Set(lines, "ItExExplanation", Variant(explanation));
        // ItTotalFC is the leading amount and overwrites the foreign currency column of the line's
        // side.
        const Variant total = lines.FieldByName(QStringLiteral("ItTotalFC")).Value();
        Set(lines, debitLine ? "ItDebitFC" : "ItCreditFC", total);
        lines.Post();
        // Compared by size without sign, so -500 outranks 200. The comparison is strict: the first
        // of equal amounts wins, and a side with nothing but zeros leaves its bookmark empty.
        const Decimal debit = Abs(Amount(lines, "ItDebit"));
        const Decimal credit = Abs(Amount(lines, "ItCredit"));
        if (debitLine && debit > maxDebit) {
            maxDebit = debit;
            largestDebit = here;
        }
        if (!debitLine && credit > maxCredit) {
            maxCredit = credit;
            largestCredit = here;
        }
    }

    // 3. The largest debit and credit point at each other when neither has
    // an offset line of its own.
    if (!largestDebit.IsEmpty() && !largestCredit.IsEmpty()) {
        // Each direction is decided by itself: a line that already has an offset keeps it, while
        // the other may still be pointed at it. The target's values are copied before the cursor
        // returns, since both rows belong to one dataset.
        const auto link = [&lines](const platform::Bookmark& from, const platform::Bookmark& to) {
            lines.GotoBookmark(from);
            if (Int(lines, "OffsettingDocIt") != 0)
                return;
            lines.GotoBookmark(to);
            const Variant docIt(Int(lines, "DocIt"));
            const Variant acct(Int(lines, "ItAcctID"));
            const Variant desc(Text(lines, "ItDesc"));
            lines.GotoBookmark(from);
            lines.Edit();
            Set(lines, "OffsettingDocIt", docIt);
            Set(lines, "OffsettingAcctID", acct);
            Set(lines, "OffsettingItDesc", desc);
            lines.Post();
        };
        link(largestDebit, largestCredit);
        link(largestCredit, largestDebit);
    }

    // 4. Header, lines and detail rows through the voucher's save path.
    const Variant ctr = EntryData::SessionVar(QStringLiteral("CTRQTY"));
    // The server calls are passed in as functions. An unset CTRQTY is handed over as 0.
    const VoucherApply::VoucherServer server{QXDllExport::RunDocumentHook,
                                           [](ClientDataSet& ds) { QXDllExport::ApplyUpdatesChecked(ds); },
                                           ctr.IsEmpty() ? 0 : ctr.ToInt()};
    // Comes after the linking, so that the offset fields are part of what is sent.
    VoucherApply::ApplyVoucher(server, docEntry, e, lines, &Details(buffer));
    // The index the hook gave, for the buffer's copy.
    const Variant index = QXDllExport::QueryFieldMaxValue(QStringLiteral("T0210100"), QStringLiteral("DocIndex"),
                                                          QStringLiteral("DocEntry = %1").arg(docEntry), QStringLiteral("I"));
    // Brings the client's header in line with the server. Merging the change log afterwards keeps
    // this write from counting as a pending change.
    e.Edit();
    Set(e, "DocIndex", index);
    e.Post();
    e.MergeChangeLog();
}

// Replaces whole placeholders only: with "@Cur" set to 1, "@CurrCode = @Cur" becomes "@CurrCode =
// 1". The scan runs over the original text, so a placeholder inside an inserted value isn't
// replaced.
QString TPeriodCloseDM::ReplaceParam(const QString& text, const QString& placeholder, const QString& value)
{
    // An empty placeholder would be found everywhere without moving the search forward, and the
    // loop would not end.
    if (placeholder.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        qsizetype at = text.indexOf(placeholder, from);
        // A longer placeholder that begins with this one is not this one.
        while (at >= 0) {
            const qsizetype end = at + placeholder.size();
            // The match is whole at the end of the text, or when the next character is not a
            // letter, digit or underscore.
            const bool whole = end >= text.size() || !(text.at(end).isLetterOrNumber() || text.at(end) == u'_');
            if (whole)
                break;
            at = text.indexOf(placeholder, end);
        }
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += value;
        from = at + placeholder.size();
    }
    // Adds what follows the last match, or the entire text if there was none.
    out += QStringView(text).mid(from);
    return out;
}

// Sends the current content of cmExecSQL, so the caller must set it just before; the text stays
// there afterwards.
void TPeriodCloseDM::ExecuteSQL()
{
    QXDllExport::ExecuteBatch(cmExecSQL);
}
