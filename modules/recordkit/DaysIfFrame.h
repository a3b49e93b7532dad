#pragma once
// TDaysIfDBFrame: the condition bar of the ageing reports, one frame for
// both twins (the party side names the differences): the bucket editor,
// the party code range, the currency and the cut-off date, their checks,
// and the SQL fragments of the buckets (AgeingBuckets.h).
//
// Bucket editor (edDays, a drop-down grid over cdsDays): the list stays
// contiguous: the focus cannot reach a slot past the first spare one, an
// empty title's row keeps the focus on its title; a title typed into the
// first spare slot adds the open-ended last bucket ("---"); emptying the
// last bucket's title removes it and makes the one before open-ended; a
// bound is a whole number without a leading zero ("[1-9][0-9]*") or "---"
// on the last bucket. After every successful post the bucket text, the
// count and the file are rebuilt and written; a failed post cancels the
// unsaved changes.
//
// Range: a typed code is completed to the first party code that begins
// with it (an unknown prefix is refused with the side's message); the
// range end's completion or pick reloads the owner. Both codes: the range
// inclusive; one: exactly that party; none: every party.

#include "modules/recordkit/AgeingBuckets.h"
#include "modules/recordkit/RecordParty.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QAbstractItemView;
class TQXSpeedButton;
class TSelListForm;

namespace recordkit {
class BucketEditor;
}

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class ButtonEdit;
class DateEdit;
class Grid;
class GridView;
class LookupComboBox;
class PopupEdit;
} // namespace platform::ui

class TDaysIfDBFrame : public QWidget {
    Q_OBJECT
public:
    TDaysIfDBFrame(const recordkit::PartySide& party, QWidget* parent = nullptr);
    ~TDaysIfDBFrame() override;

    // The owner's reload (LoadData with refresh true).
    std::function<void()> OnReload;

    // Loads or creates the bucket list (writing the default file at once),
    // opens the currency list with "(综合本位币)" first, creates the
    // condition row on "ALLCUR" and sets the cut-off date to the session date.
    void InitFrame();
    // A bucket text, a cut-off date and a currency; a failure shows its
    // message, focuses the editor and returns false.
    bool CheckConditions();
    // The fragments for the current rows and cut-off (raises on a bucket
    // that is not last and has no bound).
    recordkit::BucketSql Sql() const;
    void FreePicker();

    int BucketCount() const;
    QString BucketText() const;
    QStringList BucketTitles() const;
    QString CurrCode() const;
    QString RangeStart() const;
    QString RangeEnd() const;
    QDate EndDate() const;
    void SetRange(const QString& start, const QString& end);
    void SetCurrCode(const QString& code);
    void SetEndDate(const QDate& date);
    // The currency's number display format (the session's currency for "ALLCUR").
    QString CurrencyFormat() const;

    // The bucket editor's rules, on the list's current row (the grid calls
    // them; tests call them directly). Each returns false with errorText
    // when the value is refused.
    bool TitleEntered(int row, const QString& title, QString& errorText);
    bool DaysEntered(int row, const QString& days, QString& errorText);
    // The row and column the focus may go to from a wished cell (column 0
    // title, 1 days) while the editor is open.
    QPair<int, int> AllowedCell(int row, int column) const;
    // The editor opens / closes (posts; rebuilds; writes the file).
    void OpenBucketEditor();
    void CloseBucketEditor();
    bool BucketEditorOpen() const;
    // Range completion (field 0 start, 1 end).
    bool CodeEntered(int field, const QString& text, QString& errorText);
    void PickCode(int field);

    // Where the bucket file is read from and written to (tests set a
    // temporary folder).
    QString FilePath = recordkit::BucketFilePath();
    QString FallbackPath = recordkit::BucketFallbackPath();

    platform::ClientDataSet* cdsDays = nullptr;
    platform::ClientDataSet* cdsCur = nullptr;
    platform::ClientDataSet* cdsWhere = nullptr;
    platform::ClientDataSet* cdsLookup = nullptr;
    platform::ui::PopupEdit* edDays = nullptr;
    platform::ui::GridView* grdDays = nullptr;
    platform::ui::ButtonEdit* edItemCode = nullptr;
    platform::ui::ButtonEdit* edEndItemCode = nullptr;
    platform::ui::LookupComboBox* edCur = nullptr;
    platform::ui::DateEdit* edEndDate = nullptr;
    TQXSpeedButton* btnRefresh = nullptr;
    TSelListForm* Picker = nullptr;

private:
    void AttachBucketList();
    void RebuildState();
    void Reload();
    const recordkit::PartySide& m_party;
    platform::ui::Grid* grdDaysHost = nullptr;
    std::unique_ptr<recordkit::BucketEditor> m_editor;
    bool m_initializing = false;
};
