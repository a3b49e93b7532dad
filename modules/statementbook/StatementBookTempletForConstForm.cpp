/*
 * Edits the constants of one item a page at a time. cdsData holds just the visible page, while
 * m_store, keyed by year, period and column, holds the values of all pages visited or loaded.
 * Open() fills m_store from ItemSet and builds the first page; paging runs StorePage(), FillRows()
 * and LoadPage() in that order, since FillRows() discards the rows on show. Confirm() stores the
 * last page and carries m_store over into ItemSet, without sending anything to the server. The
 * caller sets the public inputs before Open(), and m_moving mutes the scroll hook while the code
 * itself walks the rows.
 */
#include "modules/statementbook/StatementBookTempletForConstForm.h"

#include "modules/statementbook/StatementFormulaForm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Null reads as 0, which is also a real year and period for kind 3; loops over the page therefore
// test YearNo for null before they build a key.
int Int(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}
// Column 2 lives in the page field "ConstValue2". ItemSet is laid out differently, with one
// ConstValue per row and the column in ColNum, so one page row can spread over several of its
// rows.
QString ValueField(int colNum) { return QStringLiteral("ConstValue") + QString::number(colNum); }

constexpr int PageYears = 10;
constexpr int YearsOffered = 50;

} // namespace

TFinGLRTempForConstForm::TFinGLRTempForConstForm(QWidget* parent) : TFindDialogForm(parent)
{
    setObjectName(QStringLiteral("FinGLRTempForConstForm"));
    setWindowTitle(QStringLiteral("编辑"));
    cdsPeriod = CreateClientDataSet(QStringLiteral("cdsPeriod"));
    cdsPeriod->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    cdsPeriod->SetRemoteServer(QXDllExport::AppServer);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));

    auto* outer = new QVBoxLayout(this);
    lbTitle = new QLineEdit(this);
    lbTitle->setReadOnly(true);
    outer->addWidget(lbTitle);
    grdData = new platform::ui::Grid(this);
    tvData = grdData->CreateView();
    tvData->SetDataSet(cdsData);
    tvData->SetEditing(true);
    tvData->SetGoToNextCellOnEnter(true);
    outer->addWidget(grdData, 1);
    auto* buttons = new QHBoxLayout;
    btnPriorpage = new QPushButton(QStringLiteral("上一页"), this);
    btnNextpage = new QPushButton(QStringLiteral("下一页"), this);
    btnOk = new QPushButton(QStringLiteral("确认"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    buttons->addWidget(btnPriorpage);
    buttons->addWidget(btnNextpage);
    outer->addLayout(buttons);
    // The click moves the focus to the button; giving it back to the grid lets the user go on
    // typing on the new page.
    connect(btnNextpage, &QPushButton::clicked, this, [this] {
        NextPage();
        tvData->setFocus();
    });
    connect(btnPriorpage, &QPushButton::clicked, this, [this] {
        PriorPage();
        tvData->setFocus();
    });
    // Confirm() has no result to test, so the dialog closes as accepted once it returns.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        Confirm();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Blank rows in the button-face colour; they take no focus: back to the
    // last real row.
    auto* blank = new platform::ui::GridStyle(this);
    blank->SetColor(palette().color(QPalette::Button));
    tvData->OnGetContentStyle = [this, blank](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        // The lookup may find no field, because cdsData has none until BuildPage() adds them.
        const platform::Field* year = cdsData->FindField(QStringLiteral("YearNo"));
        return year && cdsData->ValueAt(row, year->Index()).IsNull() ? blank : nullptr;
    };
    cdsData->AfterScroll = [this](ClientDataSet& ds) {
        // Three cases need no step back: the code is moving the cursor itself, the set is empty,
        // or the row is a real one. Kind 3 passes as real because its YearNo is 0, not null.
        if (m_moving || ds.IsEmpty() || !ds.FieldByName(QStringLiteral("YearNo")).IsNull())
            return;
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || !grdData->isAncestorOf(focus))
            return;
        // Prior() scrolls too, so without the flag each step would enter this hook again.
        m_moving = true;
        while (!ds.Bof() && ds.FieldByName(QStringLiteral("YearNo")).IsNull())
            ds.Prior();
        m_moving = false;
    };

    // The two system values, once; the period list on the first showing.
    if (const ClientDataSet* info = QXDllExport::SysInitInfoData; info && info->Active()) {
        StartYear = Int(*info, "StartYear");
        // YearPeriods is the page length and the paging step of kind 1; a 0 would give pages
        // without rows. If the system data isn't open, the defaults of the class stay.
        YearPeriods = std::max(1, Int(*info, "YearPeriods"));
    }
}

TFinGLRTempForConstForm::~TFinGLRTempForConstForm()
{
    // The hook captures this and uses grdData, so a scroll during the rest of the destruction must
    // not reach it.
    cdsData->AfterScroll = nullptr;
}

// Lays out fields and grid columns anew for each Open(), because the number of value columns
// follows from ValueCaption and can differ between two showings of the same form.
void TFinGLRTempForConstForm::BuildPage()
{
    m_moving = true;
    cdsData->Close();
    cdsData->ClearFields();
    for (const char* f : {"IDNum", "PeriodID", "YearNo", "No"})
        cdsData->AddField(QLatin1String(f), platform::FieldType::Integer);
    // Keeps the column numbers behind the value fields, so LoadPage() and StorePage() walk exactly
    // the fields created here.
    m_columns.clear();
    const QList<statementbook::ValueColumn> columns = statementbook::ValueColumns(ValueCaption);
    for (const statementbook::ValueColumn& c : columns) {
        m_columns.append(c.colNum);
        cdsData->AddField(ValueField(c.colNum), platform::FieldType::Float);
    }
    cdsData->AddField(QStringLiteral("NullStr"), platform::FieldType::WideString, 10);
    cdsData->CreateDataSet();

    tvData->BeginUpdate();
    tvData->ClearColumns();
    const auto column = [this](const QString& field, const QString& caption, int width, bool readOnly) {
        platform::ui::GridColumn* c = tvData->CreateColumn(field);
        c->setObjectName(QStringLiteral("tvData") + field);
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetReadOnly(readOnly);
        return c;
    };
    column(QStringLiteral("IDNum"), QStringLiteral("#"), 30, true);
    // PeriodID gets no column at all, and year and number are only hidden: the fields stay in the
    // set because the key of a row is read from them.
    column(QStringLiteral("YearNo"), QStringLiteral("年度"), 50, true)->SetVisible(ConstType == 1 || ConstType == 2);
    column(QStringLiteral("No"), QStringLiteral("期号"), 40, true)->SetVisible(ConstType == 1);
    const QString format = QXDllExport::FormatByName(QStringLiteral("SYSCUR"));
    const int point = format.indexOf(u'.');
    platform::ui::EditorProperties currency;
    // Counts the characters behind the point: "#,##0.00" has 8 characters with the point at index
    // 5, so 8 - 5 - 1 = 2 places. A format without a point gives 0.
    currency.decimalPlaces = point < 0 ? 0 : int(format.size()) - point - 1;
    for (const statementbook::ValueColumn& c : columns) {
        platform::ui::GridColumn* v = column(ValueField(c.colNum), c.caption, 118, false);
        v->SetEditorKind(platform::ui::EditorKind::Currency);
        v->SetProperties(currency);
        if (!format.isEmpty())
            v->SetDisplayFormat(format);
    }
    column(QStringLiteral("NullStr"), QStringLiteral(" "), 0, true);
    tvData->EndUpdate();
    m_moving = false;
}

// Replaces the page by rows that carry keys but no values; LoadPage() adds those. Anything typed
// on the old page is lost unless StorePage() ran before.
void TFinGLRTempForConstForm::FillRows(int firstIDNum)
{
    m_moving = true;
    m_firstIDNum = firstIDNum;
    cdsData->EmptyDataSet();
    const auto row = [this](const Variant& id, const Variant& period, const Variant& year, const Variant& no) {
        cdsData->Append();
        cdsData->FieldByName(QStringLiteral("IDNum")).SetValue(id);
        cdsData->FieldByName(QStringLiteral("PeriodID")).SetValue(period);
        cdsData->FieldByName(QStringLiteral("YearNo")).SetValue(year);
        cdsData->FieldByName(QStringLiteral("No")).SetValue(no);
        cdsData->Post();
    };
    if (ConstType == 1) {
        // The row number doubles as the record number in cdsPeriod. With 12 periods a page and 20
        // records, the page from 13 takes records 13 to 20 and fills up with four blank rows.
        for (int r = firstIDNum; r < firstIDNum + YearPeriods; ++r) {
            if (cdsPeriod->Active() && cdsPeriod->RecordCount() >= r) {
                cdsPeriod->SetRecNo(r);
                row(Variant(r), Variant(Int(*cdsPeriod, "PeriodID")), Variant(Int(*cdsPeriod, "Year")),
                    Variant(Int(*cdsPeriod, "No")));
            } else {
                row(Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null());
            }
        }
    } else if (ConstType == 2) {
        // Row 1 is StartYear itself: with StartYear 2020 the page from 11 runs from 2030 to 2039.
        // Period 0 completes the key.
        for (int r = firstIDNum; r < firstIDNum + PageYears; ++r)
            row(Variant(r), Variant(0), Variant(StartYear + r - 1), Variant(0));
    } else {
        // The single real row has year 0 and period 0; nine blank rows keep the page as tall as
        // one of kind 2.
        row(Variant(1), Variant(0), Variant(0), Variant(0));
        for (int r = 1; r < PageYears; ++r)
            row(Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null());
    }
    cdsData->MergeChangeLog();
    cdsData->First();
    m_moving = false;
}

void TFinGLRTempForConstForm::LoadPage()
{
    m_moving = true;
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        if (cdsData->FieldByName(QStringLiteral("YearNo")).IsNull())
            continue;
        cdsData->Edit();
        for (int col : m_columns) {
            // A key that was never stored and one stored as emptied both show as a blank cell.
            const auto at = m_store.constFind({Int(*cdsData, "YearNo"), Int(*cdsData, "PeriodID"), col});
            cdsData->FieldByName(ValueField(col))
                .SetValue(at != m_store.constEnd() && at->has_value() ? (*at)->ToVariant() : Variant::Null());
        }
        cdsData->Post();
    }
    cdsData->First();
    m_moving = false;
}

void TFinGLRTempForConstForm::StorePage()
{
    // A value still being edited isn't in the record yet; posting it first makes it count.
    if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
        cdsData->Post();
    m_moving = true;
    const platform::Bookmark at = cdsData->GetBookmark();
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        // Blank rows would read as year 0 and period 0, the key of the real row of kind 3, and
        // would overwrite its value with nothing.
        if (cdsData->FieldByName(QStringLiteral("YearNo")).IsNull())
            continue;
        for (int col : m_columns) {
            const platform::Field& f = cdsData->FieldByName(ValueField(col));
            // An emptied cell keeps its key with no value. Confirm() walks the keys, so dropping
            // the key would leave the old row in ItemSet untouched.
            m_store[{Int(*cdsData, "YearNo"), Int(*cdsData, "PeriodID"), col}] =
                f.IsNull() ? std::nullopt : std::optional(platform::Decimal::FromVariant(f.Value()));
        }
    }
    if (!at.IsEmpty())
        cdsData->GotoBookmark(at);
    m_moving = false;
}

// A blank row has no IDNum and reads as 0, which is raised to the first number of the page.
int TFinGLRTempForConstForm::FocusedIDNum() const
{
    return cdsData->IsEmpty() ? m_firstIDNum : std::max(Int(*cdsData, "IDNum"), m_firstIDNum);
}

void TFinGLRTempForConstForm::Open(const QString& titleLine)
{
    lbTitle->setText(titleLine);
    if (!cdsPeriod->Active())
        cdsPeriod->Open();
    BuildPage();
    m_store.clear();
    // Loads the rows of every page at once, so pages the user never opens keep their values in
    // Confirm(). Should two rows share a key, the later one wins.
    for (ItemSet->First(); !ItemSet->Eof(); ItemSet->Next())
        if (Int(*ItemSet, "ConstType") == ConstType)
            m_store[{Int(*ItemSet, "YearNo"), Int(*ItemSet, "PeriodID"), Int(*ItemSet, "ColNum")}] =
                platform::Decimal::FromVariant(ItemSet->FieldByName(QStringLiteral("ConstValue")).Value());
    FillRows(1);
    LoadPage();
    btnPriorpage->setVisible(ConstType != 3);
    btnNextpage->setVisible(ConstType != 3);
    Fit();
}

// Two value columns of kind 1 add up to 30 + 50 + 40 + 2 * 118 = 356, so the filler gets 34 and
// the dialog 418. Three make 474, the filler goes and the dialog becomes 512 wide if the screen
// allows it.
void TFinGLRTempForConstForm::Fit()
{
    // The filler column takes what the others leave of 390 pixels; wider
    // columns widen the dialog up to the screen's width.
    int sum = 0;
    platform::ui::GridColumn* filler = tvData->ColumnByFieldName(QStringLiteral("NullStr"));
    for (int i = 0; i < tvData->ColumnCount(); ++i)
        if (tvData->Columns(i) != filler && tvData->Columns(i)->Visible())
            sum += tvData->Columns(i)->Width();
    const QScreen* screen = QApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1280;
    int width;
    if (sum < 390) {
        filler->SetVisible(true);
        filler->SetWidth(390 - sum);
        width = 418;
    } else {
        filler->SetVisible(false);
        width = sum + 10 < screenWidth - 20 ? sum + 10 + 28 : screenWidth - 20;
    }
    const int rows = std::max(1, cdsData->RecordCount());
    const int gridHeight = tvData->HeaderHeight() + rows * tvData->DataRowHeight() + 2 * grdData->frameWidth() + 4;
    grdData->setMinimumHeight(gridHeight);
    // Taken before the resize, so the dialog can be moved back around the same centre at its new
    // size.
    const QPoint centre = geometry().center();
    resize(width, gridHeight + 100);
    move(centre - QPoint(width / 2, height() / 2));
}

// The test starts from the focused row, the step from the first row of the page. For kind 2, row
// 40 still pages on (40 + 10 = 50), while every row from 41 is refused.
bool TFinGLRTempForConstForm::NextPage()
{
    const int r = FocusedIDNum();
    bool acts = false;
    if (ConstType == 1)
        acts = cdsPeriod->Active() && cdsPeriod->RecordCount() >= r + YearPeriods;
    else if (ConstType == 2)
        acts = r + PageYears <= YearsOffered;
    if (!acts)
        return false;
    StorePage();
    FillRows(m_firstIDNum + (ConstType == 1 ? YearPeriods : PageYears));
    LoadPage();
    return true;
}

bool TFinGLRTempForConstForm::PriorPage()
{
    if (ConstType == 3 || m_firstIDNum <= 1)
        return false;
    StorePage();
    FillRows(std::max(1, m_firstIDNum - (ConstType == 1 ? YearPeriods : PageYears)));
    LoadPage();
    return true;
}

// The row counts from 1 within the page shown and isn't the IDNum, which runs on across pages.
void TFinGLRTempForConstForm::SetCell(int row, int colNum, const Variant& value)
{
    cdsData->SetRecNo(row);
    cdsData->Edit();
    cdsData->FieldByName(ValueField(colNum)).SetValue(value);
    cdsData->Post();
}

Variant TFinGLRTempForConstForm::Cell(int row, int colNum)
{
    cdsData->SetRecNo(row);
    return cdsData->FieldByName(ValueField(colNum)).Value();
}

void TFinGLRTempForConstForm::Confirm()
{
    StorePage();
    for (auto it = m_store.cbegin(); it != m_store.cend(); ++it) {
        const auto [year, period, col] = it.key();
        // An emptied cell and a typed 0 are treated alike: both mean that no row should exist.
        const bool value = it->has_value() && !(*it)->IsZero();
        bool found = false;
        // Leaving the loop at the match keeps ItemSet on that row, which is the one edited or
        // deleted below.
        for (ItemSet->First(); !ItemSet->Eof(); ItemSet->Next())
            if (Int(*ItemSet, "ConstType") == ConstType && Int(*ItemSet, "YearNo") == year &&
                Int(*ItemSet, "PeriodID") == period && Int(*ItemSet, "ColNum") == col) {
                found = true;
                break;
            }
        if (found) {
            if (value) {
                ItemSet->Edit();
                ItemSet->FieldByName(QStringLiteral("ConstValue")).SetValue((*it)->ToVariant());
                ItemSet->Post();
            } else {
                ItemSet->Delete();
            }
        } else if (value) {
            ItemSet->Append();
            // A new item still has ItemID -1 here; the item editor puts the final number into
            // these rows when it saves.
            for (const auto& [field, v] : {std::pair{"TempID", TempID}, std::pair{"ItemID", ItemID},
                                           std::pair{"ConstType", ConstType}, std::pair{"YearNo", year},
                                           std::pair{"PeriodID", period}, std::pair{"ColNum", col}})
                ItemSet->FieldByName(QLatin1String(field)).SetValue(Variant(v));
            ItemSet->FieldByName(QStringLiteral("ConstValue")).SetValue((*it)->ToVariant());
            ItemSet->Post();
        }
    }
}
