/*
 * Turns a chosen preset, or two typed dates, into the date range of a list or query and into the
 * SQL condition for it. A choice in the box goes to SelectPreset, which shows the key, lets
 * ApplyPreset compute the dates and then calls OnRefresh if the preset, the frame's visibility and
 * m_loading allow it. Calendar presets are worked out from Today(), accounting presets from
 * posting periods read from the server on first use. Init must run before the box has presets to
 * offer, since it opens their dataset. GetDateRange reads only the two editors, so the condition
 * follows the dates and not the key.
 */
#include "framework/common/pickers/DateifFrame.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"

#include <QHBoxLayout>
#include <QLabel>

using platform::Variant;

namespace {

// An empty value becomes a null QDate, so callers can test isValid() for a missing date instead of
// checking the variant.
QDate AsDate(const Variant& v)
{
    return v.IsEmpty() ? QDate() : v.ToDateTime().Date();
}

// The month must be 1 to 12, as nothing is carried into the next year here. For 2024 and 2 it
// gives 29 February, because daysInMonth knows leap years.
QDate MonthEnd(int year, int month)
{
    const QDate first(year, month, 1);
    return QDate(year, month, first.daysInMonth());
}

QString Iso(const QDate& d)
{
    // In Qt's format MM is the month and mm the minutes, so the capitals matter here, unlike in
    // the editors' own display format.
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

TDateifFrame::TDateifFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DateifFrame"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);
    lbDate = new QLabel(QStringLiteral("日期"), this);
    lbDate->setObjectName(QStringLiteral("lbDate"));
    edDateIf = new platform::ui::LookupComboBox(this);
    edDateIf->setObjectName(QStringLiteral("edDateIf"));
    lbFrom = new QLabel(QStringLiteral("从"), this);
    lbFrom->setObjectName(QStringLiteral("lbFrom"));
    edBeginDate = new platform::ui::DateEdit(this);
    edBeginDate->setObjectName(QStringLiteral("edBeginDate"));
    lbTo = new QLabel(QStringLiteral("至"), this);
    lbTo->setObjectName(QStringLiteral("lbTo"));
    edEndDate = new platform::ui::DateEdit(this);
    edEndDate->setObjectName(QStringLiteral("edEndDate"));
    btnRefresh = new TQXSpeedButton(this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->SetCaption(QStringLiteral("刷新"));
    btnRefresh->setToolTip(QStringLiteral("刷新数据"));
    btnRefresh->SetFlat(true);
    btnRefresh->setFixedSize(44, 22);
    for (platform::ui::DateEdit* e : {edBeginDate, edEndDate}) {
        e->SetShowTime(false);
        e->SetSaveTime(false);
        e->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
        e->setFixedWidth(100);
    }
    edDateIf->setFixedWidth(120);
    row->addWidget(lbDate);
    row->addWidget(edDateIf);
    row->addWidget(lbFrom);
    row->addWidget(edBeginDate);
    row->addWidget(lbTo);
    row->addWidget(edEndDate);
    row->addWidget(btnRefresh);
    row->addStretch(1);

    // Both datasets are made without an owner, so the destructor has to delete them. Neither is
    // opened here: Init opens the presets, LoadPeriods the periods.
    cdsDateIf = new platform::ClientDataSet(QStringLiteral("cdsDateIf"));
    cdsDateIf->SetProviderName(QStringLiteral("QX_BMListProperty"));
    cdsPeriods = new platform::ClientDataSet(QStringLiteral("cdsPeriods"));
    cdsPeriods->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    // The box shows Remark but its edit value is PropValue, the key that ApplyPreset compares
    // with.
    edDateIf->SetListDataSet(cdsDateIf);
    edDateIf->SetKeyFieldNames(QStringLiteral("PropValue"));
    edDateIf->SetListFieldNames(QStringLiteral("Remark"));
    edDateIf->SetShowListHeader(false);
    edDateIf->SetDropDownRows(16);

    // ShowKey also changes the box's value, and m_showing tells that change from a user's choice.
    // Without the test SelectPreset would call itself through ShowKey.
    connect(edDateIf, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        if (!m_showing)
            SelectPreset(PresetKey());
    });
    // This goes through ShowKey and not SelectPreset, so a changed date never reaches OnRefresh by
    // this path.
    for (platform::ui::DateEdit* e : {edBeginDate, edEndDate})
        connect(e, &platform::ui::CustomEdit::EditValueChanged, this, [this] { ShowKey(QStringLiteral("C")); });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { btnRefreshClick(); });
}

// The box is a child widget and outlives this body, so it must let go of its list dataset before
// that dataset is deleted.
TDateifFrame::~TDateifFrame()
{
    edDateIf->SetListDataSet(nullptr);
    delete cdsDateIf;
    delete cdsPeriods;
}

QDate TDateifFrame::Today() const
{
    return QXDllExport::GetSysDate().Date();
}

void TDateifFrame::Init(const QString& presetKey)
{
    // While this is set SelectPreset computes dates but does not call OnRefresh. The local Done
    // object clears it on every way out, also when opening the presets throws; otherwise the frame
    // would never reload on a preset again.
    m_loading = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_loading};
    for (QLabel* l : {lbDate, lbFrom, lbTo})
        l->setFont(font());
    const QDate today = Today();
    // The range is filled before the preset is applied, because some keys leave the dates alone,
    // such as "C" or "AC" without open system data. On 31 March it starts at 1 March.
    SetDates(today.addDays(-30), today);
    // Closed first so that Init can be called again on a frame whose presets are already open.
    cdsDateIf->Close();
    cdsDateIf->SetRemoteServer(QXDllExport::ShellConnection);
    cdsDateIf->SetCommandText(QStringLiteral("WHERE (PropType = 'Dataif') ORDER BY PropType, SortNo"));
    cdsDateIf->Open();
    SelectPreset(presetKey);
}

TDateifFrame* TDateifFrame::ForQuery(QWidget* parent, platform::ui::EditStyle* style, std::function<void(bool)> refresh)
{
    auto* frame = new TDateifFrame(parent);
    frame->setObjectName(QStringLiteral("DateifFrame"));
    frame->SetStyle(style, false);
    frame->Init(QStringLiteral("AC"));
    // Init has already cleared m_loading here, so what keeps this call from reloading is that
    // OnRefresh is still empty. The assignment of OnRefresh must therefore stay below it.
    frame->SelectPreset(QStringLiteral("M"));
    frame->OnRefresh = std::move(refresh);
    return frame;
}

void TDateifFrame::SetStyle(platform::ui::EditStyle* style, bool readOnly)
{
    for (platform::ui::CustomEdit* e : std::initializer_list<platform::ui::CustomEdit*>{edDateIf, edBeginDate, edEndDate}) {
        e->SetStyleController(style);
        e->SetReadOnly(readOnly);
    }
}

QString TDateifFrame::PresetKey() const
{
    const Variant v = edDateIf->EditValue();
    // With nothing chosen the key is an empty string. ApplyPreset matches no branch for it and
    // returns true, so the dates stay and a reload may follow.
    return v.IsEmpty() ? QString() : v.ToString();
}

QDate TDateifFrame::BeginDate() const
{
    return AsDate(edBeginDate->EditValue());
}

QDate TDateifFrame::EndDate() const
{
    return AsDate(edEndDate->EditValue());
}

// An invalid date empties its editor instead of being refused; GetDateRange later rejects the
// empty editor.
void TDateifFrame::SetDates(const QDate& begin, const QDate& end)
{
    edBeginDate->SetEditValue(begin.isValid() ? Variant(platform::DateTime::FromDate(begin)) : Variant::Null());
    edEndDate->SetEditValue(end.isValid() ? Variant(platform::DateTime::FromDate(end)) : Variant::Null());
}

void TDateifFrame::ShowKey(const QString& key)
{
    m_showing = true;
    edDateIf->SetEditValue(Variant(key));
    m_showing = false;
}

void TDateifFrame::SelectPreset(const QString& key)
{
    ShowKey(key);
    // ApplyPreset has to stand first in this condition: the dates must be set even when the frame
    // is hidden or loading, and only the reload depends on the other tests.
    if (ApplyPreset(key) && isVisible() && !m_loading && OnRefresh)
        OnRefresh(true);
}

// Reloads with the dates as they stand. Neither the preset nor the frame's visibility is looked
// at.
void TDateifFrame::btnRefreshClick()
{
    if (OnRefresh)
        OnRefresh(true);
}

// Reads the periods once and keeps them open, so frames that never use an accounting preset cost
// no request. Last year's rows are needed for "PAY" and for "PA" when today lies in the year's
// first period.
void TDateifFrame::LoadPeriods()
{
    if (cdsPeriods->Active())
        return;
    const int year = Today().year();
    cdsPeriods->SetRemoteServer(QXDllExport::ShellConnection);
    cdsPeriods->SetCommandText(QStringLiteral("WHERE (Year = %1 OR Year = %2) ORDER BY Year, No").arg(year).arg(year - 1));
    cdsPeriods->Open();
    // PeriodsOf passes the rows on in this order, and ApplyPreset relies on it when it takes
    // first(), last() or the period before.
    cdsPeriods->SetIndexFieldNames(QStringLiteral("Year;No"));
}

// Only the session's year and the one before are loaded, so another year gives an empty list. The
// scan moves the cursor of cdsPeriods.
QList<TDateifFrame::Period> TDateifFrame::PeriodsOf(int year)
{
    LoadPeriods();
    QList<Period> out;
    for (cdsPeriods->First(); !cdsPeriods->Eof(); cdsPeriods->Next())
        if (cdsPeriods->FieldByName(QStringLiteral("Year")).AsInteger() == year)
            out.append({AsDate(cdsPeriods->FieldByName(QStringLiteral("PostingFrom")).Value()),
                        AsDate(cdsPeriods->FieldByName(QStringLiteral("PostingTo")).Value()),
                        cdsPeriods->FieldByName(QStringLiteral("No")).AsInteger()});
    return out;
}

// Branches that find no data either return false, which stops the reload, or leave the dates and
// still return true.
bool TDateifFrame::ApplyPreset(const QString& key)
{
    const QDate t = Today();
    const int y = t.year();
    const int m = t.month();
    // Integer division gives the quarter's first month: for August (8 - 1) / 3 is 2, and 2 * 3 + 1
    // is 7, July.
    const int quarterFirst = (m - 1) / 3 * 3 + 1;
    // Wednesday 15 May 2024 is day 3, so two days are taken off and 13 May results. Sunday 19 May
    // is day 7, loses six and gives the same Monday.
    const QDate monday = t.addDays(1 - t.dayOfWeek());   // Monday is day 1, Sunday day 7
    if (key == u"D") {
        SetDates(t, t);
    } else if (key == u"W") {
        SetDates(monday, monday.addDays(6));
    } else if (key == u"M") {
        SetDates(QDate(y, m, 1), MonthEnd(y, m));
    } else if (key == u"S") {
        SetDates(QDate(y, quarterFirst, 1), MonthEnd(y, quarterFirst + 2));
    } else if (key == u"Y") {
        SetDates(QDate(y, 1, 1), QDate(y, 12, 31));
    } else if (key == u"PW") {
        SetDates(monday.addDays(-7), monday.addDays(-1));
    } else if (key == u"PM") {
        // Counting back from the first of the month lets addMonths carry the year: from 1 January
        // 2024 it gives 1 December 2023.
        const QDate first = QDate(y, m, 1).addMonths(-1);
        SetDates(first, MonthEnd(first.year(), first.month()));
    } else if (key == u"PS") {
        const QDate first = QDate(y, quarterFirst, 1).addMonths(-3);
        // A quarter starts in month 1, 4, 7 or 10, so adding 2 never passes 12. In the first
        // quarter the step back leads to October of the year before, and the range ends on 31
        // December.
        SetDates(first, MonthEnd(first.year(), first.month() + 2));
    } else if (key == u"PY") {
        SetDates(QDate(y - 1, 1, 1), QDate(y - 1, 12, 31));
    } else if (key == u"AC") {
        platform::ClientDataSet* info = QXDllExport::SysInitInfoData;
        if (info && info->Active())
            SetDates(AsDate(info->FieldByName(QStringLiteral("GLNowPostingFrom")).Value()),
                     AsDate(info->FieldByName(QStringLiteral("GLNowPostingTo")).Value()));
    } else if (key == u"A" || key == u"PA") {
        const QList<Period> year = PeriodsOf(y);
        if (year.isEmpty())
            return false;
        int at = -1;
        // Both ends of a period belong to it, and the search stops at the first period that holds
        // today.
        for (int i = 0; i < year.size() && at < 0; ++i)
            if (year[i].from <= t && t <= year[i].to)
                at = i;
        if (at < 0)
            return true;   // no period holds today: the dates stay, the owner reloads
        if (key == u"A") {
            SetDates(year[at].from, year[at].to);
        } else if (at > 0) {
            SetDates(year[at - 1].from, year[at - 1].to);
        } else {
            // Today lies in the year's first period, so the one before it is the last period of
            // the previous year.
            const QList<Period> before = PeriodsOf(y - 1);
            if (before.isEmpty())
                return false;
            SetDates(before.last().from, before.last().to);
        }
    } else if (key == u"AY" || key == u"PAY") {
        const QList<Period> year = PeriodsOf(key == u"AY" ? y : y - 1);
        if (year.isEmpty())
            return false;
        SetDates(year.first().from, year.last().to);
    } else if (key == u"DUE") {
        // The range starts the day after the PostingTo of the highest PeriodID whose GLPost is 1.
        // If that date is 31 March, it starts on 1 April.
        platform::ClientDataSet periods(QStringLiteral("cdsDue"));
        periods.SetRemoteServer(QXDllExport::ShellConnection);
        periods.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
        periods.SetCommandText(QStringLiteral("TOP 1 WHERE ISNULL(GLPost,0) = 1 ORDER BY PeriodID DESC"));
        periods.Open();
        QDate begin;
        if (!periods.IsEmpty()) {
            begin = AsDate(periods.FieldByName(QStringLiteral("PostingTo")).Value()).addDays(1);
        } else if (platform::ClientDataSet* info = QXDllExport::SysInitInfoData; info && info->Active()) {
            // No period has GLPost set, so the start is the PostingFrom of the period named by
            // GLStartPeriodID. The dataset is closed before its command is changed and opened
            // again.
            periods.Close();
            periods.SetCommandText(QStringLiteral("TOP 1 WHERE PeriodID = %1")
                                       .arg(info->FieldByName(QStringLiteral("GLStartPeriodID")).AsInteger()));
            periods.Open();
            if (!periods.IsEmpty())
                begin = AsDate(periods.FieldByName(QStringLiteral("PostingFrom")).Value());
        }
        // When neither lookup gives a date, the begin date already in the editor is kept.
        if (!begin.isValid())
            begin = BeginDate();
        // The start can lie after today. On 20 March with a start of 1 April the two are swapped
        // to 20 March to 1 April, since GetDateRange rejects an end before the begin.
        if (begin.isValid() && t < begin)
            SetDates(t, begin);
        else
            SetDates(begin, t);
    } else if (key == u"C") {
        return false;
    }
    return true;
}

// The editor at fault gets the focus before the throw, so the user is already in it when the
// message appears. Equal dates pass.
QString TDateifFrame::GetDateRange(const QString& field)
{
    const QDate begin = BeginDate();
    const QDate end = EndDate();
    if (!begin.isValid()) {
        edBeginDate->setFocus();
        throw platform::Error(QStringLiteral("输入开始日期无效！"));
    }
    if (!end.isValid()) {
        edEndDate->setFocus();
        throw platform::Error(QStringLiteral("输入截止日期无效！"));
    }
    if (end < begin) {
        edBeginDate->setFocus();
        throw platform::Error(QStringLiteral("输入开始日期不能大于截止日期！"));
    }
    // The field name is put into the text twice, exactly as given. DocDate with 1 and 31 March
    // 2024 gives DocDate >= '2024-03-01' AND DocDate <= '2024-03-31'.
    return field + QStringLiteral(" >= '") + Iso(begin) + QStringLiteral("' AND ") + field + QStringLiteral(" <= '") +
           Iso(end) + u'\'';
}
