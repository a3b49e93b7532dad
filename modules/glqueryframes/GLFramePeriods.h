#pragma once
// The period range of the GL query frames, one implementation for all of
// them: the four inputs (begin year, begin period, end year, end period,
// each an edit with a spin button), their coupling rules, the current GL
// period as the default and the resolution of the inputs into period ids
// of the condition record.
//
// Inputs. Years take exactly four digits (spin 1500 to 2500), periods
// digits (spin 1 to `periodMax`: 13 for the general-ledger frame, 60 for
// the multi-column and the auxiliary-item frames). An edit is checked when
// it is left and mirrored into its spin button; a spin change is shown in
// its edit and checked the same way. Empty or "0": begin year the year of
// the session date, begin period 1, end year the begin year, end period the
// begin period. Coupling afterwards: a begin year past the end year moves
// the end year to it, an end year below the begin year moves the begin
// year to it; with equal years and the end period below the begin period,
// the side that was not edited takes the edited side's period.
//
// Resolution (ResolvePeriods): the begin period "TOP 1 WHERE Year = y AND
// No = n" of QX_FINPostingPeriods (none: the begin year edit takes the
// focus and "输入开始会计期间无效。" is thrown); a period before the GL
// start period (GLStartPeriodID of CDS_SysInitInfo) becomes the start
// period and the begin inputs show it; the end period likewise ("输入结束
// 会计期间无效。"), an end before the begin becomes the begin period and the
// end inputs show it. The record receives BeginPeriodID, BeginDate,
// BeginPeriodCode (and BeginYear where the record has it and the rules
// ask for it), EndPeriodID, EndDate, EndPeriodCode; BeginDate is the
// begin period's PostingFrom, EndDate the end period's PostingTo (its last
// day, as printing reads it). The record keeps what was resolved before a
// failure.

#include "platform/core/Variant.h"
#include "platform/data/FieldType.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

class QBoxLayout;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace platform {
class ClientDataSet;
class Field;
}

namespace glqueryframes {

// What differs between the frames' period ranges.
struct PeriodRules {
    int periodMax = 13;        // top of the period spin buttons
    bool writeBeginYear = true;   // ResolvePeriods writes BeginYear
    bool unitLabels = false;      // "年" after each year, "期 - 至" and "期" after the periods
};

inline constexpr int YearMin = 1500;
inline constexpr int YearMax = 2500;

// One period row of QX_FINPostingPeriods.
struct PostingPeriod {
    int id = 0;
    int year = 0;
    int no = 0;
    QString code;
    platform::Variant from, to;   // PostingFrom, PostingTo
};

class PeriodInputs : public QObject {
    Q_OBJECT
public:
    // The eight controls are made as children of parent (named as the
    // frames name them: edBeginYear, sbBeginYear, edBeginPeriod, ...); the
    // frame places them.
    PeriodInputs(QWidget* parent, const PeriodRules& rules);

    QLineEdit* edBeginYear = nullptr;
    QSpinBox* sbBeginYear = nullptr;
    QLineEdit* edBeginPeriod = nullptr;
    QSpinBox* sbBeginPeriod = nullptr;
    QLineEdit* edEndYear = nullptr;
    QSpinBox* sbEndYear = nullptr;
    QLineEdit* edEndPeriod = nullptr;
    QSpinBox* sbEndPeriod = nullptr;

    const PeriodRules& Rules() const { return m_rules; }

    // Adds "会计期间", the begin inputs, "至" and the end inputs to a row of
    // the frame.
    void AddTo(QBoxLayout& row);

    // The spin values.
    int BeginYear() const;
    int BeginPeriod() const;
    int EndYear() const;
    int EndPeriod() const;
    // Shows a year and period in the edits and spin buttons of one side,
    // without the coupling rules.
    void SetBegin(int year, int no);
    void SetEnd(int year, int no);
    // Both sides := the year and number of the current GL period
    // (GLNowPeriodID of CDS_SysInitInfo), read into periods with "WHERE
    // PeriodID = " and that id; the inputs stay as they are when the
    // account set names no current period.
    void SetCurrentPeriod(platform::ClientDataSet& periods);

    // The checks run when an edit is left (public for the frames' tests
    // and for owners that set a text themselves).
    void ValidateBeginYear();
    void ValidateBeginPeriod();
    void ValidateEndYear();
    void ValidateEndPeriod();

    // The session date (GetSysDate); tests may replace it.
    std::function<QDate()> Today;

signals:
    // A check or a spin changed the inputs.
    void Changed();

private:
    enum class Side { BeginYear, BeginPeriod, EndYear, EndPeriod };
    void Validate(Side side);
    void Show(QLineEdit* edit, QSpinBox* spin, int value);

    PeriodRules m_rules;
    bool m_showing = false;
};

// Reads the first period that commandText of QX_FINPostingPeriods gives
// into periods (opened on the shell's connection); false when none.
bool ReadPeriod(platform::ClientDataSet& periods, const QString& commandText, PostingPeriod& out);

// The command text of QX_FINPostingPeriods for a year and period number.
QString PeriodByNumber(int year, int no);

// A value of the shell's CDS_SysInitInfo: null (0) when the account set
// has no such record or field.
platform::Variant SysInitValue(const char* field);
int SysInitNumber(const char* field);

// The GL start period (GLStartPeriodID of CDS_SysInitInfo) read into
// periods; false when the account set names none.
bool ReadStartPeriod(platform::ClientDataSet& periods, PostingPeriod& start);
// A begin period before the GL start becomes the start period (read only
// then); true when it did.
bool TakeStartPeriod(platform::ClientDataSet& periods, PostingPeriod& begin);

// The begin (end) period the inputs name, read into periods; none: the
// begin (end) year edit takes the focus and "输入开始会计期间无效。"
// ("输入结束会计期间无效。") is thrown.
PostingPeriod ReadBeginPeriod(PeriodInputs& inputs, platform::ClientDataSet& periods);
PostingPeriod ReadEndPeriod(PeriodInputs& inputs, platform::ClientDataSet& periods);

// Writes a period into the record (in edit): BeginPeriodID, BeginPeriodCode
// and BeginDate (its PostingFrom), or EndPeriodID, EndPeriodCode and
// EndDate (its PostingTo, the last day, as printing reads it).
void WriteBeginPeriod(platform::ClientDataSet& where, const PostingPeriod& begin);
void WriteEndPeriod(platform::ClientDataSet& where, const PostingPeriod& end);

// One field of a frame's condition record.
struct RecordField {
    const char* name;
    platform::FieldType type;
    int size;
};

// Recreates record empty (closed first, fields replaced) with the fields
// in their order; the caller appends the row.
void CreateRecord(platform::ClientDataSet& record, const RecordField* fields, int count);
template <int N>
void CreateRecord(platform::ClientDataSet& record, const RecordField (&fields)[N])
{
    CreateRecord(record, fields, N);
}

// The defaults every frame's fresh record starts from (the current row, in
// edit or insert state): DataType 1001, CurrCode "ALLCUR", BeginCurrCode the
// system currency, OnlyIsNode, the level range, BeingTag and
// BeingBalanceTag false, DueTag and Frozen true, IsOffsetting false (fields
// the record lacks are left out).
void SetConditionDefaults(platform::ClientDataSet& record, bool onlyIsNode, int beginLevels, int endLevels);

// A condition record handed over by another form (as XML) read into
// passed; false, with a status warning, when it does not decode or holds no
// row (the frame then changes nothing).
bool ReadPassedRecord(platform::ClientDataSet& passed, const QString& xml);

// The field of a handed-over record when the record has it and it is not
// null.
const platform::Field* PassedField(const platform::ClientDataSet& passed, const char* name);

// Takes the handed-over BeginPeriodID and EndPeriodID into where (put into
// edit) and shows them in the inputs: BeginPeriodID, BeginPeriodCode and
// BeginDate (PostingFrom); EndPeriodID, EndPeriodCode and EndDate (the end
// period's PostingTo). begin and end receive the periods taken (id 0: not
// passed). False when a passed period does not exist: what was taken
// before it stays.
bool TakePassedPeriods(const platform::ClientDataSet& passed, platform::ClientDataSet& periods, PeriodInputs& inputs,
                       platform::ClientDataSet& where, PostingPeriod& begin, PostingPeriod& end);

// Resolves the inputs into the record where (put into edit when it is
// not being edited); throws platform::Error with the message to show.
void ResolvePeriods(PeriodInputs& inputs, platform::ClientDataSet& periods, platform::ClientDataSet& where);

} // namespace glqueryframes
