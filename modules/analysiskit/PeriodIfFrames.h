#pragma once
// The period condition strips of the analysis reports, one engine for both:
// TMonthIfFrame (the month reports: a value, one year, a month range) and
// TComparativeIfFrame (the year comparison: the year under review, the year
// compared with it, a month range, a hidden analysis item).
//
// Each year is a right-aligned edit (up to four digits) with a spin button
// (1500 to 2500): pressing the spin button first takes the edit's year,
// then steps; a typed year is put into the spin button (bounded to its
// range; empty or "0" takes a fallback) and shown back. A year change never
// reloads: it takes effect at the next reload. The month range never
// inverts: a first month after the last moves the last month to it and a
// last month before the first moves the first month; a month or value
// change then asks the owner to reload unless Loading. The refresh button
// always asks. GetCondition checks the controls in order; a failed check
// focuses the control and raises its message (platform::Error).
//
// SetSource(code, line) loads the value list of the list number (Q 1/2,
// O 3/4, I 5/6, D 7/8; odd with the line flag) once per number, keeping the
// chosen value when the new list has it, else the fallback of the frame
// (odd: "ItTotal"; even: "NetTotal" in the month frame, "DocTotal" in the
// comparison frame).

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QLabel;
class QToolButton;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class EditStyle;
class LookupComboBox;
class MaskEdit;
} // namespace platform::ui

// A spin button without a text of its own (the year edit beside it shows
// the value): two arrows stepping an integer within a range.
class TYearSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TYearSpinButton(QWidget* parent = nullptr);
    int Value() const { return m_value; }
    // Bounded to the range; emits ValueChanged only on a step.
    void SetValue(int value);
    void Step(int by);
    QToolButton* btnUp = nullptr;
    QToolButton* btnDown = nullptr;

signals:
    // About to step (the owner copies its edit's year in first).
    void Entered();
    void ValueChanged();

private:
    int m_value = 0;
};

class TPeriodIfFrame : public QWidget {
    Q_OBJECT
public:
    // The value list of a list number: (FieldName, FieldDesc) in order.
    using ValueRows = QList<std::pair<QString, QString>>;
    using ValueListFn = std::function<ValueRows(int listNumber)>;

    ~TPeriodIfFrame() override;

    void SetStyleController(platform::ui::EditStyle* style);
    // The condition on DocYear and DocMonth; raises platform::Error with
    // the first failed check's message after focusing its control.
    virtual QString GetCondition() = 0;
    // Reloads the value list for a data source and the line flag.
    void SetSource(const QString& code, bool line);
    static int ListNumber(const QString& code, bool line);

    int FirstMonth() const;
    int LastMonth() const;
    QString FieldName() const;
    void SetFirstMonth(int month);   // as the user's choice
    void SetLastMonth(int month);
    void SetFieldName(const QString& name);

    bool Loading = false;
    int SourceCode = 0;
    std::function<void(bool)> OnReload;
    ValueListFn ValueList;

    QLabel* lbIfcaption = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label1 = nullptr;
    // The month frame's year; the comparison frame's comparison year.
    platform::ui::MaskEdit* edBeginYear = nullptr;
    TYearSpinButton* sbBeginYear = nullptr;
    platform::ui::LookupComboBox* edFieldName = nullptr;
    platform::ui::LookupComboBox* edBeginMonth = nullptr;
    platform::ui::LookupComboBox* edEndMonth = nullptr;
    TQXSpeedButton* btnRefresh = nullptr;
    platform::ClientDataSet* cdsMonth = nullptr;
    platform::ClientDataSet* cdsField = nullptr;

    // Handlers (the controls' events run them).
    void btnRefreshClick();
    void edBeginMonthPropertiesEditValueChanged();
    void edEndMonthPropertiesEditValueChanged();
    void edFieldNamePropertiesEditValueChanged();

protected:
    TPeriodIfFrame(const char* objectName, QWidget* parent);
    QLabel* AddLabel(const char* name, const char* text);
    // A year edit and its spin button, added to the strip, with the
    // handlers of entering the spin button, its change and the edit's
    // validation.
    void AddYear(platform::ui::MaskEdit*& edit, TYearSpinButton*& spin, const char* editName, const char* spinName,
                 std::function<void()> enter, std::function<void()> changed, std::function<void()> validate);
    void AddMonths();
    void AddRefresh();
    // The label fonts, the month list, the months (1 to the session month).
    void InitCommon(const QList<QLabel*>& labels);
    // The year of an edit's text bounded to the spin range (0 when empty or "0").
    static int TypedYear(const platform::ui::MaskEdit* edit);
    static void ShowYear(platform::ui::MaskEdit* edit, const TYearSpinButton* spin);
    // Entering a spin button: it takes the edit's typed year, if any.
    static void TakeTypedYear(const platform::ui::MaskEdit* edit, TYearSpinButton* spin);
    [[noreturn]] static void Fail(QWidget* focus, const QString& message);
    void Reload(bool unlessLoading);
    void AddTail(QWidget* w);

    virtual QString FallbackValue(int number) const = 0;
    // The session date; tests fix it.
    virtual QDate Today() const;

private:
    class QHBoxLayout* m_row = nullptr;
};

// "汇总值 - " (sales) / "分析值 - " (purchase), the value, "从" year "年" month
// "至" month, refresh.
class TMonthIfFrame : public TPeriodIfFrame {
    Q_OBJECT
public:
    // purchase: the purchase caption.
    explicit TMonthIfFrame(bool purchase, QWidget* parent = nullptr);

    void InitConditions();
    // "DocYear = 2024 AND DocMonth >= 1 AND DocMonth <= 6".
    QString GetCondition() override;
    int Year() const;

    void sbBeginYearEnter();
    void sbBeginYearPropertiesEditValueChanged();
    void edBeginYearPropertiesValidate();

protected:
    QString FallbackValue(int number) const override;
};

// "本年 - " year "比较" year "年 - 月份" month "至" month, refresh; the analysis
// item edFieldName hidden. edEndYear is the year under review, edBeginYear
// the comparison year, kept at or before it.
class TComparativeIfFrame : public TPeriodIfFrame {
    Q_OBJECT
public:
    explicit TComparativeIfFrame(bool purchase, QWidget* parent = nullptr);

    void InitConditions();
    // "(DocYear = 2023 OR DocYear = 2024)  AND DocMonth >= 1 AND DocMonth <= 5".
    QString GetCondition() override;
    int Year() const;             // under review
    int ComparisonYear() const;
    // The analysis items of a list number for one side (the frame's list).
    static ValueRows Items(bool purchase, int listNumber);

    void sbBeginYearEnter();
    void sbEndYearEnter();
    void sbBeginYearPropertiesEditValueChanged();
    void sbEndYearPropertiesEditValueChanged();
    void edBeginYearPropertiesValidate();
    void edEndYearPropertiesValidate();

    platform::ui::MaskEdit* edEndYear = nullptr;
    TYearSpinButton* sbEndYear = nullptr;

protected:
    QString FallbackValue(int number) const override;

private:
    // The comparison year stays at or before the year under review; the
    // year not changed follows the one changed.
    void KeepOrder(bool comparisonChanged);
    void Validate(bool comparison);
};
