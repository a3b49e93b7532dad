/*
 * Turns a payment term's day counts into dates, texts and amounts, and lets the user edit them for
 * one document. The free functions convert both ways between days and dates; the form wraps them
 * in editors. On showing, FormShow reads the header's dates from the two date labels, converts
 * them to days and fills the editors. From then on each edit ends in RecalcDates, which writes
 * dates, description and amounts back. FUpdating marks changes made by the code itself, and
 * m_lists tells which editor of each day pair counts.
 */
#include "documents/dialogs/ShowPayTermForm.h"

#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/dialogs/DialogParts.h"
#include "documents/dialogs/DocArithmetic.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

// ------------------------------------------------------------------ the rules

namespace ShowPayTermForm {

namespace {

// Clamps instead of rolling over into another month: day 31 in April gives 30 April, and day 0
// gives the 1st.
QDate DayOfMonth(QDate month, int day)
{
    const int last = month.daysInMonth();
    return QDate(month.year(), month.month(), qBound(1, day, last));
}

// addMonths shortens a day the next month lacks (31 January becomes 28 or 29 February), so no
// month is skipped before the day is set to 1.
QDate FirstOfNextMonth(QDate date)
{
    const QDate next = date.addMonths(1);
    return QDate(next.year(), next.month(), 1);
}

// Cases 4 and 6: "<month>月底前…" for day 31, else "<prefix><n>号前…".
QString MonthDayText(const QString& month, int due, int disc, const Decimal& percent)
{
    // Day 31 stands for the month's end, whatever the month's length. With month "本月", due 31,
    // disc 10 and 2 percent the result is "本月月底前付清；10号前减2%": the discount part repeats the month
    // only for its own month-end wording.
    QString text = due == 31 ? month + QStringLiteral("月底前付清") : month + QString::number(due) + QStringLiteral("号前付清");
    if (!percent.IsZero()) {
        text += disc == 31 ? QStringLiteral("；") + month + QStringLiteral("月底前减")
                           : QStringLiteral("；") + QString::number(disc) + QStringLiteral("号前减");
        text += PercentText(percent) + u'%';
    }
    return text;
}

} // namespace

QDate TermDate(int termCase, QDate docDate, int days)
{
    // An invalid document date gives an invalid result, which DateText shows as an empty label.
    if (!docDate.isValid())
        return {};
    switch (termCase) {
    case 4:
        return DayOfMonth(docDate, days);
    case 5:
        // Day 0 is the first itself: a document of 15 March with 10 days gives 11 April.
        return FirstOfNextMonth(docDate).addDays(days);
    case 6:
        return DayOfMonth(FirstOfNextMonth(docDate), days);
    default:
        return docDate.addDays(days);
    }
}

// The inverse of TermDate, used to get the days back from dates already on the document. An
// invalid date gives 0 in every case.
int TermDays(int termCase, QDate docDate, QDate date)
{
    if (!date.isValid())
        return 0;
    switch (termCase) {
    case 4:
    case 6:
        // The last day becomes 31 so that it survives the way back: 30 April gives 31, and
        // DayOfMonth clamps that to 30 April again. It also selects the month-end row of the day
        // list.
        return date.day() == date.daysInMonth() ? 31 : date.day();
    case 5:
        // Not clamped at 0: a date before the first of the next month gives a negative count,
        // which TermDate turns back into the same date.
        return docDate.isValid() ? int(FirstOfNextMonth(docDate).daysTo(date)) : 0;
    default:
        return docDate.isValid() ? qMax(0, int(docDate.daysTo(date))) : 0;
    }
}

QString PercentText(const Decimal& percent)
{
    QString text = percent.ToString();
    // Without a decimal point nothing is cut, or "20" would become "2". With one, "2.500000"
    // becomes "2.5" and "2.000000" first "2.", then "2".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString TermText(int termCase, int discDays, int dueDays, const Decimal& discPrcnt, bool dialog)
{
    // Cases 1 and 2 have no days in their text, so they fall through to the wording below, as
    // unknown cases do.
    if (dialog && dueDays == 0) {
        switch (termCase) {
        case 3:
            return QStringLiteral("于某日内付款");
        case 4:
            return QStringLiteral("于本月某日前付款");
        case 5:
            return QStringLiteral("于本月结后某日内付款");
        case 6:
            return QStringLiteral("于下月某日前付款");
        default:
            break;
        }
    }
    const QString n = QString::number(dueDays);
    const QString d = QString::number(discDays);
    const bool discount = !discPrcnt.IsZero();
    switch (termCase) {
    case 1:
        return QStringLiteral("货到付款");
    case 2:
        return QStringLiteral("预缴");
    case 3:
        // Due 30, discount 10 and 2 percent give "30天到期；10天内减2%"; at 0 percent just "30天到期"
        // remains.
        return discount ? n + QStringLiteral("天到期；") + d + QStringLiteral("天内减") + PercentText(discPrcnt) + u'%'
                        : n + QStringLiteral("天到期");
    case 4:
        return MonthDayText(QStringLiteral("本月"), dueDays, discDays, discPrcnt);
    case 5:
        return QStringLiteral("月结后") + n + QStringLiteral("天内付清") +
               (discount ? QStringLiteral("；") + d + QStringLiteral("天内减") + PercentText(discPrcnt) + u'%' : QString());
    case 6:
        return MonthDayText(QStringLiteral("下月"), dueDays, discDays, discPrcnt);
    default:
        return QStringLiteral("未知");
    }
}

} // namespace ShowPayTermForm

// ------------------------------------------------------------------ the dialog

namespace {

bool Empty(const Variant& v)
{
    return DocArithmetic::Blank(v);
}

int IntOf(const Variant& v)
{
    // Rounded before the conversion, because toInt gives 0 for a text with a decimal fraction.
    return Empty(v) ? 0 : DocArithmetic::Typed(v).Round(0).ToString().toInt();
}

// The date labels double as input: FormShow reads the header's dates from their text. Text that is
// empty or can't be parsed gives an invalid date, which TermDays counts as 0 days.
QDate DateOfLabel(const QLabel* label)
{
    const QString text = label->text().trimmed();
    if (text.isEmpty())
        return {};
    try {
        return QXUtils::ParseDateText(text).Date();
    } catch (...) {
        return {};
    }
}

QString DateText(QDate date)
{
    return date.isValid() ? QXUtils::FormatDateYMD(platform::DateTime::FromDate(date)) : QString();
}

platform::ui::CurrencyEdit* NumberEditor(QWidget* parent, const QString& name, int decimals, const QString& format)
{
    auto* e = new platform::ui::CurrencyEdit(parent);
    e->setObjectName(name);
    e->SetDecimalPlaces(decimals);
    e->SetDisplayFormat(format);
    e->SetUseThousandSeparator(true);
    return e;
}

// The edit value is DayNo, a number, while the user sees DayName. Both day lists share one data
// set.
platform::ui::LookupComboBox* DayList(QWidget* parent, const QString& name, ClientDataSet* days)
{
    auto* e = new platform::ui::LookupComboBox(parent);
    e->setObjectName(name);
    e->SetListDataSet(days);
    e->SetKeyFieldNames(QStringLiteral("DayNo"));
    e->SetListFieldNames(QStringLiteral("DayName"));
    e->SetShowListHeader(false);
    e->SetDropDownRows(12);
    return e;
}

} // namespace

TShowPayTermForm::TShowPayTermForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("ShowPayTermForm"));
    setWindowTitle(QStringLiteral("详情"));
    cdsPayTerm = CreateClientDataSet(QStringLiteral("cdsPayTerm"));
    cdsDays = CreateClientDataSet(QStringLiteral("cdsDays"));
    cdsDays->AddField(QStringLiteral("DayNo"), platform::FieldType::Integer);
    cdsDays->AddField(QStringLiteral("DayName"), platform::FieldType::WideString, 64);
    cdsDays->CreateDataSet();
    // Rows 1 to 30 are days of the month; 31 is labelled as the month's end, matching what
    // TermDays returns for a last day. There is no row for 0, so code that fills these editors
    // must avoid it.
    for (int day = 1; day <= 30; ++day)
        cdsDays->AppendRecord({Variant(day), Variant(QString::number(day) + QStringLiteral("号"))});
    cdsDays->AppendRecord({Variant(31), Variant(QStringLiteral("月底"))});
    cdsDays->MergeChangeLog();

    auto* layout = new QVBoxLayout(this);
    lbTitle = DialogParts::TitleLabel(this, layout, QStringLiteral(" 付款条款：详情"));

    auto* grid = new QGridLayout;
    edPayTerm = new platform::ui::LookupComboBox(this);
    edPayTerm->setObjectName(QStringLiteral("edPayTerm"));
    edPayTerm->SetListDataSet(cdsPayTerm);
    edPayTerm->SetKeyFieldNames(QStringLiteral("PayTerm"));
    edPayTerm->SetListFieldNames(QStringLiteral("TermDesc"));
    edPayTerm->SetShowListHeader(false);
    edPayTerm->SetDropDownRows(12);
    edDiscDays = NumberEditor(this, QStringLiteral("edDiscDays"), 0, QStringLiteral(",0"));
    edDueDays = NumberEditor(this, QStringLiteral("edDueDays"), 0, QStringLiteral(",0"));
    edListDiscDays = DayList(this, QStringLiteral("edListDiscDays"), cdsDays);
    edListDueDays = DayList(this, QStringLiteral("edListDueDays"), cdsDays);
    edTermDiscPrcnt = NumberEditor(this, QStringLiteral("edTermDiscPrcnt"), 6, QStringLiteral(",0.######'%'"));
    edTermFeePrcnt = NumberEditor(this, QStringLiteral("edTermFeePrcnt"), 6, QStringLiteral(",0.######'%'"));
    const auto label = [this](const QString& text, const QString& name = QString()) {
        auto* l = new QLabel(text, this);
        if (!name.isEmpty())
            l->setObjectName(name);
        return l;
    };
    // Puts the number editor and the day list of a pair into the same grid cell. ShowDayLists
    // finds the stack through the number editor's parent, so both must stay direct children of
    // this holder.
    const auto pair = [this](QWidget* number, QWidget* list) {
        auto* holder = new QWidget(this);
        auto* stack = new QStackedLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(number);
        stack->addWidget(list);
        return holder;
    };
    grid->addWidget(label(QStringLiteral("付款条款")), 0, 0);
    grid->addWidget(edPayTerm, 0, 1, 1, 3);
    m_dayCaptions[0] = label(QStringLiteral("折扣日数"));
    grid->addWidget(m_dayCaptions[0], 1, 0);
    grid->addWidget(pair(edDiscDays, edListDiscDays), 1, 1);
    grid->addWidget(label(QStringLiteral("折扣有效至:")), 1, 2);
    lbTaxDate = label(QString(), QStringLiteral("lbTaxDate"));
    grid->addWidget(lbTaxDate, 1, 3);
    m_dayCaptions[1] = label(QStringLiteral("结欠日数"));
    grid->addWidget(m_dayCaptions[1], 2, 0);
    grid->addWidget(pair(edDueDays, edListDueDays), 2, 1);
    grid->addWidget(label(QStringLiteral("到期日:")), 2, 2);
    lbDueDate = label(QString(), QStringLiteral("lbDueDate"));
    grid->addWidget(lbDueDate, 2, 3);
    grid->addWidget(label(QStringLiteral("提前付款折扣 %")), 3, 0);
    grid->addWidget(edTermDiscPrcnt, 3, 1);
    grid->addWidget(label(QStringLiteral("折扣金额:")), 3, 2);
    lbTaxValue = label(QString(), QStringLiteral("lbTaxValue"));
    grid->addWidget(lbTaxValue, 3, 3);
    grid->addWidget(label(QStringLiteral("过期付款月费 %")), 4, 0);
    grid->addWidget(edTermFeePrcnt, 4, 1);
    grid->addWidget(label(QStringLiteral("每月财务费用:")), 4, 2);
    lbDueValue = label(QString(), QStringLiteral("lbDueValue"));
    grid->addWidget(lbDueValue, 4, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(3, 110);
    layout->addLayout(grid);
    layout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOk = DialogParts::BottomButton(this, bottom, QStringLiteral("确认"), QStringLiteral("btnOk"), true);
    btnCancel = DialogParts::BottomButton(this, bottom, QStringLiteral("取消"), QStringLiteral("btnCancel"), false);
    layout->addLayout(bottom);

    const auto guarded = [this](auto step) { return DialogParts::Guarded(this, step); };
    connect(edPayTerm, &platform::ui::CustomEdit::EditValueChanged, this,
            guarded([this] { edPayTermPropertiesEditValueChanged(); }));
    for (platform::ui::CurrencyEdit* e : {edDiscDays, edDueDays, edTermDiscPrcnt, edTermFeePrcnt})
        connect(e, &platform::ui::CustomEdit::EditValueChanged, this, guarded([this, e] { NumberValidated(e); }));
    connect(edListDiscDays, &platform::ui::CustomEdit::EditValueChanged, this,
            guarded([this] { DayListValidated(edListDiscDays, 1); }));
    // An emptied due day falls back to the month's end, an emptied discount day to the 1st;
    // RecalcDates uses the same defaults.
    connect(edListDueDays, &platform::ui::CustomEdit::EditValueChanged, this,
            guarded([this] { DayListValidated(edListDueDays, 31); }));
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    ShowDayLists(false);
    resize(470, 230);
}

TShowPayTermForm::~TShowPayTermForm() = default;

// Gives 0 without a chosen term or an open list. TermDate then counts plain days, TermText gives
// "未知" and RecalcDates leaves the description alone.
int TShowPayTermForm::TermCase() const
{
    if (!cdsPayTerm->Active() || Empty(edPayTerm->EditValue()))
        return 0;
    const Variant v = cdsPayTerm->Lookup(QStringLiteral("PayTerm"), edPayTerm->EditValue(), QStringLiteral("PayTermCase"));
    return Empty(v) ? 0 : v.ToInt();
}

bool TShowPayTermForm::DayListsShown() const
{
    return m_lists;
}

int TShowPayTermForm::DiscDays() const
{
    return IntOf(DayListsShown() ? edListDiscDays->EditValue() : edDiscDays->EditValue());
}

int TShowPayTermForm::DueDays() const
{
    return IntOf(DayListsShown() ? edListDueDays->EditValue() : edDueDays->EditValue());
}

Decimal TShowPayTermForm::DiscPrcnt() const
{
    return DocArithmetic::Typed(edTermDiscPrcnt->EditValue());
}

Decimal TShowPayTermForm::FeePrcnt() const
{
    return DocArithmetic::Typed(edTermFeePrcnt->EditValue());
}

// Switches both pairs together and sets m_lists, which DiscDays and DueDays follow. No value is
// carried from one editor to the other, so the caller has to fill the pair that becomes visible.
void TShowPayTermForm::ShowDayLists(bool lists)
{
    m_lists = lists;
    for (auto [number, list] : {std::pair<QWidget*, QWidget*>{edDiscDays, edListDiscDays}, {edDueDays, edListDueDays}}) {
        if (auto* stack = qobject_cast<QStackedLayout*>(number->parentWidget()->layout()))
            stack->setCurrentWidget(lists ? list : number);
    }
}

void TShowPayTermForm::FormShow()
{
    // While this is set, choosing the term switches the editors but does not load the term's own
    // days and percentages, which would replace the document's.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    // A fresh copy of the shell's list.
    ClientDataSet& shell = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_PayTerm"));
    cdsPayTerm->Close();
    cdsPayTerm->SetData(shell.Data());
    // The header's term, else the first of the list.
    Variant term(FPayTerm);
    // If the header's term is not in the list, the first row is taken; with an empty list the
    // header's value stays in the editor.
    if (!cdsPayTerm->Locate(QStringLiteral("PayTerm"), term) && !cdsPayTerm->IsEmpty()) {
        cdsPayTerm->First();
        term = cdsPayTerm->FieldByName(QStringLiteral("PayTerm")).Value();
    }
    edPayTerm->SetEditValue(term);
    // Called directly so that m_lists fits the term before the days are filled in, whether or not
    // SetEditValue raised its signal.
    edPayTermPropertiesEditValueChanged();
    // The days the header's dates stand for.
    const int termCase = TermCase();
    // Both dates are read before any day editor is set: NumberValidated recalculates even under
    // FUpdating, and RecalcDates overwrites these labels.
    const QDate taxDate = DateOfLabel(lbTaxDate);
    const QDate dueDate = DateOfLabel(lbDueDate);
    if (m_lists) {
        const int disc = ShowPayTermForm::TermDays(termCase, FDocDate, taxDate);
        const int due = ShowPayTermForm::TermDays(termCase, FDocDate, dueDate);
        // In cases 4 and 6 a 0 means the header had no valid date. The list has no such row, so
        // the editor is emptied and gets its default, 1 or 31.
        edListDiscDays->SetEditValue(disc > 0 ? Variant(disc) : Variant::Null());
        edListDueDays->SetEditValue(due > 0 ? Variant(due) : Variant::Null());
    } else {
        edDiscDays->SetEditValue(Variant(ShowPayTermForm::TermDays(termCase, FDocDate, taxDate)));
        edDueDays->SetEditValue(Variant(ShowPayTermForm::TermDays(termCase, FDocDate, dueDate)));
    }
    // The term's row keeps these values for this showing.
    if (cdsPayTerm->Locate(QStringLiteral("PayTerm"), edPayTerm->EditValue())) {
        // Merging makes these values the row's base state, so the CancelUpdates that follows a
        // change of term returns to them. Choosing another term and then this one again brings
        // back the document's days and percentages, not those of the shell's list.
        cdsPayTerm->Edit();
        cdsPayTerm->FieldByName(QStringLiteral("DiscDays")).SetAsInteger(DiscDays());
        cdsPayTerm->FieldByName(QStringLiteral("DueDays")).SetAsInteger(DueDays());
        cdsPayTerm->FieldByName(QStringLiteral("DiscPrcnt")).SetValue(DiscPrcnt().ToVariant());
        cdsPayTerm->FieldByName(QStringLiteral("FeePrcnt")).SetValue(FeePrcnt().ToVariant());
        cdsPayTerm->Post();
        cdsPayTerm->MergeChangeLog();
    }
    // The dates from the shown term.
    RecalcDates();
    QXDllExport::EndWait(true);
}

void TShowPayTermForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window;
    // reloading then would discard the user's edits.
    if (event->spontaneous())
        return;
    // Exceptions are reported here because they must not pass through Qt's event handling. The
    // catch repeats the EndWait that FormShow may not have reached.
    try {
        FormShow();
    } catch (...) {
        FUpdating = false;
        QXDllExport::EndWait(true);
        platform::ui::ReportCurrentException(this);
    }
    // FormShow's rollback restores the earlier value, which may be true if the caller set it; the
    // editors need it false to react.
    FUpdating = false;
}

void TShowPayTermForm::edPayTermPropertiesEditValueChanged()
{
    const Variant term = edPayTerm->EditValue();
    if (Empty(term) || !cdsPayTerm->Active())
        return;
    // Drops the edits made to the copy since the last merge, including the description RecalcDates
    // wrote, so the chosen term starts from its base values. The row is located afterwards, and
    // the editors are switched even under FUpdating because FormShow relies on it.
    cdsPayTerm->CancelUpdates();
    if (!cdsPayTerm->Locate(QStringLiteral("PayTerm"), term))
        return;
    const int termCase = cdsPayTerm->FieldByName(QStringLiteral("PayTermCase")).AsInteger();
    ShowDayLists(termCase == 4 || termCase == 6);
    if (FUpdating)
        return;
    // Keeps the day lists from recalculating after each assignment; the RecalcDates at the end
    // covers all of them.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    const Variant disc = cdsPayTerm->FieldByName(QStringLiteral("DiscDays")).Value();
    const Variant due = cdsPayTerm->FieldByName(QStringLiteral("DueDays")).Value();
    if (m_lists) {
        // Day counts below 1 have no row in the list, so the 1st is taken for both the discount
        // and the due day.
        edListDiscDays->SetEditValue(IntOf(disc) > 0 ? disc : Variant(1));
        edListDueDays->SetEditValue(IntOf(due) > 0 ? due : Variant(1));
    } else {
        edDiscDays->SetEditValue(disc);
        edDueDays->SetEditValue(due);
    }
    edTermDiscPrcnt->SetEditValue(cdsPayTerm->FieldByName(QStringLiteral("DiscPrcnt")).Value());
    edTermFeePrcnt->SetEditValue(cdsPayTerm->FieldByName(QStringLiteral("FeePrcnt")).Value());
    RecalcDates();
}

void TShowPayTermForm::NumberValidated(platform::ui::CurrencyEdit* editor)
{
    if (Empty(editor->EditValue()))
        editor->SetEditValue(Variant(0));
    RecalcDates();
}

void TShowPayTermForm::DayListValidated(platform::ui::LookupComboBox* editor, int emptyDay)
{
    if (Empty(editor->EditValue()))
        editor->SetEditValue(Variant(emptyDay));
    if (!FUpdating)
        RecalcDates();
}

// The order matters: defaults first, since the dates, description and amounts are all computed
// from the editors. FUpdating keeps the assignments here from loading the term's values again or
// re-entering through DayListValidated.
void TShowPayTermForm::RecalcDates()
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    // Defaults of empty editors.
    for (auto [editor, value] : {std::pair<platform::ui::CustomEdit*, int>{edDiscDays, 0}, {edDueDays, 0},
                                 {edListDiscDays, 1}, {edListDueDays, 31}, {edTermDiscPrcnt, 0}, {edTermFeePrcnt, 0}}) {
        // Hidden editors get their defaults too, so neither editor of a pair is left empty.
        if (Empty(editor->EditValue()))
            editor->SetEditValue(Variant(value));
    }
    // The dates.
    const int termCase = TermCase();
    // For example, case 3 with 30 days from 10 March gives 9 April; case 6 with day 31 from 20
    // March gives 30 April.
    lbTaxDate->setText(DateText(ShowPayTermForm::TermDate(termCase, FDocDate, DiscDays())));
    lbDueDate->setText(DateText(ShowPayTermForm::TermDate(termCase, FDocDate, DueDays())));
    // The lookup shows the description of the values.
    if (termCase != 0 && cdsPayTerm->Locate(QStringLiteral("PayTerm"), edPayTerm->EditValue())) {
        cdsPayTerm->Edit();
        cdsPayTerm->FieldByName(QStringLiteral("TermDesc")).SetAsString(BuildTermDesc());
        cdsPayTerm->Post();
        // The key stays the same; it is assigned again for the sake of the displayed text, which
        // comes from TermDesc.
        edPayTerm->SetEditValue(edPayTerm->EditValue());
    }
    // The amounts.
    const auto money = [this](const Decimal& percent) {
        // Multiplies first and divides once, to 4 decimals: 2 percent of 1234.56 is 2469.12 / 100
        // = 24.6912. The conversion to double serves the display format alone.
        const Decimal v = Decimal::Divide(FDocTotal * percent, DocArithmetic::Hundred(), 4);
        return FFormatStr.isEmpty() ? v.ToString() : platform::FieldFormat::FormatFloat(FFormatStr, v.ToDouble());
    };
    lbTaxValue->setText(money(DiscPrcnt()));
    lbDueValue->setText(money(FeePrcnt()));
}

QString TShowPayTermForm::BuildTermDesc() const
{
    return ShowPayTermForm::TermText(TermCase(), DiscDays(), DueDays(), DiscPrcnt(), true);
}

void TShowPayTermForm::btnOkClick()
{
    // Applies to the day lists alone, since an empty number editor counts as 0 days. The dialog
    // stays open with the focus on the missing value.
    if (m_lists && Empty(edListDueDays->EditValue())) {
        QXUtils::ShowWarningInfo(QStringLiteral("必须指定结欠日数"));
        edListDueDays->setFocus();
        return;
    }
    accept();
}

void TShowPayTermForm::btnCancelClick()
{
    reject();
}
