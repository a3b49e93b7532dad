/*
 * Lets the user mark lines on a copy of a document and spread one total over them, or type a
 * single price. In the quantity dialog SetLines loads the copy and must run before the first
 * showing; a showing then runs Prepare, which resets marks, totals and filter. Running totals are
 * kept in two ways: the mark field's change handler adjusts them line by line, while MarkAll
 * recounts them with m_marking set to silence that handler. Accept lifts the filter before
 * closing, so the copy can be read back whole. The price dialog keeps no state beyond its editor.
 */
#include "documents/dialogs/BatchEntryForms.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/dialogs/DialogParts.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

using PartLineRules::Exact;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

// ------------------------------------------------------------------ rules

namespace BatchEntryForms {

std::vector<Decimal> Spread(const std::vector<Decimal>& quantities, const Decimal& total, const std::vector<int>& digits)
{
    Decimal sum;
    for (const Decimal& q : quantities)
        sum += q;
    std::vector<Decimal> out = quantities;
    // A sum of 0 can also come from quantities that cancel out, such as 5 and -5, and would be the
    // divisor below. The empty case has to leave here because the last index is size() - 1.
    if (out.empty() || sum.IsZero())
        return out;
    Decimal spread;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // q x T / S, rounded once to the line's digits.
        out[i] = Decimal::Divide(quantities[i] * total, sum, digits[i]);
        spread += out[i];
    }
    const std::size_t last = out.size() - 1;
    out[last] = (out[last] + (total - spread)).Round(digits[last]);
    return out;
}

// With 10 ordered and 4 open, 6 are processed, so a new quantity of 12 leaves 6 open. An untouched
// line (10 and 10) simply takes the new quantity. The result is not held at 0: a new quantity of 5
// on the first line gives -1.
Decimal OpenAfterChange(const Decimal& oldQty, const Decimal& oldOpen, const Decimal& newQty)
{
    return oldOpen == oldQty ? newQty : newQty - (oldQty - oldOpen);
}

} // namespace BatchEntryForms

// ------------------------------------------------------------------ quantity dialog

namespace {

// SetLines reads field as Latin-1 and caption as UTF-8, so field names have to stay plain ASCII.
// summed puts a footer sum on the column.
struct ColumnDesc {
    const char* field;
    const char* caption;
    int width;
    bool summed;
};

// The dialog's columns; those the copy has not are left out.
const ColumnDesc kColumns[] = {
    {"ItNum", "行号", 40, false},        {"PartCode", "存货代码", 90, false}, {"ItDesc", "存货名称", 140, false},
    {"PackQty", "包装数量", 70, true},   {"PackUMName", "包装单位", 60, false}, {"PackUMRate", "包装换算率", 70, false},
    {"Qty", "数量", 70, true},           {"UMName", "单位", 50, false},       {"Price", "单价", 70, false},
    {"DefProp0", "属性1", 60, false},    {"DefProp1", "属性2", 60, false},    {"DefProp2", "属性3", 60, false},
    {"DefProp3", "属性4", 60, false},    {"DefProp4", "属性5", 60, false},    {"DefProp5", "属性6", 60, false},
    {"DefProp6", "属性7", 60, false},    {"DefProp7", "属性8", 60, false},    {"DefProp8", "属性9", 60, false},
    {"DefProp9", "属性10", 60, false},   {"Factor0", "因子1", 60, true},      {"Factor1", "因子2", 60, true},
    {"Factor2", "因子3", 60, true},      {"Factor3", "因子4", 60, true},      {"Factor4", "因子5", 60, true},
    {"Factor5", "因子6", 60, true},      {"Factor6", "因子7", 60, true},      {"Factor7", "因子8", 60, true},
    {"Factor8", "因子9", 60, true},      {"Factor9", "因子10", 60, true},     {"ItTotal", "金额(本币)", 80, true},
    {"ItTotalFC", "金额", 80, true},     {"TaxTotal", "价税合计(本币)", 90, true},
    {"TaxTotalFC", "价税合计", 90, true}, {"FreeText", "备注", 120, false},   {"BaseType", "源单类型", 70, false},
    {"BaseRef", "源单号", 90, false},
};

} // namespace

// Builds the controls but no grid columns, since those depend on the fields of the copy that
// SetLines loads.
TEnterMQtyForm::TEnterMQtyForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("EnterMQtyForm"));
    setWindowTitle(QStringLiteral("数量批入"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("选择存货实际总数量"), this));
    edSum = new platform::ui::CurrencyEdit(this);
    edSum->setObjectName(QStringLiteral("edSum"));
    // Read once while the dialog is built, whereas QtyDigits asks for the session's setting at
    // each call.
    edSum->SetDecimalPlaces(QXDllExport::SysDecimal.Quantities);
    top->addWidget(edSum);
    btnSpread = DialogParts::BottomButton(this, top, QStringLiteral("按数量重新分配"), QStringLiteral("btnSpread"), false);
    btnSpread->setToolTip(QStringLiteral("按存货总数量重新分配数量"));
    top->addStretch(1);
    btnSelAll = DialogParts::BottomButton(this, top, QStringLiteral("选择全部"), QStringLiteral("btnSelAll"), false);
    btnUnSelAll = DialogParts::BottomButton(this, top, QStringLiteral("撤消全部选择"), QStringLiteral("btnUnSelAll"), false);
    ckOnlySelected = new QCheckBox(QStringLiteral("仅显示选择的存货"), this);
    ckOnlySelected->setObjectName(QStringLiteral("ckOnlySelected"));
    top->addWidget(ckOnlySelected);
    layout->addLayout(top);

    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    tvData = grdData->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    tvData->SetShowFooter(true);
    layout->addWidget(grdData, 1);
    AttachGrid(grdData);
    SetGridView(tvData);

    auto* bottom = new QHBoxLayout;
    lbSum = new QLabel(QStringLiteral("无选择记录"), this);
    lbSum->setObjectName(QStringLiteral("lbSum"));
    bottom->addWidget(lbSum, 1);
    btnOk = DialogParts::BottomButton(this, bottom, QStringLiteral("输入"), QStringLiteral("btnOk"), true);
    btnCancel = DialogParts::BottomButton(this, bottom, QStringLiteral("取消"), QStringLiteral("btnCancel"), false);
    layout->addLayout(bottom);

    // The handlers that touch the dataset go through Guarded, because an exception must not travel
    // out of a slot into Qt's event loop.
    connect(btnSpread, &QPushButton::clicked, this, DialogParts::Guarded(this, [this] { Redistribute(); }));
    connect(btnSelAll, &QPushButton::clicked, this, DialogParts::Guarded(this, [this] { MarkAll(true); }));
    connect(btnUnSelAll, &QPushButton::clicked, this, DialogParts::Guarded(this, [this] { MarkAll(false); }));
    connect(ckOnlySelected, &QCheckBox::toggled, this, DialogParts::Guarded(this, [this] {
                ShowOnlyMarked(ckOnlySelected->isChecked());
            }));
    connect(btnOk, &QPushButton::clicked, this, DialogParts::Guarded(this, [this] { Accept(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });

    // Marked lines blue, the focused line bold.
    auto* marked = new platform::ui::GridStyle(this);
    // The mark is read by row index, so styling does not move the dataset's cursor. Rows count
    // from 0 here and RecNo from 1, hence the - 1. One style object is set anew for each call and
    // handed out again, so its settings hold just until the next row is asked for.
    tvData->OnGetContentStyle = [this, marked](int row, const platform::ui::GridColumn*) {
        const Field* mark = cdsData->FindField(MarkField);
        const bool on = mark && cdsData->ValueAt(row, mark->Index()).ToBool();
        const bool focused = row == cdsData->RecNo() - 1;
        if (!on && !focused)
            return static_cast<platform::ui::GridStyle*>(nullptr);
        QFont font = tvData->font();
        font.setBold(focused);
        marked->SetFont(font);
        // Both branches are needed because the style is shared: without the reset, a focused
        // unmarked row styled after a marked one would stay blue.
        if (on)
            marked->SetTextColor(Qt::blue);
        else
            marked->ResetTextColor();
        return marked;
    };
    resize(860, 420);
}

TEnterMQtyForm::~TEnterMQtyForm() = default;

// May be called again with other lines: data, handler and columns are then all set up anew. A copy
// without the mark field throws before handler and columns are touched.
void TEnterMQtyForm::SetLines(const ClientDataSet& lines, int lineCount)
{
    // A filter left from the previous use would hide lines from the trimming below.
    cdsData->SetFiltered(false);
    cdsData->SetData(lines.Data());
    if (!cdsData->FindField(MarkField))
        throw platform::Error(QStringLiteral("单据行没有选择标记字段 %1。").arg(MarkField));
    // Only the document's lines: the blank rows after them stay out.
    while (cdsData->RecordCount() > lineCount) {
        // Trims from the end: 11 rows with a lineCount of 8 lose the last three. A lineCount at or
        // above the row count removes nothing.
        cdsData->Last();
        cdsData->Delete();
    }
    // Makes the trimmed copy the starting state, so the deletions do not count as pending changes.
    cdsData->MergeChangeLog();
    // Adds or takes the current line's quantities: with a total of 5, marking a line of 2.5 gives
    // 7.5 and unmarking it gives 5 again. It does not check that the mark really changed, so code
    // that writes the mark has to compare first, as SetMarked does.
    cdsData->FieldByName(MarkField).OnChange = [this](Field& mark) {
        if (m_marking)
            return;
        const Decimal sign = Decimal::FromInteger(mark.AsBoolean() ? 1 : -1);
        const int digits = QtyDigits();
        m_qty = (m_qty + sign * Exact(cdsData->FindField(QStringLiteral("Qty")))).Round(digits);
        m_packQty = (m_packQty + sign * Exact(cdsData->FindField(QStringLiteral("PackQty")))).Round(digits);
        ShowStatus();
    };

    // Without this, a second call would add the columns twice.
    tvData->ClearColumns();
    platform::ui::GridColumn* select = tvData->CreateColumn(MarkField);
    select->setObjectName(QStringLiteral("colSelect"));
    select->SetCaption(QStringLiteral("选择"));
    select->SetWidth(40);
    select->SetEditorKind(platform::ui::EditorKind::CheckBox);
    for (const ColumnDesc& desc : kColumns) {
        if (!cdsData->FindField(QLatin1String(desc.field)))
            continue;
        platform::ui::GridColumn* c = tvData->CreateColumn(QLatin1String(desc.field));
        c->setObjectName(QStringLiteral("col") + QLatin1String(desc.field));
        c->SetCaption(QString::fromUtf8(desc.caption));
        c->SetWidth(desc.width);
        // The mark is the one column left editable; quantities change through Redistribute.
        c->SetReadOnly(true);
        if (desc.summed)
            c->SetSummary(platform::ui::SummaryKind::Sum);
    }
}

int TEnterMQtyForm::QtyDigits() const
{
    return QXDllExport::SysDecimal.Quantities;
}

// Looks at the current line; a missing field or a null mark counts as unmarked.
bool TEnterMQtyForm::IsMarked() const
{
    const Field* mark = cdsData->FindField(MarkField);
    return mark && !mark->IsNull() && mark->AsBoolean();
}

// Columns are matched by field name, and those without a counterpart keep the caption and width of
// kColumns. ReferenceView is a plain pointer, so the view has to be alive whenever the dialog is
// shown.
void TEnterMQtyForm::AdoptReferenceColumns()
{
    if (!ReferenceView)
        return;
    for (int i = 0; i < tvData->ColumnCount(); ++i) {
        platform::ui::GridColumn* c = tvData->Columns(i);
        // The mark column keeps its own look, otherwise a reference view that hides this field
        // would take away the check box.
        if (c->FieldName().compare(MarkField, Qt::CaseInsensitive) == 0)
            continue;
        if (const platform::ui::GridColumn* ref = ReferenceView->ColumnByFieldName(c->FieldName())) {
            c->SetCaption(ref->Caption());
            c->SetWidth(ref->Width());
            c->SetVisible(ref->Visible());
        }
    }
}

// Marks are cleared with the filter off, and the unit filter is set afterwards; the other way
// round, hidden lines would keep their old marks.
void TEnterMQtyForm::Prepare()
{
    AdoptReferenceColumns();
    {
        // The change handler stays quiet here, as the totals are reset as a whole below.
        const QScopedValueRollback<bool> marking(m_marking, true);
        // Unchecking would otherwise fire toggled and run ShowOnlyMarked in the middle of the
        // reset.
        const QSignalBlocker block(ckOnlySelected);
        ckOnlySelected->setChecked(false);
        cdsData->SetFiltered(false);
        Field& mark = cdsData->FieldByName(MarkField);
        for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
            // Null marks are written too, so that afterwards each line holds a real false.
            if (mark.IsNull() || mark.AsBoolean()) {
                cdsData->Edit();
                mark.SetAsBoolean(false);
                cdsData->Post();
            }
        }
        if (cdsData->FindField(QStringLiteral("DynamicUM"))) {
            cdsData->SetFilter(QStringLiteral("DynamicUM = TRUE"));
            cdsData->SetFiltered(true);
        }
        cdsData->First();
    }
    m_qty = Decimal();
    m_packQty = Decimal();
    edSum->SetEditValue(Variant::Null());
    ShowStatus();
}

// Writes through the field, whose change handler updates totals and status. The early return for
// an unchanged mark keeps a line from being counted twice.
void TEnterMQtyForm::SetMarked(bool marked)
{
    if (cdsData->IsEmpty() || IsMarked() == marked)
        return;
    cdsData->Edit();
    cdsData->FieldByName(MarkField).SetAsBoolean(marked);
    cdsData->Post();
}

// Walks the lines the current filter shows and builds the totals from 0. Lines that already have
// the wanted mark are not edited, yet their quantities still count.
void TEnterMQtyForm::MarkAll(bool marked)
{
    {
        const QScopedValueRollback<bool> marking(m_marking, true);
        const int at = cdsData->RecNo();
        Field& mark = cdsData->FieldByName(MarkField);
        m_qty = Decimal();
        m_packQty = Decimal();
        for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
            if (IsMarked() != marked) {
                cdsData->Edit();
                mark.SetAsBoolean(marked);
                cdsData->Post();
            }
            if (marked) {
                m_qty += Exact(cdsData->FindField(QStringLiteral("Qty")));
                m_packQty += Exact(cdsData->FindField(QStringLiteral("PackQty")));
            }
        }
        // Clearing marks while just the marked lines are shown can leave fewer rows than before,
        // so the old position is checked first.
        if (at > 0 && at <= cdsData->RecordCount())
            cdsData->SetRecNo(at);
    }
    // Rounded once after the loop: with 2 digits, two lines of 0.004 give 0.008 and so 0.01, while
    // rounding after each line would give 0.
    m_qty = m_qty.Round(QtyDigits());
    m_packQty = m_packQty.Round(QtyDigits());
    ShowStatus();
}

// Changes which lines are shown and leaves marks and totals alone. The filter set here replaces
// the one Prepare may have set.
void TEnterMQtyForm::ShowOnlyMarked(bool only)
{
    if (only) {
        cdsData->SetFilter(MarkField + QStringLiteral(" = True"));
        cdsData->SetFiltered(true);
    } else {
        cdsData->SetFiltered(false);
    }
    cdsData->First();
}

// Works in two passes, because the shares need the sum of all marked quantities before the first
// line can be written. The row numbers collected in the first pass stay valid in the second, as
// the writes do not touch the mark. PackQty is not changed, so the pack total stays as it is.
void TEnterMQtyForm::Redistribute()
{
    const Variant typed = edSum->EditValue();
    // An empty editor counts as 0 and so writes 0 to the marked lines. Their sum is 0 from then
    // on, and a further spread has no proportions to work with.
    const Decimal total = typed.IsEmpty() ? Decimal() : Decimal::FromVariant(typed);
    const Field* qtyDecimal = cdsData->FindField(QStringLiteral("QtyDecimal"));
    const int session = QtyDigits();
    std::vector<int> rows;
    std::vector<Decimal> quantities;
    std::vector<int> digits;
    {
        const QScopedValueRollback<bool> marking(m_marking, true);
        const int at = cdsData->RecNo();
        for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
            if (!IsMarked())
                continue;
            rows.push_back(cdsData->RecNo());
            quantities.push_back(Exact(cdsData->FindField(QStringLiteral("Qty"))));
            // The line's own QtyDecimal wins over the session's digits, so lines in one spread may
            // be rounded differently.
            digits.push_back(qtyDecimal && !qtyDecimal->IsNull() ? qtyDecimal->AsInteger() : session);
        }
        Decimal sum;
        for (const Decimal& q : quantities)
            sum += q;
        // Spread would return the quantities unchanged for a sum of 0, but the loop would still
        // edit the lines and rewrite their pack rates.
        if (!rows.empty() && !sum.IsZero()) {
            const std::vector<Decimal> spread = BatchEntryForms::Spread(quantities, total, digits);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                cdsData->SetRecNo(rows[i]);
                cdsData->Edit();
                PartLineRules::Store(cdsData->FieldByName(QStringLiteral("Qty")), spread[i]);
                // Keeps quantity, packs and rate in step: 30 pieces in 4 packs give a rate of 7.5.
                // Without packs there is nothing to divide by, and a share of 0 keeps the old
                // rate.
                const Decimal pack = Exact(cdsData->FindField(QStringLiteral("PackQty")));
                if (Field* rate = cdsData->FindField(QStringLiteral("PackUMRate")); rate && !pack.IsZero() && !spread[i].IsZero())
                    PartLineRules::Store(*rate, Decimal::Divide(spread[i], pack, session));
                cdsData->Post();
            }
        }
        if (at > 0 && at <= cdsData->RecordCount())
            cdsData->SetRecNo(at);
    }
    if (!rows.empty())
        m_qty = total.Round(session);
    ShowStatus();
}

// A line still being edited is posted first, so its change is part of the copy when the dialog
// closes.
void TEnterMQtyForm::Accept()
{
    if (cdsData->State() != platform::dsBrowse)
        cdsData->Post();
    // The box is cleared silently and the filter lifted here directly, so that a reader of cdsData
    // also meets the lines that were hidden.
    const QSignalBlocker block(ckOnlySelected);
    ckOnlySelected->setChecked(false);
    cdsData->SetFiltered(false);
    accept();
}

// Decides by the totals, not by the marks, so marked lines whose quantities come to 0 also read as
// no selection. Captions come from the grid and thus follow those taken from the reference view.
QString TEnterMQtyForm::StatusText() const
{
    if (m_qty.IsZero() && m_packQty.IsZero())
        return QStringLiteral("无选择记录");
    const auto caption = [this](const char* field, const char* fallback) {
        const platform::ui::GridColumn* c = tvData->ColumnByFieldName(QLatin1String(field));
        return c ? c->Caption() : QString::fromUtf8(fallback);
    };
    return QStringLiteral("选择") + caption("PackQty", "包装数量") + QStringLiteral("：") + m_packQty.ToString() +
           QStringLiteral("；") + caption("Qty", "数量") + QStringLiteral("：") + m_qty.ToString();
}

void TEnterMQtyForm::ShowStatus()
{
    lbSum->setText(StatusText());
}

// Spontaneous events come from the window system, for example when a minimized window is restored;
// running Prepare then would wipe the user's marks.
void TEnterMQtyForm::showEvent(QShowEvent* event)
{
    TChildDialogForm::showEvent(event);
    if (event->spontaneous())
        return;
    Prepare();
    if (platform::ui::GridColumn* select = tvData->ColumnByFieldName(MarkField))
        tvData->SetFocusedColumn(select);
}

// ------------------------------------------------------------------ price dialog

TEnterMPriceForm::TEnterMPriceForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("EnterMPriceForm"));
    setWindowTitle(QStringLiteral("指定批录单价"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("批录价(&P) - "), this);
    row->addWidget(caption);
    edValue = new platform::ui::CurrencyEdit(this);
    caption->setBuddy(edValue);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->SetDecimalPlaces(6);
    row->addWidget(edValue, 1);
    layout->addLayout(row);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOk = DialogParts::BottomButton(this, bottom, QStringLiteral("确认"), QStringLiteral("btnOk"), true);
    btnCancel = DialogParts::BottomButton(this, bottom, QStringLiteral("取消"), QStringLiteral("btnCancel"), false);
    layout->addLayout(bottom);
    // Takes over the text still being typed, so that Value sees it after the dialog has closed.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        edValue->PostEditValue();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(300, 90);
}

TEnterMPriceForm::~TEnterMPriceForm() = default;

// Decimals are held to 0 to 15: -1 becomes 0 and 20 becomes 15. Until this is called the editor
// works with 6.
void TEnterMPriceForm::SetFormat(const QString& displayFormat, int decimals)
{
    edValue->SetDisplayFormat(displayFormat);
    edValue->SetDecimalPlaces(std::clamp(decimals, 0, 15));
}

// An empty editor gives 0, so a caller cannot tell it from a typed 0.
Decimal TEnterMPriceForm::Value() const
{
    const Variant v = edValue->EditValue();
    return v.IsEmpty() ? Decimal() : Decimal::FromVariant(v);
}

void TEnterMPriceForm::showEvent(QShowEvent* event)
{
    TChildDialogForm::showEvent(event);
    // Focus is set once control is back in the event loop, after the showing is done. Passing
    // edValue as context drops the call if the editor is destroyed before that.
    QTimer::singleShot(0, edValue, [e = edValue] { e->setFocus(); });
}
