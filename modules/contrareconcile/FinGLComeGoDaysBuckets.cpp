#include "modules/contrareconcile/FinGLComeGoDaysBuckets.h"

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
#include <QRegularExpression>
#include <QTimer>

namespace contrareconcile {

namespace {

using platform::Variant;

const QString kTitle = QStringLiteral("DayDesc");
const QString kDays = QStringLiteral("Days");
const QString kBadTitle = QStringLiteral("输入标题无效！");
const QString kBadDays = QStringLiteral("输入天数无效！");

bool WholeNumber(const QString& text, int* value = nullptr)
{
    static const QRegularExpression number(QStringLiteral("^[1-9][0-9]*$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (value)
        *value = v;
    return ok;
}

} // namespace

ComeGoDaysBuckets::ComeGoDaysBuckets(QWidget* parent) : QObject(parent)
{
    cdsDays = new platform::ClientDataSet(QStringLiteral("cdsDays"));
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
        if (!CloseEditor())
            QTimer::singleShot(0, edDays, [this] { edDays->DropDown(); });
    });
    connect(grdDays, &platform::ui::GridView::FocusedColumnChanged, this, [this](platform::ui::GridColumn* column) {
        if (!m_open || !column || !cdsDays->Active() || cdsDays->IsEmpty() || column->FieldName() != kDays)
            return;
        if (AllowedCell(cdsDays->RecNo(), 1).second == 0)
            grdDays->SetFocusedColumn(grdDays->ColumnByFieldName(kTitle));
    });
}

ComeGoDaysBuckets::~ComeGoDaysBuckets()
{
    grdDays->SetDataSet(nullptr);
    delete m_host;
    delete cdsDays;
}

void ComeGoDaysBuckets::Load()
{
    bool read = false;
    try {
        read = recordkit::LoadBuckets(*cdsDays, FilePath, FallbackPath) && cdsDays->FindField(kTitle) &&
               cdsDays->FindField(kDays) && cdsDays->FindField(QStringLiteral("RowID"));
    } catch (const platform::Error& e) {
        // A damaged file is reported and left as it is; the defaults serve.
        ShowRefusal(QStringLiteral("账龄段文件“%1”无法读取：%2").arg(QDir::toNativeSeparators(FilePath), e.Message()));
        recordkit::FillDefaultBuckets(*cdsDays);
        read = true;
    }
    if (!read) {
        recordkit::FillDefaultBuckets(*cdsDays);
        Save();
    }
    grdDays->SetDataSet(cdsDays);
    if (grdDays->ColumnCount() == 0) {
        platform::ui::GridColumn* title = grdDays->CreateColumn(kTitle);
        title->SetCaption(QStringLiteral("标题"));
        title->SetWidth(120);
        platform::ui::GridColumn* days = grdDays->CreateColumn(kDays);
        days->SetCaption(QStringLiteral("天数"));
        days->SetWidth(70);
        days->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        platform::ui::EditorProperties mask = days->Properties();
        mask.editMask = QStringLiteral("[1-9][0-9]*|(---)?");
        mask.maskKind = platform::ui::MaskKind::RegExpr;
        days->SetProperties(mask);
    }
    // The popup is as high as its rows.
    m_host->resize(200, cdsDays->RecordCount() * QXFrame::CGridDataRowHeight + QXFrame::CGridHeaderHeight + 2);
    AttachRules();
    Rebuild();
    cdsDays->First();
}

void ComeGoDaysBuckets::AttachRules()
{
    cdsDays->FieldByName(kTitle).OnValidate = [this](platform::Field& f) {
        if (m_adjusting)
            return;
        const int row = cdsDays->FieldByName(QStringLiteral("RowID")).AsInteger();
        if (f.AsString().trimmed().isEmpty() && row < m_count)
            throw platform::Error(kBadTitle);
    };
    cdsDays->FieldByName(kDays).OnValidate = [this](platform::Field& f) {
        if (m_adjusting)
            return;
        const int row = cdsDays->FieldByName(QStringLiteral("RowID")).AsInteger();
        const QString value = f.AsString().trimmed();
        const bool open = value == QLatin1String(recordkit::OpenBound);
        if (row > m_count || !(WholeNumber(value) || (open && row == m_count)))
            throw platform::Error(kBadDays);
    };
    cdsDays->AfterPost = [this](platform::ClientDataSet&) { Posted(); };
    cdsDays->AfterScroll = [this](platform::ClientDataSet& ds) {
        if (!m_open || m_adjusting || ds.IsEmpty())
            return;
        const QPair<int, int> cell = AllowedCell(ds.RecNo(), 0);
        if (cell.first != ds.RecNo())
            ds.SetRecNo(cell.first);
    };
}

// After a slot was posted: a title in the first free slot adds the last
// bucket; the last bucket's title emptied removes it.
void ComeGoDaysBuckets::Posted()
{
    if (m_adjusting)
        return;
    m_adjusting = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_adjusting};
    const int row = cdsDays->FieldByName(QStringLiteral("RowID")).AsInteger();
    const QString title = cdsDays->FieldByName(kTitle).AsString().trimmed();
    if (row == m_count + 1) {
        cdsDays->Edit();
        if (title.isEmpty())
            cdsDays->FieldByName(kTitle).Clear();
        cdsDays->FieldByName(kDays).SetValue(title.isEmpty() ? Variant() : Variant(QString::fromLatin1(recordkit::OpenBound)));
        cdsDays->Post();
        if (!title.isEmpty())
            ++m_count;
    } else if (row == m_count && title.isEmpty() && m_count > 0) {
        cdsDays->Edit();
        cdsDays->FieldByName(kTitle).Clear();
        cdsDays->FieldByName(kDays).Clear();
        cdsDays->Post();
        if (row > 1) {
            cdsDays->Prior();
            cdsDays->Edit();
            cdsDays->FieldByName(kDays).SetValue(Variant(QString::fromLatin1(recordkit::OpenBound)));
            cdsDays->Post();
        }
        --m_count;
    }
}

void ComeGoDaysBuckets::Rebuild()
{
    const recordkit::BucketState state = recordkit::ReadBuckets(*cdsDays);
    m_count = state.count;
    m_text = state.text;
    m_titles = state.titles;
    const QSignalBlocker block(edDays);
    edDays->SetEditValue(Variant(m_text));
}

QString ComeGoDaysBuckets::DaysAt(int row) const
{
    return cdsDays->ValueAt(row - 1, cdsDays->FieldByName(kDays).Index()).ToString().trimmed();
}

QString ComeGoDaysBuckets::TitleAt(int row) const
{
    return cdsDays->ValueAt(row - 1, cdsDays->FieldByName(kTitle).Index()).ToString().trimmed();
}

QList<int> ComeGoDaysBuckets::Bounds() const
{
    return recordkit::BucketBounds(*cdsDays, m_count);
}

QString ComeGoDaysBuckets::Invalid(int* row) const
{
    int before = 0;
    for (int r = 1; r < m_count; ++r) {
        int bound = 0;
        if (!WholeNumber(DaysAt(r), &bound) || bound <= before) {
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
    if (row < 1 || row > m_count + 1 || !cdsDays->Locate(QStringLiteral("RowID"), Variant(row))) {
        errorText = kBadTitle;
        return false;
    }
    try {
        cdsDays->Edit();
        change();
        cdsDays->Post();
        return true;
    } catch (const platform::Error& e) {
        if (cdsDays->State() != platform::dsBrowse)
            cdsDays->Cancel();
        errorText = e.Message();
        return false;
    }
}

bool ComeGoDaysBuckets::SetTitle(int row, const QString& title, QString& errorText)
{
    return Edit(row,
                [&] { cdsDays->FieldByName(kTitle).SetValue(title.trimmed().isEmpty() ? Variant() : Variant(title.trimmed())); },
                errorText);
}

bool ComeGoDaysBuckets::SetDays(int row, const QString& days, QString& errorText)
{
    if (row > m_count) {
        errorText = kBadDays;
        return false;
    }
    return Edit(row, [&] { cdsDays->FieldByName(kDays).SetValue(days.trimmed().isEmpty() ? Variant() : Variant(days.trimmed())); },
                errorText);
}

QPair<int, int> ComeGoDaysBuckets::AllowedCell(int row, int column) const
{
    row = std::clamp(row, 1, std::max(1, m_count + 1));
    if (TitleAt(row).isEmpty())
        column = 0;
    return {row, column};
}

void ComeGoDaysBuckets::OpenEditor()
{
    grdDays->SetHeaderHeight(QXFrame::CGridHeaderHeight);
    grdDays->SetDataRowHeight(QXFrame::CGridDataRowHeight);
    if (auto* owner = qobject_cast<QWidget*>(parent()))
        grdDays->setFont(owner->font());
    if (cdsDays->RecNo() < 1)
        cdsDays->First();
    grdDays->SetFocusedColumn(grdDays->ColumnByFieldName(kTitle));
    m_open = true;
}

bool ComeGoDaysBuckets::CloseEditor()
{
    m_open = false;
    try {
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
        QDir().mkpath(QFileInfo(FilePath).absolutePath());
        recordkit::SaveBuckets(*cdsDays, FilePath);
    } catch (const platform::Error& e) {
        ShowRefusal(e.Message());
    }
}

} // namespace contrareconcile
