/*
 * Builds the two period strips, one for a year with a month range and one for two years with a
 * month range, and turns their state into a condition text. Edits, spin buttons and month boxes
 * signal into handlers that first bring the paired controls into agreement; changes of month or
 * value then ask the owner for a reload through OnReload, while year changes do not. The Loading
 * flag holds back those reloads while the controls are filled by code. GetCondition passes the
 * current values to the period checks and raises the first failure.
 */
#include "modules/analysiskit/PeriodIfFrames.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/analysiskit/PeriodCondition.h"
#include "modules/querykit/QueryIfFrame.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
using querykit::Utf8;

namespace {

// Nothing chosen, unreadable text and numbers outside 1 to 12 all give no month, so callers need
// no range check of their own.
std::optional<int> MonthOf(const platform::ui::LookupComboBox* box)
{
    const Variant v = box->EditValue();
    if (v.IsNull() || v.IsEmpty())
        return std::nullopt;
    bool ok = false;
    const int month = v.ToString().toInt(&ok);
    return ok && month >= 1 && month <= 12 ? std::optional<int>(month) : std::nullopt;
}

} // namespace

// ---- the spin button

TYearSpinButton::TYearSpinButton(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    btnUp = new QToolButton(this);
    btnDown = new QToolButton(this);
    btnUp->setArrowType(Qt::UpArrow);
    btnDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {btnUp, btnDown}) {
        b->setFixedSize(14, 10);
        b->setAutoRepeat(true);
        // The buttons take no focus, so the caret stays in the year edit, whose text may then
        // differ from the spin's value. Step settles that through Entered.
        b->setFocusPolicy(Qt::NoFocus);
        column->addWidget(b);
    }
    setFixedSize(14, 20);
    connect(btnUp, &QToolButton::clicked, this, [this] { Step(1); });
    connect(btnDown, &QToolButton::clicked, this, [this] { Step(-1); });
}

// Emits no signal, so the handlers can set the value without calling themselves again.
void TYearSpinButton::SetValue(int value)
{
    m_value = std::clamp(value, analysiskit::FirstYear, analysiskit::LastYear);
}

void TYearSpinButton::Step(int by)
{
    // Must come before the value is read: the frame answers by taking over the typed year. With
    // 2024 held and 2020 typed, a step up then gives 2021 and not 2025. At the end of the range
    // the value stays the same and ValueChanged is not emitted.
    emit Entered();
    const int before = m_value;
    SetValue(m_value + by);
    if (m_value != before)
        emit ValueChanged();
}

// ---- the common strip

TPeriodIfFrame::TPeriodIfFrame(const char* objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(objectName));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(3);

    // Both lists are made without an owner, so the destructor deletes them.
    cdsMonth = new ClientDataSet(QStringLiteral("cdsMonth"));
    cdsMonth->AddField(QStringLiteral("MonthNo"), FieldType::Integer);
    cdsMonth->AddField(QStringLiteral("MonthName"), FieldType::String, 64);
    cdsMonth->CreateDataSet();
    cdsField = new ClientDataSet(QStringLiteral("cdsField"));
    cdsField->AddField(QStringLiteral("FieldName"), FieldType::String, 64);
    cdsField->AddField(QStringLiteral("FieldDesc"), FieldType::String, 64);
    cdsField->CreateDataSet();

    // Created here but not yet placed in the row; each derived frame adds it with AddTail where
    // its own layout wants it.
    edFieldName = new platform::ui::LookupComboBox(this);
    edFieldName->setObjectName(QStringLiteral("edFieldName"));
    edFieldName->SetListDataSet(cdsField);
    edFieldName->SetKeyFieldNames(QStringLiteral("FieldName"));
    edFieldName->SetListFieldNames(QStringLiteral("FieldDesc"));
    edFieldName->SetShowListHeader(false);
    edFieldName->SetDropDownRows(16);
    edFieldName->setFixedWidth(100);
    connect(edFieldName, &platform::ui::CustomEdit::EditValueChanged, this,
            [this] { edFieldNamePropertiesEditValueChanged(); });
}

TPeriodIfFrame::~TPeriodIfFrame()
{
    // The boxes are child widgets and are destroyed only after this body, by the QWidget base.
    // They must let go of the lists first, or they would point at deleted data. The month boxes
    // exist only once AddMonths has run.
    edFieldName->SetListDataSet(nullptr);
    if (edBeginMonth)
        edBeginMonth->SetListDataSet(nullptr);
    if (edEndMonth)
        edEndMonth->SetListDataSet(nullptr);
    delete cdsMonth;
    delete cdsField;
}

QLabel* TPeriodIfFrame::AddLabel(const char* name, const char* text)
{
    auto* label = new QLabel(Utf8(text), this);
    label->setObjectName(QLatin1String(name));
    m_row->addWidget(label);
    return label;
}

void TPeriodIfFrame::AddTail(QWidget* w)
{
    m_row->addWidget(w);
}

// Fills the caller's two pointers and appends the pair to the row, so the order of the calls is
// the order on screen. The three callbacks run before a step, after a step that changed the year,
// and when the text of the edit changes. The object names matter: a failed check finds its control
// by them.
void TPeriodIfFrame::AddYear(platform::ui::MaskEdit*& edit, TYearSpinButton*& spin, const char* editName,
                             const char* spinName, std::function<void()> enter, std::function<void()> changed,
                             std::function<void()> validate)
{
    edit = new platform::ui::MaskEdit(this);
    edit->setObjectName(QLatin1String(editName));
    // Up to four digits: an empty text and "0" reach the validation, which
    // puts a fallback year in their place.
    edit->SetEditMask(QStringLiteral("\\d{0,4}"), platform::ui::MaskKind::RegExpr);
    edit->SetAlignment(Qt::AlignRight);
    edit->setFixedWidth(42);
    spin = new TYearSpinButton(this);
    spin->setObjectName(QLatin1String(spinName));
    auto* pair = new QHBoxLayout;
    pair->setSpacing(0);
    pair->addWidget(edit);
    pair->addWidget(spin);
    m_row->addLayout(pair);
    connect(spin, &TYearSpinButton::Entered, this, std::move(enter));
    connect(spin, &TYearSpinButton::ValueChanged, this, std::move(changed));
    connect(edit, &platform::ui::CustomEdit::EditValueChanged, this, std::move(validate));
}

void TPeriodIfFrame::AddMonths()
{
    const auto box = [this](const char* name) {
        auto* b = new platform::ui::LookupComboBox(this);
        b->setObjectName(QLatin1String(name));
        b->SetListDataSet(cdsMonth);
        b->SetKeyFieldNames(QStringLiteral("MonthNo"));
        b->SetListFieldNames(QStringLiteral("MonthName"));
        b->SetShowListHeader(false);
        b->SetDropDownRows(16);
        b->setFixedWidth(62);
        return b;
    };
    // The names given here are the ones the month checks report as the control to focus.
    edBeginMonth = box("edBeginMonth");
    m_row->addWidget(edBeginMonth);
    connect(edBeginMonth, &platform::ui::CustomEdit::EditValueChanged, this,
            [this] { edBeginMonthPropertiesEditValueChanged(); });
    // The "至" label sits between the two months.
    Label1 = AddLabel("Label1", "至");
    edEndMonth = box("edEndMonth");
    m_row->addWidget(edEndMonth);
    connect(edEndMonth, &platform::ui::CustomEdit::EditValueChanged, this,
            [this] { edEndMonthPropertiesEditValueChanged(); });
}

void TPeriodIfFrame::AddRefresh()
{
    btnRefresh = new TQXSpeedButton(this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->SetCaption(QStringLiteral("刷新"));
    btnRefresh->setToolTip(QStringLiteral("刷新数据"));
    btnRefresh->SetFlat(true);
    btnRefresh->setFixedSize(44, 22);
    m_row->addWidget(btnRefresh);
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { btnRefreshClick(); });
}

void TPeriodIfFrame::SetStyleController(platform::ui::EditStyle* style)
{
    // Reaches the editors that exist at the time of the call, nested ones included; an editor
    // added later is not covered.
    for (platform::ui::CustomEdit* e : findChildren<platform::ui::CustomEdit*>())
        e->SetStyleController(style);
}

// Needs the month boxes, so AddMonths must have run before. Lists are emptied before they are
// filled, which lets it run again without doubling the months.
void TPeriodIfFrame::InitCommon(const QList<QLabel*>& labels)
{
    // The captions in the frame's font and size, bold, dark slate (46, 54, 56).
    for (QLabel* l : labels) {
        QFont bold = font();
        bold.setBold(true);
        l->setFont(bold);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(46, 54, 56));
        l->setPalette(p);
    }
    static const char* const names[] = {"一月", "二月", "三月", "四月", "五月", "六月",
                                        "七月", "八月", "九月", "十月", "十一月", "十二月"};
    cdsMonth->EmptyDataSet();
    for (int m = 1; m <= 12; ++m) {
        cdsMonth->Append();
        cdsMonth->FieldByName(QStringLiteral("MonthNo")).SetValue(Variant(m));
        cdsMonth->FieldByName(QStringLiteral("MonthName")).SetValue(Variant(Utf8(names[m - 1])));
        cdsMonth->Post();
    }
    // Makes the twelve rows the list's base state instead of pending inserts.
    cdsMonth->MergeChangeLog();
    cdsMonth->First();
    cdsField->EmptyDataSet();
    cdsField->MergeChangeLog();
    // January goes in first, so the end month set next cannot lie before it and neither handler
    // has to correct the other box.
    edBeginMonth->SetEditValue(Variant(1));
    edEndMonth->SetEditValue(Variant(Today().month()));
    // Set while the value list is still empty. SetSource later keeps it if the new list offers
    // DocTotal and otherwise puts the fallback in its place.
    edFieldName->SetEditValue(Variant(QStringLiteral("DocTotal")));
}

QDate TPeriodIfFrame::Today() const
{
    return QXDllExport::GetSysDate().Date();
}

// Headers get the even numbers 2 to 8 and lines the odd number just below: "O" is 4 for the header
// and 3 for the lines. An unknown code gives 0. The fallback values and the item lists rely on odd
// meaning lines.
int TPeriodIfFrame::ListNumber(const QString& code, bool line)
{
    int header = 0;
    if (code == u"Q")
        header = 2;
    else if (code == u"O")
        header = 4;
    else if (code == u"I")
        header = 6;
    else if (code == u"D")
        header = 8;
    if (header == 0)
        return 0;
    return line ? header - 1 : header;
}

// Refills the value list when the source or level changes and keeps the chosen value if the new
// list has it too. In the comparison frame Qty survives a move from list 3 to list 5, but a move
// to list 4 replaces it with DocTotal. The same number again leaves everything as it is.
void TPeriodIfFrame::SetSource(const QString& code, bool line)
{
    const int number = ListNumber(code, line);
    if (number == SourceCode)
        return;
    // The former state is put back at the end, not simply cleared, so a caller that is itself
    // loading stays protected from reloads.
    const bool kept = Loading;
    Loading = true;
    SourceCode = number;
    // Read before the list is emptied, while the box still holds the user's choice.
    const QString value = FieldName();
    cdsField->EmptyDataSet();
    bool found = false;
    // Without a ValueList callback the list stays empty and the box takes the fallback value.
    const ValueRows rows = ValueList ? ValueList(number) : ValueRows();
    for (const auto& [name, desc] : rows) {
        cdsField->Append();
        cdsField->FieldByName(QStringLiteral("FieldName")).SetValue(Variant(name));
        cdsField->FieldByName(QStringLiteral("FieldDesc")).SetValue(Variant(desc));
        cdsField->Post();
        found = found || name == value;
    }
    cdsField->MergeChangeLog();
    cdsField->First();
    // The box shows the kept value's caption from the new list, or falls back.
    edFieldName->SetEditValue(Variant(found ? value : FallbackValue(number)));
    Loading = kept;
}

// 0 stands for no valid month, as real months begin at 1.
int TPeriodIfFrame::FirstMonth() const
{
    return MonthOf(edBeginMonth).value_or(0);
}

int TPeriodIfFrame::LastMonth() const
{
    return MonthOf(edEndMonth).value_or(0);
}

QString TPeriodIfFrame::FieldName() const
{
    const Variant v = edFieldName->EditValue();
    return v.IsNull() ? QString() : v.ToString();
}

// The handler is called directly, so the order of the months and the reload do not depend on the
// box signalling a change made by code.
void TPeriodIfFrame::SetFirstMonth(int month)
{
    edBeginMonth->SetEditValue(Variant(month));
    edBeginMonthPropertiesEditValueChanged();
}

void TPeriodIfFrame::SetLastMonth(int month)
{
    edEndMonth->SetEditValue(Variant(month));
    edEndMonthPropertiesEditValueChanged();
}

void TPeriodIfFrame::SetFieldName(const QString& name)
{
    edFieldName->SetEditValue(Variant(name));
    edFieldNamePropertiesEditValueChanged();
}

// Handlers of changed values pass true and stay quiet while Loading is set; the refresh button
// passes false and goes through regardless. Without an OnReload callback nothing happens.
void TPeriodIfFrame::Reload(bool unlessLoading)
{
    if ((unlessLoading && Loading) || !OnReload)
        return;
    OnReload(true);
}

void TPeriodIfFrame::btnRefreshClick()
{
    Reload(false);
}

// The month just changed wins and the other follows: with 3 to 5 shown, choosing 8 as the first
// month moves the last to 8. The two are then equal, so the other box's handler finds nothing to
// correct. An empty month skips the correction.
void TPeriodIfFrame::edBeginMonthPropertiesEditValueChanged()
{
    const std::optional<int> first = MonthOf(edBeginMonth);
    const std::optional<int> last = MonthOf(edEndMonth);
    if (first && last && *first > *last)
        edEndMonth->SetEditValue(Variant(*first));
    Reload(true);
}

// The mirror case: with 6 to 9 shown, choosing 4 as the last month moves the first to 4.
void TPeriodIfFrame::edEndMonthPropertiesEditValueChanged()
{
    const std::optional<int> first = MonthOf(edBeginMonth);
    const std::optional<int> last = MonthOf(edEndMonth);
    if (first && last && *last < *first)
        edBeginMonth->SetEditValue(Variant(*last));
    Reload(true);
}

void TPeriodIfFrame::edFieldNamePropertiesEditValueChanged()
{
    Reload(true);
}

// 0 means that no year was typed, for an empty text as well as for "0" or "0000"; the callers then
// choose a fallback. Other numbers are bounded, so "24" gives 1500.
int TPeriodIfFrame::TypedYear(const platform::ui::MaskEdit* edit)
{
    const QString text = edit->EditText().trimmed();
    if (text.isEmpty() || text.toInt() == 0)
        return 0;
    return analysiskit::BoundedYear(text).value_or(0);
}

// An edit without a usable year leaves the spin's value alone, so the step counts on from the last
// one.
void TPeriodIfFrame::TakeTypedYear(const platform::ui::MaskEdit* edit, TYearSpinButton* spin)
{
    if (const int typed = TypedYear(edit))
        spin->SetValue(typed);
}

// The edit's change signal leads to the validation, which reads back the number just written and
// so arrives at the same year.
void TPeriodIfFrame::ShowYear(platform::ui::MaskEdit* edit, const TYearSpinButton* spin)
{
    edit->SetEditValue(Variant(QString::number(spin->Value())));
}

// Does not return: the error carries the message up to whoever asked for the condition. A hidden
// control is not focused.
void TPeriodIfFrame::Fail(QWidget* focus, const QString& message)
{
    if (focus && focus->isVisible())
        focus->setFocus();
    throw platform::Error(message);
}

// ---- the month frame

TMonthIfFrame::TMonthIfFrame(bool purchase, QWidget* parent) : TPeriodIfFrame("MonthIfFrame", parent)
{
    // The calls below lay the strip out from left to right: value, year, months, refresh button.
    lbIfcaption = AddLabel("lbIfcaption", purchase ? "分析值 - " : "汇总值 - ");
    AddTail(edFieldName);
    Label2 = AddLabel("Label2", "从");
    AddYear(edBeginYear, sbBeginYear, "edBeginYear", "sbBeginYear", [this] { sbBeginYearEnter(); },
            [this] { sbBeginYearPropertiesEditValueChanged(); }, [this] { edBeginYearPropertiesValidate(); });
    Label6 = AddLabel("Label6", "年");
    AddMonths();
    AddRefresh();
}

void TMonthIfFrame::InitConditions()
{
    // Set first so that filling the boxes starts no reload; it is still set when this returns.
    Loading = true;
    // InitCommon empties the value list, so the number is reset as well. Otherwise SetSource would
    // take the same source for unchanged and leave the list empty.
    SourceCode = 0;
    InitCommon({lbIfcaption, Label2, Label6, Label1});
    sbBeginYear->SetValue(Today().year());
    ShowYear(edBeginYear, sbBeginYear);
}

int TMonthIfFrame::Year() const
{
    return sbBeginYear->Value();
}

void TMonthIfFrame::sbBeginYearEnter()
{
    TakeTypedYear(edBeginYear, sbBeginYear);
}

void TMonthIfFrame::sbBeginYearPropertiesEditValueChanged()
{
    ShowYear(edBeginYear, sbBeginYear);
}

// An empty or zero year falls back to the current one, and the bounded result is written back, so
// the edit and the spin show the same year.
void TMonthIfFrame::edBeginYearPropertiesValidate()
{
    const int typed = TypedYear(edBeginYear);
    sbBeginYear->SetValue(typed ? typed : Today().year());
    ShowYear(edBeginYear, sbBeginYear);
}

// Works from the text of the edit, not from the spin. An empty condition means a failed check,
// whose focus text is the object name of a child control.
QString TMonthIfFrame::GetCondition()
{
    const analysiskit::PeriodCondition c =
        analysiskit::MonthCondition(FieldName(), edBeginYear->EditText(), MonthOf(edBeginMonth), MonthOf(edEndMonth));
    if (c.condition.isEmpty())
        Fail(findChild<QWidget*>(c.focus), c.error);
    return c.condition;
}

// Line lists have odd numbers and take the line amount; header lists, and 0, take the net total.
QString TMonthIfFrame::FallbackValue(int number) const
{
    return number % 2 ? QStringLiteral("ItTotal") : QStringLiteral("NetTotal");
}

// ---- the year comparison frame

TComparativeIfFrame::TComparativeIfFrame(bool purchase, QWidget* parent)
    : TPeriodIfFrame("ComparativeIfFrame", parent)
{
    // The year under review stands first on screen although its controls are the edEndYear pair;
    // the comparison year after it uses edBeginYear.
    lbIfcaption = AddLabel("lbIfcaption", "本年 - ");
    AddYear(edEndYear, sbEndYear, "edEndYear", "sbEndYear", [this] { sbEndYearEnter(); },
            [this] { sbEndYearPropertiesEditValueChanged(); }, [this] { edEndYearPropertiesValidate(); });
    Label2 = AddLabel("Label2", "比较");
    AddYear(edBeginYear, sbBeginYear, "edBeginYear", "sbBeginYear", [this] { sbBeginYearEnter(); },
            [this] { sbBeginYearPropertiesEditValueChanged(); }, [this] { edBeginYearPropertiesValidate(); });
    Label6 = AddLabel("Label6", "年 - 月份");
    AddMonths();
    AddRefresh();
    // The reports take their values from the source and level; of the
    // analysis item they only need that it is chosen.
    AddTail(edFieldName);
    edFieldName->hide();
    // This frame supplies its own lists; the side is captured once and holds for the life of the
    // frame.
    ValueList = [purchase](int number) { return Items(purchase, number); };
}

void TComparativeIfFrame::InitConditions()
{
    InitCommon({lbIfcaption, Label2, Label6, Label1});
    const int year = Today().year();
    // The year under review is set before the comparison year, so the latter, one year less, never
    // exceeds it when its own turn comes.
    sbEndYear->SetValue(year);
    ShowYear(edEndYear, sbEndYear);
    sbBeginYear->SetValue(year - 1);
    ShowYear(edBeginYear, sbBeginYear);
}

// The spins hold the last accepted years, while GetCondition reads the edits.
int TComparativeIfFrame::Year() const
{
    return sbEndYear->Value();
}

int TComparativeIfFrame::ComparisonYear() const
{
    return sbBeginYear->Value();
}

void TComparativeIfFrame::sbBeginYearEnter()
{
    TakeTypedYear(edBeginYear, sbBeginYear);
}

void TComparativeIfFrame::sbEndYearEnter()
{
    TakeTypedYear(edEndYear, sbEndYear);
}

// Keeps the comparison year at or below the year under review by moving the one the user did not
// touch. With 2023 against 2024, raising the comparison year to 2026 lifts the other to 2026;
// lowering the year under review to 2020 instead takes the comparison year down to 2020. Equal
// years are allowed.
void TComparativeIfFrame::KeepOrder(bool comparisonChanged)
{
    if (sbBeginYear->Value() <= sbEndYear->Value())
        return;
    if (comparisonChanged) {
        sbEndYear->SetValue(sbBeginYear->Value());
        ShowYear(edEndYear, sbEndYear);
    } else {
        sbBeginYear->SetValue(sbEndYear->Value());
        ShowYear(edBeginYear, sbBeginYear);
    }
}

void TComparativeIfFrame::sbBeginYearPropertiesEditValueChanged()
{
    ShowYear(edBeginYear, sbBeginYear);
    KeepOrder(true);
}

void TComparativeIfFrame::sbEndYearPropertiesEditValueChanged()
{
    ShowYear(edEndYear, sbEndYear);
    KeepOrder(false);
}

// One routine for both years, with the roles of the edits and spins swapped by the flag. A typed
// year is taken as bounded; an empty or zero one copies the other year if that edit has text, and
// the current year is the last resort. KeepOrder runs last because the accepted year may have
// passed the other.
void TComparativeIfFrame::Validate(bool comparison)
{
    platform::ui::MaskEdit* edit = comparison ? edBeginYear : edEndYear;
    TYearSpinButton* spin = comparison ? sbBeginYear : sbEndYear;
    const platform::ui::MaskEdit* otherEdit = comparison ? edEndYear : edBeginYear;
    const TYearSpinButton* otherSpin = comparison ? sbEndYear : sbBeginYear;
    const int typed = TypedYear(edit);
    if (typed)
        spin->SetValue(typed);
    else if (!otherEdit->EditText().trimmed().isEmpty())
        spin->SetValue(otherSpin->Value());
    else
        spin->SetValue(Today().year());
    ShowYear(edit, spin);
    KeepOrder(comparison);
}

void TComparativeIfFrame::edBeginYearPropertiesValidate()
{
    Validate(true);
}

void TComparativeIfFrame::edEndYearPropertiesValidate()
{
    Validate(false);
}

// The analysis item is checked first. Its box is hidden here, so a missing item raises its message
// without moving the focus.
QString TComparativeIfFrame::GetCondition()
{
    const analysiskit::PeriodCondition c = analysiskit::ComparisonCondition(
        FieldName(), edBeginYear->EditText(), edEndYear->EditText(), MonthOf(edBeginMonth), MonthOf(edEndMonth));
    if (c.condition.isEmpty())
        Fail(findChild<QWidget*>(c.focus), c.error);
    return c.condition;
}

// Differs from the month frame on headers, where the document total is the fallback. Both values
// head their lists in Items, so the fallback can be shown for any number from 1 up.
QString TComparativeIfFrame::FallbackValue(int number) const
{
    return number % 2 ? QStringLiteral("ItTotal") : QStringLiteral("DocTotal");
}

// Builds the choices for one list number: a common set for lines or headers, then the extras of
// the source. Names and captions that differ by side are picked by the purchase flag. The number 0
// of an unknown source gives an empty list.
TPeriodIfFrame::ValueRows TComparativeIfFrame::Items(bool purchase, int number)
{
    const auto s = [purchase](const char* sales, const char* buy) { return Utf8(purchase ? buy : sales); };
    ValueRows rows;
    if (number <= 0)
        return rows;
    if (number % 2) {
        rows = {{QStringLiteral("ItTotal"), s("销售金额", "采购金额")},
                {QStringLiteral("Qty"), s("销售数量", "采购数量")},
                {QStringLiteral("PackQty"), Utf8("包装数量")},
                {QStringLiteral("OpenQty"), Utf8("未清数量")},
                {QStringLiteral("OpenSum"), Utf8("未清金额")}};
    } else {
        rows = {{QStringLiteral("DocTotal"), s("销售金额", "采购金额")},
                {QStringLiteral("NetTotal"), TQueryIfFrame::ItemCaption() + Utf8("小计")},
                {QStringLiteral("TaxSum"), Utf8("税额")},
                {QStringLiteral("FeeSum"), Utf8("附加费用")}};
    }
    const auto add = [&rows](const char* name, const QString& desc) { rows.push_back({QLatin1String(name), desc}); };
    // Numbers 1 and 2 have no extras and keep the common set. TaxSum is added for list 5 because
    // the common line set, unlike the header set, lacks it.
    switch (number) {
    case 3:
        add(purchase ? "ReceiveQty" : "DeliveryQty", s("发货数量", "收货数量"));
        add("InvoiceQty", Utf8("开票数量"));
        add("ReturnQty", Utf8("退货数量"));
        break;
    case 4:
        add("Advance", s("要求预收款", "要求预付款"));
        add("DocPayment", s("已收预付款", "已支付预付款"));
        add("DocBalance", s("未核销预收款", "未核销预付款"));
        break;
    case 5:
        add("TaxTotal", Utf8("含税金额"));
        add("TaxSum", Utf8("税额"));
        add("DistrbSum", Utf8("分摊费用"));
        add(purchase ? "ReceiptQty" : "DeliveryQty", s("发货数量", "收货数量"));
        add("ReturnQty", Utf8("红冲数量"));
        break;
    case 6:
        add(purchase ? "DocPayment" : "DocGathering", Utf8("已缴付"));
        add("DocBalance", Utf8("结欠"));
        add("OpenDlvBalance", s("未清开票", "采购在途"));
        break;
    case 7:
        add("InvoiceQty", Utf8("开票数量"));
        add("ReturnQty", Utf8("退货数量"));
        break;
    case 8:
        add("OpenDlvBalance", s("未清发货", "暂估收货"));
        break;
    default:
        break;
    }
    return rows;
}
