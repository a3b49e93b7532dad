#pragma once
// The date-range frame of list and query forms: a preset box (today, this
// week, last month, the current general-ledger period, the periods not yet
// closed ...), a begin and an end date and a refresh button. Choosing a
// preset fills both dates and asks the owner to reload; typing a date
// turns the preset into the custom one ("C") without a reload.
//
// Use (an owner form):
//   frame->OnRefresh = [this](bool disable) { LoadData(disable); };
//   frame->Init(QStringLiteral("AC"));
//   QString where = frame->GetDateRange(QStringLiteral("DocDate"));   // throws on bad dates
//
// Today is the session's date ("DATE"), never the computer's clock. The
// condition writes the dates as ISO literals ('yyyy-MM-dd'), the form the
// editors show.

#include "platform/core/DateTime.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class DateEdit;
class EditStyle;
class LookupComboBox;
} // namespace platform::ui

class TDateifFrame : public QWidget {
    Q_OBJECT
public:
    explicit TDateifFrame(QWidget* parent = nullptr);
    ~TDateifFrame() override;

    // A query form's frame: named "DateifFrame", in the owner's writable
    // style, the presets opened with the current month chosen (no reload),
    // then refresh as the owner's reload.
    static TDateifFrame* ForQuery(QWidget* parent, platform::ui::EditStyle* style, std::function<void(bool)> refresh);

    QLabel* lbDate = nullptr;
    QLabel* lbFrom = nullptr;
    QLabel* lbTo = nullptr;
    platform::ui::LookupComboBox* edDateIf = nullptr;
    platform::ui::DateEdit* edBeginDate = nullptr;
    platform::ui::DateEdit* edEndDate = nullptr;
    TQXSpeedButton* btnRefresh = nullptr;
    platform::ClientDataSet* cdsDateIf = nullptr;   // the presets (QX_BMListProperty, "Dataif")
    platform::ClientDataSet* cdsPeriods = nullptr;  // this year's and last year's periods

    // The owner's reload (called with true).
    std::function<void(bool)> OnRefresh;

    // End date today, begin today − 30 days, the presets opened, then the
    // preset key selected (its dates computed, no reload).
    void Init(const QString& presetKey);
    void SetStyle(platform::ui::EditStyle* style, bool readOnly);
    // field >= 'begin' AND field <= 'end'. An empty begin or end, or an end
    // before the begin, focuses the editor and throws its message.
    QString GetDateRange(const QString& field);
    // Selects a preset as the user's choice does: the dates, then the
    // owner's reload (when shown, not loading and the preset calls for one).
    void SelectPreset(const QString& key);
    QString PresetKey() const;
    QDate BeginDate() const;
    QDate EndDate() const;
    void SetDates(const QDate& begin, const QDate& end);
    void btnRefreshClick();

protected:
    // The session date; tests fix it.
    virtual QDate Today() const;

private:
    // Sets the dates of a key; false when no reload is to follow.
    bool ApplyPreset(const QString& key);
    void LoadPeriods();
    // Periods of one year, in number order: (from, to, no).
    struct Period {
        QDate from, to;
        int no = 0;
    };
    QList<Period> PeriodsOf(int year);
    void ShowKey(const QString& key);

    bool m_loading = false;
    bool m_showing = false;   // the box shows a key set by code
};
