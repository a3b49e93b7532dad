/*
 * Edits the openings of one account, period and currency by check item and saves them in one
 * transaction. Open loads the rows, builds the columns from the item format and pads the grid with
 * blank rows; RealRowCount marks where the entered rows end, and the next row takes new input.
 * Typed text passes through ApplyAmount or EnterCode, a user's post through CheckRow. Loading
 * guards switch the post and scroll rules off while code fills or moves rows itself. The two
 * imports change rows in memory only; Save checks them, writes them and passes the dialog with its
 * totals to a callback.
 */
#include "modules/bookssetup/FinAccountingBalanceItemMForm.h"
#include "modules/bookssetup/BooksSetupImportForm.h"
#include "modules/bookssetup/OpeningRows.h"

#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelDeptForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/common/pickers/SelPartForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/pickers/SelWHForm.h"
#include "ledger/BookBatch.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using namespace OpeningRows;

namespace {

// Suffixes of the quantity, home and foreign columns of one amount. The empty one is the home
// amount, so "InitBalance" with "FC" added is the foreign opening. ComputeTotals numbers its
// results in this order.
const char* const Sides[] = {"Qty", "", "FC"};

// Check-item code, its id/code/name fields, lookup provider, condition
// (%1 the typed text with quotes doubled, %2 the class id), the found
// row's id/code/name fields, the messages.
struct CheckItem {
    // Codes are searched as substrings of the item format, so a new code must not be contained in
    // another one.
    const char* code;
    const char* idField;
    const char* codeField;
    const char* nameField;
    // Null for the items picked from a shell list. Such an entry has no id field, name field or
    // condition, and EnterCode stores its text as typed.
    const char* provider;
    const char* where;
    const char* srcId;
    const char* srcCode;
    const char* srcName;
    const char* notFound;
    const char* required;
};
// The order of the entries is the order of the item columns in the grid and of the required checks
// in CheckRow. The % that remains behind the typed text makes each condition a prefix search, and
// its ORDER BY decides which match TOP 1 takes.
const CheckItem Items[] = {
    {"S:", "SupplierID", "SuppCode", "SuppName", "QX_DMSupplier", "TOP 1 WHERE SuppCode Like '%1%' ORDER BY SuppCode",
     "SupplierID", "SuppCode", "SuppName", "未找到指定供应商编号记录！", "必须选择供应商。"},
    {"C:", "CustomerID", "CustCode", "CustName", "QX_DMCustomer", "TOP 1 WHERE CustCode Like '%1%' ORDER BY CustCode",
     "CustomerID", "CustCode", "CustName", "未找到指定客户编号记录！", "必须选择客户。"},
    {"D:", "DeptID", "DeptCode", "DeptName", "QX_DMDept", "TOP 1 WHERE DeptCode Like '%1%' ORDER BY DeptCode", "DeptID",
     "DeptCode", "DeptName", "未找到指定部门编号记录！", "必须选择部门。"},
    {"PO:", nullptr, "POCode", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "必须选择采购部门。"},
    {"OG:", nullptr, "OGCode", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "必须选择销售事业部。"},
    {"SO:", nullptr, "SOCode", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "必须选择销售部门。"},
    {"E:", "EmpID", "EmpCode", "EmpName", "QX_DMEmployee", "TOP 1 WHERE EmpCode Like '%1%' ORDER BY EmpCode", "EmpID",
     "EmpCode", "EmpName", "未找到指定职员号记录！", "必须选择职员。"},
    {"W:", "FTCode", "WHCode", "WHName", "QX_BMListWH", "TOP 1 WHERE WHCode Like '%1%' ORDER BY WHCode", "FTCode",
     "WHCode", "WHName", "未找到指定仓库号记录！", "必须选择仓库。"},
    {"P:", "PartID", "PartCode", "PartDesc", "QX_BMListMateriel",
     "TOP 1 WHERE PartCode Like '%1%' ORDER BY LastDate DESC, PartCode", "PartID", "PartCode", "PartDesc",
     "未找到指定存货编码记录！", "必须选择存货。"},
};

// Names a column of custom item n: DefField(3, "Code") is "DefRef3Code", and an empty suffix gives
// the id column "DefRef3".
QString DefField(int n, const char* suffix)
{
    return QStringLiteral("DefRef%1%2").arg(n).arg(QLatin1String(suffix));
}





// The stored columns of an item opening, in the order of the writes.
const QStringList& StoredColumns()
{
    static const QStringList columns = [] {
        // The first four columns are filled on every appended row, and IsBlankRow skips them by
        // position with mid(4). A column inserted among or ahead of them would shift that cut and
        // make blank rows look used.
        QStringList c{QStringLiteral("PeriodID"), QStringLiteral("AcctID"), QStringLiteral("DataType"),
                      QStringLiteral("CurrCode"), QStringLiteral("Project"), QStringLiteral("SupplierID"),
                      QStringLiteral("CustomerID"), QStringLiteral("DeptID"), QStringLiteral("EmpID"),
                      QStringLiteral("PartID"), QStringLiteral("POCode"), QStringLiteral("OGCode"),
                      QStringLiteral("SOCode"), QStringLiteral("FTCode"), QStringLiteral("WHCode")};
        for (int n = 1; n <= 8; ++n)
            c << DefField(n, "");
        c << QStringLiteral("InitDC") << QStringLiteral("UMName");
        for (const char* g : {"InitBalance", "YearDebit", "YearCredit"})
            for (const char* s : Sides)
                c << QLatin1String(g) + QLatin1String(s);
        c << QStringLiteral("InitBalancePrice");
        return c;
    }();
    return columns;
}

// Columns written as quoted text. Literal sends the others through Decimal, so a text column added
// to StoredColumns has to be listed here as well.
bool IsTextColumn(const QString& c)
{
    static const QStringList texts{QStringLiteral("CurrCode"), QStringLiteral("Project"), QStringLiteral("POCode"),
                                   QStringLiteral("OGCode"),   QStringLiteral("SOCode"),  QStringLiteral("FTCode"),
                                   QStringLiteral("WHCode"),   QStringLiteral("InitDC"),  QStringLiteral("UMName")};
    return texts.contains(c);
}

// Sets the dialog's Loading flag for a scope (no row check, no blank row
// after a post, no cursor rules), restoring what it was.
struct Loading {
    // The earlier value is kept so that guards can nest: when AppendBlank's guard ends inside
    // PadRows, the flag stays true until the outer guard ends too.
    explicit Loading(bool& flag) : flag(flag), was(flag) { flag = true; }
    ~Loading() { flag = was; }
    bool& flag;
    bool was;
};

// A null field becomes the word NULL, so an item left out is stored as null and not as an empty
// text or a zero.
QString Literal(const platform::Field& f, bool text)
{
    if (f.IsNull())
        return QStringLiteral("NULL");
    if (text)
        return BookBatch::SqlLiteral(f.AsString());
    return Decimal::FromVariant(f.Value()).ToString();
}

} // namespace

// Creates the widgets, the data set and its handlers but loads nothing; rows and columns come with
// Open.
TFinAccountingBalanceItemMForm::TFinAccountingBalanceItemMForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FinAccountingBalanceItemMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    setMinimumWidth(1002);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 辅助核算项余额：初始化"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);
    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    layout->addWidget(grid, 1);
    m_grid = grid;
    m_view = grid->CreateBandedView();
    m_view->OnGetContentStyle = [this](int row, const platform::ui::GridColumn* column) { return CellStyle(row, column); };
    cdsData = new ClientDataSet();
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    cdsData->SetProviderName(QStringLiteral("QX_FINGLItemBalanceInit"));
    m_view->SetDataSet(cdsData);
    m_view->SetKeyFieldNames(QStringLiteral("RowID"));
    // The row check before a post; the first blank row posted becomes an
    // entered row and a new blank row follows it.
    cdsData->BeforePost = [this](ClientDataSet&) {
        // Posts made by code under a Loading guard pass without the check, so rows filled that way
        // are first checked in Save.
        if (m_loading || !Editable())
            return;
        const QString fault = CheckRow();
        if (!fault.isEmpty()) {
            QApplication::beep();
            throw platform::Error(fault);
        }
        // Counting happens before the post completes, so AfterPost already sees the new number.
        // With three entered rows, posting row 4 makes the count 4.
        if (cdsData->RecNo() == RealRowCount + 1)
            ++RealRowCount;
    };
    cdsData->AfterPost = [this](ClientDataSet&) {
        // Another blank row is needed only when the last one has just been used up, that is when
        // every record is an entered row.
        if (m_loading || !Editable() || cdsData->RecordCount() != RealRowCount)
            return;
        const int at = cdsData->RecNo();
        // AppendBlank posts and moves the cursor too; the guard keeps that from running the rules
        // of these handlers again.
        const Loading loading(m_loading);
        AppendBlank();
        cdsData->SetRecNo(at);
    };
    cdsData->AfterScroll = [this](ClientDataSet&) { OnScroll(); };
    auto* buttons = new QHBoxLayout;
    const auto add = [this, buttons](const char* text, const char* name, std::function<void()> run) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(text));
        b->setObjectName(QLatin1String(name));
        connect(b, &QToolButton::clicked, this, [this, run] {
            // Qt does not support exceptions that leave a slot, so an error from the row check, a
            // lookup or a reload has to end here as a message.
            try {
                run();
            } catch (const platform::Error& e) {
                QXUtils::ShowErrorInfo(e.Message());
            }
        });
        buttons->addWidget(b);
    };
    add("添加行", "btnAppend", [this] { AppendRow(); });
    add("删除行", "btnDelete", [this] { DeleteRow(); });
    Button("btnAppend")->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    Button("btnDelete")->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    // A button holds a single shortcut, so the second key needs an object of its own. It goes
    // through click, which does nothing while the button is disabled.
    auto* deleteToo = new QShortcut(QKeySequence(QStringLiteral("Ctrl+D")), this);
    connect(deleteToo, &QShortcut::activated, Button("btnDelete"), &QToolButton::click);
    add("导入以往未清期初", "btnInput", [this] { ImportOutstanding(); });
    add("导入期初", "btnForFile", [this] { ImportWorkbook(); });
    buttons->addStretch(1);
    add("保存(&S)", "btnSave", [this] { Save(); });
    add("关闭(&C)", "btnClose", [this] { reject(); });
    layout->addLayout(buttons);
}

// The child widgets are destroyed later, by the base class. The view therefore has to let go of
// the style callback and the data set before the data set is deleted.
TFinAccountingBalanceItemMForm::~TFinAccountingBalanceItemMForm()
{
    m_view->OnGetContentStyle = nullptr;
    m_view->SetDataSet(nullptr);
    delete cdsData;
}

QToolButton* TFinAccountingBalanceItemMForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

// Openings can change only for a single currency and while the current period is still the start
// period. "ALLCUR", an empty currency or a start period that is not positive makes the dialog
// read-only.
bool TFinAccountingBalanceItemMForm::Editable() const
{
    return !CurrCode.isEmpty() && CurrCode != u"ALLCUR" && GLNowPeriodID == GLStartPeriodID && GLStartPeriodID > 0;
}

// Looks in m_format, which Open sets, so the answer depends on the last Open and not on later
// changes to ACItemFormat.
bool TFinAccountingBalanceItemMForm::Present(const QString& code) const
{
    return m_format.contains(code);
}

// An item is required when Y directly follows its code: "S:Y" demands a supplier, while "S:N" only
// shows the column.
bool TFinAccountingBalanceItemMForm::Required(const QString& code) const
{
    return m_format.contains(code + u'Y');
}

// Reads the class id behind "DRn:", passing over the flag and one more character. In
// "S:Y;DR2:N:15" the code stands at 4, so the id starts at 10 and gives 15. A missing code or a
// text that is no number gives -1.
int TFinAccountingBalanceItemMForm::ClassID(int n) const
{
    const QString code = QStringLiteral("DR%1:").arg(n);
    const int at = m_format.indexOf(code);
    if (at < 0)
        return -1;
    const int from = at + 6;
    const int end = m_format.indexOf(u';', from);
    bool ok = false;
    const int id = m_format.mid(from, end < 0 ? -1 : end - from).toInt(&ok);
    return ok ? id : -1;
}

// The period, account, currency, item format and the other settings must be in place before this
// call, since the query, the columns and the editing state are derived from them. Save calls it
// again to reload what was stored.
void TFinAccountingBalanceItemMForm::Open()
{
    const Loading loading(m_loading);
    m_format = ACItemFormat.endsWith(u';') ? ACItemFormat.chopped(1) : ACItemFormat;
    cdsData->Close();
    cdsData->SetCommandText(QStringLiteral("WHERE PeriodID = %1 AND AcctID = %2 AND CurrCode = %3 ORDER BY InitID")
                                .arg(PeriodID)
                                .arg(AcctID)
                                .arg(BookBatch::SqlLiteral(CurrCode)));
    cdsData->Open();
    // Deletions remembered for an earlier load are dropped together with its rows.
    m_deleted.clear();
    // Taken before any padding, so it counts the stored rows alone.
    RealRowCount = cdsData->RecordCount();
    // Code fills ids, names and keys directly, so the fields themselves must be writable. What the
    // user may edit is decided per column in SetColumns.
    for (int i = 0; i < cdsData->FieldCount(); ++i)
        cdsData->Fields(i).SetReadOnly(false);
    for (const char* g : {"InitBalance", "YearDebit", "YearCredit"})
        for (const char* s : Sides)
            cdsData->FieldByName(QLatin1String(g) + QLatin1String(s)).OnSetText =
                [this](platform::Field& f, const QString& text) { ApplyAmount(f, text); };
    // The columns have to exist before AdjustGridRows, which measures the header, the bands and
    // the footer to find how many rows fit.
    SetColumns();
    const bool edit = Editable();
    for (const char* b : {"btnAppend", "btnDelete", "btnInput", "btnForFile", "btnSave"})
        Button(b)->setEnabled(edit);
    // The import of outstanding documents: shown for a supplier or customer
    // column while editable, for a supplier column only otherwise.
    const bool suppliers = Present(QStringLiteral("S:"));
    Button("btnInput")->setVisible(suppliers || (edit && Present(QStringLiteral("C:"))));
    Button("btnInput")->setToolTip(suppliers ? QStringLiteral("导入采购系统供应商期初应付款")
                                             : QStringLiteral("导入销售系统客户期初应收款"));
    m_view->SetEditing(edit);
    AdjustGridRows();
    cdsData->First();
    m_lastRow = 1;
}

void TFinAccountingBalanceItemMForm::showEvent(QShowEvent* event)
{
    // Five sixths of the screen's work area high.
    if (const QScreen* screen = this->screen())
        resize(std::max(width(), 1002), screen->availableGeometry().height() * 5 / 6);
    QDialog::showEvent(event);
    AdjustGridRows();
}

void TFinAccountingBalanceItemMForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only the height decides how many rows fit, so a change of width alone is ignored. A closed
    // data set has no rows to adjust.
    if (cdsData->Active() && event->size().height() != event->oldSize().height())
        AdjustGridRows();
}

// Finds how many whole rows fit in the grid and brings the number of records in line: blank rows
// are added to fill the page, and surplus ones are dropped from the end. The current row number
// survives as far as the remaining records allow.
void TFinAccountingBalanceItemMForm::AdjustGridRows()
{
    if (!cdsData->Active())
        return;
    // The grid's height of the dialog's size (laid out now when hidden).
    if (layout()) {
        if (isVisible())
            layout()->activate();
        else
            layout()->setGeometry(rect());
    }
    int available = m_grid->height() - m_view->HeaderHeight() - m_view->BandHeaderHeight() - 2 * m_grid->frameWidth();
    if (m_view->horizontalScrollBar()->isVisible())
        available -= m_view->horizontalScrollBar()->height();
    if (m_view->ShowFooter())
        available -= m_view->FooterHeight();
    const int rowHeight = std::max(1, m_view->DataRowHeight());
    // 465 pixels at 22 a row hold 21 rows, and the 3 left over are then taken off the dialog's
    // height. The lower bound keeps one row even in a very small window.
    PageRowCount = std::max(1, available / rowHeight);
    // The dialog cut to hold whole rows (once shown; the cut resizes again
    // to the same count).
    if (const int rest = available - PageRowCount * rowHeight; isVisible() && rest > 0 && !isMaximized())
        resize(width(), height() - rest);
    const Loading loading(m_loading);
    const int at = cdsData->RecNo();
    if (cdsData->RecordCount() < PageRowCount || (Editable() && cdsData->RecordCount() == RealRowCount)) {
        PadRows();
    } else if (cdsData->RecordCount() > PageRowCount && PageRowCount > RealRowCount + 1) {
        // Only blank rows can go here, because the page is known to hold every entered row and at
        // least two more. With 5 entered rows, 25 records and a page of 20, the last five blanks
        // are deleted.
        while (cdsData->RecordCount() > PageRowCount) {
            cdsData->Last();
            cdsData->Delete();
        }
    }
    // The inner max keeps the upper bound at 1 for an empty set, since std::clamp requires its
    // bounds in order.
    cdsData->SetRecNo(std::clamp(at, 1, std::max(1, cdsData->RecordCount())));
}

// Fills the page with blank rows and, while editable, makes sure that a blank row follows the
// entered ones even when those fill the page. It can leave the cursor on that row, so the callers
// set their own position afterwards.
void TFinAccountingBalanceItemMForm::PadRows()
{
    const Loading loading(m_loading);
    while (cdsData->RecordCount() < PageRowCount)
        AppendBlank();
    if (Editable() && cdsData->RecordCount() == RealRowCount)
        AppendBlank();
    // The row after the entered ones may have been appended as a later blank, without direction or
    // unit. It takes the defaults once it has become the first.
    if (Editable() && cdsData->RecordCount() > RealRowCount) {
        cdsData->SetRecNo(RealRowCount + 1);
        if (Text(*cdsData, "InitDC").isEmpty()) {
            cdsData->Edit();
            TakeDefaults();
            cdsData->Post();
        }
    }
}

// Appends and posts one row that carries little more than its keys. Without the guard the post
// would run the row check and fail for want of an opening.
void TFinAccountingBalanceItemMForm::AppendBlank()
{
    const Loading loading(m_loading);
    // Tested before Append changes the count. With 2 entered rows and a page of 10, row 3 gets the
    // defaults and rows 4 to 10 stay without a direction.
    const bool first = cdsData->RecordCount() == RealRowCount;
    cdsData->Append();
    cdsData->FieldByName(QStringLiteral("RowID")).SetAsString(QXUtils::NewGUIDString());
    cdsData->FieldByName(QStringLiteral("PeriodID")).SetAsInteger(PeriodID);
    cdsData->FieldByName(QStringLiteral("AcctID")).SetAsInteger(AcctID);
    cdsData->FieldByName(QStringLiteral("DataType")).SetAsInteger(0);
    cdsData->FieldByName(QStringLiteral("CurrCode")).SetAsString(CurrCode);
    if (Editable() && first)
        TakeDefaults();
    cdsData->Post();
}

// The row must already be in an edit or insert state. Any default direction other than "C" gives
// "D", and an empty default unit leaves the row's unit as it is.
void TFinAccountingBalanceItemMForm::TakeDefaults()
{
    cdsData->FieldByName(QStringLiteral("InitDC")).SetAsString(DefaultDC == u"C" ? QStringLiteral("C") : QStringLiteral("D"));
    if (!DefaultUMName.isEmpty())
        cdsData->FieldByName(QStringLiteral("UMName")).SetAsString(DefaultUMName);
}

// Moving past the first blank row returns to the row left; reaching the
// first blank row gives it the defaults; a row without an opening takes
// the focus to its opening cell.
void TFinAccountingBalanceItemMForm::OnScroll()
{
    if (m_loading || !Editable() || !cdsData->Active())
        return;
    // The cursor move and the post below would otherwise enter this handler again.
    const Loading loading(m_loading);
    // With 3 entered rows, a click on row 8 coming from row 2 goes back to row 2. The minimum
    // covers a remembered row that lies past the first blank one.
    if (cdsData->RecNo() > RealRowCount + 1)
        cdsData->SetRecNo(std::min(m_lastRow, RealRowCount + 1));
    // Limited to the browse state, so an edit already open on the row is not posted from here.
    if (cdsData->RecNo() == RealRowCount + 1 && cdsData->State() == platform::dsBrowse &&
        Text(*cdsData, "InitDC").isEmpty()) {
        cdsData->Edit();
        TakeDefaults();
        cdsData->Post();
    }
    m_lastRow = cdsData->RecNo();
    // A row without an opening puts the focus on its opening cell.
    if (Value(*cdsData, QStringLiteral("InitBalance")).IsZero())
        if (platform::ui::GridColumn* opening = findChild<platform::ui::GridColumn*>(QStringLiteral("grdDataInitBalance")))
            m_view->SetFocusedColumn(opening);
}

// Direction and unit are ignored because the defaults put them there. A text column counts as soon
// as it is not null, a number only when it is not zero. A row with a cleared amount is never
// blank, whatever else it holds.
bool TFinAccountingBalanceItemMForm::IsBlankRow() const
{
    for (const QString& c : StoredColumns().mid(4)) {
        if (c == u"InitDC" || c == u"UMName")
            continue;
        const platform::Field& f = cdsData->FieldByName(c);
        if (!f.IsNull() && (f.DataType() == platform::FieldType::String || !Decimal::FromVariant(f.Value()).IsZero()))
            return false;
    }
    return Value(*cdsData, QStringLiteral("CheckValue")).IsZero() && Value(*cdsData, QStringLiteral("CheckValueFC")).IsZero();
}

// The row being edited posted (through the row check), or dropped when it
// is still blank.
void TFinAccountingBalanceItemMForm::EndEdit()
{
    if (cdsData->State() == platform::dsBrowse)
        return;
    // Posting a blank row would fail in CheckRow for its missing opening, so a row that was merely
    // touched has to end in a cancel.
    if (IsBlankRow())
        cdsData->Cancel();
    else
        cdsData->Post();
}

// PO, OG, SO and the project pick from the shell's lists (POCode, SalOG,
// SalSO, Project), the cell storing the list's code and showing its name;
// without the list the cell takes a typed code.
void TFinAccountingBalanceItemMForm::ShellListColumn(platform::ui::GridColumn& column, const QString& code)
{
    struct List {
        const char* code;
        const char* source;
        const char* key;
        const char* shown;
    };
    static const List lists[] = {{"PO:", "POCode", "POCode", "POName"},
                                 {"OG:", "SalOG", "OGCode", "OGName"},
                                 {"SO:", "SalSO", "SOCode", "SOName"},
                                 {"Project", "Project", "ProjCode", "ProjTitle"}};
    // A code that matches no entry, or a session without ListData, leaves the column unchanged.
    for (const List& l : lists) {
        if (code != QLatin1String(l.code) || !QXDllExport::ListData)
            continue;
        platform::ClientDataSet* list = nullptr;
        try {
            list = QXDllExport::ListData->DataSourceByName(QLatin1String(l.source)).DataSet();
        } catch (const platform::Error&) {
            // A failed list lookup does not stop the dialog from opening; the column just keeps
            // its plain editor.
            return;
        }
        if (!list)
            return;
        // This is a copy of the properties, so the changes count only once SetProperties hands it
        // back.
        platform::ui::EditorProperties p = column.Properties();
        p.listDataSet = list;
        p.keyFieldNames = QLatin1String(l.key);
        p.listFieldNames = QLatin1String(l.shown);
        p.resultFieldName = QLatin1String(l.shown);
        column.SetProperties(p);
        column.SetEditorKind(platform::ui::EditorKind::LookupCombo);
        return;
    }
}

// Rebuilds the grid from the item format, the currency, the quantity setting and the start period,
// and attaches code entry and pickers to the item columns. It runs at every Open, which is why the
// columns and bands of the previous run are cleared first.
void TFinAccountingBalanceItemMForm::SetColumns()
{
    m_view->ClearColumns();
    while (m_view->BandCount() > 0)
        m_view->RemoveBand(m_view->Bands(0));
    platform::ui::GridBand* items = m_view->CreateBand(QStringLiteral("辅助核算项目"));
    const auto column = [this](platform::ui::GridBand* band, const QString& field, const QString& caption, int width) {
        platform::ui::GridColumn* c = m_view->CreateColumn(field);
        // OnScroll finds the opening column by the name built here, "grdDataInitBalance".
        c->setObjectName(QStringLiteral("grdData") + field);
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetBand(band);
        return c;
    };
    static const QHash<QString, QPair<QString, QString>> captions{
        {QStringLiteral("S:"), {QStringLiteral("供应商代码"), QStringLiteral("供应商名称")}},
        {QStringLiteral("C:"), {QStringLiteral("客户代码"), QStringLiteral("客户名称")}},
        {QStringLiteral("D:"), {QStringLiteral("部门代码"), QStringLiteral("部门名称")}},
        {QStringLiteral("E:"), {QStringLiteral("职员代码"), QStringLiteral("职员名称")}},
        {QStringLiteral("W:"), {QStringLiteral("仓库代码"), QStringLiteral("仓库名称")}},
        {QStringLiteral("P:"), {QStringLiteral("存货编码"), QStringLiteral("存货描述")}},
        {QStringLiteral("PO:"), {QStringLiteral("采购部门"), QString()}},
        {QStringLiteral("OG:"), {QStringLiteral("销售事业部"), QString()}},
        {QStringLiteral("SO:"), {QStringLiteral("销售部门"), QString()}}};
    for (const CheckItem& item : Items) {
        const QString code = QLatin1String(item.code);
        if (!Present(code))
            continue;
        platform::ui::GridColumn* codeColumn = column(items, QLatin1String(item.codeField), captions.value(code).first, 90);
        if (!item.provider)
            ShellListColumn(*codeColumn, code);
        if (item.provider) {
            codeColumn->SetEditorKind(platform::ui::EditorKind::Button);
            connect(codeColumn, &platform::ui::GridColumn::ButtonClick, this,
                    [this, field = QLatin1String(item.codeField)](int) { PickCode(field); });
        }
        // The name arrives with the id and code from the lookup or the picker, so it is not open
        // for typing.
        if (item.nameField)
            column(items, QLatin1String(item.nameField), captions.value(code).second, 140)->SetReadOnly(true);
        // For an item with a lookup, EnterCode resolves the typed text against the master data,
        // which keeps id, code and name in step.
        cdsData->FieldByName(QLatin1String(item.codeField)).OnSetText = [this](platform::Field& f, const QString& t) {
            EnterCode(f.FieldName(), t);
        };
    }
    for (int n = 1; n <= 8; ++n) {
        if (!Present(QStringLiteral("DR%1:").arg(n)))
            continue;
        // This heading stays when the class lookup returns no row.
        QString name = QStringLiteral("自定义%1 ").arg(n);
        const auto classes = OpeningRows::Open(QStringLiteral("QX_FINBaseACheckClass"),
                                      QStringLiteral("WHERE ACheckID = %1").arg(ClassID(n)));
        if (!classes->IsEmpty())
            name = classes->FieldByName(QStringLiteral("ACheckName")).AsString();
        platform::ui::GridColumn* codeColumn = column(items, DefField(n, "Code"), name + QStringLiteral("代码"), 90);
        codeColumn->SetEditorKind(platform::ui::EditorKind::Button);
        connect(codeColumn, &platform::ui::GridColumn::ButtonClick, this, [this, n](int) { PickCode(DefField(n, "Code")); });
        column(items, DefField(n, "Name"), name + QStringLiteral("名称"), 140)->SetReadOnly(true);
        cdsData->FieldByName(DefField(n, "Code")).OnSetText = [this](platform::Field& f, const QString& t) {
            EnterCode(f.FieldName(), t);
        };
    }
    // The project column does not depend on the item format and is always created.
    ShellListColumn(*column(items, QStringLiteral("Project"), QStringLiteral("项目"), 90), QStringLiteral("Project"));
    cdsData->FieldByName(QStringLiteral("Project")).OnSetText = [this](platform::Field& f, const QString& t) {
        EnterCode(f.FieldName(), t);
    };
    // In the home currency the foreign column is left out; ApplyAmount still keeps its value equal
    // to the home amount.
    const bool foreign = CurrCode != SysCur;
    // A start in period 1 leaves no earlier turnover of the year to enter, and ApplyAmount refuses
    // year amounts in that case as well.
    const bool year = StartPeriodNo != 1;
    const QString amount = foreign ? QStringLiteral("本位币") : QStringLiteral("金额");
    platform::ui::GridBand* init = m_view->CreateBand(QStringLiteral("期初余额"));
    // The direction is not typed; it comes from the stored row, the defaults or an import.
    column(init, QStringLiteral("InitDC"), QStringLiteral("方向"), 40)->SetReadOnly(true);
    if (QtyEnter) {
        column(init, QStringLiteral("UMName"), QStringLiteral("单位"), 50)->SetReadOnly(true);
        column(init, QStringLiteral("InitBalanceQty"), QStringLiteral("数量"), 90);
    }
    if (foreign)
        column(init, QStringLiteral("InitBalanceFC"), QStringLiteral("原币"), 110);
    column(init, QStringLiteral("InitBalance"), amount, 110);
    // The year-to-date columns (after a first period only): with a
    // quantity or a foreign amount shown, one band per side; else debit and
    // credit side by side in one band.
    if (year) {
        if (QtyEnter || foreign) {
            for (const char* y : {"YearDebit", "YearCredit"}) {
                const QString base = QLatin1String(y);
                platform::ui::GridBand* band =
                    m_view->CreateBand(base == u"YearDebit" ? QStringLiteral("累计借方") : QStringLiteral("累计贷方"));
                if (QtyEnter)
                    column(band, base + QStringLiteral("Qty"), QStringLiteral("数量"), 90);
                if (foreign)
                    column(band, base + QStringLiteral("FC"), QStringLiteral("原币"), 110);
                column(band, base, amount, 110);
            }
        } else {
            platform::ui::GridBand* sums = m_view->CreateBand(QStringLiteral("累计金额"));
            column(sums, QStringLiteral("YearDebit"), QStringLiteral("借方"), 110);
            column(sums, QStringLiteral("YearCredit"), QStringLiteral("贷方"), 110);
        }
    }
    // The footer sums the openings.
    m_view->SetShowFooter(true);
    for (platform::ui::GridColumn* c : m_view->ColumnsInDisplayOrder())
        if (c->FieldName().startsWith(QLatin1String("InitBalance"))) {
            c->SetSummary(platform::ui::SummaryKind::Sum);
            c->SetSummaryFormat(QStringLiteral("#,#.######"));
        }
    // Opening and year-to-date columns: editable only while the dialog is
    // (the year columns exist only after a first period); read-only ones
    // take the light grey cell style.
    const bool edit = Editable();
    for (platform::ui::GridColumn* c : m_view->ColumnsInDisplayOrder())
        if (c->FieldName().contains(QStringLiteral("Balance")) || c->FieldName().startsWith(QStringLiteral("Year")))
            if (c->FieldName() != u"InitDC") {
                // Amounts in the session's format, foreign ones in the
                // currency's, quantities with six decimals.
                const QString f = c->FieldName();
                QString format = QStringLiteral(",0.######;-,0.######");
                if (f.endsWith(QLatin1String("FC")) && !FCDisplayFormat.isEmpty())
                    format = FCDisplayFormat;
                else if (!f.endsWith(QLatin1String("FC")) && !f.endsWith(QLatin1String("Qty")) &&
                         !QXDllExport::SysValues.CurFormat.isEmpty())
                    format = QXDllExport::SysValues.CurFormat;
                c->SetDisplayFormat(format);
                c->SetReadOnly(!edit);
            }
}

// The focused row bold; read-only opening and year-to-date cells light grey.
platform::ui::GridStyle* TFinAccountingBalanceItemMForm::CellStyle(int row, const platform::ui::GridColumn* column)
{
    // Grid rows count from 0, RecNo from 1.
    const bool focused = cdsData && cdsData->Active() && row == cdsData->RecNo() - 1;
    const QString field = column ? column->FieldName() : QString();
    const bool grey = column && column->ReadOnly() && field != u"InitDC" &&
                      (field.startsWith(QLatin1String("InitBalance")) || field.startsWith(QLatin1String("Year")));
    if (!focused && !grey)
        return nullptr;
    // The index adds 1 for focused and 2 for grey, so a focused grey cell uses entry 3. Each style
    // is made on first use with the dialog as its parent and is reused afterwards.
    platform::ui::GridStyle*& style = m_styles[(focused ? 1 : 0) | (grey ? 2 : 0)];
    if (!style) {
        style = new platform::ui::GridStyle(this);
        if (focused) {
            QFont bold = font();
            bold.setBold(true);
            style->SetFont(bold);
        }
        if (grey)
            style->SetColor(QColor(232, 232, 232));   // 15263976
    }
    return style;
}

// Leads to the first blank row, which is where new input goes, and appends a row only if no blank
// one is left. A pending row is posted first, so an incomplete one raises its message and the move
// does not happen.
void TFinAccountingBalanceItemMForm::AppendRow()
{
    if (!Editable())
        return;
    if (cdsData->State() != platform::dsBrowse)
        cdsData->Post();
    if (cdsData->RecordCount() <= RealRowCount) {
        const Loading loading(m_loading);
        AppendBlank();
    }
    cdsData->SetRecNo(RealRowCount + 1);
}

// Removes the current row, or warns and returns false when it carries a cleared amount.
// RealRowCount is left to the callers, which remove single rows or many.
bool TFinAccountingBalanceItemMForm::RemoveRow()
{
    if (!Value(*cdsData, QStringLiteral("CheckValue")).IsZero() || !Value(*cdsData, QStringLiteral("CheckValueFC")).IsZero()) {
        QXUtils::ShowWarningInfo(QStringLiteral("不可删除已核销期初。"));
        return false;
    }
    const platform::Field& id = cdsData->FieldByName(QStringLiteral("InitID"));
    // Only a stored row has an InitID. RowWrites turns the remembered ids into DELETE statements,
    // while a row that was never saved needs none.
    if (!id.IsNull())
        m_deleted << id.Value();
    cdsData->Delete();
    return true;
}

bool TFinAccountingBalanceItemMForm::DeleteRow()
{
    if (!Editable() || cdsData->IsEmpty())
        return false;
    // The pending edit ends before anything is counted, because posting the first blank row raises
    // RealRowCount.
    EndEdit();
    const Loading loading(m_loading);
    const int r = cdsData->RecNo();
    if (!RemoveRow())
        return false;
    // Deleting a blank row leaves the number of entered rows alone.
    if (RealRowCount >= r)
        RealRowCount = std::max(0, RealRowCount - 1);
    PadRows();
    // After row 3 of 3 is deleted the cursor stays at 3, now the first blank row. A position
    // further down is drawn back to that row.
    cdsData->SetRecNo(RealRowCount + 1 >= r ? r : RealRowCount + 1);
    m_lastRow = cdsData->RecNo();
    return true;
}

// Enters a value from code as text, through SetText, and opens the row for editing first if no
// edit is pending.
void TFinAccountingBalanceItemMForm::EnterValue(const QString& field, const QString& text)
{
    if (cdsData->State() == platform::dsBrowse)
        cdsData->Edit();
    cdsData->FieldByName(field).SetText(text);
}

// Turns typed text into a rounded amount and updates the values that hang on it: the matching home
// or foreign amount and the unit price. Its own refusals come before the first write, so a
// rejected entry leaves the row's amounts as they were.
void TFinAccountingBalanceItemMForm::ApplyAmount(platform::Field& field, const QString& text)
{
    if (!Editable())
        throw platform::Error(QStringLiteral("期初余额只能在总账启用期间录入。"));
    const QString name = field.FieldName();
    if (name.startsWith(QStringLiteral("Year")) && StartPeriodNo == 1)
        throw platform::Error(QStringLiteral("总账启用期间是年度第一期，不录入累计发生额。"));
    // Commas are dropped, so "1,234.50" reads as 1234.50. Empty text means zero and is not an
    // error.
    const QString trimmed = QString(text.trimmed()).remove(u',');
    const std::optional<Decimal> typed = trimmed.isEmpty() ? Decimal() : Decimal::FromString(trimmed);
    if (!typed)
        throw platform::Error(QStringLiteral("“%1”不是有效的数值。").arg(text));
    // Home amounts round to the session's digits, quantities and foreign amounts to settings of
    // their own. A negative setting is treated as 0 below.
    int digits = QXDllExport::SysValues.CurDigit;
    if (name.endsWith(QStringLiteral("Qty")))
        digits = QXDllExport::SysDecimal.Quantities;
    else if (name.endsWith(QStringLiteral("FC")))
        digits = FCDecimals;
    const Decimal v = typed->Round(std::max(0, digits));
    SetValue(*cdsData, name, v);
    // In the home currency both amounts are the same figure: 500 typed in YearDebit also goes to
    // YearDebitFC, and the other way round. A quantity matches neither name and has no
    // counterpart.
    if (CurrCode == SysCur) {
        for (const char* g : {"InitBalance", "YearDebit", "YearCredit"}) {
            const QString b = QLatin1String(g);
            if (name == b)
                SetValue(*cdsData, b + QStringLiteral("FC"), v);
            else if (name == b + QStringLiteral("FC"))
                SetValue(*cdsData, b, v);
        }
    }
    // The price is the foreign amount over the quantity, both without sign: -100 and 8 give 12.5
    // with two decimals. A zero quantity gives a zero price, which avoids the division.
    const Decimal q = Value(*cdsData, QStringLiteral("InitBalanceQty"));
    const Decimal fc = Value(*cdsData, QStringLiteral("InitBalanceFC"));
    SetValue(*cdsData, QStringLiteral("InitBalancePrice"),
             q.IsZero() ? Decimal() : Decimal::Divide(fc.Sign() < 0 ? -fc : fc, q.Sign() < 0 ? -q : q, FCDecimals));
}

// Stores plain codes as typed and looks up custom and master data items. Empty text clears every
// field that belongs to the item, so no id or name stays behind without its code.
void TFinAccountingBalanceItemMForm::EnterCode(const QString& field, const QString& text)
{
    if (cdsData->State() == platform::dsBrowse)
        cdsData->Edit();
    const QString typed = text.trimmed();
    for (const char* plain : {"POCode", "OGCode", "SOCode", "Project"})
        if (field == QLatin1String(plain)) {
            if (typed.isEmpty())
                cdsData->FieldByName(field).Clear();
            else
                cdsData->FieldByName(field).SetAsString(typed);
            return;
        }
    for (int n = 1; n <= 8; ++n) {
        if (field != DefField(n, "Code"))
            continue;
        if (typed.isEmpty()) {
            for (const char* s : {"", "Code", "Name"})
                cdsData->FieldByName(DefField(n, s)).Clear();
            return;
        }
        // The text is matched as a prefix: with codes 1001 and 1002, typing 10 takes the one that
        // the sort order puts first. An unknown code throws before any field is written, so the
        // previous item stays in the row.
        const auto found = OpeningRows::Open(QStringLiteral("QX_FINBaseACheckItem"),
                                    QStringLiteral("TOP 1 WHERE ACheckID = %1 AND DacvCode Like '%2%' "
                                                   "ORDER BY ACheckID,SortCode,DacvCode")
                                        .arg(ClassID(n))
                                        .arg(BookBatch::SqlText(typed)));
        if (found->IsEmpty())
            throw platform::Error(QStringLiteral("未找到指定核算项目编号记录！"));
        cdsData->FieldByName(DefField(n, "")).SetAsInteger(found->FieldByName(QStringLiteral("DacvID")).AsInteger());
        cdsData->FieldByName(DefField(n, "Code")).SetAsString(found->FieldByName(QStringLiteral("DacvCode")).AsString());
        cdsData->FieldByName(DefField(n, "Name")).SetAsString(found->FieldByName(QStringLiteral("DacvName")).AsString());
        return;
    }
    for (const CheckItem& item : Items) {
        if (!item.provider || field != QLatin1String(item.codeField))
            continue;
        // Id, code and name stand in the same order as in the sources below, because the values
        // are copied by index.
        const QString fields[] = {QLatin1String(item.idField), QLatin1String(item.codeField), QLatin1String(item.nameField)};
        if (typed.isEmpty()) {
            for (const QString& f : fields)
                cdsData->FieldByName(f).Clear();
            return;
        }
        const auto found = OpeningRows::Open(QLatin1String(item.provider), QString::fromUtf8(item.where).arg(BookBatch::SqlText(typed)));
        if (found->IsEmpty())
            throw platform::Error(QString::fromUtf8(item.notFound));
        const QString sources[] = {QLatin1String(item.srcId), QLatin1String(item.srcCode), QLatin1String(item.srcName)};
        for (int i = 0; i < 3; ++i)
            cdsData->FieldByName(fields[i]).SetAsVariant(found->FieldByName(sources[i]).Value());
        return;
    }
}

// Opens the picker that belongs to a code field and copies the chosen row's id, code and name into
// the current row. Forms are kept by field name, so a second click reuses the first one. Returns
// false when the field has no picker or nothing was chosen.
bool TFinAccountingBalanceItemMForm::PickCode(const QString& field)
{
    QString fields[3];
    QString sources[3];
    // This is a reference into the map, so assigning the new form below also stores it for the
    // next call.
    TSelListForm*& picker = m_pickers[field];
    for (int n = 1; n <= 8 && fields[0].isEmpty(); ++n)
        if (field == DefField(n, "Code")) {
            fields[0] = DefField(n, "");
            fields[1] = field;
            fields[2] = DefField(n, "Name");
            sources[0] = QStringLiteral("DacvID");
            sources[1] = QStringLiteral("DacvCode");
            sources[2] = QStringLiteral("DacvName");
            if (!picker)
                picker = TQXCustomForm::Create<TSelAccountingCheckItemForm>(this);
            // Set on every call, not just on creation, since the class behind item n can change
            // with the format of the next Open.
            static_cast<TSelAccountingCheckItemForm*>(picker)->SetCheckClass(ClassID(n));
        }
    for (const CheckItem& item : Items) {
        if (!fields[0].isEmpty())
            break;
        if (!item.provider || field != QLatin1String(item.codeField))
            continue;
        fields[0] = QLatin1String(item.idField);
        fields[1] = field;
        fields[2] = QLatin1String(item.nameField);
        sources[0] = QLatin1String(item.srcId);
        sources[1] = QLatin1String(item.srcCode);
        sources[2] = QLatin1String(item.srcName);
        // The field names are already set at this point; an existing form only makes the creation
        // unnecessary.
        if (picker)
            break;
        const QString code = QLatin1String(item.code);
        if (code == u"S:")
            picker = TQXCustomForm::Create<TSelSupplierForm>(this);
        else if (code == u"C:")
            picker = TQXCustomForm::Create<TSelCustomerForm>(this);
        else if (code == u"D:")
            picker = TQXCustomForm::Create<TSelDeptForm>(this);
        else if (code == u"E:")
            picker = TQXCustomForm::Create<TSelEmployeeForm>(this);
        else if (code == u"W:")
            picker = TQXCustomForm::Create<TSelWHForm>(this);
        else
            picker = TQXCustomForm::Create<TSelPartForm>(this);
    }
    if (!picker)
        return false;
    // RunPicker, when set, supplies the answer in place of the modal dialog.
    const int answer = RunPicker ? RunPicker(*picker) : picker->exec();
    if (answer != QDialog::Accepted || !picker->cdsData->Active() || picker->cdsData->IsEmpty())
        return false;
    // Editing starts only after a choice was made, so a cancelled pick does not open the row.
    if (cdsData->State() == platform::dsBrowse)
        cdsData->Edit();
    for (int i = 0; i < 3; ++i)
        cdsData->FieldByName(fields[i]).SetAsVariant(picker->cdsData->FieldByName(sources[i]).Value());
    return true;
}

// Returns the message of the first fault in the current row, or an empty text. A quantity alone
// does not pass the first test, while a year-to-date amount without an opening does.
QString TFinAccountingBalanceItemMForm::CheckRow() const
{
    if (Value(*cdsData, QStringLiteral("InitBalance")).IsZero() && Value(*cdsData, QStringLiteral("YearDebit")).IsZero() &&
        Value(*cdsData, QStringLiteral("YearCredit")).IsZero())
        return QStringLiteral("必须输入期初余额。");
    // Items from the table are tested by their code text, the custom items below by their id.
    for (const CheckItem& item : Items)
        if (Required(QLatin1String(item.code)) && cdsData->FieldByName(QLatin1String(item.codeField)).AsString().isEmpty())
            return QString::fromUtf8(item.required);
    for (int n = 1; n <= 8; ++n)
        if (Required(QStringLiteral("DR%1:").arg(n)) && cdsData->FieldByName(DefField(n, "")).IsNull())
            return QStringLiteral("必须选择自定义%1。").arg(n);
    // A cleared amount never exceeds its opening.
    const Decimal fc = Value(*cdsData, QStringLiteral("InitBalanceFC"));
    const Decimal home = Value(*cdsData, QStringLiteral("InitBalance"));
    const Decimal clearedFC = Value(*cdsData, QStringLiteral("CheckValueFC"));
    const Decimal cleared = Value(*cdsData, QStringLiteral("CheckValue"));
    // A cleared 300 against an opening of 250 is refused, and 300 against 300 passes. The zero
    // tests matter for negative openings: without them an uncleared 0 would exceed -100 and block
    // the row.
    if ((!clearedFC.IsZero() && clearedFC > fc) || (!cleared.IsZero() && cleared > home))
        return QStringLiteral("输入期初余额，不可以小于已核销金额。");
    return {};
}

// The item openings written as statements: deleted rows by InitID (never
// one with a cleared amount), changed rows updated by InitID, new rows
// inserted.
QString TFinAccountingBalanceItemMForm::RowWrites() const
{
    // The walk passes over the blank rows too, so the caller must hold a Loading guard; otherwise
    // OnScroll would draw the cursor back. Each statement ends in a line break, which is where
    // Save divides the text.
    QString text;
    // The cleared amounts are tested again in the database, because they may have changed since
    // the rows were loaded.
    for (const Variant& id : m_deleted)
        text += QStringLiteral("DELETE FROM T0211018 WHERE InitID = %1 AND ISNULL(CheckValue, 0) = 0 AND "
                               "ISNULL(CheckValueFC, 0) = 0\n")
                    .arg(id.ToInt());
    const QStringList& columns = StoredColumns();
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        const platform::UpdateStatus status = cdsData->GetUpdateStatus();
        if (IsBlankRow()) {
            // A blank row writes nothing; a stored row emptied goes.
            if (const platform::Field& id = cdsData->FieldByName(QStringLiteral("InitID")); !id.IsNull())
                text += QStringLiteral("DELETE FROM T0211018 WHERE InitID = %1 AND ISNULL(CheckValue, 0) = 0 AND "
                                       "ISNULL(CheckValueFC, 0) = 0\n")
                            .arg(id.AsInteger());
            continue;
        }
        QStringList values;
        for (const QString& c : columns)
            values << Literal(cdsData->FieldByName(c), IsTextColumn(c));
        // InitID is not among the written columns, so a new row shows its id only after the
        // reload. An unchanged row matches neither status and writes nothing.
        if (status == platform::usInserted) {
            text += QStringLiteral("INSERT INTO T0211018 (%1) VALUES (%2)\n").arg(columns.join(QStringLiteral(", ")),
                                                                                  values.join(QStringLiteral(", ")));
        } else if (status == platform::usModified) {
            QStringList sets;
            for (qsizetype i = 0; i < columns.size(); ++i)
                sets << columns[i] + QStringLiteral(" = ") + values[i];
            text += QStringLiteral("UPDATE T0211018 SET %1 WHERE InitID = %2\n")
                        .arg(sets.join(QStringLiteral(", ")))
                        .arg(cdsData->FieldByName(QStringLiteral("InitID")).AsInteger());
        }
    }
    return text;
}

// Fills Totals in groups of three, each in the order of Sides: 0 to 2 the opening, 3 to 5 the
// year's debit, 6 to 8 the year's credit. The opening is net with debit positive, so 500 on a "D"
// row and 200 on a "C" row give 300. It moves the cursor and needs a Loading guard, as RowWrites
// does.
void TFinAccountingBalanceItemMForm::ComputeTotals()
{
    for (Decimal& t : Totals)
        t = Decimal();
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        const bool credit = cdsData->FieldByName(QStringLiteral("InitDC")).AsString() == u"C";
        for (int i = 0; i < 3; ++i) {
            const Decimal v = Value(*cdsData, QStringLiteral("InitBalance") + QLatin1String(Sides[i]));
            Totals[i] += credit ? -v : v;
            Totals[3 + i] += Value(*cdsData, QStringLiteral("YearDebit") + QLatin1String(Sides[i]));
            Totals[6 + i] += Value(*cdsData, QStringLiteral("YearCredit") + QLatin1String(Sides[i]));
        }
    }
}

bool TFinAccountingBalanceItemMForm::Save()
{
    if (!Editable())
        return false;
    try {
        // This has to come before the guard below, because BeforePost skips the row check while
        // the flag is set.
        EndEdit();   // through the row check
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
        return false;
    }
    const Loading loading(m_loading);
    // Blank rows are not written (RowWrites); every other row passes the
    // row check.
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        if (IsBlankRow())
            continue;
        // Rows filled by an import were posted without this check. On a fault the walk stops,
        // which leaves the cursor on the row concerned.
        const QString fault = CheckRow();
        if (!fault.isEmpty()) {
            QXUtils::ShowErrorInfo(fault);
            return false;
        }
    }
    QXDllExport::WaitScope wait;
    try {
        // The row statements, the script that follows them and the account rows of the callback
        // belong to one transaction, so an error in a later step also concerns the earlier ones.
        InTransaction([&](BookBatch::BatchRunner& runner) {
            const QStringList writes = RowWrites().split(u'\n', Qt::SkipEmptyParts);
            // Statements go out 50 at a time, so 120 of them make runs of 50, 50 and 20. Each run
            // carries the two leading comment lines again.
            for (qsizetype i = 0; i < writes.size(); i += 50)
                runner.Run(QStringLiteral("-- rights: 2003\n-- writes: T0211018\n") + writes.mid(i, 50).join(u'\n') + u'\n');
            runner.Run(BookBatch::Template(QStringLiteral("bookssetup/OB_cmItemSave.sql")),
                       {{QStringLiteral("@PeriodID"), QString::number(PeriodID)},
                        {QStringLiteral("@AcctID"), QString::number(AcctID)},
                        {QStringLiteral("@CurrCode"), BookBatch::SqlText(CurrCode)}});
            // The sums must be ready before the callback, which is handed this dialog and can read
            // Totals from it.
            ComputeTotals();
            if (WriteAccountRows)
                WriteAccountRows(*this);
        });
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(QStringLiteral("保存错误，") + e.Message());
        return false;
    }
    // The reload drops the remembered deletions and the rows' change marks, so they are not
    // written a second time. After a failed save it is not reached, and the entries stay in place
    // for another attempt.
    Open();
    accept();
    return true;
}

// Replaces the openings with the outstanding documents, summed by partner. When the format has
// both a supplier and a customer item, the supplier side is imported. The result stays in memory
// until Save.
bool TFinAccountingBalanceItemMForm::ImportOutstanding()
{
    if (!Editable())
        return false;
    const bool payables = Present(QStringLiteral("S:"));
    const QString hint = payables ? QStringLiteral("导入采购系统供应商期初应付款") : QStringLiteral("导入销售系统客户期初应收款");
    // Any answer but 1 ends the import with the rows unchanged.
    if (QXUtils::AskQuestion(QStringLiteral("是否") + hint + QStringLiteral("，确认导入将会清除当前期初数据？")) != 1)
        return false;
    EndEdit();
    const Loading loading(m_loading);
    const int at = cdsData->RecNo();
    // Rows with an opening keep their other fields and lose the opening;
    // the others (blank rows among them) go.
    for (cdsData->First(); !cdsData->Eof();) {
        if (Value(*cdsData, QStringLiteral("InitBalance")).IsZero()) {
            // A deletion brings the following row under the cursor, so Next is called only for a
            // refused one. Without that step a refused row would keep the loop from ending.
            if (!RemoveRow())
                cdsData->Next();
            continue;
        }
        cdsData->Edit();
        // The row itself stays, so that Locate can find its partner again below and a stored row
        // is updated under its own InitID.
        cdsData->FieldByName(QStringLiteral("InitBalance")).Clear();
        cdsData->FieldByName(QStringLiteral("InitBalanceFC")).Clear();
        cdsData->Post();
        cdsData->Next();
    }
    const QString partner = payables ? QStringLiteral("SupplierID") : QStringLiteral("CustomerID");
    const auto source = OpeningRows::Open(
        payables ? QStringLiteral("QX_InitDocPayable") : QStringLiteral("QX_InitDocReceivable"),
        QStringLiteral("WHERE DocCur = %1 AND ISNULL(DocBalance,0) <> 0 AND ISNULL(DocAcctID,0) = %2 ORDER BY %3")
            .arg(BookBatch::SqlLiteral(CurrCode))
            .arg(AcctID)
            .arg(payables ? QStringLiteral("SuppCode") : QStringLiteral("CustCode")));
    for (source->First(); !source->Eof(); source->Next()) {
        const Variant id = source->FieldByName(partner).Value();
        const Decimal fc = Value(*source, QStringLiteral("DocBalanceFC"));
        const Decimal home = Value(*source, QStringLiteral("DocBalance"));
        // Several documents of one partner add up in one row: balances of 100 and 50 give an
        // opening of 150.
        if (cdsData->Locate(partner, id)) {
            cdsData->Edit();
        } else {
            AppendBlank();
            cdsData->Edit();
            // AppendBlank gives defaults only when the record count equals RealRowCount, and that
            // number is out of date during this loop, so they are taken explicitly.
            TakeDefaults();
            cdsData->FieldByName(partner).SetAsVariant(id);
            if (payables) {
                cdsData->FieldByName(QStringLiteral("SuppCode")).SetAsVariant(source->FieldByName(QStringLiteral("SuppCode")).Value());
                cdsData->FieldByName(QStringLiteral("SuppName")).SetAsVariant(source->FieldByName(QStringLiteral("DocSuppName")).Value());
            } else {
                cdsData->FieldByName(QStringLiteral("CustCode")).SetAsVariant(source->FieldByName(QStringLiteral("CustCode")).Value());
                cdsData->FieldByName(QStringLiteral("CustName")).SetAsVariant(source->FieldByName(QStringLiteral("DocCustName")).Value());
            }
        }
        SetValue(*cdsData, QStringLiteral("InitBalanceFC"), Value(*cdsData, QStringLiteral("InitBalanceFC")) + fc);
        SetValue(*cdsData, QStringLiteral("InitBalance"), Value(*cdsData, QStringLiteral("InitBalance")) + home);
        cdsData->Post();
    }
    for (cdsData->First(); !cdsData->Eof();) {
        // A row whose partner had no document still lacks an opening and goes now. One that is
        // refused for its cleared amount is stepped over and stays.
        if (Value(*cdsData, QStringLiteral("InitBalance")).IsZero() && RemoveRow())
            continue;
        cdsData->Next();
    }
    // The blank rows went in the loops above, so every record left counts as an entered row until
    // PadRows adds new blanks.
    RealRowCount = cdsData->RecordCount();
    PadRows();
    cdsData->SetRecNo(at <= RealRowCount ? at : 1);
    m_lastRow = cdsData->RecNo();
    return true;
}

// Replaces all rows with those accepted in the workbook dialog, adjusted to this account, period
// and currency. They are posted without this dialog's row check, which follows in Save, and
// nothing is written to the database here.
bool TFinAccountingBalanceItemMForm::ImportWorkbook()
{
    if (!Editable())
        return false;
    if (QXUtils::AskQuestion(QStringLiteral("导入期初将会删除现有辅助核算项期初，是否继续？")) != 1)
        return false;
    // The form lives until the end of this method, because its data set is read after the dialog
    // has closed.
    std::unique_ptr<bookssetup::TBooksSetupImportForm> form(TQXCustomForm::Create<bookssetup::TBooksSetupImportForm>(this));
    form->LoadData(false);
    // RunImportDialog, when set, supplies the answer in place of the modal dialog. Nothing has
    // been removed yet, so a cancel leaves the rows alone.
    if ((RunImportDialog ? RunImportDialog(*form) : form->exec()) != QDialog::Accepted)
        return false;
    EndEdit();
    const Loading loading(m_loading);
    // Every row goes; a row with a cleared amount refuses the import whole.
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next())
        if (!Value(*cdsData, QStringLiteral("CheckValue")).IsZero() ||
            !Value(*cdsData, QStringLiteral("CheckValueFC")).IsZero()) {
            // All rows are looked at before the first one is removed, so a refusal leaves none of
            // them missing.
            QXUtils::ShowWarningInfo(QStringLiteral("不可删除已核销期初。"));
            return false;
        }
    // The loop can end only because RemoveRow has no reason to refuse: cleared amounts were ruled
    // out above. The ids of stored rows are remembered on the way, so Save deletes them.
    while (!cdsData->IsEmpty()) {
        cdsData->First();
        RemoveRow();
    }
    RealRowCount = 0;
    ClientDataSet& rows = *form->cdsData;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        AppendBlank();
        cdsData->Edit();
        for (int i = 0; i < cdsData->FieldCount(); ++i) {
            platform::Field& f = cdsData->Fields(i);
            const QString name = f.FieldName();
            // The new row keeps the RowID from AppendBlank, and its InitID stays empty as for any
            // unsaved row. Cleared amounts are not taken over from a sheet.
            if (name == u"RowID" || name == u"InitID" || name == u"CheckValue" || name == u"CheckValueFC")
                continue;
            if (const platform::Field* from = rows.FindField(name))
                f.SetAsVariant(from->Value());
        }
        // The dialog's own period, account and currency replace whatever the copied row carried.
        cdsData->FieldByName(QStringLiteral("PeriodID")).SetAsInteger(PeriodID);
        cdsData->FieldByName(QStringLiteral("AcctID")).SetAsInteger(AcctID);
        cdsData->FieldByName(QStringLiteral("CurrCode")).SetAsString(CurrCode);
        cdsData->FieldByName(QStringLiteral("InitDC")).SetAsString(DefaultDC);
        for (const char* base : {"InitBalance", "YearDebit", "YearCredit"}) {
            const QString b = QLatin1String(base);
            const Decimal fc = Value(rows, b + QStringLiteral("FC"));
            // A row without a foreign amount takes the home one: 500 in YearDebit alone also gives
            // 500 in YearDebitFC.
            SetValue(*cdsData, b + QStringLiteral("FC"), fc.IsZero() ? Value(rows, b) : fc);
        }
        // A row of the explicit other direction is negated into the account's.
        const QString dc = OpeningRows::Text(rows, "InitDC");
        // On a "D" account a "C" row of 200 becomes -200, and its quantity and foreign opening
        // change sign with it. Any mark other than "D" or "C" leaves the signs alone, and the year
        // amounts are not negated in either case.
        if ((dc == u"D" || dc == u"C") && dc != DefaultDC)
            for (const char* side : Sides)
                SetValue(*cdsData, QStringLiteral("InitBalance") + QLatin1String(side),
                         -Value(*cdsData, QStringLiteral("InitBalance") + QLatin1String(side)));
        cdsData->Post();
    }
    // This comes before AdjustGridRows, which treats the records beyond this number as blank ones.
    RealRowCount = cdsData->RecordCount();
    AdjustGridRows();
    cdsData->First();
    m_lastRow = 1;
    return true;
}
