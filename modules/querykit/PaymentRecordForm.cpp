/*
 * Loads payment documents through the base browse form and works title, subtotal and total rows
 * into the loaded list on the client. LoadData builds the fixed condition from the dates, the
 * kind's own condition and the state boxes, stores the grouping code in m_grouping and sorts by
 * it. AfterLoadData then passes the list to GroupPayments, which depends on that sort order. The
 * DataType value written there drives the row colours and RowText afterwards. While defaults are
 * set, the loading state keeps the grouping box from starting a load of its own.
 */
#include "modules/querykit/PaymentRecordForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/ReportTable.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/querykit/GroupedQuery.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/RowReader.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <array>
#include <cmath>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using querykit::Utf8;

namespace {

// The amounts of a payment document summed by default: four local, each
// with its foreign twin.
const QStringList& DefaultAmounts()
{
    // GroupPayments and LoadData both fall back to this list, so the columns that are summed and
    // the foreign columns shown in the row's format stay the same set.
    static const QStringList amounts{QStringLiteral("DocTotal"), QStringLiteral("TaxSum"), QStringLiteral("NetTotal"),
                                     QStringLiteral("FeeSum")};
    return amounts;
}

// An amount of the list in millionths (numeric(19,6) holds six decimals):
// a double (how a decimal column may arrive) is exact at six decimals below
// a billion; anything else converts as Decimal does, rounded to six.
using Units = Decimal::Wide;
// Sums are kept and written back at this scale. The literals 1000000 and 1e6 in UnitsOf are ten to
// this power and have to change with it.
constexpr int AmountScale = 6;

// Null and empty values count as 0, so a missing amount leaves a sum unchanged. Whole units are
// added afterwards, which keeps binary rounding errors from building up over many rows: a double
// 0.1 becomes exactly 100000 here.
Units UnitsOf(const Variant& value)
{
    if (value.IsNull() || value.IsEmpty())
        return 0;
    // Currency holds four decimals: exact in millionths.
    if (value.Type() == platform::VariantType::Currency)
        return Units(value.ToCurrency().Units()) * (1000000 / platform::Currency::Scale);
    if (value.Type() == platform::VariantType::Double) {
        const double d = value.ToDouble();
        // Inside these bounds the product stays below 1e15, well within what a double holds as
        // whole numbers and what llround can return. NaN fails both comparisons and goes on to the
        // Decimal conversion.
        if (d > -1e9 && d < 1e9)
            return Units(std::llround(d * 1e6));
    }
    Decimal d = Decimal::FromVariant(value).Round(AmountScale);
    // Units() counts in the decimal's own scale, which may be below six. 12.5 at scale 1 gives
    // 125, and five multiplications by ten make it 12500000.
    Units units = d.Units();
    for (int s = d.Scale(); s < AmountScale; ++s)
        units *= 10;
    return units;
}

// Running figures of one group or of the whole list. The two vectors run parallel to the list of
// amounts, and the row numbers refer to the list as loaded, before group rows are merged in.
struct Sums {
    std::vector<Units> local;
    std::vector<Units> foreign;
    // Once false it stays false for the group. It stays true when the list has no DocCur column to
    // compare.
    bool oneCurrency = true;
    int currencyRow = -1;   // the first row (its currency)
    int lastRow = -1;       // the last row (its FormatStr)
    bool any = false;
};

} // namespace

namespace querykit {

// The list must be freshly loaded and sorted by the grouping code, because a group ends wherever
// the code differs from the row before: codes A, B, A would make three groups. The grouping code,
// RowID and DataType fields are required; the other columns may be absent. Two groups add five
// rows: two titles, two subtotals and the total.
int GroupPayments(ClientDataSet& data, const PaymentGrouping& grouping, const PaymentSums& sums)
{
    // An empty list gets no total row either, and the code below can rely on a row at rows - 1.
    if (!data.Active() || data.IsEmpty())
        return 0;
    // -1 marks a column the list lacks; it is tested before each use of such an index.
    const auto index = [&](const char* name) {
        const platform::Field* f = data.FindField(QLatin1String(name));
        return f ? f->Index() : -1;
    };
    const int codeIndex = data.FieldByName(grouping.code).Index();
    const int nameIndex = data.FindField(grouping.name) ? data.FieldByName(grouping.name).Index() : -1;
    const int typeIndex = index("ObjType");
    const int curIndex = index("DocCur");
    const int formatIndex = index("FormatStr");
    const QStringList& amounts = sums.amounts.isEmpty() ? DefaultAmounts() : sums.amounts;
    const int count = int(amounts.size());
    std::vector<int> localIndex(count);
    std::vector<int> foreignIndex(count);
    for (int i = 0; i < count; ++i) {
        // Each amount is paired with its foreign twin by name, so DocTotal goes with DocTotalFC.
        // Either may be missing and then counts as 0 and is not written.
        const QByteArray local = amounts[i].toLatin1();
        localIndex[i] = index(local.constData());
        foreignIndex[i] = index((local + "FC").constData());
    }
    // Zeroed vectors of the right length. Assigning this resets a group, and title rows carry it
    // as a placeholder.
    Sums empty;
    empty.local.assign(count, 0);
    empty.foreign.assign(count, 0);

    // One pass over the rows: where a group begins and ends, and the sums.
    struct Added {
        int before;   // stands before this row (the row count: at the end)
        int kind;     // 1 title, -1 subtotal, -1000 total
        Variant code, name;
        Sums sums;
    };
    // Entries are collected in the order they will appear, with `before` never falling; the merge
    // below relies on that. Rows A, A, B give title A before 0, subtotal A and title B before 2,
    // then subtotal B and the total before 3.
    std::vector<Added> added;
    Sums group = empty;
    Sums total = empty;
    const int rows = data.RecordCount();
    // The rows are read through one reader. The grouping code and the
    // currency are compared where the rows store them: a text column as
    // views into the rows (no copy of a text a row), with null apart from
    // the empty text as ValueAt's values keep them; any other column by
    // its values.
    const platform::RowReader reader(data);
    const auto same = [&reader](int column, int a, int b) {
        if (reader.IsText(column)) {
            const QStringView x = reader.Text(a, column);
            const QStringView y = reader.Text(b, column);
            return x.isNull() == y.isNull() && x == y;
        }
        return reader.Value(a, column) == reader.Value(b, column);
    };
    // A row's amounts (signed by its type), read once.
    std::vector<Units> rowLocal(count);
    std::vector<Units> rowForeign(count);
    // Fills rowLocal and rowForeign for row r, so it has to run before the two account calls that
    // use them. With an addType of 24, say, a row of type 24 and amount 100 adds 100 and a row of
    // another type takes 100 off. Without an ObjType column the amounts are subtracted.
    const auto read = [&](int r) {
        const platform::RowReader::Row row = reader.At(r);
        const bool adds = typeIndex >= 0 && row.Value(typeIndex).ToInt() == sums.addType;
        for (int i = 0; i < count; ++i) {
            const Units l = localIndex[i] >= 0 ? UnitsOf(row.Value(localIndex[i])) : 0;
            const Units f = foreignIndex[i] >= 0 ? UnitsOf(row.Value(foreignIndex[i])) : 0;
            rowLocal[i] = adds ? l : -l;
            rowForeign[i] = adds ? f : -f;
        }
    };
    // Adds the row last read to one set of sums. The currency is compared with that of the set's
    // first row: USD, USD, EUR clears oneCurrency at the third row, and a later USD does not bring
    // it back.
    const auto account = [&](Sums& s, int row) {
        for (int i = 0; i < count; ++i) {
            s.local[i] += rowLocal[i];
            s.foreign[i] += rowForeign[i];
        }
        if (!s.any)
            s.currencyRow = row;
        else if (s.oneCurrency && curIndex >= 0 && !same(curIndex, row, s.currencyRow))
            s.oneCurrency = false;
        s.any = true;
        s.lastRow = row;
    };
    const auto nameAt = [&](int row) { return nameIndex >= 0 ? reader.Value(row, nameIndex) : Variant(); };
    for (int r = 0; r < rows; ++r) {
        if (r == 0) {
            // The first row opens a group with none before it to close.
            added.push_back({0, 1, reader.Value(r, codeIndex), nameAt(r), empty});
        } else if (!same(codeIndex, r, r - 1)) {
            // The subtotal is pushed before the new title because both stand before the same row
            // and keep this order in the merge. It copies the sums, so the group may be reset only
            // after it.
            added.push_back({r, -1, reader.Value(r - 1, codeIndex), nameAt(r - 1), group});
            added.push_back({r, 1, reader.Value(r, codeIndex), nameAt(r), empty});
            group = empty;
        }
        read(r);
        account(group, r);
        account(total, r);
    }
    // No change of code follows the last group, so it is closed here, with the total behind it.
    added.push_back({rows, -1, reader.Value(rows - 1, codeIndex), nameAt(rows - 1), group});
    added.push_back({rows, -1000, Variant(), Variant(), total});

    // The group rows are appended to the list itself, then the list is
    // rebuilt once in the merged order, the rows' values shared, not copied.
    // Every field stays writable.
    const int recNo = data.RecNo();
    // With logging off, the inserted rows are not recorded as user edits. The previous setting
    // comes back once the list has been rebuilt.
    const bool logged = data.LogChanges();
    data.SetLogChanges(false);
    data.SetReadOnly(false);
    // Group rows fill just a few fields, so a required field left without a value must not stop
    // Post.
    for (int i = 0; i < data.FieldCount(); ++i) {
        data.Fields(i).SetReadOnly(false);
        data.Fields(i).SetRequired(false);
    }
    platform::Field& rowId = data.FieldByName(QStringLiteral("RowID"));
    platform::Field& dataType = data.FieldByName(QStringLiteral("DataType"));
    for (std::size_t k = 0; k < added.size(); ++k) {
        const Added& a = added[k];
        data.Append();
        // The row count plus one at the row's place in the merged list.
        const char* prefix = a.kind == 1 ? "TTTT-" : a.kind == -1 ? "FFFF-" : "ZZZZ-";
        // For rows A, A, B this gives TTTT-1, FFFF-4, TTTT-5, FFFF-7 and ZZZZ-8. The document rows
        // take places 2, 3 and 6.
        rowId.SetAsString(QLatin1String(prefix) + QString::number(a.before + int(k) + 1));
        dataType.SetAsInteger(a.kind);
        // The total belongs to no group, so its code and name stay unset.
        if (a.kind != -1000) {
            data.Fields(codeIndex).SetValue(a.code);
            if (nameIndex >= 0)
                data.Fields(nameIndex).SetValue(a.name);
        }
        // Title rows leave their amounts unset rather than showing zeros.
        if (a.kind != 1) {
            const bool foreign = a.sums.oneCurrency;
            for (int i = 0; i < count; ++i) {
                // Amounts travel as text built from the whole units, so no double comes between
                // the sum and the field.
                const auto text = [](Units units) { return Decimal::FromUnits(units, AmountScale).ToString(); };
                if (localIndex[i] >= 0)
                    data.Fields(localIndex[i]).SetAsString(text(a.sums.local[i]));
                // Foreign amounts of different currencies cannot be added. A group of 100 USD
                // worth 700 and 50 EUR worth 400 shows 1100 in both the local and the foreign
                // column.
                if (foreignIndex[i] >= 0)
                    data.Fields(foreignIndex[i]).SetAsString(text(foreign ? a.sums.foreign[i] : a.sums.local[i]));
            }
            // The format has to agree with the choice of sums above. Reading lastRow by its old
            // number still works here, because the new rows are appended behind the loaded ones
            // and nothing has moved yet.
            if (formatIndex >= 0)
                data.Fields(formatIndex)
                    .SetAsString(foreign && a.sums.lastRow >= 0 ? data.ValueAt(a.sums.lastRow, formatIndex).ToString()
                                                                : sums.curFormat);
        }
        data.Post();
    }
    // Holds the present row numbers in their final order; added row k sits at rows + k. For A, A,
    // B it becomes 3, 0, 1, 4, 5, 2, 6, 7.
    QList<int> order;
    order.reserve(rows + int(added.size()));
    std::size_t next = 0;
    // The loop runs one step past the last row, since the closing subtotal and the total stand
    // before position `rows`.
    for (int r = 0; r <= rows; ++r) {
        while (next < added.size() && added[next].before == r) {
            order.append(rows + int(next));
            ++next;
        }
        if (r < rows)
            order.append(r);
    }
    RebuildInOrder(data, order);
    data.SetLogChanges(logged);
    for (int i = 0; i < data.FieldCount(); ++i)
        data.Fields(i).SetReadOnly(false);
    // The cursor returns to its old record number, not to the same document: record 1 is now the
    // first title. The clamp keeps the number inside the list.
    data.SetRecNo(std::clamp(recNo, 1, std::max(1, data.RecordCount())));
    return int(added.size());
}

} // namespace querykit

// The kind is kept by reference and must outlive the form. Controls a kind does not ask for stay
// null (edTop, edEndDate, btnRefresh), and DateFrame is made later, in PrepareModule.
TPaymentRecordForm::TPaymentRecordForm(const Kind& kind) : m_kind(kind)
{
    setObjectName(Utf8(kind.objectName));
    setWindowTitle(Utf8(kind.caption));
    SetObjType(kind.objType);
    if (!kind.topBox)
        TopCount = 0;
    DefaultOrder = QStringLiteral("DocDate");
    RedObjTypes = {};
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnShow = AddBrowseToolbar(layout, Utf8(kind.showHint), [this] { ShowDocument(); });
    btnShow->setText(Utf8(kind.showCaption));

    plNote = new QWidget(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    auto* note = new QHBoxLayout(plNote);
    note->setContentsMargins(4, 2, 4, 2);
    edValue = AddValueBox(plNote, note, Utf8(kind.valueLabel));
    if (kind.topBox) {
        edTop = ListFormBars::AddTopBox(plNote, note);
        edTop->setGroupSeparatorShown(true);
        edTop->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        ShowTop(edTop, TopCount);
        connect(edTop, &QSpinBox::editingFinished, this, [this] {
            ListFormBars::Run(this, [this] { ApplyTopBox(edTop); });
            edTop->setFocus();
        });
    }
    if (kind.cutOff) {
        auto* lbEnd = new QLabel(QStringLiteral("截止日期"), plNote);
        lbEnd->setObjectName(QStringLiteral("lbEndDate"));
        note->addWidget(lbEnd);
        edEndDate = new platform::ui::DateEdit(plNote);
        edEndDate->setObjectName(QStringLiteral("edEndDate"));
        edEndDate->SetShowTime(false);
        edEndDate->setFixedWidth(100);
        edEndDate->SetEditValue(Variant(QXDllExport::GetSysDate()));
        note->addWidget(edEndDate);
        // A changed date takes effect at the refresh.
        btnRefresh = new QToolButton(plNote);
        btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
        btnRefresh->setText(QStringLiteral("刷新"));
        btnRefresh->setToolTip(QStringLiteral("刷新数据"));
        note->addWidget(btnRefresh);
        connect(btnRefresh, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
    }
    note->addStretch(1);
    auto* group = new QWidget(plNote);
    group->setObjectName(QStringLiteral("plGroup"));
    auto* groupLine = new QHBoxLayout(group);
    groupLine->setContentsMargins(0, 0, 0, 0);
    auto* lbFor = new QLabel(QStringLiteral("分组项 - "), group);
    lbFor->setObjectName(QStringLiteral("lbFor"));
    groupLine->addWidget(lbFor);
    // Created without an owner, so the destructor deletes it.
    cdsFor = new ClientDataSet(QStringLiteral("cdsFor"));
    cdsFor->AddField(QStringLiteral("ForCode"), platform::FieldType::String, 32);
    cdsFor->AddField(QStringLiteral("ForDesc"), platform::FieldType::String, 128);
    cdsFor->CreateDataSet();
    for (const Choice& c : kind.choices)
        cdsFor->AppendRecord({Variant(QLatin1String(c.code)), Variant(Utf8(c.desc))});
    // Makes the choices the data set's base state instead of pending inserts.
    cdsFor->MergeChangeLog();
    edFor = new platform::ui::LookupComboBox(group);
    edFor->setObjectName(QStringLiteral("edFor"));
    edFor->SetListDataSet(cdsFor);
    edFor->SetKeyFieldNames(QStringLiteral("ForCode"));
    edFor->SetListFieldNames(QStringLiteral("ForDesc"));
    edFor->SetShowListHeader(false);
    edFor->SetDropDownRows(16);
    edFor->setFixedWidth(100);
    groupLine->addWidget(edFor);
    note->addWidget(group);
    layout->addWidget(plNote);

    const ListGrid list = AddListGrid(layout, Utf8(kind.provider), kind.columns);
    cdsData = list.data;
    grdData = list.view;

    const StateBoxes states = AddStateBoxes(layout, false, true, !kind.twoStates);
    ckDocState1 = states.draft;
    ckDocState2 = states.approved;
    ckDocState3 = states.closed;
    // The third box is hidden, not left out, so ckDocState3 can be used for either sort of kind.
    // StateCondition does not read it when twoStates is set.
    if (kind.twoStates)
        ckDocState3->hide();

    // Row colours: the refunds maroon, titles navy, the total bold olive on
    // the button face, subtotals a lighter olive; the focused row the grid's.
    auto* maroon = new platform::ui::GridStyle(this);
    maroon->SetTextColor(QColor(128, 0, 0));
    auto* navy = new platform::ui::GridStyle(this);
    navy->SetTextColor(QColor(0, 0, 128));
    auto* totalStyle = new platform::ui::GridStyle(this);
    totalStyle->SetTextColor(QColor(100, 100, 0));
    totalStyle->SetColor(palette().color(QPalette::Button));
    QFont bold = font();
    bold.setBold(true);
    totalStyle->SetFont(bold);
    auto* subStyle = new platform::ui::GridStyle(this);
    subStyle->SetTextColor(QColor(0x6e, 0x6e, 0x19));
    grdData->OnGetContentStyle = [this, maroon, navy, totalStyle, subStyle](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (row == grdData->FocusedRow())
            return nullptr;
        // DataType is tested before the kind's row colours, so titles, subtotals and the total
        // keep their own style. The value is read by row number, because the row being painted
        // need not be the current one.
        const int type = cdsData->ValueAt(row, cdsData->FieldByName(QStringLiteral("DataType")).Index()).ToInt();
        if (type == 1)
            return navy;
        if (type == -1)
            return subStyle;
        if (type == -1000)
            return totalStyle;
        // This comes before the refund test, so such a kind shows no maroon rows.
        if (m_kind.oliveRows)
            return subStyle;
        const platform::Field* objType = cdsData->FindField(QStringLiteral("ObjType"));
        if (objType && cdsData->ValueAt(row, objType->Index()).ToInt() == m_kind.maroonType)
            return maroon;
        return nullptr;
    };

    // Cursor moves made while the form is in its loading state are not treated as the user's.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Loading())
            DataScrolled();
    };
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { ShowDocument(); });
    connect(edValue, &QLineEdit::returnPressed, this, [this] { ValueValidated(); });
    // The Loading test lets PrepareModule set the default grouping without starting a load before
    // the form is ready.
    connect(edFor, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        if (!Loading())
            ListFormBars::Run(this, [this] { LoadData(true); });
    });
}

// edFor is a child widget and is destroyed after this body, so it has to let go of cdsFor before
// the data set is deleted.
TPaymentRecordForm::~TPaymentRecordForm()
{
    edFor->SetListDataSet(nullptr);
    delete cdsFor;
}

// Returns a pointer into the kind's own list, or null for an unknown code. Callers take null to
// mean that there is nothing to load, group or show.
const TPaymentRecordForm::Choice* TPaymentRecordForm::ChoiceOf(const QString& code) const
{
    for (const Choice& c : m_kind.choices)
        if (code == QLatin1String(c.code))
            return &c;
    return nullptr;
}

QString TPaymentRecordForm::Grouping() const
{
    return edFor->EditValue().ToString();
}

// Goes through the editor, so a change reloads the list just as a choice by the user does.
void TPaymentRecordForm::SetGrouping(const QString& code)
{
    edFor->SetEditValue(Variant(code));
}

// The default grouping must be set before the first load, because LoadData returns at once when
// the grouping is empty. The kind needs at least one choice, as front() is taken without a test.
void TPaymentRecordForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
    SetFormKind(3);
    SetTitle(Utf8(m_kind.caption));
    SetSubTitle(QStringLiteral("查询"));
    // A grouping that is already chosen is kept when this runs again.
    if (m_kind.cutOff && edFor->EditValue().IsEmpty()) {
        SetLoadingState(true);
        edFor->SetEditValue(Variant(QLatin1String(m_kind.choices.front().code)));
        SetLoadingState(false);
    }
    // A missing DateFrame marks the first run. Later runs neither reset the grouping nor add a
    // second frame.
    if (!m_kind.cutOff && !DateFrame) {
        SetLoadingState(true);
        edFor->SetEditValue(Variant(QLatin1String(m_kind.choices.front().code)));
        SetLoadingState(false);
        DateFrame = TDateifFrame::ForQuery(plNote, GetWriteStyle(), [this](bool reload) { LoadData(reload); });
        plNote->layout()->addWidget(DateFrame);
        DateFrame->show();
    }
    // A list that is already open is not loaded again.
    if (!cdsData->Active()) {
        grdData->BeginUpdate();
        LoadData(true);
        grdData->EndUpdate();
    }
}

// The result may contain OR without brackets, so the caller has to add them. Draft and closed
// checked give DocStatus = 'CG' OR DocStatus = 'CL'.
QString TPaymentRecordForm::StateCondition() const
{
    if (m_kind.twoStates) {
        const bool draft = ckDocState1->isChecked();
        const bool approved = ckDocState2->isChecked();
        if (draft && approved)
            return {};
        // With neither box checked the condition is false for every row, which keeps the list
        // empty instead of unfiltered.
        return draft ? QStringLiteral("DocStatus = 'CG'")
                     : approved ? QStringLiteral("DocStatus = 'AC'") : QStringLiteral("-1=1");
    }
    QStringList states;
    if (ckDocState1->isChecked())
        states << QStringLiteral("DocStatus = 'CG'");
    if (ckDocState2->isChecked())
        states << QStringLiteral("DocStatus = 'AC'");
    if (ckDocState3->isChecked())
        states << QStringLiteral("DocStatus = 'CL'");
    if (states.size() == 3)
        return {};
    // With no box checked the join is empty, so three-state kinds then apply no state condition,
    // the same as with all three checked.
    return states.join(QStringLiteral(" OR "));
}

// Returns without touching the present list when the grouping is unknown or a date is missing.
// Otherwise the condition, m_grouping and the sort text must be in place before the base class
// loads.
void TPaymentRecordForm::LoadData(bool reload)
{
    if (Grouping().isEmpty() || !ChoiceOf(Grouping()))
        return;
    QString fixed;
    if (m_kind.cutOff) {
        const Variant end = edEndDate->EditValue();
        if (end.IsEmpty())
            return;
        fixed = QStringLiteral("DocDate <= ") + ReportTable::DateLiteral(end.ToDateTime().Date());
    } else {
        if (!DateFrame)
            return;
        const QDate begin = DateFrame->BeginDate();
        const QDate end = DateFrame->EndDate();
        if (!begin.isValid() || !end.isValid())
            return;
        fixed = QStringLiteral("DocDate >= '") + begin.toString(Qt::ISODate) + QStringLiteral("' AND DocDate <= '") +
                end.toString(Qt::ISODate) + u'\'';
    }
    // Appended as it stands, so the kind's text has to begin with its own " AND ".
    if (m_kind.fixedCondition)
        fixed += Utf8(m_kind.fixedCondition);
    const QString states = StateCondition();
    // AND binds tighter than OR. Without the brackets, dates AND draft OR approved would list
    // approved documents of any date.
    if (!states.isEmpty())
        fixed += QStringLiteral(" AND (") + states + u')';
    FixedWhereText = fixed;
    // The code is remembered because the editor may change before the next load, while the rows on
    // screen are still grouped by this one. AfterLoadData and RowText read this copy.
    m_grouping = Grouping();
    SortText = m_grouping;
    grdData->BeginUpdate();
    cdsData->DisableControls();
    // The destructor undoes both calls above in reverse order on any way out, including an
    // exception from the load. Otherwise the grid would stay frozen.
    struct End {
        TPaymentRecordForm& f;
        ~End()
        {
            f.cdsData->EnableControls();
            f.grdData->EndUpdate();
        }
    } end_{*this};
    Timer().Stop();
    TQueryBrowseForm::LoadData(reload);
    SetLoadingState(false);
    if (cdsData->Active()) {
        // Changes only the displayed text. The field keeps its number, which the row colours and
        // RowText itself still need.
        if (platform::Field* type = cdsData->FindField(QStringLiteral("DataType")))
            type->OnGetText = [this](platform::Field&, QString& text, bool) { text = RowText(); };
        const QStringList& amounts = m_kind.amounts.isEmpty() ? DefaultAmounts() : m_kind.amounts;
        QStringList foreign;
        for (const QString& a : amounts)
            foreign << a + QStringLiteral("FC");
        ShowInRowFormat(cdsData, foreign);
    }
    // The filler column takes the width the visible columns leave.
    if (platform::ui::GridColumn* filler = grdData->ColumnByFieldName(QStringLiteral("NullStr"))) {
        // Hidden before the widths are added up, so that its own width from an earlier load is not
        // counted.
        filler->SetVisible(false);
        int used = 0;
        for (int i = 0; i < grdData->ColumnCount(); ++i)
            if (grdData->Columns(i)->Visible())
                used += grdData->Columns(i)->Width();
        const int width = grdData->viewport()->width();
        // With a viewport of 900 and visible columns of 760 the filler gets 140. When the columns
        // already fill the view it stays hidden.
        if (width > used) {
            filler->SetWidth(width - used);
            filler->SetVisible(true);
        }
    }
    UpdateState();
}

// Uses the grouping the rows were loaded and sorted by, not what the editor shows now. Without a
// known choice or an open list the rows stay ungrouped.
void TPaymentRecordForm::AfterLoadData()
{
    TQueryBrowseForm::AfterLoadData();
    const Choice* choice = ChoiceOf(m_grouping);
    if (!choice || !cdsData->Active())
        return;
    querykit::GroupPayments(*cdsData, {QLatin1String(choice->code), QLatin1String(choice->nameField)},
                            {m_kind.addType, QXDllExport::SysValues.CurFormat, m_kind.amounts});
}

// Works on the current row of cdsData, and a missing or null field reads as empty text. A title
// with code C01 and name North reads "C01 - North"; document and subtotal rows are indented by one
// full-width space beneath it.
QString TPaymentRecordForm::RowText() const
{
    const auto value = [this](const QString& field) {
        const platform::Field* f = cdsData->FindField(field);
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    const int type = value(QStringLiteral("DataType")).toInt();
    const Choice* choice = ChoiceOf(m_grouping);
    if (!choice)
        return {};
    const QString code = QLatin1String(choice->code);
    const QString name = QLatin1String(choice->nameField);
    const QString party = QLatin1String(m_kind.partyCode);
    const QString dash = QStringLiteral(" - ");
    const QString indent = querykit::FullWidthSpaces(1);
    switch (type) {
    case 0:
        // When the list is grouped by party, the title already names it, so the document row shows
        // the contact and phone instead.
        if (code == party)
            return indent + value(QStringLiteral("LinkMan")) + dash + value(QStringLiteral("LinkPhone"));
        return indent + value(party) + dash + value(QLatin1String(m_kind.partyName));
    case 1:
        return value(code) + dash + value(name);
    case -1:
        // A party subtotal gives the code alone; other groupings repeat the name as well.
        if (code == party)
            return indent + value(code) + QStringLiteral(" - 小　　计");
        return indent + value(code) + dash + value(name) + QStringLiteral(" - 小　　计");
    default:
        return QStringLiteral("累　　计");
    }
}

void TPaymentRecordForm::UpdateState()
{
    TQueryBrowseForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    const char* key = m_kind.openByEntry ? "DocEntry" : "ObjType";
    const platform::Field* f = rows ? cdsData->FindField(QLatin1String(key)) : nullptr;
    const int v = f && !f->IsNull() ? f->AsInteger() : 0;
    // GroupPayments writes neither DocEntry nor ObjType in its rows, so v is 0 there and the
    // button is off on titles, subtotals and the total. A document row needs a positive DocEntry
    // or any non-zero ObjType, depending on the kind.
    btnShow->setEnabled(m_kind.openByEntry ? v > 0 : v != 0);
    UpdateMoveButtons(cdsData);
}

// A double click also arrives here, whatever row it hits, so the button's state is tested to keep
// group rows from being opened.
void TPaymentRecordForm::ShowDocument()
{
    if (!btnShow->isEnabled())
        return;
    ListFormBars::Run(this, [this] { OpenDocumentOf(cdsData); });
}

// Runs when Enter is pressed in the value box. Blanks around the text are dropped, and the kind's
// valueTerms decide what the value is compared with.
void TPaymentRecordForm::ValueValidated()
{
    ListFormBars::Run(this, [this] {
        ApplyValue(edValue->text().trimmed(),
                   [this](const QString& v) { return querykit::ValueCondition(m_kind.valueTerms, v); });
    });
}
