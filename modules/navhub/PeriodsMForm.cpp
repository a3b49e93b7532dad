/*
 * Lets a user rework the posting periods of fifty fiscal years, shown one year at a time beside a
 * year tree. The dataset filled by the caller is copied into plain rows, the PeriodLayout rules
 * change the copy, and the result is written back; m_rows mirrors it for the date checks. Bulk
 * writes raise m_updating, which silences the field handlers, and are followed by ShowYear, since
 * writing moves the cursor. FormShow has to run first: it defines the fields, hooks PostingFrom
 * and builds the tree. PeriodData hands the whole table back after the dialog closes.
 */
#include "modules/navhub/PeriodsMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/Abort.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using PeriodLayout::PeriodRow;
using PeriodLayout::Rows;
using platform::DateTime;
using platform::Variant;
namespace periods = PeriodLayout;

namespace {

// The row order of the dataset. WriteDates pairs records with rows by position, so rows must be
// kept in this same order.
const QString YearIndex = QStringLiteral("Year;No");

// Drops the time of day. A null field gives an invalid QDate, which DateValue turns back into
// null, so an empty date survives a read and a write.
QDate DateOf(const platform::Field& f)
{
    return f.IsNull() ? QDate() : f.AsDateTime().Date();
}

Variant DateValue(const QDate& d)
{
    return d.isValid() ? Variant(DateTime::FromDate(d)) : Variant::Null();
}

// Push buttons in a QDialog are auto-default unless told otherwise; with that off, Enter in edYear
// ends the edit without pressing one of them.
TQXBitBtn* Button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new TQXBitBtn(parent);
    b->SetCaption(caption);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Groups changes of the dataset: controls disabled, the grid not redrawn.
class BulkChange {
public:
    // Keeps the flag's old value so that groups can nest: an inner one ends with the flag still
    // true, and the outermost sets it back to false. All three arguments are held by reference and
    // must outlive the object.
    BulkChange(platform::ClientDataSet& ds, platform::ui::GridView& view, bool& updating)
        : m_ds(ds), m_view(view), m_updating(updating), m_was(updating)
    {
        // Raised first, so ValidateStart and StartChanged ignore whatever the group writes to
        // PostingFrom.
        m_updating = true;
        m_view.BeginUpdate();
        m_ds.DisableControls();
    }
    // Undoes the constructor's steps in reverse, also when an exception leaves the block, so the
    // grid is not left frozen.
    ~BulkChange()
    {
        m_ds.EnableControls();
        m_view.EndUpdate();
        m_updating = m_was;
    }
    // A copy would end the same group twice.
    BulkChange(const BulkChange&) = delete;
    BulkChange& operator=(const BulkChange&) = delete;

private:
    platform::ClientDataSet& m_ds;
    platform::ui::GridView& m_view;
    bool& m_updating;
    bool m_was;
};

} // namespace

// Builds widgets and connections only; rows, tree and year values wait for FormShow, because the
// caller sets the dataset and the public fields after construction.
TPeriodsMForm::TPeriodsMForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("PeriodsMForm"));
    setWindowTitle(QStringLiteral("会计期间"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 会计期间：设置"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);

    cdsPeriod = CreateClientDataSet(QStringLiteral("cdsPeriod"));
    cdsPeriod->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    using platform::FieldType;

    // A two-row local table behind the Active column: Y shows as 是, N as 否. Its change log is
    // merged so that the two rows count as stored data, not as pending inserts.
    m_activeList = CreateClientDataSet(QStringLiteral("cdsActive"));
    m_activeList->AddField(QStringLiteral("Code"), FieldType::WideString, 1);
    m_activeList->AddField(QStringLiteral("Name"), FieldType::WideString, 4);
    m_activeList->CreateDataSet();
    m_activeList->AppendRecord({Variant(QStringLiteral("Y")), Variant(QStringLiteral("是"))});
    m_activeList->AppendRecord({Variant(QStringLiteral("N")), Variant(QStringLiteral("否"))});
    m_activeList->MergeChangeLog();

    auto* body = new QHBoxLayout;
    tvPeriod = new QTreeWidget(this);
    tvPeriod->setObjectName(QStringLiteral("tvPeriod"));
    tvPeriod->setHeaderHidden(true);
    tvPeriod->setFixedWidth(130);
    body->addWidget(tvPeriod);
    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdPeriod"));
    grdPeriod = grid->CreateBandedView();
    grdPeriod->setObjectName(QStringLiteral("grdPeriodView"));
    grdPeriod->SetDataSet(cdsPeriod);
    grdPeriod->SetKeyFieldNames(QStringLiteral("PeriodID"));
    platform::ui::GridBand* overview = grdPeriod->CreateBand(QStringLiteral("概览"));
    platform::ui::GridBand* dates = grdPeriod->CreateBand(QStringLiteral("登帐日期"));
    const auto column = [&](platform::ui::GridBand* band, const char* field, const QString& caption, int width,
                            bool visible, bool readOnly) {
        platform::ui::GridColumn* c = grdPeriod->CreateColumn(QString::fromLatin1(field));
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetVisible(visible);
        c->SetReadOnly(readOnly);
        c->SetBand(band);
        return c;
    };
    column(overview, "No", QStringLiteral("期间号"), 60, true, true);
    platform::ui::GridColumn* active = column(overview, "Active", QStringLiteral("激活"), 60, true, false);
    active->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    platform::ui::EditorProperties props;
    props.listDataSet = m_activeList;
    props.keyFieldNames = QStringLiteral("Code");
    props.listFieldNames = QStringLiteral("Name");
    props.showListHeader = false;
    props.immediatePost = true;
    active->SetProperties(props);
    column(overview, "PeriodCode", QStringLiteral("代码"), 80, false, true);
    column(overview, "PeriodName", QStringLiteral("名称"), 110, false, true);
    column(overview, "Locked", QStringLiteral("锁定"), 50, false, true);
    // The one date a user may type. PostingTo is read-only because an end follows from the next
    // period's start.
    platform::ui::GridColumn* from = column(dates, "PostingFrom", QStringLiteral("开始日期"), 110, true, false);
    from->SetEditorKind(platform::ui::EditorKind::Date);
    from->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    column(dates, "PostingTo", QStringLiteral("结束日期"), 110, true, true)
        ->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    connect(grdPeriod, &QAbstractItemView::doubleClicked, this, [this] { ToggleActive(); });
    body->addWidget(grid, 1);
    layout->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("每年会计期间数："), this));
    rb12 = new QRadioButton(QStringLiteral("12"), this);
    rb12->setObjectName(QStringLiteral("rb12"));
    rb13 = new QRadioButton(QStringLiteral("13"), this);
    rb13->setObjectName(QStringLiteral("rb13"));
    bottom->addWidget(rb12);
    bottom->addWidget(rb13);
    bottom->addSpacing(12);
    bottom->addWidget(new QLabel(QStringLiteral("期间开始年度"), this));
    edYear = new QLineEdit(this);
    edYear->setObjectName(QStringLiteral("edYear"));
    edYear->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("([123][0-9])?[0-9][0-9]")), edYear));
    edYear->setFixedWidth(60);
    bottom->addWidget(edYear);
    sbYear = new QSpinBox(this);
    sbYear->setObjectName(QStringLiteral("sbYear"));
    // Starts one below the lowest year allowed, so that a step down from 1900 reaches 1899 and the
    // handler can notice it.
    sbYear->setRange(periods::MinFirstYear - 1, periods::MaxFirstYear);
    sbYear->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    sbYear->setFixedWidth(20);
    bottom->addWidget(sbYear);
    bottom->addSpacing(12);
    btnActive = Button(this, QStringLiteral("激活"), QStringLiteral("btnActive"));
    btnActive->setToolTip(QStringLiteral("激活全部会计期间"));
    btnLocked = Button(this, QStringLiteral("冻结"), QStringLiteral("btnLocked"));
    btnLocked->setToolTip(QStringLiteral("冻结全部会计期间"));
    bottom->addWidget(btnActive);
    bottom->addWidget(btnLocked);
    bottom->addStretch(1);
    btnOk = Button(this, QStringLiteral("确认"), QStringLiteral("btnOk"));
    btnCancel = Button(this, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    // Collects quick changes of the year: each start begins the 300 ms again, so a run of spin
    // steps shifts the table once, for the last value.
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setInterval(300);

    connect(tvPeriod, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { NodeChanged(item); });
    // Wired to clicked, which setChecked does not emit, so FormShow can set the radios without
    // restructuring the table.
    connect(rb12, &QRadioButton::clicked, this, [this] { ChangePeriodsPerYear(12); });
    connect(rb13, &QRadioButton::clicked, this, [this] { ChangePeriodsPerYear(13); });
    connect(btnActive, &QPushButton::clicked, this, [this] { SetAllActive(true); });
    connect(btnLocked, &QPushButton::clicked, this, [this] { SetAllActive(false); });
    connect(btnOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    connect(edYear, &QLineEdit::editingFinished, this, [this] {
        if (!StructureEditable || edYear->isReadOnly())
            return;
        if (edYear->text().trimmed().isEmpty())
            edYear->setText(QString::number(FirstYear));
        RestartYearTimer();
    });
    connect(sbYear, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_loading || !StructureEditable)
            return;
        // 1899 means a step below the range: the box jumps to the current FirstYear instead. The
        // blocker keeps setValue from calling this handler again, and TimerTimer then finds the
        // year unchanged and does nothing.
        if (value < periods::MinFirstYear) {
            const QSignalBlocker block(sbYear);
            value = FirstYear;
            sbYear->setValue(value);
        }
        edYear->setText(QString::number(value));
        edYear->setModified(true);
        RestartYearTimer();
    });
    resize(560, 420);
}

TPeriodsMForm::~TPeriodsMForm() = default;

// Also opens the dataset, so it must be called on a closed one; FormShow checks Active first. Year
// and No are the index fields, and InvPost is the one field that ReadRows and WriteRows accept as
// missing.
void TPeriodsMForm::DefineFields(platform::ClientDataSet& ds)
{
    using platform::FieldType;
    ds.AddField(QStringLiteral("PeriodID"), FieldType::Integer);
    ds.AddField(QStringLiteral("Year"), FieldType::Integer);
    ds.AddField(QStringLiteral("No"), FieldType::Integer);
    ds.AddField(QStringLiteral("PeriodCode"), FieldType::WideString, 20);
    ds.AddField(QStringLiteral("PeriodName"), FieldType::WideString, 50);
    ds.AddField(QStringLiteral("PostingFrom"), FieldType::DateTime);
    ds.AddField(QStringLiteral("PostingTo"), FieldType::DateTime);
    ds.AddField(QStringLiteral("Active"), FieldType::WideString, 1);
    ds.AddField(QStringLiteral("Locked"), FieldType::WideString, 1);
    ds.AddField(QStringLiteral("GLPost"), FieldType::Boolean);
    ds.AddField(QStringLiteral("CashierPost"), FieldType::Boolean);
    ds.AddField(QStringLiteral("InvPost"), FieldType::Boolean);
    ds.CreateDataSet();
}


// PeriodsPerYear keeps the value the caller set, or FormShow's 12, and does not follow the radios;
// the current choice has to be read here.
int TPeriodsMForm::CheckedPeriodsPerYear() const
{
    return rb13->isChecked() ? 13 : 12;
}

// The year filter is lifted while the packet is taken, so that it covers all the years, and then
// put back for the grid.
platform::DataPacket TPeriodsMForm::PeriodData()
{
    cdsPeriod->CheckBrowseMode();
    const bool filtered = cdsPeriod->Filtered();
    cdsPeriod->SetFiltered(false);
    cdsPeriod->MergeChangeLog();
    platform::DataPacket data = cdsPeriod->Data();
    cdsPeriod->SetFiltered(filtered);
    return data;
}

// Spontaneous show events come from the window system, such as a restore after minimising; running
// FormShow for them would rebuild the tree and jump back to the first year.
void TPeriodsMForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    TChildDialogForm::showEvent(event);
}

// QDialog sends both accept and reject through here, so a cancelled dialog starts the wait too.
void TPeriodsMForm::done(int result)
{
    // The caller ends this wait after taking the table back.
    if (QXDllExport::ShellIntf)
        QXDllExport::BeginWait();
    TChildDialogForm::done(result);
}

// Needs the fields to exist, so FormShow calls it after DefineFields. ValidateStart can refuse a
// typed date before StartChanged lays out the later periods from it.
void TPeriodsMForm::ConnectFields()
{
    platform::Field& from = cdsPeriod->FieldByName(QStringLiteral("PostingFrom"));
    from.OnValidate = [this](platform::Field& f) { ValidateStart(f); };
    from.OnChange = [this](platform::Field& f) { StartChanged(f); };
}

// Takes over the table the caller set, or makes a new one. m_loading covers the filling, so the
// spin box and radio handlers do not act on half-set state; it is cleared before ShowYear.
void TPeriodsMForm::FormShow()
{
    const bool shell = QXDllExport::ShellIntf != nullptr;
    if (shell)
        QXDllExport::BeginWait();
    try {
        // The newest voucher's period decides which years are closed to editing, see
        // CellsEditable. An empty result gives 0, no limit. Without a connection, or when the
        // query fails, the earlier value stays; a failure is reported and the dialog still opens.
        if (Connection()) {
            platform::ClientDataSet voucher;
            voucher.SetRemoteServer(Connection());
            voucher.SetProviderName(QStringLiteral("QX_FINDocVoucherPost"));
            voucher.SetCommandText(QStringLiteral("TOP 1 WHERE 1=1 ORDER BY DocDate DESC, PeriodID DESC"));
            voucher.Open();
            LastVoucherPeriodID = voucher.IsEmpty() ? 0 : voucher.FieldByName(QStringLiteral("PeriodID")).AsInteger();
        }
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
    m_loading = true;
    if (!cdsPeriod->Active())
        DefineFields(*cdsPeriod);
    cdsPeriod->SetIndexFieldNames(YearIndex);
    ConnectFields();
    // Either value at 0 asks for a new table. With a session date in 2024 the first year is 2021
    // and the table runs to 2070. LastVoucherPeriodID goes back to 0, which leaves every year
    // editable.
    if (FirstYear == 0 || PeriodsPerYear == 0) {
        StructureEditable = true;
        LastVoucherPeriodID = 0;
        FirstYear = QXDllExport::GetSysDate().Date().year() - 3;
        PeriodsPerYear = 12;
        WriteRows(periods::NewTable(FirstYear));
    } else {
        m_rows = ReadRows();
    }
    (PeriodsPerYear == 13 ? rb13 : rb12)->setChecked(true);
    edYear->setText(QString::number(FirstYear));
    {
        const QSignalBlocker block(sbYear);
        sbYear->setValue(FirstYear);
    }
    edYear->setReadOnly(!StructureEditable);
    edYear->setBackgroundRole(StructureEditable ? QPalette::Base : QPalette::Button);
    edYear->setAutoFillBackground(!StructureEditable);
    sbYear->setEnabled(StructureEditable);
    BuildTree();
    m_loading = false;
    ShowYear(FirstYear);
    if (shell)
        QXDllExport::EndWait(false);
}

// Each year node carries its year in UserRole; the root carries 0, which NodeChanged takes as no
// year. Signals are blocked, so setCurrentItem does not reach NodeChanged and the radios have to
// be set here. The first year is current, so StructureEditable alone decides.
void TPeriodsMForm::BuildTree()
{
    const QSignalBlocker block(tvPeriod);
    tvPeriod->clear();
    auto* root = new QTreeWidgetItem(tvPeriod, {QStringLiteral("会计年度")});
    root->setData(0, Qt::UserRole, 0);
    for (int y = FirstYear; y < FirstYear + periods::YearCount; ++y) {
        auto* node = new QTreeWidgetItem(root, {QString::number(y)});
        node->setData(0, Qt::UserRole, y);
    }
    root->setExpanded(true);
    tvPeriod->setCurrentItem(root->child(0));
    const bool radios = StructureEditable;
    rb12->setEnabled(radios);
    rb13->setEnabled(radios);
}

void TPeriodsMForm::NodeChanged(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int year = item->data(0, Qt::UserRole).toInt();
    // The radios restructure all the years at once, yet they are offered only on the root and the
    // first year.
    const bool radios = StructureEditable && (year == 0 || year == FirstYear);
    rb12->setEnabled(radios);
    rb13->setEnabled(radios);
    if (m_loading || m_rows.empty())
        return;
    // The root has no rows of its own: it opens and passes on to its first year. setCurrentItem
    // brings this handler back with that year, which then reaches ShowYear.
    if (year == 0) {
        item->setExpanded(true);
        if (item->childCount() > 0)
            tvPeriod->setCurrentItem(item->child(0));
        return;
    }
    ShowYear(year);
}

// Setting the item that is already current emits no signal, so ShowYear is called directly then;
// otherwise NodeChanged does it. A year not in the tree changes nothing.
void TPeriodsMForm::SelectYear(int year)
{
    QTreeWidgetItem* root = tvPeriod->topLevelItem(0);
    if (!root)
        return;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->data(0, Qt::UserRole).toInt() == year) {
            if (tvPeriod->currentItem() == root->child(i))
                ShowYear(year);
            else
                tvPeriod->setCurrentItem(root->child(i));
            return;
        }
}

// row is an offset from the year's first record: 4 lands on period 5. m_shownYear is set before
// UpdateEditing, which judges the year by it.
void TPeriodsMForm::ShowYear(int year, int row)
{
    cdsPeriod->CheckBrowseMode();
    m_shownYear = year;
    cdsPeriod->SetFilter(QStringLiteral("Year = ") + QString::number(year));
    cdsPeriod->SetFiltered(true);
    cdsPeriod->First();
    if (row > 0)
        cdsPeriod->MoveBy(row);
    UpdateEditing();
}

// A year is open when its period 1 has a PeriodID above the last voucher's. With 202405 as the
// last, 2024 starts at 202401 and is closed as a whole, its later months included; 2025 starts at
// 202501 and is open. A year without a period 1 counts as closed.
bool TPeriodsMForm::CellsEditable() const
{
    if (LastVoucherPeriodID <= 0)
        return true;
    const int i = IndexOf(m_shownYear, 1);
    return i >= 0 && m_rows[std::size_t(i)].periodId > LastVoucherPeriodID;
}

void TPeriodsMForm::UpdateEditing()
{
    grdPeriod->SetEditing(CellsEditable());
}

int TPeriodsMForm::IndexOf(int year, int no) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].year == year && m_rows[i].no == no)
            return int(i);
    return -1;
}

// Returns all the years in index order, whatever the filter, and then restores the filter. m_rows
// is not touched; the caller stores the result or passes it on to WriteRows.
Rows TPeriodsMForm::ReadRows()
{
    cdsPeriod->CheckBrowseMode();
    const bool filtered = cdsPeriod->Filtered();
    Rows rows;
    BulkChange bulk(*cdsPeriod, *grdPeriod, m_updating);
    cdsPeriod->SetFiltered(false);
    rows.reserve(std::size_t(cdsPeriod->RecordCount()));
    const auto f = [this](const char* name) -> platform::Field& {
        return cdsPeriod->FieldByName(QString::fromLatin1(name));
    };
    for (cdsPeriod->First(); !cdsPeriod->Eof(); cdsPeriod->Next()) {
        PeriodRow r;
        r.periodId = f("PeriodID").AsInteger();
        r.year = f("Year").AsInteger();
        r.no = f("No").AsInteger();
        r.code = f("PeriodCode").AsString();
        r.name = f("PeriodName").AsString();
        r.active = f("Active").AsString();
        r.locked = f("Locked").AsString();
        r.from = DateOf(f("PostingFrom"));
        r.to = DateOf(f("PostingTo"));
        // A null flag reads as false, and WriteRows then stores it as false.
        r.glPost = !f("GLPost").IsNull() && f("GLPost").AsBoolean();
        r.cashierPost = !f("CashierPost").IsNull() && f("CashierPost").AsBoolean();
        r.invPost = cdsPeriod->FindField(QStringLiteral("InvPost")) && !f("InvPost").IsNull() && f("InvPost").AsBoolean();
        rows.push_back(r);
    }
    cdsPeriod->SetFiltered(filtered);
    return rows;
}

// Empties the table and appends each row again, so it can take a changed row count or new year
// numbers. The filter goes off first, so the work is not confined to the year shown.
void TPeriodsMForm::WriteRows(const Rows& rows)
{
    {
        BulkChange bulk(*cdsPeriod, *grdPeriod, m_updating);
        cdsPeriod->CheckBrowseMode();
        cdsPeriod->SetFiltered(false);
        cdsPeriod->EmptyDataSet();
        const bool inv = cdsPeriod->FindField(QStringLiteral("InvPost")) != nullptr;
        for (const PeriodRow& r : rows) {
            cdsPeriod->Append();
            const auto set = [this](const char* name, const Variant& v) {
                cdsPeriod->FieldByName(QString::fromLatin1(name)).SetValue(v);
            };
            set("PeriodID", Variant(r.periodId));
            set("Year", Variant(r.year));
            set("No", Variant(r.no));
            set("PeriodCode", Variant(r.code));
            set("PeriodName", Variant(r.name));
            set("Active", Variant(r.active));
            set("Locked", Variant(r.locked));
            set("PostingFrom", DateValue(r.from));
            set("PostingTo", DateValue(r.to));
            set("GLPost", Variant(r.glPost));
            set("CashierPost", Variant(r.cashierPost));
            if (inv)
                set("InvPost", Variant(r.invPost));
            cdsPeriod->Post();
        }
        // The filter text is still the old one here; the caller's ShowYear sets the right year.
        // Before the first ShowYear m_shownYear is 0 and the table stays unfiltered.
        cdsPeriod->SetFiltered(m_shownYear != 0);
    }
    m_rows = rows;
}

// Pairs records and rows by position and leaves the other fields as the dataset has them. That
// matters for Active: ToggleActive does not update m_rows, so rows copied from there can be
// behind.
void TPeriodsMForm::WriteDates(const Rows& rows)
{
    {
        BulkChange bulk(*cdsPeriod, *grdPeriod, m_updating);
        cdsPeriod->CheckBrowseMode();
        cdsPeriod->SetFiltered(false);
        platform::Field& from = cdsPeriod->FieldByName(QStringLiteral("PostingFrom"));
        platform::Field& to = cdsPeriod->FieldByName(QStringLiteral("PostingTo"));
        std::size_t i = 0;
        for (cdsPeriod->First(); !cdsPeriod->Eof() && i < rows.size(); cdsPeriod->Next(), ++i) {
            // Only records whose dates move are edited and posted.
            if (DateOf(from) == rows[i].from && DateOf(to) == rows[i].to)
                continue;
            cdsPeriod->Edit();
            from.SetValue(DateValue(rows[i].from));
            to.SetValue(DateValue(rows[i].to));
            cdsPeriod->Post();
        }
        cdsPeriod->SetFiltered(m_shownYear != 0);
    }
    m_rows = rows;
}

// Changes the dataset only; m_rows keeps the old value. Code that rewrites whole rows therefore
// starts from ReadRows. Any value other than Y becomes Y.
void TPeriodsMForm::ToggleActive()
{
    if (!cdsPeriod->Active() || cdsPeriod->IsEmpty())
        return;
    platform::Field& active = cdsPeriod->FieldByName(QStringLiteral("Active"));
    cdsPeriod->Edit();
    active.SetAsString(active.AsString() == u"Y" ? QStringLiteral("N") : QStringLiteral("Y"));
    cdsPeriod->Post();
}

void TPeriodsMForm::SetAllActive(bool on)
{
    cdsPeriod->CheckBrowseMode();
    if (!cdsPeriod->Active() || cdsPeriod->IsEmpty())
        return;
    const QString year = cdsPeriod->FieldByName(QStringLiteral("Year")).AsString();
    const QString question =
        (on ? QStringLiteral("激活全部年份会计期间选择\"是\"，仅激活") : QStringLiteral("冻结全部年份会计期间选择\"是\"，仅冻结")) +
        year + QStringLiteral("年全部会计期间选择\"否\"？");
    // mrOk covers all the years, any other answer only the year shown.
    const bool all = QXUtils::AskQuestion(question) == mrOk;
    Rows rows = ReadRows();
    const QString value = on ? QStringLiteral("Y") : QStringLiteral("N");
    for (PeriodRow& r : rows)
        if (all || r.year == m_shownYear)
            r.active = value;
    WriteRows(rows);
    ShowYear(m_shownYear);
}

// The row count changes, so this needs WriteRows, not WriteDates: the 600 rows of fifty years
// become 650 with a thirteenth period, and 600 again without. A December from the 1st to the 31st
// splits into period 12 up to the 30th and period 13 on the 31st alone.
void TPeriodsMForm::ChangePeriodsPerYear(int n)
{
    if (m_loading)
        return;
    Rows rows = ReadRows();
    if (n == 13)
        periods::SplitThirteenth(rows);
    else
        periods::JoinThirteenth(rows);
    WriteRows(rows);
    ShowYear(m_shownYear);
}

// Checks the entry against m_rows, which still hold the dates from before it.
void TPeriodsMForm::ValidateStart(platform::Field& field)
{
    if (m_updating)
        return;
    const QDate start = DateOf(field);
    if (!start.isValid())
        platform::Abort();   // an empty entry: the stored date stays
    const int year = cdsPeriod->FieldByName(QStringLiteral("Year")).AsInteger();
    const int no = cdsPeriod->FieldByName(QStringLiteral("No")).AsInteger();
    const QString refusal = periods::StartRefusal(m_rows, IndexOf(year, no), start);
    if (!refusal.isEmpty()) {
        QXUtils::ShowWarningInfo(refusal);
        platform::Abort();
    }
}

// Carries an accepted start through the later periods. It works on a copy of m_rows, as the
// dataset is in the middle of an edit and filtered to one year.
void TPeriodsMForm::StartChanged(platform::Field& field)
{
    if (m_updating)
        return;
    const int year = cdsPeriod->FieldByName(QStringLiteral("Year")).AsInteger();
    const int no = cdsPeriod->FieldByName(QStringLiteral("No")).AsInteger();
    const int index = IndexOf(year, no);
    if (index < 0)
        return;
    // Taken before WriteDates moves the cursor. Period 5 is record 5 of its year, so row is 4, and
    // ShowYear's MoveBy(4) returns there.
    const int row = cdsPeriod->RecNo() - 1;
    Rows rows = m_rows;
    periods::RecalcPeriodStarts(rows, index, DateOf(field), rb13->isChecked());
    {
        // Stores the typed date with m_updating raised, before WriteDates walks the table.
        BulkChange bulk(*cdsPeriod, *grdPeriod, m_updating);
        cdsPeriod->Post();
    }
    WriteDates(rows);
    ShowYear(m_shownYear, row);
}

void TPeriodsMForm::RestartYearTimer()
{
    if (m_loading)
        return;
    Timer->start();
}

void TPeriodsMForm::TimerTimer()
{
    Timer->stop();
    if (!StructureEditable)
        return;
    bool ok = false;
    const int year = edYear->text().trimmed().toInt(&ok);
    if (!ok || year < periods::MinFirstYear || year > periods::MaxFirstYear) {
        edYear->setText(QString::number(FirstYear));
        QXUtils::ShowWarningInfo(QStringLiteral("期间开始年度必须是 1900 至 9950 之间的年份。"));
        return;
    }
    if (year == FirstYear)
        return;
    // From 2021 to 2023 delta is 2: the node for 2024 becomes 2026, and a grid showing 2024 goes
    // on to 2026. PeriodID is not shifted, so 202101 then belongs to 2023.
    const int delta = year - FirstYear;
    Rows rows = ReadRows();
    periods::ShiftYears(rows, delta);
    {
        // Nodes are relabelled in place, so the current node stays current. FirstYear moves by the
        // same delta, so the radios need no update.
        const QSignalBlocker block(tvPeriod);
        if (QTreeWidgetItem* root = tvPeriod->topLevelItem(0))
            for (int i = 0; i < root->childCount(); ++i) {
                QTreeWidgetItem* node = root->child(i);
                const int y = node->data(0, Qt::UserRole).toInt() + delta;
                node->setData(0, Qt::UserRole, y);
                node->setText(0, QString::number(y));
            }
    }
    // Both move before ShowYear, which would otherwise filter for a year the rows may no longer
    // have.
    m_shownYear += delta;
    FirstYear = year;
    WriteRows(rows);
    ShowYear(m_shownYear);
}
