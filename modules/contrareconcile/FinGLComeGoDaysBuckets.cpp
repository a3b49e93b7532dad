/*
 * Keeps the list of ageing buckets (title and upper bound in days) and lets the user edit it in a
 * grid that drops down from a read-only edit. Load fills cdsDays from a file or with defaults and
 * must run before the other methods are used. Changes go through the shared BucketEditor; closing
 * the popup checks the bounds, then refreshes the edit's text and writes the file, or reopens the
 * popup on the faulty row. Count, Titles and Bounds give the current buckets to the caller.
 */
#include "modules/contrareconcile/FinGLComeGoDaysBuckets.h"

#include "modules/recordkit/BucketEditor.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace contrareconcile {

namespace {

using platform::Variant;

const QString kTitle = QStringLiteral("DayDesc");
const QString kDays = QStringLiteral("Days");
// Also returned by Edit for a row that cannot be edited at all.
const QString kBadTitle = QStringLiteral("输入标题无效！");
const QString kBadDays = QStringLiteral("输入天数无效！");

} // namespace

ComeGoDaysBuckets::ComeGoDaysBuckets(QWidget* parent) : QObject(parent)
{
    // Neither the data set nor the grid host below gets an owner, so the destructor deletes both;
    // edDays belongs to parent.
    cdsDays = new platform::ClientDataSet(QStringLiteral("cdsDays"));
    m_editor = std::make_unique<recordkit::BucketEditor>(
        *cdsDays, recordkit::BucketRules{.daysOnBucketsOnly = true, .emptySpareSlot = true});
    edDays = new platform::ui::PopupEdit(parent);
    edDays->setObjectName(QStringLiteral("edDays"));
    edDays->SetReadOnly(true);
    m_host = new platform::ui::Grid(nullptr);
    m_host->setObjectName(QStringLiteral("cxgDays"));
    grdDays = m_host->CreateView();
    grdDays->setObjectName(QStringLiteral("grdDays"));
    grdDays->SetKeyFieldNames(QStringLiteral("RowID"));
    grdDays->SetEditing(true);
    edDays->SetPopupControl(m_host);
    ShowRefusal = [](const QString& text) { QXUtils::ShowWarningInfo(text); };

    connect(edDays, &platform::ui::PopupEdit::InitPopup, this, [this] { OpenEditor(); });
    connect(edDays, &platform::ui::PopupEdit::PopupClosed, this, [this](bool) {
        // Reopening waits for the event loop, so the popup has finished closing first. With edDays
        // as context the call is dropped if the edit is destroyed meanwhile.
        if (!CloseEditor())
            QTimer::singleShot(0, edDays, [this] { edDays->DropDown(); });
    });
    m_editor->GuardFocus(*grdDays, this);
}

ComeGoDaysBuckets::~ComeGoDaysBuckets()
{
    // The view lets go of the data set before either is deleted.
    grdDays->SetDataSet(nullptr);
    delete m_host;
    delete cdsDays;
}

void ComeGoDaysBuckets::Load()
{
    // Stays false when nothing was loaded or a needed column is missing; only then are the
    // defaults written to the file.
    bool read = false;
    try {
        read = recordkit::LoadBuckets(*cdsDays, FilePath, FallbackPath) && cdsDays->FindField(kTitle) &&
               cdsDays->FindField(kDays) && cdsDays->FindField(QStringLiteral("RowID"));
    } catch (const platform::Error& e) {
        // A damaged file is reported and left as it is; the defaults serve.
        ShowRefusal(QStringLiteral("账龄段文件“%1”无法读取：%2").arg(QDir::toNativeSeparators(FilePath), e.Message()));
        recordkit::FillDefaultBuckets(*cdsDays);
        // Keeps Save from overwriting the damaged file now. The next popup closed with valid
        // bounds does replace it.
        read = true;
    }
    if (!read) {
        recordkit::FillDefaultBuckets(*cdsDays);
        Save();
    }
    grdDays->SetDataSet(cdsDays);
    recordkit::BucketEditor::AddColumns(*grdDays);
    // The popup is as high as its rows.
    m_host->resize(200, cdsDays->RecordCount() * QXFrame::CGridDataRowHeight + QXFrame::CGridHeaderHeight + 2);
    m_editor->Attach();
    Rebuild();
    cdsDays->First();
}

void ComeGoDaysBuckets::Rebuild()
{
    // Setting the text here is no user input, so the edit's signals are held back.
    const QSignalBlocker block(edDays);
    edDays->SetEditValue(Variant(m_editor->Rebuild().text));
}

QString ComeGoDaysBuckets::DaysAt(int row) const
{
    // row counts from 1, ValueAt from 0.
    return cdsDays->ValueAt(row - 1, cdsDays->FieldByName(kDays).Index()).ToString().trimmed();
}

int ComeGoDaysBuckets::Count() const
{
    return m_editor->State().count;
}

QString ComeGoDaysBuckets::Text() const
{
    return m_editor->State().text;
}

QStringList ComeGoDaysBuckets::Titles() const
{
    return m_editor->State().titles;
}

QList<int> ComeGoDaysBuckets::Bounds() const
{
    return recordkit::BucketBounds(*cdsDays, Count());
}

// Returns an empty text if the bounds are whole numbers, above 0 and strictly rising. The last
// bucket is open-ended, so its days are not looked at. With four buckets and 30, 60, 60 the third
// fails, as 60 is not above 60, and *row becomes 3; on success *row is untouched.
QString ComeGoDaysBuckets::Invalid(int* row) const
{
    int before = 0;
    for (int r = 1; r < Count(); ++r) {
        int bound = 0;
        if (!recordkit::WholeNumber(DaysAt(r), &bound) || bound <= before) {
            if (row)
                *row = r;
            return kBadDays;
        }
        before = bound;
    }
    return {};
}

bool ComeGoDaysBuckets::Edit(int row, const std::function<void()>& change, QString& errorText)
{
    // With four buckets rows 1 to 5 are accepted, the fifth being the free slot for a new one.
    // Locate also makes the row current, which change relies on when it writes its field.
    if (row < 1 || row > Count() + 1 || !cdsDays->Locate(QStringLiteral("RowID"), Variant(row))) {
        errorText = kBadTitle;
        return false;
    }
    return m_editor->Post(change, errorText);
}

bool ComeGoDaysBuckets::SetTitle(int row, const QString& title, QString& errorText)
{
    return Edit(row,
                [&] { cdsDays->FieldByName(kTitle).SetValue(title.trimmed().isEmpty() ? Variant() : Variant(title.trimmed())); },
                errorText);
}

bool ComeGoDaysBuckets::SetDays(int row, const QString& days, QString& errorText)
{
    // The free slot takes no days, so a new bucket needs its title first.
    if (row > Count()) {
        errorText = kBadDays;
        return false;
    }
    return Edit(row, [&] { cdsDays->FieldByName(kDays).SetValue(days.trimmed().isEmpty() ? Variant() : Variant(days.trimmed())); },
                errorText);
}

QPair<int, int> ComeGoDaysBuckets::AllowedCell(int row, int column) const
{
    return m_editor->AllowedCell(row, column);
}

void ComeGoDaysBuckets::OpenEditor()
{
    grdDays->SetHeaderHeight(QXFrame::CGridHeaderHeight);
    grdDays->SetDataRowHeight(QXFrame::CGridDataRowHeight);
    if (auto* owner = qobject_cast<QWidget*>(parent()))
        grdDays->setFont(owner->font());
    // Moves only when no row is current, so a popup reopened after a refusal stays on the row
    // CloseEditor chose.
    if (cdsDays->RecNo() < 1)
        cdsDays->First();
    grdDays->SetFocusedColumn(grdDays->ColumnByFieldName(kTitle));
    m_editor->open = true;
}

// Returns false only for invalid bounds, which makes the constructor's handler open the popup
// again.
bool ComeGoDaysBuckets::CloseEditor()
{
    m_editor->open = false;
    try {
        // Posts an edit still pending, so that the check below sees it. If posting is refused, the
        // popup stays closed and nothing is saved.
        cdsDays->CheckBrowseMode();
    } catch (const platform::Error&) {
        // A refused value is cancelled; the list stays as it was posted.
        if (cdsDays->State() != platform::dsBrowse)
            cdsDays->Cancel();
        return true;
    }
    int row = 0;
    if (const QString refusal = Invalid(&row); !refusal.isEmpty()) {
        ShowRefusal(refusal);
        cdsDays->SetRecNo(row);
        return false;
    }
    Rebuild();
    Save();
    return true;
}

void ComeGoDaysBuckets::Save()
{
    try {
        // The folder may not exist yet on a first save.
        QDir().mkpath(QFileInfo(FilePath).absolutePath());
        recordkit::SaveBuckets(*cdsDays, FilePath);
    } catch (const platform::Error& e) {
        // A failed write is only reported; the buckets in memory stay in use.
        ShowRefusal(e.Message());
    }
}

} // namespace contrareconcile
