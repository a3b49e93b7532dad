#include "framework/SetWhereForm.h"

#include "controls/QXUtils.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/ListDialogColumns.h"
#include "framework/QXDllExport.h"
#include "platform/remote/ServerConnection.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QSet>
#include <QTime>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

constexpr int FormWidth = 460;
using ListDialogColumns::ButtonHeight;
using ListDialogColumns::Margin;

QString QuoteText(const QString& v)
{
    QString out = v;
    out.replace(u'\'', QStringLiteral("''"));
    return out;
}

// The provider name of the dataset behind a grid view (plain or banded).
QString ViewProviderName(const platform::ui::GridView* view)
{
    if (view && view->DataSet())
        return view->DataSet()->ProviderName();
    return {};
}

enum class ValueCheck { None, Integer, Number, Boolean, DateTime, DateOnly };

ValueCheck CheckOf(const ClientDataSet* list, const QString& fieldName)
{
    const platform::Field* f = list ? list->FindField(fieldName) : nullptr;
    if (!f)
        return ValueCheck::None;
    switch (f->DataType()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
        return ValueCheck::Integer;
    case FieldType::Float:
    case FieldType::Currency:
        return ValueCheck::Number;
    case FieldType::Boolean:
        return ValueCheck::Boolean;
    case FieldType::Time:
    case FieldType::DateTime:
        return ValueCheck::DateTime;
    case FieldType::Date:
        return ValueCheck::DateOnly;
    default:
        return ValueCheck::None;
    }
}

// "1", "0" or "" when the text is no Boolean word.
QString BooleanWord(const QString& v)
{
    if (v == u"是" || v == u"1")
        return QStringLiteral("1");
    if (v == u"否" || v == u"0")
        return QStringLiteral("0");
    const QChar first = v.isEmpty() ? QChar() : v.at(0).toUpper();
    if (first == u'Y' || first == u'T')
        return QStringLiteral("1");
    if (first == u'N' || first == u'F')
        return QStringLiteral("0");
    return {};
}

// A date, a date and time (ISO or the user's short date form) or, on a
// time field, a time of day alone; the literal text it is written as.
std::optional<QString> DateLiteral(const QString& v, bool timeOfDayAlone)
{
    std::optional<platform::DateTime> d = QXUtils::TryParseSystemDateTime(v);
    if (!d)
        d = platform::DateTime::Parse(v);
    if (d) {
        const QTime t = d->Time();
        QString text = d->Date().toString(QStringLiteral("yyyy-MM-dd"));
        if (d->HasTime())
            text += u' ' + t.toString(t.msec() ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss"));
        return text;
    }
    if (timeOfDayAlone) {
        for (const QString& form : {QStringLiteral("H:m:s"), QStringLiteral("H:m"), QStringLiteral("H:m:s.z")}) {
            const QTime t = QTime::fromString(v, form);
            if (t.isValid())
                return t.toString(QStringLiteral("hh:mm:ss"));
        }
    }
    return std::nullopt;
}

[[noreturn]] void RowError(int row, const char16_t* text)
{
    throw platform::Error(QStringLiteral("第 ") + QString::number(row) + QString::fromUtf16(text));
}

} // namespace

TSetWhereForm::TSetWhereForm(QWidget* parent, platform::AppServer* connection) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("SetWhereForm"));
    setWindowTitle(QStringLiteral("筛选"));
    SetConnection(connection ? connection : static_cast<platform::AppServer*>(QXDllExport::ShellConnection));

    // Offered columns.
    m_viewCol = CreateClientDataSet(QStringLiteral("cdsViewCol"));
    ListDialogColumns::SetUpCatalogue(*m_viewCol, Connection());

    // Relations.
    m_if = CreateClientDataSet(QStringLiteral("cdsIF"));
    m_if->AddField(QStringLiteral("IFValue"), FieldType::String, 16);
    m_if->AddField(QStringLiteral("IFDesc"), FieldType::String, 32);
    m_if->CreateDataSet();
    const std::pair<const char16_t*, const char16_t*> relations[] = {
        {u"=", u"等于"},      {u"Like", u"包含"},    {u"LLike", u"左包含"},   {u"RLike", u"右包含"},
        {u">", u"大于"},      {u"<", u"小于"},       {u"<>", u"不等于"},      {u">=", u"大于等于"},
        {u"<=", u"小于等于"}, {u"IS NULL", u"等于空"},
    };
    for (const auto& [code, desc] : relations)
        m_if->AppendRecord({Variant(QString::fromUtf16(code)), Variant(QString::fromUtf16(desc))});
    m_if->MergeChangeLog();
    m_if->First();

    // Condition rows.
    m_data = CreateClientDataSet(QStringLiteral("cdsData"));
    ListDialogColumns::AddRowFields(*m_data);
    m_data->AddField(QStringLiteral("IFValue"), FieldType::String, 16);
    m_data->AddField(QStringLiteral("Value"), FieldType::String, 512);
    m_data->CreateDataSet();
    m_data->FieldByName(QStringLiteral("FieldName")).OnChange = [this](platform::Field& f) {
        platform::Field& rel = m_data->FieldByName(QStringLiteral("IFValue"));
        if (!f.AsString().isEmpty() && rel.AsString().isEmpty())
            rel.SetAsString(QStringLiteral("="));
    };
    m_data->BeforePost = [](ClientDataSet& ds) {
        if (ds.FieldByName(QStringLiteral("FieldName")).AsString().isEmpty()) {
            ds.FieldByName(QStringLiteral("IFValue")).Clear();
            ds.FieldByName(QStringLiteral("Value")).Clear();
        }
    };
    for (int i = 1; i <= RowCount; ++i)
        m_data->AppendRecord({Variant(i), Variant::Null(), Variant::Null(), Variant::Null()});
    m_data->MergeChangeLog();
    m_data->First();

    // Widgets.
    lbTitle = ListDialogColumns::CreateTitle(this, QStringLiteral(" 筛选"), FormWidth);
    m_view = ListDialogColumns::CreateRowGrid(this, m_data, m_grid);
    // Choosing a column posts the row at once: its relation becomes "="
    // (OnChange) and the post rules run before the user moves on.
    GridColumn* fieldName = ListDialogColumns::AddFieldNameColumn(m_view, QStringLiteral("筛选列"), 150, m_viewCol);
    platform::ui::EditorProperties props = fieldName->Properties();
    props.immediatePost = true;
    fieldName->SetProperties(props);
    ListDialogColumns::AddLookupColumn(m_view, QStringLiteral("IFValue"), QStringLiteral("关系"), 90, m_if,
                                 QStringLiteral("IFValue"), QStringLiteral("IFDesc"), 10);

    GridColumn* value = m_view->CreateColumn(QStringLiteral("Value"));
    value->setObjectName(QStringLiteral("grdDataValue"));
    value->SetCaption(QStringLiteral("值"));
    value->SetWidth(FormWidth - 2 * Margin - 150 - 90 - 4);

    auto* clear = ListDialogColumns::CreateButton(this, QStringLiteral("清除筛选值"), QStringLiteral("btnClear"));
    auto* ok = ListDialogColumns::CreateButton(this, QStringLiteral("确认"), QStringLiteral("btnOK"));
    ok->setDefault(false);
    auto* cancel = ListDialogColumns::CreateButton(this, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    m_ok = ok;
    m_cancel = cancel;
    m_clear = clear;
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(clear, &QPushButton::clicked, this, [this] { ClearRows(); });

    ResizeGrid();
}

TSetWhereForm::~TSetWhereForm()
{
    m_view->SetDataSet(nullptr);
    m_viewCol->Close();
    m_if->Close();
    m_data->Close();
}

QString TSetWhereForm::GetDataObjectName() const
{
    if (!DataObject.isEmpty())
        return DataObject;
    if (ListDataSet)
        return ListDataSet->ProviderName();
    return ViewProviderName(ListGridView);
}

void TSetWhereForm::ResizeGrid()
{
    const int buttonsTop = ListDialogColumns::LayOut(this, m_grid, RowCount, FormWidth, m_ok, m_cancel);
    m_clear->setGeometry(Margin, buttonsTop, 100, ButtonHeight);
}

void TSetWhereForm::PrepareShow()
{
    ResizeGrid();
    ListDialogColumns::DefaultLayoutAndShow(LayoutNo, ShowNo);
    m_view->SetFocusedColumn(m_view->ColumnByFieldName(QStringLiteral("FieldName")));
    ListDialogColumns::LoadOfferedColumns(*m_viewCol, Connection(), GetDataObjectName(), ShowNo, ListGridView);

    // Back to the rows of the last OK.
    m_data->Cancel();
    m_data->CancelUpdates();

    QSet<QString> offered;
    for (int i = 0; i < m_viewCol->RecordCount(); ++i)
        offered.insert(m_viewCol->ValueAt(i, m_viewCol->FieldByName(QStringLiteral("ColumnName")).Index()).ToString());

    m_data->DisableControls();
    try {
        // Each of the 13 rows once: a row whose column is not offered goes,
        // an empty row takes its place at the end.
        const int fName = m_data->FieldByName(QStringLiteral("FieldName")).Index();
        QList<platform::Bookmark> gone;
        for (m_data->First(); !m_data->Eof(); m_data->Next()) {
            if (!offered.contains(m_data->ValueAt(m_data->RecNo() - 1, fName).ToString()))
                gone << m_data->GetBookmark();
        }
        for (const platform::Bookmark& b : gone) {
            m_data->GotoBookmark(b);
            m_data->Delete();
        }
        for (qsizetype i = 0; i < gone.size(); ++i)
            m_data->AppendRecord({Variant(0), Variant::Null(), Variant::Null(), Variant::Null()});
        int n = 0;
        for (m_data->First(); !m_data->Eof(); m_data->Next()) {
            m_data->Edit();
            m_data->FieldByName(QStringLiteral("ColIndex")).SetAsInteger(++n);
            m_data->Post();
        }
        m_data->First();
    } catch (...) {
        m_data->EnableControls();
        throw;
    }
    m_data->EnableControls();
}

int TSetWhereForm::ShowModal()
{
    PrepareShow();
    m_view->setFocus();
    return exec();
}

void TSetWhereForm::ClearRows()
{
    m_data->CheckBrowseMode();
    m_data->DisableControls();
    for (m_data->First(); !m_data->Eof(); m_data->Next()) {
        m_data->Edit();
        m_data->FieldByName(QStringLiteral("FieldName")).Clear();
        m_data->FieldByName(QStringLiteral("IFValue")).Clear();
        m_data->FieldByName(QStringLiteral("Value")).Clear();
        m_data->Post();
    }
    m_data->First();
    m_data->EnableControls();
    m_view->SetFocusedColumn(m_view->ColumnByFieldName(QStringLiteral("FieldName")));
}

void TSetWhereForm::BuildWhereText()
{
    m_data->CheckBrowseMode();
    const int fName = m_data->FieldByName(QStringLiteral("FieldName")).Index();
    const int fRel = m_data->FieldByName(QStringLiteral("IFValue")).Index();
    const int fValue = m_data->FieldByName(QStringLiteral("Value")).Index();
    QString where;
    for (int row = 0; row < m_data->RecordCount(); ++row) {
        const QString name = m_data->ValueAt(row, fName).ToString();
        const QString relation = m_data->ValueAt(row, fRel).ToString();
        QString v = m_data->ValueAt(row, fValue).ToString().trimmed();
        const bool isNull = relation == u"IS NULL";
        if (name.isEmpty() || relation.isEmpty() || (v.isEmpty() && !isNull))
            continue;
        const bool like = relation == u"Like" || relation == u"LLike" || relation == u"RLike";
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + name + u' '
                 + (like ? QStringLiteral("Like") : relation) + u' ';
        if (isNull)
            continue;
        const int rowNo = row + 1;
        bool quoted = true;
        switch (CheckOf(ListDataSet, name)) {
        case ValueCheck::Integer:
            if (!platform::TextToInt64(v, nullptr))
                RowError(rowNo, u" 行筛选值为无效整数。");
            quoted = false;
            break;
        case ValueCheck::Number:
            if (!platform::TextToDouble(v, nullptr))
                RowError(rowNo, u" 行筛选值为无效浮点数。");
            quoted = false;
            break;
        case ValueCheck::Boolean: {
            const QString b = BooleanWord(v);
            if (b.isEmpty())
                RowError(rowNo, u" 行筛选值为无效布尔值。");
            v = b;
            quoted = false;
            break;
        }
        case ValueCheck::DateTime: {
            const bool timeField = ListDataSet->FindField(name)->DataType() == FieldType::Time;
            const std::optional<QString> literal = DateLiteral(v, timeField);
            if (!literal)
                RowError(rowNo, u" 行筛选值为无效日期数据。");
            if (!like)
                v = *literal;
            break;
        }
        case ValueCheck::DateOnly:
            if (!like) {
                if (const std::optional<QString> literal = DateLiteral(v, false))
                    v = *literal;
            }
            break;
        case ValueCheck::None:
            break;
        }
        const QString q = QuoteText(v);
        if (relation == u"Like")
            where += QStringLiteral(" '%") + q + QStringLiteral("%'");
        else if (relation == u"LLike")
            where += QStringLiteral(" '") + q + QStringLiteral("%'");
        else if (relation == u"RLike")
            where += QStringLiteral(" '%") + q + u'\'';
        else if (quoted)
            where += QStringLiteral(" '") + q + u'\'';
        else
            where += v;
    }
    WhereText = where;
    m_data->MergeChangeLog();
}

void TSetWhereForm::OnOK()
{
    try {
        BuildWhereText();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
        return;
    }
    done(mrOk);
}

void TSetWhereForm::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    TQXCustomForm::DoKeyDown(key, shift);
    ListDialogColumns::EnterToNextCell(m_view, key, shift & Qt::ControlModifier);
}
