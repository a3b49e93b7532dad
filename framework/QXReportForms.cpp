/*
 * Builds a report command from a date range and text parts, loads grouped rows with it and turns
 * them into a pivot grid with one block of sums for the whole range and one for each month.
 * SetModuleParams loads the definition, then the data. LoadDefinition sets the group provider and
 * with it the catalogue that marks key, base and sum columns. BuildPivot reads m_list and the
 * catalogue and writes m_pivot, m_view, KeyColumns and KeyValues. The provider has to be set
 * before the catalogue, and the catalogue before the pivot. Setup edits the catalogue and rebuilds
 * the pivot from rows already loaded.
 */
#include "framework/QXReportForms.h"

#include "client/ShellText.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/MReportSetupForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Currency.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using platform::ClientDataSet;
using platform::Currency;
using platform::FieldType;
using platform::Variant;
using ShellText::Quoted;

namespace {

// Returns null where the plug-in has no shell, unlike the Shell() of QXDllExport, which raises;
// callers here test it and go on without the shell.
IQXShell* Shell()
{
    return QXDllExport::ShellIntf;
}

// The shell's wait cursor for a scope, reset at its end.
struct ResetWaitScope {
    // Differs from QXDllExport::WaitScope in passing true to EndWait. The null tests keep
    // BeginWait and EndWait from raising without a shell, which in the destructor would end the
    // program.
    ResetWaitScope()
    {
        if (Shell())
            QXDllExport::BeginWait();
    }
    ~ResetWaitScope()
    {
        if (Shell())
            QXDllExport::EndWait(true);
    }
    ResetWaitScope(const ResetWaitScope&) = delete;
    ResetWaitScope& operator=(const ResetWaitScope&) = delete;
};

QDate DateOf(const platform::DateTime& d)
{
    return d.Date();
}

// One catalogue row as the pivot reads it.
struct CatalogueColumn {
    QString name;
    QString dataType;
    QString caption;
    int width = 0;
    QString format;
    bool visible = true;
    // An inner column keeps its field in the dataset, but the field is made invisible and its grid
    // column gets the tag -1.
    bool inner = false;
    bool key = false;
    bool base = false;
    bool sum = false;
    bool average = false;
    int index = 0;
};

QString TextOf(const ClientDataSet& ds, const char* name)
{
    // A column the catalogue lacks reads like a NULL, so packets with different structures can be
    // read by the same code.
    platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

bool BoolOf(const ClientDataSet& ds, const char* name)
{
    platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->Value().ToBool();
}

std::vector<CatalogueColumn> ReadCatalogue(ClientDataSet& catalogue)
{
    std::vector<CatalogueColumn> out;
    if (!catalogue.Active())
        return out;
    // Takes the filter off and moves the cursor, ending on the first record; a caller that relies
    // on either has to restore it.
    catalogue.SetFiltered(false);
    for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
        CatalogueColumn c;
        c.name = TextOf(catalogue, "ColumnName").trimmed();
        if (c.name.isEmpty())
            continue;
        c.dataType = TextOf(catalogue, "DataType").trimmed().toUpper();
        c.caption = TextOf(catalogue, "Caption");
        c.width = TextOf(catalogue, "Width").toInt();
        c.format = TextOf(catalogue, "Format");
        c.visible = BoolOf(catalogue, "IsVisible");
        c.inner = BoolOf(catalogue, "InnerTag");
        c.key = BoolOf(catalogue, "KeyTag");
        c.base = BoolOf(catalogue, "BasTag");
        c.sum = BoolOf(catalogue, "SumTag");
        c.average = TextOf(catalogue, "SumCase").trimmed().compare(QLatin1String("AVG"), Qt::CaseInsensitive) == 0;
        // Text that is not a number gives 0. Columns with equal positions keep the catalogue's
        // order, as the sort below is stable.
        c.index = TextOf(catalogue, "Index").toInt();
        out.push_back(std::move(c));
    }
    catalogue.First();
    // In the order of the set-up's positions when the catalogue has them.
    if (catalogue.FindField(QStringLiteral("Index")))
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    return out;
}

// A sum cell: exact totals by type and the number of values it holds.
struct Cell {
    std::int64_t whole = 0;
    // Summed alongside exact from the first value on, so that it holds the full total if exact has
    // to be given up midway.
    double real = 0;
    // The decimals of "F" values (decimal fields hold doubles): 0.1 + 0.2 is
    // 0.3; real stands in when a value is beyond 38 digits.
    platform::Decimal exact;
    // Once set it stays set: from then on exact misses values and the cell is read from real.
    bool inexact = false;
    Currency money;
    int count = 0;
};

enum class SumKind { Whole, Real, Money };

SumKind KindOf(const QString& dataType)
{
    if (dataType == QLatin1String("I"))
        return SumKind::Whole;
    if (dataType == QLatin1String("F"))
        return SumKind::Real;
    return SumKind::Money;
}

// A grouped row's value of a sum column in the form its cells add up:
// converted once, added to the row's total and to its month.
struct Addend {
    bool empty = true;
    std::int64_t whole = 0;
    double real = 0;
    platform::Decimal exact;
    bool inexact = false;
    Currency money;
};

Addend AddendOf(SumKind kind, const Variant& value)
{
    Addend a;
    if (value.IsNull() || value.IsEmpty())
        return a;
    a.empty = false;
    switch (kind) {
    case SumKind::Whole: a.whole = value.ToInt64(); break;
    case SumKind::Real:
        a.real = value.ToDouble();
        try {
            a.exact = platform::Decimal::FromVariant(value);
        } catch (const platform::Error&) {
            a.inexact = true;
        }
        break;
    case SumKind::Money: a.money = value.ToCurrency(); break;
    }
    return a;
}

void AddTo(Cell& cell, SumKind kind, const Addend& a)
{
    // Counting comes before the empty test. Values 10, NULL and 20 give a count of 3, so their
    // average is 30 / 3 = 10, and a cell with NULLs alone gives 0 and not NULL.
    ++cell.count;
    if (a.empty)
        return;
    switch (kind) {
    case SumKind::Whole: cell.whole += a.whole; break;
    case SumKind::Real:
        cell.real += a.real;
        if (!cell.inexact) {
            if (a.inexact) {
                cell.inexact = true;
            } else {
                try {
                    cell.exact += a.exact;   // beyond 38 digits: the double stands in
                } catch (const platform::Error&) {
                    cell.inexact = true;
                }
            }
        }
        break;
    case SumKind::Money: cell.money += a.money; break;
    }
}

// The 0-based month of the report a grouped row's DocYear and DocMonth
// name, or -1 for none (a NULL, a month outside 1 … 12, a month before the
// first or after the last): year * 12 + month counted from the first month,
// two integers a row and no text key. A text field is read as its number.
int MonthOf(const platform::Field& year, const platform::Field& month, int beginYear, int beginMonth, int count)
{
    const auto number = [](const platform::Field& f, int& out) {
        if (f.IsNull())
            return false;
        const FieldType t = f.DataType();
        if (t == FieldType::Integer || t == FieldType::SmallInt || t == FieldType::Word || t == FieldType::LargeInt ||
            t == FieldType::AutoInc) {
            out = f.AsInteger();
            return true;
        }
        bool ok = false;
        out = f.AsString().trimmed().toInt(&ok);
        return ok;
    };
    int y = 0, m = 0;
    if (!number(year, y) || !number(month, m) || m < 1 || m > 12)
        return -1;
    // For a report of 3 months from 2023-11, a row of 2024-1 gives 1 * 12 + (1 - 11) = 2, the
    // third month. 2023-10 gives -1 and 2024-2 gives 3, both outside, so -1 is returned. The
    // 64-bit step keeps an extreme year from overflowing int.
    const qint64 i = (qint64(y) - beginYear) * 12 + (m - beginMonth);
    return i >= 0 && i < count ? int(i) : -1;
}

// Mean of n money units, half away from zero.
std::int64_t DivideRounded(std::int64_t sum, int n)
{
    // C++ division cuts towards zero and the remainder has the sum's sign. 5 / 2 gives q 2 and r
    // 1, and 2 >= 2 moves it to 3; -5 / 2 goes from -2 to -3; 7 / 3 stays 2. n must be above 0,
    // and n = 1 returns the sum itself.
    const std::int64_t q = sum / n;
    const std::int64_t r = sum % n;
    if (2 * std::abs(r) >= n)
        return q + (sum < 0 ? -1 : 1);
    return q;
}

Variant ValueOf(const Cell& cell, SumKind kind, bool average)
{
    // No grouped row reached this cell, so it is NULL and not 0. The test also keeps n from being
    // 0 below.
    if (cell.count == 0)
        return Variant::Null();
    const int n = average ? cell.count : 1;
    switch (kind) {
    case SumKind::Whole: return Variant(qint64(DivideRounded(cell.whole, n)));
    case SumKind::Real:
        // A plain sum is converted as it stands. An average is divided in Decimal before the one
        // conversion to double, so 0.1, 0.2 and 0.3 average to 0.2.
        if (!cell.inexact)
            return Variant(n == 1 ? cell.exact.ToDouble()
                                  : platform::Decimal::Divide(cell.exact, platform::Decimal::FromInteger(n), 15).ToDouble());
        return Variant(cell.real / n);
    case SumKind::Money: return Variant(Currency::FromUnits(DivideRounded(cell.money.Units(), n)));
    }
    return Variant::Null();
}

bool SameValue(const Variant& a, const Variant& b)
{
    // Two NULLs count as equal, so that neighbouring rows with a NULL key stay in one pivot row; a
    // NULL and a value differ.
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    return a == b;
}

} // namespace

// ================================================================ TChildReportForm

TChildReportForm::TChildReportForm(QWidget* parent) : TChildBrowseForm(parent)
{
    SetFormKind(4);
    TopCount = 0;
    QDate today = QDate::currentDate();
    if (Shell()) {
        // GetSysDate can raise or give an invalid date; in both cases the local date set above
        // stays, and the form can still be made.
        try {
            const QDate sys = QXDllExport::GetSysDate().Date();
            if (sys.isValid())
                today = sys;
        } catch (const platform::Error&) {
            // Without the session's date the machine's stands in.
        }
    }
    EndDate = platform::DateTime::FromDate(today);
    BeginDate = platform::DateTime::FromDate(QDate(today.year(), 1, 1));
    RecountMonths();
}

TChildReportForm::~TChildReportForm() = default;

int TChildReportForm::MonthsBetween(QDate begin, QDate end)
{
    if (!begin.isValid() || !end.isValid() || end < begin)
        return 0;
    // Counts the calendar months touched, both ends included: 2023-11-30 to 2024-01-01 gives 12 +
    // 1 - 11 + 1 = 3. The day matters just in the order test above, where a reversed or invalid
    // range gives 0.
    return (end.year() - begin.year()) * 12 + end.month() - begin.month() + 1;
}

void TChildReportForm::RecountMonths()
{
    // BeginYear, BeginMonth and MonthCount are derived from the two dates and fix the month
    // fields, bands and cells of the pivot. Code that assigns BeginDate or EndDate must call this
    // afterwards, as the setters do.
    const QDate b = DateOf(BeginDate);
    BeginYear = quint16(b.year());
    BeginMonth = quint16(b.month());
    MonthCount = MonthsBetween(b, DateOf(EndDate));
}

void TChildReportForm::GetDateCondition(QString& text)
{
    text = QStringLiteral("DocDate >= '") + DateOf(BeginDate).toString(Qt::ISODate) +
           QStringLiteral("' AND DocDate <= '") + DateOf(EndDate).toString(Qt::ISODate) + u'\'';
}

void TChildReportForm::SetGroupProvider(const QString& name)
{
    if (name == GroupProvider)
        return;
    GroupProvider = name;
    if (ClientDataSet* ds = GetDataSet()) {
        ds->Close();
        ds->SetProviderName(name);
    }
}

void TChildReportForm::SetBeginDate(const platform::DateTime& date)
{
    BeginDate = date;
    RecountMonths();
}

void TChildReportForm::SetEndDate(const platform::DateTime& date)
{
    EndDate = date;
    RecountMonths();
}

QString TChildReportForm::BuildReportCommandText(const ReportParts& p)
{
    QString text;
    const QString source = p.sourceProvider.trimmed();
    if (!source.isEmpty())
        text = QStringLiteral("SQLSOURCE ") + source + u' ';
    // Each condition gets its own parentheses, so an OR inside whereText cannot escape the AND
    // with the date and the fixed condition. The (1=1) stands in for a missing whereText, so that
    // the later ANDs have something to follow.
    QString inner = !p.whereText.isEmpty() ? QStringLiteral("WHERE (") + p.whereText + u')' : QStringLiteral("WHERE (1=1)");
    if (!p.dateCondition.isEmpty())
        inner += QStringLiteral(" AND (") + p.dateCondition + u')';
    if (!p.fixedWhereText.isEmpty())
        inner += QStringLiteral(" AND (") + p.fixedWhereText + u')';
    // Access level 0 adds a condition that is never true: the query still runs, but finds no rows.
    if (p.accessLevel == 0)
        inner += QStringLiteral(" AND (-1=1)");
    if (!p.innerOrderText.isEmpty())
        inner += u' ' + p.innerOrderText;
    // With source V, whereText a=1, orderText ORDER BY b and the other parts empty, the result is
    // SQLSOURCE V WHERE (a=1) GROUPWHERE 1=1 ORDER BY b.
    inner += QStringLiteral(" GROUPWHERE 1=1 ") + p.orderText;
    return text + inner;
}

TChildReportForm::ReportParts TChildReportForm::CurrentReportParts()
{
    ReportParts p;
    p.sourceProvider = SourceProvider;
    p.whereText = WhereText;
    GetDateCondition(p.dateCondition);
    p.fixedWhereText = FixedWhereText;
    p.innerOrderText = InnerOrderText;
    p.orderText = OrderText;
    p.accessLevel = AccessLevel();
    return p;
}

ClientDataSet* TChildReportForm::CountedDataSet() const
{
    return GetDataSet();
}

void TChildReportForm::ShowRowCount()
{
    ClientDataSet* ds = CountedDataSet();
    if (!ds || !ds->Active())
        return;
    const int count = ds->RecordCount();
    if (count == 0)
        SetShellStatus(QStringLiteral("未统计到满足条件的数据。"));
    else
        SetShellStatus(QStringLiteral("统计结果为 ") + QString::number(count) + QStringLiteral(" 行。"));
}

void TChildReportForm::LoadData(bool reload)
{
    if (Closing())
        return;
    ClientDataSet* ds = GetDataSet();
    if (!ds)
        return;
    QXDllExport::WaitScope wait;
    // Remembered so that a load inside another load does not end the outer one's loading state.
    const bool wasLoading = Loading();
    SetLoadingState(true);
    BeginGridUpdate();
    if (reload)
        ds->DisableControls();
    // Undoes the steps above, on success and on failure alike. DataLoaded runs while the form
    // still counts as loading. Whether the dataset is open afterwards decides between the row
    // count and the error status.
    auto finish = [&] {
        if (reload)
            ds->EnableControls();
        EndGridUpdate(false);
        DataLoaded();
        SetLoadingState(wasLoading);
        if (ds->Active())
            ShowRowCount();
        else if (IQXShell* shell = Shell())
            shell->ShowStatus(QStringLiteral("查询") + GetTitle() + QStringLiteral("发生错误！"), u'E', QString());
    };
    try {
        ds->Close();
        ds->SetCommandText(BuildReportCommandText(CurrentReportParts()));
        ds->Open();
    } catch (...) {
        // Has to come before the rethrow: otherwise the controls and the grid would stay locked
        // after a failed query.
        finish();
        throw;
    }
    finish();
}

// =========================================================== TChildMonthReportForm

TChildMonthReportForm::TChildMonthReportForm(QWidget* parent)
    : TChildReportForm(parent), m_catalogue(std::make_unique<ClientDataSet>(QStringLiteral("Catalogue")))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QLabel(this);
    top->setObjectName(QStringLiteral("lbTopSplitter"));
    m_grid = new platform::ui::Grid(this);
    m_grid->setObjectName(QStringLiteral("grdMain"));
    auto* bottom = new QLabel(this);
    bottom->setObjectName(QStringLiteral("lbSplitter"));
    layout->addWidget(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(bottom);

    // m_list holds the grouped rows; m_pivot is built locally from them and is the dataset the
    // view shows.
    m_list = CreateClientDataSet(QStringLiteral("cdsList"));
    m_pivot = CreateClientDataSet(QStringLiteral("cdsMain"));
    m_view = m_grid->CreateBandedView();
    m_view->setObjectName(QStringLiteral("bvMain"));
    m_view->SetDataSet(m_pivot);
    AttachGrid(m_grid);
    SetGridView(m_view);
    SetMainDataSet(m_pivot);
    SetDetailDataSet(m_list);
    // BuildPivot makes the columns anew from the catalogue, so a saved grid layout would not last;
    // Setup stores the catalogue instead.
    SaveLayouts = false;
}

TChildMonthReportForm::~TChildMonthReportForm()
{
    KeyColumns.clear();
    KeyValues.clear();
}

ClientDataSet* TChildMonthReportForm::CountedDataSet() const
{
    return m_pivot;
}

QStringList TChildMonthReportForm::MonthPrefixes(int beginYear, int beginMonth, int count)
{
    QStringList out;
    int y = beginYear;
    int m = beginMonth;
    for (int i = 0; i < count; ++i) {
        // The month is not padded: 3 months from 2023-11 give 202311, 202312 and 20241. BuildPivot
        // puts these before the sum columns' names, so the field of a column Qty for January 2024
        // is 20241Qty.
        out << QString::number(y) + QString::number(m);
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    return out;
}

QString TChildMonthReportForm::KeyTerm(const QString& column, const QString& dataType, const Variant& value)
{
    // A comparison with = finds no NULL in SQL, so a missing value needs its own form.
    if (value.IsNull() || value.IsEmpty())
        return column + QStringLiteral(" IS NULL");
    const QString t = dataType.trimmed().toUpper();
    if (t == QLatin1String("I") || t == QLatin1String("F") || t == QLatin1String("M")) {
        // Number columns are written without quotes. The variant's type picks the form: a currency
        // or a double keeps its decimals, another type is read as a whole number.
        if (value.Type() == platform::VariantType::Currency)
            return column + u'=' + value.ToCurrency().ToString();
        // The decimal a money value stands for: 1234567.89, 0.1, never its
        // binary expansion.
        if (value.Type() == platform::VariantType::Double)
            return column + u'=' + platform::Decimal::FromDouble(value.ToDouble()).ToString();
        return column + u'=' + QString::number(value.ToInt64());
    }
    // A time of midnight is taken as a plain date and left out: 2024-05-20, but 2024-05-20
    // 08:30:00 with a time.
    if (value.Type() == platform::VariantType::DateTime) {
        const QDateTime dt = value.ToDateTime().ToQDateTime();
        const QString text = dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                                       : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return column + u'=' + Quoted(text);
    }
    return column + u'=' + Quoted(value.ToString());
}

void TChildMonthReportForm::Setup()
{
    if (!m_view)
        return;
    QXDllExport::WaitScope wait;
    std::unique_ptr<TMReportSetupForm> dialog(TQXCustomForm::Create<TMReportSetupForm>(this));
    dialog->Catalogue = m_catalogue.get();
    dialog->ReportView = m_view;
    dialog->SetDataSet(m_list);
    dialog->DataObject = GroupProvider;
    dialog->LoadRows();
    if (dialog->ShowModal() != mrOk)
        return;
    // Stored under the same key and "0" that LoadCatalogue tries first, so a later load can find
    // this set-up. Without a shell the change holds for this form alone.
    if (IQXShell* shell = Shell())
        shell->SaveGridColumns(CatalogueKey(), QStringLiteral("0"), m_catalogue->XMLData(),
                               QXDllExport::SysValues.DesignModule);
    m_view->BeginUpdate();
    // The destructor ends the update even when BuildPivot raises; the same pattern returns in the
    // methods below.
    struct End {
        platform::ui::BandedGridView* v;
        ~End() { v->EndUpdate(); }
    } end{m_view};
    BuildPivot();
}

void TChildMonthReportForm::SaveLayout(const QString&, const QString&, bool) {}

QString TChildMonthReportForm::CatalogueKey()
{
    QString key;
    // The key depends on the provider of m_list, so it has to be read after that provider is set.
    GetLayoutKey(m_view, m_list->ProviderName(), key);
    return key;
}

void TChildMonthReportForm::LoadCatalogue()
{
    IQXShell* shell = Shell();
    if (!shell)
        return;
    // Replaces the catalogue and tells whether it now holds rows. An empty packet still clears the
    // old one, so columns of an earlier provider do not linger.
    auto load = [this](const QString& packet) {
        m_catalogue->Close();
        // The packet brings its own structure.
        m_catalogue->ClearFields();
        m_catalogue->GetFieldDefs().Clear();
        if (packet.isEmpty())
            return false;
        m_catalogue->SetXMLData(packet);
        return m_catalogue->Active() && !m_catalogue->IsEmpty();
    };
    QString packet;
    // Three sources are tried in order: the columns saved by Setup, the data object's packet, and
    // that packet again after BuildDataObject. If the last one is empty too, the catalogue stays
    // without rows and BuildPivot stops at its key test.
    shell->GetViewColumnsPacket(CatalogueKey(), QStringLiteral("0"), packet);
    if (load(packet))
        return;
    const QString provider = m_list->ProviderName();
    packet.clear();
    shell->GetDataObjectPacket(provider, packet);
    if (load(packet))
        return;
    shell->BuildDataObject(provider, SourceProvider);
    packet.clear();
    shell->GetDataObjectPacket(provider, packet);
    load(packet);
}

void TChildMonthReportForm::SetGroupProvider(const QString& name)
{
    // The base makes the same test but gives no sign of it, so it is repeated here to avoid a
    // needless reload of the catalogue.
    if (name == GroupProvider)
        return;
    TChildReportForm::SetGroupProvider(name);
    LoadCatalogue();
}

void TChildMonthReportForm::LoadData(bool reload)
{
    if (Closing())
        return;
    QXDllExport::WaitScope wait;
    BeginGridUpdate();
    struct End {
        TChildMonthReportForm* f;
        ~End() { f->EndGridUpdate(false); }
    } end{this};
    try {
        TChildReportForm::LoadData(reload);
    } catch (...) {
        // Without this the grid would go on showing the previous figures after a failed query.
        ClearPivot();
        throw;
    }
    BuildPivot();
    SetProviderName(SourceProvider);
}

void TChildMonthReportForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    if (kind != QLatin1String("R"))
        return;
    ResetWaitScope wait;
    BeginGridUpdate();
    struct End {
        TChildMonthReportForm* f;
        ~End() { f->EndGridUpdate(true); }
    } end{this};
    if (name == QLatin1String("DataProvider") && !value.IsNull() && !value.ToString().isEmpty()) {
        const QString text = value.ToString();
        // "M01;V_Sales" gives p = 3, so the module number is "M01" and SourceProvider "V_Sales".
        // Without a semicolon the whole text is the module number and SourceProvider keeps its
        // value.
        const qsizetype p = text.indexOf(u';');
        if (p >= 0) {
            SetModuleNo(text.left(p));
            SourceProvider = text.mid(p + 1);
        } else {
            SetModuleNo(text);
        }
        LoadDefinition();
    }
    LoadData(true);
}

void TChildMonthReportForm::LoadDefinition()
{
    QXDllExport::WaitScope wait;
    ClientDataSet def(QStringLiteral("cdsDefinition"));
    def.SetRemoteServer(QXDllExport::ShellConnection);
    def.SetProviderName(QStringLiteral("SYS_SMCustomViewss"));
    // Asks for one row of the module, either made for this SourceProvider or a general one with
    // none.
    def.SetCommandText(QStringLiteral("TOP 1 WHERE ModuleNo = ") + Quoted(ModuleNo()) +
                       QStringLiteral(" AND (SourceProvider=") + Quoted(SourceProvider) +
                       QStringLiteral(" OR SourceProvider IS NULL) ORDER BY SourceProvider DESC"));
    def.Open();
    if (def.IsEmpty())
        return;
    const QString objType = TextOf(def, "ObjType").trimmed();
    if (!objType.isEmpty())
        SetObjType(objType.toInt());
    SetGroupProvider(TextOf(def, "ProviderName").trimmed());
    SetTitle(TextOf(def, "TitleCaption"));
    SetSubTitle(TextOf(def, "TitleEx"));
    WhereText = TextOf(def, "DefWhere");
    FixedWhereText = TextOf(def, "FixWhere");
    InnerOrderText = TextOf(def, "InnerOrderBY");
    OrderText = TextOf(def, "OrderBY");
    const QString findObject = TextOf(def, "FindDataObject").trimmed();
    if (!findObject.isEmpty())
        SetProviderName(findObject);
}

void TChildMonthReportForm::ClearPivot()
{
    m_view->BeginUpdate();
    m_pivot->Close();
    // Emptied together with the dataset, so BuildKeyCondition gives an empty text until a pivot is
    // built again.
    KeyColumns.clear();
    KeyValues.clear();
    m_pivot->ClearFields();
    m_pivot->GetFieldDefs().Clear();
    while (m_view->BandCount() > 0)
        m_view->RemoveBand(m_view->Bands(m_view->BandCount() - 1));
    m_view->ClearColumns();
    SetContentWidth(0);
    m_view->EndUpdate();
}

// Rebuilds fields, bands, rows and columns from nothing, so it can be called again whenever the
// catalogue or m_list has changed. It leaves early with an empty view if the catalogue lacks key,
// base or sum columns.
void TChildMonthReportForm::BuildPivot()
{
    using platform::ui::GridBand;
    using platform::ui::GridColumn;
    // 1. Clear.
    m_view->BeginUpdate();
    struct End {
        platform::ui::BandedGridView* v;
        ~End() { v->EndUpdate(); }
    } end{m_view};
    ClearPivot();

    // 2. Keys.
    const std::vector<CatalogueColumn> columns = ReadCatalogue(*m_catalogue);
    // These point into columns, which must stay alive and unchanged for the whole method.
    std::vector<const CatalogueColumn*> keys, bases, sums;
    for (const CatalogueColumn& c : columns) {
        if (c.key)
            keys.push_back(&c);
        // A key is shown as a base column too. A sum column is kept out, because its total field
        // has the bare column name and would clash with a base field of that name.
        if ((c.base || c.key) && !c.sum)
            bases.push_back(&c);
        if (c.sum)
            sums.push_back(&c);
    }
    for (const CatalogueColumn* c : keys)
        KeyColumns << c->name;
    KeyValues.assign(keys.size(), Variant::Null());
    if (keys.empty() || bases.empty())
        return;

    // 3. Base fields.
    const QString quantityFormat = QXDllExport::SysDecimal.QuantitiesFormat;
    const QString amountFormat = QXDllExport::SysValues.CurFormat;
    // RowID is the first field whatever the catalogue says; a ROWID entry there merely sets its
    // width and makes no second field. The append further down relies on this order.
    platform::Field& rowId = m_pivot->AddField(QStringLiteral("RowID"), FieldType::WideString, 30);
    rowId.SetDisplayLabel(QStringLiteral("#"));
    rowId.SetDisplayWidth(28);
    for (const CatalogueColumn* c : bases) {
        if (c->name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0) {
            rowId.SetDisplayWidth(c->width);
            continue;
        }
        FieldType type = FieldType::WideString;
        int size = 0;
        if (c->dataType == QLatin1String("I"))
            type = FieldType::Integer;
        else if (c->dataType == QLatin1String("F"))
            type = FieldType::Float;
        else if (c->dataType == QLatin1String("M"))
            type = FieldType::Currency;
        else if (c->dataType == QLatin1String("D"))
            type = FieldType::DateTime;
        if (type == FieldType::WideString) {
            // A text field takes its length from the loaded list; 118 stands in when the list is
            // closed or gives no size.
            platform::Field* source = m_list->Active() ? m_list->FindField(c->name) : nullptr;
            size = source ? source->Size() : 0;
            if (size <= 0)
                size = 118;
        }
        platform::Field& f = m_pivot->AddField(c->name, type, size);
        f.SetDisplayLabel(c->caption);
        f.SetDisplayWidth(c->width);
        if (!c->format.isEmpty())
            f.SetDisplayFormat(QXDllExport::FormatByName(c->format));
        else if (c->dataType == QLatin1String("F"))
            f.SetDisplayFormat(quantityFormat);
        else if (c->dataType == QLatin1String("M"))
            f.SetDisplayFormat(amountFormat);
        f.SetVisible(c->visible && !c->inner);
    }
    if (sums.empty()) {
        m_pivot->ClearFields();
        return;
    }

    // 4. Sum fields: the totals, then each month.
    QStringList prefixes{QString()};
    prefixes += MonthPrefixes(BeginYear, BeginMonth, MonthCount);
    // The first prefix is empty and stands for the totals. Sums Qty and Amount over 2 months from
    // 2024-01 give the fields Qty, Amount, 20241Qty, 20241Amount, 20242Qty, 20242Amount. Cells and
    // appended values follow this same order.
    for (const QString& p : prefixes) {
        for (const CatalogueColumn* c : sums) {
            const FieldType type = c->dataType == QLatin1String("I")   ? FieldType::Integer
                                   : c->dataType == QLatin1String("F") ? FieldType::Float
                                                                       : FieldType::Currency;
            platform::Field& f = m_pivot->AddField(p + c->name, type);
            f.SetDisplayLabel(c->caption);
            f.SetDisplayWidth(c->width);
            if (!c->format.isEmpty())
                f.SetDisplayFormat(QXDllExport::FormatByName(c->format));
            else if (c->dataType == QLatin1String("F"))
                f.SetDisplayFormat(quantityFormat);
            else if (c->dataType == QLatin1String("M"))
                f.SetDisplayFormat(amountFormat);
            else
                f.SetDisplayFormat(QStringLiteral("#"));
            f.SetVisible(c->visible && !c->inner);
        }
    }
    // 5. The pivot dataset from those fields.
    m_pivot->CreateDataSet();

    // 6. Bands.
    GridBand* b0 = m_view->CreateBand(QStringLiteral(" "));
    b0->SetFixed(true);
    GridBand* b1 = m_view->CreateBand(QStringLiteral("  "));
    b1->SetFixed(true);
    GridBand* totals = m_view->CreateBand(QStringLiteral("总计"));
    std::vector<GridBand*> monthBands;
    {
        // Steps through the months just as MonthPrefixes does, so monthBands[i] belongs to
        // prefixes[i + 1].
        int y = BeginYear, m = BeginMonth;
        for (int i = 0; i < MonthCount; ++i) {
            GridBand* band = m_view->CreateBand(QXUtils::MonthToChineseName(m) + QStringLiteral("  (") +
                                                QString::number(y) + u')');
            band->SetVisible(false);
            monthBands.push_back(band);
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }

    // 7. Walk the grouped rows.
    if (m_list->Active()) {
        std::vector<platform::Field*> keyFields, baseFields, sumFields;
        for (const CatalogueColumn* c : keys)
            keyFields.push_back(&m_list->FieldByName(c->name));
        // Null for a key-only column, whose value comes from KeyValues, and for ROWID, which is
        // numbered here; null too when the list lacks the field, which leaves the value empty.
        for (const CatalogueColumn* c : bases)
            baseFields.push_back(c->base && c->name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) != 0
                                     ? m_list->FindField(c->name)
                                     : nullptr);
        for (const CatalogueColumn* c : sums)
            sumFields.push_back(&m_list->FieldByName(c->name));
        platform::Field& yearField = m_list->FieldByName(QStringLiteral("DocYear"));
        platform::Field& monthField = m_list->FieldByName(QStringLiteral("DocMonth"));
        std::vector<SumKind> kinds;
        for (const CatalogueColumn* c : sums)
            kinds.push_back(KindOf(c->dataType));

        // Block 0 holds the totals and block i + 1 holds month i. With 3 months and 2 sums a row
        // has 4 * 2 = 8 cells, and the second sum of the third month is cell (2 + 1) * 2 + 1 = 7.
        const std::size_t blocks = std::size_t(MonthCount) + 1;
        const std::size_t n = sums.size();
        struct PivotRow {
            std::vector<Variant> base;
            std::vector<Cell> cells;   // blocks × sums
        };
        std::vector<PivotRow> rows;
        std::vector<bool> bandShown(monthBands.size(), false);
        m_list->DisableControls();
        struct Enable {
            ClientDataSet* ds;
            ~Enable() { ds->EnableControls(); }
        } enable{m_list};
        // KeyValues starts with NULLs, so a first row whose keys are all NULL would look
        // unchanged; the flag makes sure that rows.back() below has a row to return.
        bool first = true;
        // Keys are compared with those of the row before, so the list must bring equal keys next
        // to each other: A, A, B, A gives three pivot rows, not two.
        for (m_list->First(); !m_list->Eof(); m_list->Next()) {
            bool changed = first;
            // Runs through all keys without stopping at the first difference, since KeyValues must
            // hold the full key of the new row.
            for (std::size_t k = 0; k < keyFields.size(); ++k) {
                Variant v = keyFields[k]->Value();
                if (!SameValue(v, KeyValues[k])) {
                    changed = true;
                    KeyValues[k] = std::move(v);
                }
            }
            first = false;
            if (changed) {
                PivotRow r;
                r.base.reserve(bases.size());
                // Base values come from the first grouped row of a key; later rows of that key add
                // to the cells alone.
                for (std::size_t b = 0; b < bases.size(); ++b) {
                    Variant v;
                    if (bases[b]->key) {
                        const auto at = std::find(keys.begin(), keys.end(), bases[b]) - keys.begin();
                        v = KeyValues[std::size_t(at)];
                    } else if (baseFields[b]) {
                        v = baseFields[b]->Value();
                    }
                    r.base.push_back(std::move(v));
                }
                r.cells.assign(blocks * n, Cell{});
                rows.push_back(std::move(r));
            }
            PivotRow& row = rows.back();
            const int mi = MonthOf(yearField, monthField, BeginYear, BeginMonth, MonthCount);
            for (std::size_t s = 0; s < n; ++s) {
                const Addend a = AddendOf(kinds[s], sumFields[s]->Value());
                // The total takes the row even if its month is outside the range or unreadable, so
                // a total can differ from the sum of its months.
                AddTo(row.cells[s], kinds[s], a);
                if (mi >= 0)
                    AddTo(row.cells[std::size_t(mi + 1) * n + s], kinds[s], a);
            }
            if (mi >= 0)
                bandShown[std::size_t(mi)] = true;
        }
        // Into the pivot dataset, field by field in creation order.
        m_pivot->DisableControls();
        struct EnablePivot {
            ClientDataSet* ds;
            ~EnablePivot() { ds->EnableControls(); }
        } enablePivot{m_pivot};
        int rowNo = 0;
        for (const PivotRow& r : rows) {
            // Filled by position: the row number, the base columns without ROWID, then the cells
            // block by block. The order must match that of the AddField calls above.
            platform::VariantArray values;
            values.reserve(m_pivot->FieldCount());
            values.push_back(Variant(QString::number(++rowNo)));
            for (std::size_t b = 0; b < bases.size(); ++b)
                if (bases[b]->name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) != 0)
                    values.push_back(r.base[b]);
            for (std::size_t blk = 0; blk < blocks; ++blk)
                for (std::size_t s = 0; s < n; ++s)
                    values.push_back(ValueOf(r.cells[blk * n + s], kinds[s], sums[s]->average));
            m_pivot->AppendRecord(values);
        }
        // Shows the months that had at least one grouped row. This comes before the widths are
        // added up below, which skip hidden bands.
        for (std::size_t i = 0; i < monthBands.size(); ++i)
            monthBands[i]->SetVisible(bandShown[i]);
    }

    // 8. Columns.
    m_pivot->First();
    m_view->CreateAllColumns();
    int widthSum = 0;
    if (GridColumn* c = m_view->ColumnByFieldName(QStringLiteral("RowID"))) {
        c->SetBand(b0);
        c->SetWidth(rowId.DisplayWidth());
        if (c->Visible())
            widthSum += c->Width();
    }
    for (const CatalogueColumn* b : bases) {
        GridColumn* c = m_view->ColumnByFieldName(b->name);
        if (!c || b->name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0)
            continue;
        c->SetWidth(b->width);
        if (b->inner)
            QXFrame::SetTag(c, -1);
        c->SetBand(b1);
        if (c->Visible() && b1->Visible())
            widthSum += c->Width();
    }
    // 9. The totals' band, then each month's.
    for (int i = 0; i < int(prefixes.size()); ++i) {
        GridBand* band = i == 0 ? totals : monthBands[std::size_t(i - 1)];
        for (const CatalogueColumn* s : sums) {
            GridColumn* c = m_view->ColumnByFieldName(prefixes[i] + s->name);
            if (!c)
                continue;
            c->SetWidth(s->width);
            c->SetAlignment(Qt::AlignCenter);
            c->SetBand(band);
            if (s->inner)
                QXFrame::SetTag(c, -1);
            // Hidden columns and bands take no space, so they stay out of the width handed to
            // SetContentWidth.
            if (c->Visible() && band->Visible())
                widthSum += c->Width();
        }
    }
    // 10. The grid's width, rows fitted, the row count shown.
    SetContentWidth(widthSum);
    if (isVisible())
        FitGridToRows();
    ShowRowCount();
    m_view->viewport()->update();
}

// Describes the pivot's current row as an SQL condition, for instance PartID=15 AND SiteCode IS
// NULL, and leaves the row's key in KeyValues. The terms follow the order of KeyColumns.
void TChildMonthReportForm::BuildKeyCondition(QString& text)
{
    text.clear();
    const std::vector<CatalogueColumn> columns = ReadCatalogue(*m_catalogue);
    KeyValues.resize(std::size_t(KeyColumns.size()));
    for (int k = 0; k < KeyColumns.size(); ++k) {
        const QString& name = KeyColumns[k];
        // Stays null without a current row or without the field, and KeyTerm then writes IS NULL.
        Variant v;
        if (m_pivot->Active() && !m_pivot->IsEmpty())
            if (platform::Field* f = m_pivot->FindField(name))
                v = f->Value();
        KeyValues[std::size_t(k)] = v;
        // Stays empty for a column that is no longer in the catalogue, and KeyTerm then does not
        // treat the value as a number.
        QString type;
        for (const CatalogueColumn& c : columns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                type = c.dataType;
        if (!text.isEmpty())
            text += QStringLiteral(" AND ");
        text += KeyTerm(name, type, v);
    }
}
