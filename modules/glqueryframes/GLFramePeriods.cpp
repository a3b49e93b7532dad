/*
 * Keeps the begin and end period inputs of a frame consistent and turns them into posting periods
 * written to its condition record. An edit and its spin box form a pair: user input in either goes
 * through Validate, which fills gaps, moves the other side along and emits Changed, while
 * m_showing keeps the class's own writes from coming back as input. ReadPeriod does the database
 * reads for both the inputs and passed conditions, reusing one dataset, so a result is copied into
 * a PostingPeriod before the next read. ResolvePeriods is the last step before a load and leaves
 * the record posted.
 */
#include "modules/glqueryframes/GLFramePeriods.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace glqueryframes {

namespace {

// With digits 0 the length is unlimited. Both patterns accept empty text, which matters because
// QLineEdit holds back editingFinished while its validator refuses the text, and an emptied edit
// has to reach Validate to get its default.
QLineEdit* DigitsEdit(QWidget* parent, const char* name, int digits, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(digits > 0 ? QStringLiteral("[0-9]{0,%1}").arg(digits) : QStringLiteral("[0-9]*")), edit));
    edit->setFixedWidth(width);
    return edit;
}

QSpinBox* SpinButton(QWidget* parent, const char* name, int low, int high)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Wide enough for little more than the arrows; the number itself is shown by the edit next to
    // it.
    spin->setFixedWidth(18);
    return spin;
}

// Lets frames with different record layouts share the same defaults: a field that the record lacks
// is skipped, where FieldByName would insist on it.
void SetIfPresent(platform::ClientDataSet& where, const char* name, const platform::Variant& value)
{
    if (platform::Field* f = where.FindField(QLatin1String(name)))
        f->SetValue(value);
}

} // namespace

PeriodInputs::PeriodInputs(QWidget* parent, const PeriodRules& rules) : QObject(parent), m_rules(rules)
{
    edBeginYear = DigitsEdit(parent, "edBeginYear", 4, 40);
    sbBeginYear = SpinButton(parent, "sbBeginYear", YearMin, YearMax);
    edBeginPeriod = DigitsEdit(parent, "edBeginPeriod", 0, 24);
    sbBeginPeriod = SpinButton(parent, "sbBeginPeriod", 1, rules.periodMax);
    edEndYear = DigitsEdit(parent, "edEndYear", 4, 40);
    sbEndYear = SpinButton(parent, "sbEndYear", YearMin, YearMax);
    edEndPeriod = DigitsEdit(parent, "edEndPeriod", 0, 24);
    sbEndPeriod = SpinButton(parent, "sbEndPeriod", 1, rules.periodMax);
    // A replaceable function, asked only when the begin year is empty or 0, so the date is read at
    // that moment and not when the frame is made.
    Today = [] { return QXDllExport::GetSysDate().Date(); };

    const struct {
        QLineEdit* edit;
        QSpinBox* spin;
        Side side;
    } inputs[] = {{edBeginYear, sbBeginYear, Side::BeginYear},
                  {edBeginPeriod, sbBeginPeriod, Side::BeginPeriod},
                  {edEndYear, sbEndYear, Side::EndYear},
                  {edEndPeriod, sbEndPeriod, Side::EndPeriod}};
    for (const auto& in : inputs) {
        // Copied into locals because the handlers outlive the inputs array, which is gone when the
        // constructor returns.
        const Side side = in.side;
        QLineEdit* edit = in.edit;
        connect(edit, &QLineEdit::editingFinished, this, [this, side] { Validate(side); });
        connect(in.spin, &QSpinBox::valueChanged, this, [this, edit, side](int value) {
            if (m_showing)
                return;
            // Validate reads the edit and not the spin box, so the new number has to be written
            // there first.
            edit->setText(QString::number(value));
            Validate(side);
        });
    }
}

// Only arranges the controls, which the constructor has already made as children of the frame. The
// labels are made here, so a second call would add a second set of them.
void PeriodInputs::AddTo(QBoxLayout& row)
{
    auto* parent = qobject_cast<QWidget*>(QObject::parent());
    auto* caption = new QLabel(QStringLiteral("会计期间"), parent);
    caption->setObjectName(QStringLiteral("lbPeriod"));
    auto label = [parent](const QString& text, const char* name) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const bool units = m_rules.unitLabels;
    row.addWidget(caption);
    for (QWidget* w : std::initializer_list<QWidget*>{edBeginYear, sbBeginYear})
        row.addWidget(w);
    if (units)
        row.addWidget(label(QStringLiteral("年"), "lbBeginYearUnit"));
    row.addWidget(edBeginPeriod);
    row.addWidget(sbBeginPeriod);
    row.addWidget(label(units ? QStringLiteral("期 - 至") : QStringLiteral("至"), "lbPeriodTo"));
    row.addWidget(edEndYear);
    row.addWidget(sbEndYear);
    if (units)
        row.addWidget(label(QStringLiteral("年"), "lbEndYearUnit"));
    row.addWidget(edEndPeriod);
    row.addWidget(sbEndPeriod);
    if (units)
        row.addWidget(label(QStringLiteral("期"), "lbEndPeriodUnit"));
}

int PeriodInputs::BeginYear() const
{
    return sbBeginYear->value();
}

int PeriodInputs::BeginPeriod() const
{
    return sbBeginPeriod->value();
}

int PeriodInputs::EndYear() const
{
    return sbEndYear->value();
}

int PeriodInputs::EndPeriod() const
{
    return sbEndPeriod->value();
}

// Writes one value into a pair without setting off validation. The spin box goes first because it
// limits the value to its range, and the edit then shows the limited number: with a highest period
// of 12, a typed 15 appears as 12 in both.
void PeriodInputs::Show(QLineEdit* edit, QSpinBox* spin, int value)
{
    // Restoring the earlier value instead of clearing the flag keeps a surrounding write
    // protected.
    const bool was = m_showing;
    m_showing = true;
    spin->setValue(value);
    edit->setText(QString::number(spin->value()));
    m_showing = was;
}

// Sets the begin pair as given, without moving the end side and without Changed. A caller that
// sets one side alone has to keep the order of the two itself; SetEnd works the same way.
void PeriodInputs::SetBegin(int year, int no)
{
    Show(edBeginYear, sbBeginYear, year);
    Show(edBeginPeriod, sbBeginPeriod, no);
}

void PeriodInputs::SetEnd(int year, int no)
{
    Show(edEndYear, sbEndYear, year);
    Show(edEndPeriod, sbEndPeriod, no);
}

void PeriodInputs::SetCurrentPeriod(platform::ClientDataSet& periods)
{
    PostingPeriod now;
    // A missing GLNowPeriodID is searched as 0. When no period is found the inputs keep what they
    // show.
    if (!ReadPeriod(periods, QStringLiteral("WHERE PeriodID = %1").arg(SysInitNumber("GLNowPeriodID")), now))
        return;
    SetBegin(now.year, now.no);
    SetEnd(now.year, now.no);
}

void PeriodInputs::ValidateBeginYear()
{
    Validate(Side::BeginYear);
}

void PeriodInputs::ValidateBeginPeriod()
{
    Validate(Side::BeginPeriod);
}

void PeriodInputs::ValidateEndYear()
{
    Validate(Side::EndYear);
}

void PeriodInputs::ValidateEndPeriod()
{
    Validate(Side::EndPeriod);
}

void PeriodInputs::Validate(Side side)
{
    if (m_showing)
        return;
    QLineEdit* edit = side == Side::BeginYear     ? edBeginYear
                      : side == Side::BeginPeriod ? edBeginPeriod
                      : side == Side::EndYear     ? edEndYear
                                                  : edEndPeriod;
    QSpinBox* spin = side == Side::BeginYear     ? sbBeginYear
                     : side == Side::BeginPeriod ? sbBeginPeriod
                     : side == Side::EndYear     ? sbEndYear
                                                 : sbEndPeriod;
    // toInt gives 0 for empty text and also for a number too large for an int, so both take the
    // default below.
    const int typed = edit->text().trimmed().toInt();
    int value = typed;
    if (typed == 0) {   // empty or "0"
        // An empty end input takes the begin side's value, while an empty begin period becomes the
        // first of the year.
        switch (side) {
        case Side::BeginYear: value = Today().year(); break;
        case Side::BeginPeriod: value = 1; break;
        case Side::EndYear: value = BeginYear(); break;
        case Side::EndPeriod: value = BeginPeriod(); break;
        }
    }
    // Has to come before the coupling, which compares the spin values and therefore needs the new
    // one in place and within range.
    Show(edit, spin, value);

    // Coupling: the side that was not edited follows the edited one.
    const bool beginEdited = side == Side::BeginYear || side == Side::BeginPeriod;
    // With 2022/10 to 2023/3, a begin year of 2024 first raises the end year to 2024. The period
    // test below then finds 3 before 10 and sets the end to 2024/10.
    if (side == Side::BeginYear && BeginYear() > EndYear())
        Show(edEndYear, sbEndYear, BeginYear());
    if (side == Side::EndYear && EndYear() < BeginYear())
        Show(edBeginYear, sbBeginYear, EndYear());
    // Comes after the years are aligned, because periods can only be compared within the same
    // year. In different years a smaller end period is a valid range.
    if (BeginYear() == EndYear() && EndPeriod() < BeginPeriod()) {
        if (beginEdited)
            Show(edEndPeriod, sbEndPeriod, BeginPeriod());
        else
            Show(edBeginPeriod, sbBeginPeriod, EndPeriod());
    }
    // Sent once for each validation, even when no value changed, since the writes above raise no
    // signals of their own.
    emit Changed();
}

// Replaces whatever the dataset held with the result of commandText and copies the first row into
// out. Without a row it returns false and leaves out as it was, so callers can go on using their
// earlier value.
bool ReadPeriod(platform::ClientDataSet& periods, const QString& commandText, PostingPeriod& out)
{
    periods.Close();
    periods.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    periods.SetRemoteServer(QXDllExport::ShellConnection);
    periods.SetCommandText(commandText);
    periods.Open();
    if (periods.IsEmpty())
        return false;
    out.id = periods.FieldByName(QStringLiteral("PeriodID")).AsInteger();
    out.year = periods.FieldByName(QStringLiteral("Year")).AsInteger();
    out.no = periods.FieldByName(QStringLiteral("No")).AsInteger();
    out.code = periods.FieldByName(QStringLiteral("PeriodCode")).AsString();
    out.from = periods.FieldByName(QStringLiteral("PostingFrom")).Value();
    out.to = periods.FieldByName(QStringLiteral("PostingTo")).Value();
    return true;
}

// Drops the record's previous rows and fields and leaves it open but empty. The order of the table
// becomes the order of the fields, and count may stop short of the table's end.
void CreateRecord(platform::ClientDataSet& record, const RecordField* fields, int count)
{
    record.Close();
    record.ClearFields();
    for (int i = 0; i < count; ++i)
        record.AddField(QLatin1String(fields[i].name), fields[i].type, fields[i].size);
    record.CreateDataSet();
}

// Neither starts an edit nor posts, so the caller needs a row in edit or insert. The Begin and End
// account and period fields are not touched.
void SetConditionDefaults(platform::ClientDataSet& record, bool onlyIsNode, int beginLevels, int endLevels)
{
    using platform::Variant;
    SetIfPresent(record, "DataType", Variant(1001));
    SetIfPresent(record, "CurrCode", Variant(QStringLiteral("ALLCUR")));
    SetIfPresent(record, "BeginCurrCode", Variant(QXDllExport::SysValues.SysCur));
    SetIfPresent(record, "OnlyIsNode", Variant(onlyIsNode));
    SetIfPresent(record, "BeginLevels", Variant(beginLevels));
    SetIfPresent(record, "EndLevels", Variant(endLevels));
    SetIfPresent(record, "BeingTag", Variant(false));
    SetIfPresent(record, "BeingBalanceTag", Variant(false));
    SetIfPresent(record, "DueTag", Variant(true));
    SetIfPresent(record, "Frozen", Variant(true));
    SetIfPresent(record, "IsOffsetting", Variant(false));
}

// True means that passed is open on at least one row. Text that cannot be parsed, and data without
// a row, both end with the dataset closed and a warning to the user, and no exception reaches the
// caller.
bool ReadPassedRecord(platform::ClientDataSet& passed, const QString& xml)
{
    try {
        passed.Close();
        passed.SetXMLData(xml);
        if (passed.Active() && !passed.IsEmpty())
            return true;
    } catch (...) {
    }
    passed.Close();
    QXDllExport::ShellWarning(QStringLiteral("传入的查询条件无法读取，查询条件未改变。"));
    return false;
}

// Merges an absent field and a null one into nullptr, so callers need one test. The pointer refers
// into passed and is good only while that dataset keeps its fields.
const platform::Field* PassedField(const platform::ClientDataSet& passed, const char* name)
{
    const platform::Field* f = passed.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f : nullptr;
}

// Each side is optional: a side that was not passed keeps its inputs and record fields, and its
// PostingPeriod stays in the default state set here. False means that a passed id has no period.
// The begin side is written before the end side is read, and where is left in edit for the caller
// to post.
bool TakePassedPeriods(const platform::ClientDataSet& passed, platform::ClientDataSet& periods, PeriodInputs& inputs,
                       platform::ClientDataSet& where, PostingPeriod& begin, PostingPeriod& end)
{
    begin = {};
    end = {};
    EditRecord(where);
    if (const platform::Field* f = PassedField(passed, "BeginPeriodID")) {
        if (!ReadPeriod(periods, QStringLiteral("WHERE PeriodID = %1").arg(f->AsInteger()), begin))
            return false;
        WriteBeginPeriod(where, begin);
        inputs.SetBegin(begin.year, begin.no);
    }
    if (const platform::Field* f = PassedField(passed, "EndPeriodID")) {
        if (!ReadPeriod(periods, QStringLiteral("WHERE PeriodID = %1").arg(f->AsInteger()), end))
            return false;
        WriteEndPeriod(where, end);
        inputs.SetEnd(end.year, end.no);
    }
    return true;
}

// Year and number together name one period, and TOP 1 limits the read to a single row.
QString PeriodByNumber(int year, int no)
{
    return QStringLiteral("TOP 1 WHERE Year = %1 AND No = %2").arg(year).arg(no);
}

// A missing, closed or empty dataset and an unknown field all give a null Variant, so callers need
// not test the system data themselves.
platform::Variant SysInitValue(const char* field)
{
    const platform::ClientDataSet* info = QXDllExport::SysInitInfoData;
    const platform::Field* f =
        info && info->Active() && !info->IsEmpty() ? info->FindField(QLatin1String(field)) : nullptr;
    return f ? f->Value() : platform::Variant();
}

int SysInitNumber(const char* field)
{
    const platform::Variant v = SysInitValue(field);
    return v.IsNull() ? 0 : v.ToInt();
}

bool ReadStartPeriod(platform::ClientDataSet& periods, PostingPeriod& start)
{
    const int id = SysInitNumber("GLStartPeriodID");
    // An id of 0 stands for a start period that is not set and skips the query.
    return id > 0 && ReadPeriod(periods, QStringLiteral("WHERE PeriodID = %1").arg(id), start);
}

// Raises a begin period that lies before the ledger's start. With start id 13, a begin id of 9 is
// replaced by period 13, while 13 or 20 stays and gives false without a read. Ids are compared
// instead of dates, so this relies on later periods having higher ids.
bool TakeStartPeriod(platform::ClientDataSet& periods, PostingPeriod& begin)
{
    PostingPeriod start;
    if (begin.id >= SysInitNumber("GLStartPeriodID") || !ReadStartPeriod(periods, start))
        return false;
    begin = start;
    return true;
}

PostingPeriod ReadBeginPeriod(PeriodInputs& inputs, platform::ClientDataSet& periods)
{
    PostingPeriod begin;
    if (!ReadPeriod(periods, PeriodByNumber(inputs.BeginYear(), inputs.BeginPeriod()), begin)) {
        // The focus is moved before the throw, so the user is in the refused input once the error
        // has been shown.
        inputs.edBeginYear->setFocus();
        throw platform::Error(QStringLiteral("输入开始会计期间无效。"));
    }
    return begin;
}

PostingPeriod ReadEndPeriod(PeriodInputs& inputs, platform::ClientDataSet& periods)
{
    PostingPeriod end;
    if (!ReadPeriod(periods, PeriodByNumber(inputs.EndYear(), inputs.EndPeriod()), end)) {
        inputs.edEndYear->setFocus();
        throw platform::Error(QStringLiteral("输入结束会计期间无效。"));
    }
    return end;
}

// Expects where to be in edit and to have all three fields. BeginDate takes the first day of its
// period and EndDate, in WriteEndPeriod, the last day of its own, so together they cover both
// periods in full.
void WriteBeginPeriod(platform::ClientDataSet& where, const PostingPeriod& begin)
{
    where.FieldByName(QStringLiteral("BeginPeriodID")).SetValue(platform::Variant(begin.id));
    where.FieldByName(QStringLiteral("BeginPeriodCode")).SetValue(platform::Variant(begin.code));
    where.FieldByName(QStringLiteral("BeginDate")).SetValue(begin.from);
}

void WriteEndPeriod(platform::ClientDataSet& where, const PostingPeriod& end)
{
    where.FieldByName(QStringLiteral("EndPeriodID")).SetValue(platform::Variant(end.id));
    where.FieldByName(QStringLiteral("EndPeriodCode")).SetValue(platform::Variant(end.code));
    where.FieldByName(QStringLiteral("EndDate")).SetValue(end.to);
}

// Throws when the inputs name a period that does not exist. The begin side is settled and posted
// first, because the end is then measured against the begin period that is really used.
void ResolvePeriods(PeriodInputs& inputs, platform::ClientDataSet& periods, platform::ClientDataSet& where)
{
    PostingPeriod begin = ReadBeginPeriod(inputs, periods);
    // The inputs are changed too, so the frame shows the period that the query runs with.
    if (TakeStartPeriod(periods, begin))
        inputs.SetBegin(begin.year, begin.no);
    EditRecord(where);
    if (inputs.Rules().writeBeginYear)
        SetIfPresent(where, "BeginYear", platform::Variant(begin.year));
    WriteBeginPeriod(where, begin);
    where.Post();

    PostingPeriod end = ReadEndPeriod(inputs, periods);
    // Can happen although the inputs are in order: if the begin was raised to start id 13 and the
    // end is 10, the end becomes 13 as well.
    if (end.id < begin.id) {
        end = begin;
        inputs.SetEnd(end.year, end.no);
    }
    // Needed a second time, since the Post after the begin side has taken the record out of edit.
    EditRecord(where);
    WriteEndPeriod(where, end);
    where.Post();
}

} // namespace glqueryframes
