// The voucher's cash-flow working sets, the cash-flow command and the
// offsetting lines: the sets the two assignment dialogs edit, rebuilt from
// the lines before every save and every show, and the repair of the
// assignment rows and offsetting references when a line is deleted.

#include "modules/voucherdesk/entry/FinVoucherDM.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/voucherdesk/cashflow/FinVoucherFlowMForm.h"
#include "modules/voucherdesk/cashflow/FinVoucherFlowRows.h"
#include "modules/voucherdesk/cashflow/FinVoucherRowFlowMForm.h"
#include "modules/voucherdesk/lines/OffsettingLines.h"
#include "platform/data/Field.h"

#include <QDialog>
#include <QScopedValueRollback>
#include <array>
#include <functional>
#include <utility>
#include <vector>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {


using FinVoucherFlowRows::ViewRows;

int IntOf(const ClientDataSet& ds, const char* name)
{
    return FinVoucherFlowRows::Integer(ds, name);
}

QString TextOf(const ClientDataSet& ds, const char* name)
{
    return FinVoucherFlowRows::Text(ds, name);
}

// Deletes the rows of the dataset the test picks (the cursor on the row).
template <class Test>
void DeleteRowsWhere(ClientDataSet& ds, Test test)
{
    // ViewRows hands back its bookmarks before the first delete, so deleting a row does not
    // disturb the walk over the rest. The test takes no row argument: it reads the dataset at its
    // cursor, which is why each row is visited before the test runs.
    for (const platform::Bookmark& row : ViewRows(ds)) {
        ds.GotoBookmark(row);
        if (test())
            ds.Delete();
    }
}

// The assignment rows' index and a view of the rows a test keeps, for the
// length of a rebuild step. The test runs on each row as it stands, so no
// filter text is built and parsed per key.
struct RowView {
    // The constructor takes over the dataset's filter and index. The old filter handler is kept in
    // saved, and the new one asks keep for each row. Until Show has supplied a test, keep is empty
    // and the handler accepts no row.
    explicit RowView(ClientDataSet& ds) : rows(ds)
    {
        rows.SetFiltered(false);
        rows.SetFilter(QString());
        saved = std::exchange(rows.OnFilterRecord, [this](ClientDataSet&, bool& accept) { accept = keep && keep(); });
        rows.SetIndexFieldNames(QStringLiteral("AcctID;CurrCode;RowID"));
    }
    // Filtering is switched off before the saved handler goes back. The handler is restored, but
    // the filter text and the index are not: the dataset is left unfiltered, with no filter text
    // and no index field names, whatever it had before.
    ~RowView()
    {
        rows.SetFiltered(false);
        rows.OnFilterRecord = std::move(saved);
        rows.SetIndexFieldNames(QString());
    }
    void Show(std::function<bool()> test)
    {
        // Filtering goes off before the test is swapped and on again afterwards, so the dataset
        // selects its rows anew with the new test and no row is judged by a half-replaced one.
        rows.SetFiltered(false);
        keep = std::move(test);
        rows.SetFiltered(true);
    }
    // Copying is barred because the installed handler holds the address of this very object; a
    // copy would also put the saved handler back a second time.
    RowView(const RowView&) = delete;
    RowView& operator=(const RowView&) = delete;
    ClientDataSet& rows;
    std::function<bool()> keep;
    std::function<void(ClientDataSet&, bool&)> saved;
};

// What the filter "field = value" keeps: a row whose value is present and
// equal (a text ending in * as a prefix of the row's).
bool Holds(const Field& field, const Variant& value)
{
    // The prefix rule applies only when both values are strings: "10*" keeps a row holding "1001"
    // and drops one holding "2001". Anything else, such as a line number, is compared for
    // equality. An empty row value never matches, not even an empty key.
    const Variant v = field.Value();
    if (v.IsEmpty())
        return false;
    if (value.Type() == platform::VariantType::String && v.Type() == platform::VariantType::String &&
        value.StringRef().endsWith(u'*'))
        return v.StringRef().startsWith(value.StringRef().chopped(1));
    return v == value;
}

} // namespace

QString TFinVoucherDM::OffsettingLineText(int docIt, const QString& acctCode, const QString& acctName)
{
    return OffsettingLines::LineText(QString::number(docIt), acctCode, acctName);
}

// ------------------------------------------------------------------ working sets

void TFinVoucherDM::BuildCashFlowSummary()
{
    if (!cdsItem.Active() || !cdsFlow.Active() || !cdsFlowItem.Active())
        return;
    // The module's own sets go to the overload that does the work. Without a header row DocEntry
    // is passed as Null, so new working rows then carry no document key.
    BuildCashFlowSummary(cdsItem, cdsFlow, cdsFlowItem, cdsFlowToAcct,
                         HasRow(cdsEntry) ? cdsEntry.FieldByName(QStringLiteral("DocEntry")).Value() : Variant::Null());
}

// The parameters have the names of the module's members and hide them, so everything below works
// on the sets passed in. The steps depend on their order: amounts are gathered first, then stale
// assignment rows and cash accounts without a net amount go, and only then are the remaining rows
// numbered and summed.
void TFinVoucherDM::BuildCashFlowSummary(ClientDataSet& cdsItem, ClientDataSet& cdsFlow, ClientDataSet& cdsFlowItem,
                                         ClientDataSet& cdsFlowToAcct, const Variant& docEntry)
{
    if (!cdsItem.Active() || !cdsFlow.Active() || !cdsFlowItem.Active())
        return;
    // Open edits on the lines and the assignment rows are posted before anything is read, so the
    // rebuild starts from stored rows and can move the cursors of the assignment sets freely.
    if (cdsItem.State() != platform::dsBrowse)
        cdsItem.Post();
    for (ClientDataSet* ds : {&cdsFlow, &cdsFlowItem})
        if (ds->State() != platform::dsBrowse)
            ds->Post();
    // The lines are read in place: the cursor does not move. Their fields,
    // and those of the offset lines' rows, are found once (the rebuild
    // adds and removes rows, never fields).
    enum LineField { lfAcctID, lfDocIt, lfAcctCode, lfAcctName, lfDebit, lfCredit, lfDebitFC, lfCreditFC, lfCashFlow,
                     lfCur, lfRate, lfAcctDC, lfDigits, lfFormat, lfCount };
    // The names stand in the order of the LineField enumerators, which serve as indexes into this
    // table. A new field needs the same position in both, ahead of lfCount.
    static const char* const lineNames[lfCount] = {"ItAcctID",   "DocIt",      "ItAcctCode",     "ItAcctName", "ItDebit",
                                                   "ItCredit",   "ItDebitFC",  "ItCreditFC",     "AcctIsCashFlow",
                                                   "ItCur",      "ExchRate",   "AcctDC",         "DeciDigit",  "FormatStr"};
    std::array<int, lfCount> lineField{};
    for (int i = 0; i < lfCount; ++i) {
        const Field* f = cdsItem.FindField(FinVoucherFlowRows::FieldName(lineNames[i]));
        // A field the line set lacks is remembered as -1, and lineValue then gives Null for it
        // instead of failing.
        lineField[size_t(i)] = f ? f->Index() : -1;
    }
    const auto lineValue = [&cdsItem, &lineField](int row, LineField which) {
        const int index = lineField[size_t(which)];
        return index >= 0 ? cdsItem.ValueAt(row, index) : Variant::Null();
    };
    const auto lineAmount = [&lineValue](int row, LineField which) { return Decimal::FromVariant(lineValue(row, which)); };
    enum OffsetField { ofDocIt, ofAcctID, ofAcctCode, ofAcctName, ofAcctDesc, ofAcctDC, ofCurrCode, ofDocEntry, ofDigits,
                       ofFormat, ofRate, ofItDC, ofCount };
    // This table is tied to OffsetField by position in the same way. A column missing from the
    // offset set gives a null pointer, which putOffset skips.
    static const char* const offsetNames[ofCount] = {"DocIt",    "AcctID",    "AcctCode",  "AcctName", "AcctDesc",
                                                     "AcctDC",   "CurrCode",  "DocEntry",  "DeciDigit", "FormatStr",
                                                     "ExchRate", "ItDC"};
    std::array<Field*, ofCount> offsetField{};
    for (int i = 0; i < ofCount; ++i)
        offsetField[size_t(i)] = cdsFlowToAcct.FindField(FinVoucherFlowRows::FieldName(offsetNames[i]));
    const auto putOffset = [&offsetField](OffsetField which, const Variant& value) {
        if (Field* f = offsetField[size_t(which)])
            f->SetValue(value);
    };

    // 1. The cash accounts start from nothing; the other lines are listed anew.
    for (const platform::Bookmark& row : ViewRows(cdsFlow)) {
        // Existing cash rows are reset, not deleted. The lines add their amounts back in step 2;
        // an account that no line uses any more stays at zero and is removed in step 4 together
        // with its assignment rows.
        cdsFlow.GotoBookmark(row);
        cdsFlow.Edit();
        FinVoucherFlowRows::Put(cdsFlow, "ItDC", Variant(QStringLiteral("D")));
        FinVoucherFlowRows::Put(cdsFlow, "AcctTotal", Variant(0));
        FinVoucherFlowRows::Put(cdsFlow, "AcctTotalFC", Variant(0));
        cdsFlow.Post();
    }
    cdsFlowToAcct.EmptyDataSet();

    // 2. Every line: its cash account's net amount, or its row among the
    // offset lines; assignment rows that name the line with another
    // account go.
    bool hasCash = false;
    for (int row = 0; row < cdsItem.RecordCount(); ++row) {
        const int acctID = lineValue(row, lfAcctID).ToInt();
        if (acctID <= 0)
            continue;   // a blank row is no line
        const int docIt = lineValue(row, lfDocIt).ToInt();
        const QString acctCode = lineValue(row, lfAcctCode).ToString();
        const QString acctName = lineValue(row, lfAcctName).ToString();
        const Decimal debit = lineAmount(row, lfDebit);
        if (lineValue(row, lfCashFlow).ToBool()) {
            hasCash = true;
            const QString currCode = lineValue(row, lfCur).ToString();
            // Account and currency together identify a cash row, so two lines on the same account
            // in the same currency share one row, while the same account in another currency gets
            // its own.
            if (!cdsFlow.Locate(QStringLiteral("AcctID;CurrCode"), Variant(QList<Variant>{Variant(acctID), Variant(currCode)}))) {
                cdsFlow.Append();
                // These descriptive columns are filled only when the row is created. A later line
                // of the same account and currency changes just the two totals, so DocIt and
                // ExchRate stay those of the line that opened the row.
                FinVoucherFlowRows::Put(cdsFlow, "DocEntry", docEntry);
                FinVoucherFlowRows::Put(cdsFlow, "DocIt", Variant(docIt));
                FinVoucherFlowRows::Put(cdsFlow, "AcctID", Variant(acctID));
                FinVoucherFlowRows::Put(cdsFlow, "CurrCode", Variant(currCode));
                FinVoucherFlowRows::Put(cdsFlow, "ExchRate", lineValue(row, lfRate));
                FinVoucherFlowRows::Put(cdsFlow, "ItDC", Variant(QStringLiteral("D")));
                FinVoucherFlowRows::Put(cdsFlow, "AcctCode", Variant(acctCode));
                FinVoucherFlowRows::Put(cdsFlow, "AcctName", Variant(acctName));
                FinVoucherFlowRows::Put(cdsFlow, "AcctDC", lineValue(row, lfAcctDC));
                FinVoucherFlowRows::Put(cdsFlow, "DeciDigit", lineValue(row, lfDigits));
                FinVoucherFlowRows::Put(cdsFlow, "FormatStr", lineValue(row, lfFormat));
                FinVoucherFlowRows::Put(cdsFlow, "AcctTotal", Variant(0));
                FinVoucherFlowRows::Put(cdsFlow, "AcctTotalFC", Variant(0));
            } else {
                cdsFlow.Edit();
            }
            // The totals are signed nets, debit counted up and credit down. A debit of 500 on one
            // line and a credit of 200 on another leave 300; a single credit of 200 leaves -200,
            // which step 4 turns into 200 on side "C".
            Decimal total = PartLineRules::Exact(cdsFlow.FindField(QStringLiteral("AcctTotal")));
            Decimal totalFC = PartLineRules::Exact(cdsFlow.FindField(QStringLiteral("AcctTotalFC")));
            if (!debit.IsZero()) {
                total = total + debit;
                totalFC = totalFC + lineAmount(row, lfDebitFC);
            } else {
                total = total - lineAmount(row, lfCredit);
                totalFC = totalFC - lineAmount(row, lfCreditFC);
            }
            PartLineRules::Store(cdsFlow.FieldByName(QStringLiteral("AcctTotal")), total);
            PartLineRules::Store(cdsFlow.FieldByName(QStringLiteral("AcctTotalFC")), totalFC);
            cdsFlow.Post();
        } else {
            // The side chosen here also picks the amounts stored below: the debit and its foreign
            // amount for "D", the credit pair for "C". A line with debit 0 and credit 80 is listed
            // as "C" with 80.
            const bool onDebit = debit.Sign() > 0;
            cdsFlowToAcct.Append();
            putOffset(ofDocIt, Variant(docIt));
            putOffset(ofAcctID, Variant(acctID));
            putOffset(ofAcctCode, Variant(acctCode));
            putOffset(ofAcctName, Variant(acctName));
            putOffset(ofAcctDesc, Variant(CounterAccountText(docIt, acctCode, acctName)));
            putOffset(ofAcctDC, lineValue(row, lfAcctDC));
            putOffset(ofCurrCode, lineValue(row, lfCur));
            putOffset(ofDocEntry, docEntry);
            putOffset(ofDigits, lineValue(row, lfDigits));
            putOffset(ofFormat, lineValue(row, lfFormat));
            putOffset(ofRate, lineValue(row, lfRate));
            putOffset(ofItDC, Variant(onDebit ? QStringLiteral("D") : QStringLiteral("C")));
            PartLineRules::Store(cdsFlowToAcct.FieldByName(QStringLiteral("AcctTotal")),
                             onDebit ? debit : lineAmount(row, lfCredit));
            PartLineRules::Store(cdsFlowToAcct.FieldByName(QStringLiteral("AcctTotalFC")),
                             lineAmount(row, onDebit ? lfDebitFC : lfCreditFC));
            cdsFlowToAcct.Post();
        }
        DeleteRowsWhere(cdsFlowItem, [&cdsFlowItem, docIt, acctID] {
            return IntOf(cdsFlowItem, "CollateDocIt") == docIt && IntOf(cdsFlowItem, "CollateAcctID") != acctID;
        });
    }

    // 3. With cash lines the rows are main-item rows; without, line rows.
    DeleteRowsWhere(cdsFlowItem, [&cdsFlowItem, hasCash] {
        // Both dialogs share this one assignment set, and DacvID tells their rows apart. When a
        // voucher gains its first cash line or loses its last, the rows of the other kind are
        // dropped here.
        const int dacvID = IntOf(cdsFlowItem, "DacvID");
        return hasCash ? dacvID == 0 : dacvID > 0;
    });

    // 4. A cash account that nets to a credit keeps positive amounts with
    // side "C"; one that nets to nothing goes with its main-item rows.
    for (const platform::Bookmark& row : ViewRows(cdsFlow)) {
        cdsFlow.GotoBookmark(row);
        // The base-currency total alone decides the side and whether the account stays. The
        // foreign total is negated along with it, so the two keep their relation: -200 and -30
        // become 200 and 30 on side "C".
        const Decimal total = PartLineRules::Exact(cdsFlow.FindField(QStringLiteral("AcctTotal")));
        if (total.Sign() < 0) {
            cdsFlow.Edit();
            FinVoucherFlowRows::Put(cdsFlow, "ItDC", Variant(QStringLiteral("C")));
            PartLineRules::Store(cdsFlow.FieldByName(QStringLiteral("AcctTotal")), Decimal() - total);
            PartLineRules::Store(cdsFlow.FieldByName(QStringLiteral("AcctTotalFC")),
                             Decimal() - PartLineRules::Exact(cdsFlow.FindField(QStringLiteral("AcctTotalFC"))));
            cdsFlow.Post();
        } else if (total.IsZero()) {
            // The keys are copied out before the cash row is deleted, because the test needs them
            // while it walks the assignment rows.
            const int acctID = IntOf(cdsFlow, "AcctID");
            const QString currCode = TextOf(cdsFlow, "CurrCode");
            DeleteRowsWhere(cdsFlowItem, [&cdsFlowItem, acctID, &currCode] {
                return IntOf(cdsFlowItem, "AcctID") == acctID && TextOf(cdsFlowItem, "CurrCode") == currCode &&
                       IntOf(cdsFlowItem, "DacvID") > 0;
            });
            cdsFlow.Delete();
        }
    }

    // 5. The rows of each offset line are numbered and summed on its row
    // (after the rows of vanished cash accounts went, so that the offset
    // lines' totals count only rows that stay).
    // Without assignment rows (none at all, the set neither filtered nor
    // ordered) the totals are nothing and no row is numbered: the steps
    // add nothing to what the view of the rows would give, and the set is
    // left unfiltered and unordered as the view leaves it.
    const bool noRows = !cdsFlowItem.Filtered() && cdsFlowItem.IndexFieldNames().isEmpty() &&
                        cdsFlowItem.IndexName().isEmpty() && cdsFlowItem.IsEmpty();
    // The shortcut is taken only if the set has no filter and no index, because an empty view
    // could otherwise hide rows that still need numbering.
    if (noRows) {
        cdsFlowItem.SetFilter(QString());
        for (const platform::Bookmark& line : ViewRows(cdsFlowToAcct)) {
            cdsFlowToAcct.GotoBookmark(line);
            const FinVoucherFlowRows::Sums none;
            cdsFlowToAcct.Edit();
            PartLineRules::Store(cdsFlowToAcct.FieldByName(QStringLiteral("ItTotal")),
                             PartLineRules::Exact(cdsFlowToAcct.FindField(QStringLiteral("ItTotal"))) + none.base);
            PartLineRules::Store(cdsFlowToAcct.FieldByName(QStringLiteral("ItTotalFC")),
                             PartLineRules::Exact(cdsFlowToAcct.FindField(QStringLiteral("ItTotalFC"))) + none.foreign);
            cdsFlowToAcct.Post();
        }
        for (const platform::Bookmark& row : ViewRows(cdsFlow)) {
            cdsFlow.GotoBookmark(row);
            cdsFlow.Edit();
            // A cash account without assignment rows gets cleared totals, not zeros, the same
            // result as the branch for an empty view in step 6.
            cdsFlow.FieldByName(QStringLiteral("ItTotal")).Clear();
            cdsFlow.FieldByName(QStringLiteral("ItTotalFC")).Clear();
            cdsFlow.Post();
        }
    }
    if (!noRows && !cdsFlowToAcct.IsEmpty()) {
        RowView view(cdsFlowItem);
        for (const platform::Bookmark& line : ViewRows(cdsFlowToAcct)) {
            cdsFlowToAcct.GotoBookmark(line);
            // The test captures the field by pointer and the key by value: the field gives the
            // value of whichever assignment row is being tested, while the line number stays fixed
            // until the next offset line.
            view.Show([collate = &cdsFlowItem.FieldByName(QStringLiteral("CollateDocIt")),
                       docIt = Variant(IntOf(cdsFlowToAcct, "DocIt"))] { return Holds(*collate, docIt); });
            const auto [total, totalFC] = FinVoucherFlowRows::NumberRows(cdsFlowItem);
            cdsFlowToAcct.Edit();
            // The offset rows were appended afresh in step 2, where ItTotal and ItTotalFC were not
            // written, so adding here does not pile up sums from earlier rebuilds.
            PartLineRules::Store(cdsFlowToAcct.FieldByName(QStringLiteral("ItTotal")),
                             PartLineRules::Exact(cdsFlowToAcct.FindField(QStringLiteral("ItTotal"))) + total);
            PartLineRules::Store(cdsFlowToAcct.FieldByName(QStringLiteral("ItTotalFC")),
                             PartLineRules::Exact(cdsFlowToAcct.FindField(QStringLiteral("ItTotalFC"))) + totalFC);
            cdsFlowToAcct.Post();
        }
    }

    // 6. The assigned totals of each cash account, its rows numbered.
    if (!noRows) {
        // Assignment rows that belong to a cash account are numbered by step 5 and again here, so
        // the numbering per cash account is the one that lasts. Without cash accounts this loop
        // does nothing and the numbering per offset line stands.
        RowView view(cdsFlowItem);
        for (const platform::Bookmark& row : ViewRows(cdsFlow)) {
            cdsFlow.GotoBookmark(row);
            view.Show([acct = &cdsFlowItem.FieldByName(QStringLiteral("AcctID")),
                       curr = &cdsFlowItem.FieldByName(QStringLiteral("CurrCode")), acctID = Variant(IntOf(cdsFlow, "AcctID")),
                       currCode = Variant(TextOf(cdsFlow, "CurrCode"))] {
                return Holds(*acct, acctID) && Holds(*curr, currCode);
            });
            // Whether rows exist is noted apart from their sum, so that assigned rows adding up to
            // zero store 0, while an account with no rows at all has its totals cleared.
            const bool any = !cdsFlowItem.IsEmpty();
            const auto [total, totalFC] = FinVoucherFlowRows::NumberRows(cdsFlowItem);
            cdsFlow.Edit();
            if (any) {
                PartLineRules::Store(cdsFlow.FieldByName(QStringLiteral("ItTotal")), total);
                PartLineRules::Store(cdsFlow.FieldByName(QStringLiteral("ItTotalFC")), totalFC);
            } else {
                cdsFlow.FieldByName(QStringLiteral("ItTotal")).Clear();
                cdsFlow.FieldByName(QStringLiteral("ItTotalFC")).Clear();
            }
            cdsFlow.Post();
        }
    }
    if (!cdsFlow.IsEmpty())
        cdsFlow.First();
}

void TFinVoucherDM::PrepareCashFlow()
{
    // Both flags are held at false for the whole method and get their former values back on every
    // way out, including an exception.
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    // This is read before the controls are disabled below, so the disabling cannot influence the
    // answer. It decides whether this call refreshes the view and restores the line position or
    // leaves that to the caller.
    const bool nested = Updating();
    for (ClientDataSet* ds : RegisteredDataSets())
        ds->DisableControls();
    // The destructor enables the controls again even when the rebuild throws, and skips sets that
    // are no longer disabled. Being declared after the two flag guards it is destroyed before
    // them, so the controls come back while the flags are still false.
    struct Enable {
        const QList<ClientDataSet*>& sets;
        ~Enable()
        {
            for (ClientDataSet* ds : sets)
                if (ds->ControlsDisabled())
                    ds->EnableControls();
        }
    } enable{RegisteredDataSets()};
    // The position is remembered because trimming and refreshing can move the cursor or shorten
    // the set. It is restored only if that row still exists; -1 stands for an inactive set and is
    // never restored.
    const int row = cdsItem.Active() ? cdsItem.RecNo() : -1;
    // The rows are trimmed before the summary is built, so the working sets are made from the
    // lines that remain.
    TrimItemRows();
    BuildCashFlowSummary();
    if (!nested) {
        RefreshItemView();
        if (row > 0 && row <= cdsItem.RecordCount())
            cdsItem.SetRecNo(row);
    }
}

// The dialog is created on the first call and then reused; if m_flowForm is empty again, a new one
// is made. It is given the module's cash and assignment sets as result sets here, while
// EditCashFlow refills the dialog's own sets before each run.
TFinVoucherFlowMForm& TFinVoucherDM::FlowDialog()
{
    if (!m_flowForm) {
        auto* form = TQXCustomForm::Create<TFinVoucherFlowMForm>();
        form->SetResultDataSets(&cdsFlow, &cdsFlowItem);
        m_flowForm = form;
    }
    return *static_cast<TFinVoucherFlowMForm*>(m_flowForm.data());
}

// This follows the same pattern as FlowDialog, but only the assignment set is a result set, since
// this dialog is used when no cash account row is left.
TFinVoucherRowFlowMForm& TFinVoucherDM::RowFlowDialog()
{
    if (!m_rowFlowForm) {
        auto* form = TQXCustomForm::Create<TFinVoucherRowFlowMForm>();
        form->SetResultDataSet(&cdsFlowItem);
        m_rowFlowForm = form;
    }
    return *static_cast<TFinVoucherRowFlowMForm*>(m_rowFlowForm.data());
}

// After the working sets are rebuilt, the outcome decides the dialog: cash accounts with a net
// amount open the flow dialog for the whole voucher; otherwise the row dialog opens on the current
// line. With one line or none there is nothing to set against each other, and the method returns
// quietly.
void TFinVoucherDM::EditCashFlow()
{
    if (!cdsItem.Active())
        return;
    PostChanges(cdsItem);
    if (m_lineCount <= 1)
        return;
    const bool shell = QXDllExport::ShellIntf != nullptr;
    if (shell)
        QXDllExport::BeginWait();
    // The dialog ends the wait when it shows; every other way out ends it here.
    bool waiting = shell;
    // The wait is ended at most once: the first call clears the flag and later calls do nothing.
    // That lets the message branches and the catch block share it.
    const auto endWait = [&waiting] {
        if (waiting)
            QXDllExport::EndWait();
        waiting = false;
    };
    try {
        // The current line's number is taken before PrepareCashFlow, which may trim rows and move
        // the cursor.
        const int docIt = IntOf(cdsItem, "DocIt");
        PrepareCashFlow();
        // This happens when every line with an account is a cash line and some of them keep a net
        // amount, for example a debit of 100 on one cash account and a credit of 100 on another.
        // No line is left to serve as the counter account.
        if (!cdsFlow.IsEmpty() && cdsFlowToAcct.IsEmpty()) {
            endWait();
            QXUtils::ShowInformation(QStringLiteral("无法指定现金流量项目的对方科目！"));
            return;
        }
        // Editing is allowed only if all four conditions hold: DueTag is false, DocStatus is "CG",
        // VoucherMode is "E" and m_stateCode is not 5. Otherwise the dialog still opens, but
        // read-only.
        const bool readOnly = cdsEntry.FieldByName(QStringLiteral("DueTag")).AsBoolean() ||
                              cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString() != QLatin1String("CG") ||
                              VoucherMode != QLatin1String("E") || m_stateCode == 5;
        if (!cdsFlow.IsEmpty()) {
            TFinVoucherFlowMForm& dialog = FlowDialog();
            dialog.ReadOnly = readOnly;
            dialog.RequireSchedule = RequireFlowSchedule;
            dialog.cdsFlowToAcct->SetData(cdsFlowToAcct.Data());
            dialog.cdsFlowToValue->SetData(cdsFlowToAcct.Data());
            dialog.cdsFlow->SetData(cdsFlow.Data());
            dialog.cdsFlowItem->SetData(cdsFlowItem.Data());
            // From here the dialog is responsible for ending the wait. The flag is cleared before
            // the run so that an exception from the dialog does not make the catch block end it a
            // second time.
            waiting = false;
            // If RunFlowDialog is set, it runs in place of the modal loop and receives the fully
            // loaded dialog.
            RunFlowDialog ? RunFlowDialog(dialog) : dialog.exec();
            return;
        }
        // The cash set can be empty although cash lines exist: a debit and a credit of 100 on the
        // same account and currency net to zero, and step 4 removes the row. Such lines are not
        // among the offset lines either, so the search fails when one of them is current.
        if (!cdsFlowToAcct.Locate(QStringLiteral("DocIt"), Variant(docIt))) {
            // The current line is on a cash-flow account: it explains no cash.
            endWait();
            QXUtils::ShowInformation(QStringLiteral("现金流量科目的分录不能指定现金流量附表项目，请选择其他分录！"));
            return;
        }
        TFinVoucherRowFlowMForm& dialog = RowFlowDialog();
        dialog.ReadOnly = readOnly;
        dialog.cdsFlowToAcct->SetData(cdsFlowToAcct.Data());
        dialog.cdsFlowItem->SetData(cdsFlowItem.Data());
        // The dialog has its own copy of the position, so the current line is located again in its
        // set after the data is loaded.
        dialog.cdsFlowToAcct->Locate(QStringLiteral("DocIt"), Variant(docIt));
        waiting = false;
        RunRowFlowDialog ? RunRowFlowDialog(dialog) : dialog.exec();
    } catch (...) {
        endWait();
        throw;
    }
}

// ------------------------------------------------------------------ offsetting lines

OffsettingLines::Lines TFinVoucherDM::OffsettingLines()
{
    // The voucher lists its blank rows too, and a moved reference names the
    // account and explanation of its line.
    OffsettingLines::Options options;
    options.listBlankRows = true;
    options.missingNumberIsZero = true;
    options.repointToLine = true;
    return {cdsItem, cdsOffsettingAcct, OffsettingUpdating, m_lineCount, options};
}

void TFinVoucherDM::RebuildOffsettingList()
{
    if (cdsItem.Active())
        OffsettingLines::RebuildList(OffsettingLines());
}

void TFinVoucherDM::cdsItemAfterPost()
{
    // Rows without an account are left out, and so are posts made during loading or while
    // OffsettingUpdating is set, which keeps writes made under that flag from starting another
    // update.
    if (Loading || OffsettingUpdating || IntOf(cdsItem, "ItAcctID") <= 0 || !cdsOffsettingAcct.Active())
        return;
    OffsettingLines::PostLineRow(OffsettingLines());
}

void TFinVoucherDM::cdsItemBeforeDelete()
{
    const int docIt = IntOf(cdsItem, "DocIt");
    if (!Loading && IntOf(cdsItem, "ItNum") != 0 && cdsFlowItem.Active()) {
        if (cdsFlowItem.State() != platform::dsBrowse)
            cdsFlowItem.Post();
        DeleteRowsWhere(cdsFlowItem, [this, docIt] { return IntOf(cdsFlowItem, "CollateDocIt") == docIt; });
        // The later lines move up by one: the references to them follow,
        // the offset line as well as the line a row belongs to.
        const std::vector<platform::Bookmark> rows = ViewRows(cdsFlowItem);
        // The bookmarks were gathered after the delete above, so none of them points to a removed
        // row.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            cdsFlowItem.GotoBookmark(*row);
            const int collate = IntOf(cdsFlowItem, "CollateDocIt");
            const int own = IntOf(cdsFlowItem, "DocIt");
            // The two references are judged separately, since a row may belong to a line before
            // the deleted one and name an offset line after it. Rows with neither reference beyond
            // the deleted line are not edited at all.
            if (collate <= docIt && own <= docIt)
                continue;
            cdsFlowItem.Edit();
            if (collate > docIt)
                FinVoucherFlowRows::Put(cdsFlowItem, "CollateDocIt", Variant(collate - 1));
            if (own > docIt)
                FinVoucherFlowRows::Put(cdsFlowItem, "DocIt", Variant(own - 1));
            cdsFlowItem.Post();
        }
        if (cdsFlow.Active()) {
            // The cash rows carry a line number too and are shifted by the same rule, so they keep
            // pointing to the line they were created from.
            for (const platform::Bookmark& row : ViewRows(cdsFlow)) {
                cdsFlow.GotoBookmark(row);
                const int own = IntOf(cdsFlow, "DocIt");
                if (own > docIt) {
                    cdsFlow.Edit();
                    FinVoucherFlowRows::Put(cdsFlow, "DocIt", Variant(own - 1));
                    cdsFlow.Post();
                }
            }
        }
    }
}

void TFinVoucherDM::BeforeDeleteLine()
{
    DeletedLineDocIt = IntOf(cdsItem, "DocIt");
    DeletedFirstExplanation = DeletedLineDocIt == 1 ? TextOf(cdsItem, "ItExplanation") : QString();
}

void TFinVoucherDM::AfterDeleteLine()
{
    OffsettingLines::CarryFirstExplanation(OffsettingLines(), DeletedLineDocIt, DeletedFirstExplanation);
    // The voucher memo follows line 1.
    if (DeletedLineDocIt == 1 && m_lineCount >= 1 && cdsItem.RecordCount() >= 1 && cdsEntry.Active() && HasRow(cdsEntry)) {
        // The flag is raised while the cursor moves and the memo is written, so a line post set
        // off by this returns early in cdsItemAfterPost. It falls back to its former value before
        // the references are repaired.
        const QScopedValueRollback<bool> updating(OffsettingUpdating, true);
        cdsItem.SetRecNo(1);
        // Edit is called only from browse state; a header already being edited or inserted keeps
        // its pending changes. The memo is not posted here and stays part of the open header edit.
        if (cdsEntry.State() == platform::dsBrowse)
            cdsEntry.Edit();
        cdsEntry.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(TextOf(cdsItem, "ItExplanation"));
    }
    RepointOffsettingLines();
    RebuildOffsettingList();
}

// The repair uses the line number saved by BeforeDeleteLine, so it is meaningful only after a
// deletion has recorded one.
void TFinVoucherDM::RepointOffsettingLines()
{
    OffsettingLines::RepairReferences(OffsettingLines(), DeletedLineDocIt);
}
