#include "framework/SetOrderByForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/ListDialogColumns.h"
#include "framework/QXDllExport.h"
#include "platform/remote/ServerConnection.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QSet>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace {

constexpr int FormWidth = 360;
using ListDialogColumns::Margin;
// Stands for a direction other than ASC and DESC: not in cdsDirection, so
// the cell shows nothing and confirming writes no " DESC".
const QString UnknownDirection = QStringLiteral("?");

struct SortItem {
    QString column;
    QString direction;
};

QList<SortItem> SplitOrderText(const QString& text)
{
    QString t = text.trimmed();
    if (t.left(9).toUpper() == u"ORDER BY ")
        t = t.mid(9);
    QList<SortItem> items;
    for (const QString& part : t.split(u',')) {
        const QString item = part.trimmed();
        if (item.isEmpty())
            continue;
        const qsizetype blank = item.indexOf(u' ');
        if (blank < 0)
            items.append({item, QStringLiteral("ASC")});
        else
            items.append({item.left(blank), item.mid(blank + 1).trimmed().toUpper()});
    }
    return items;
}

QSet<QString> ColumnsOf(const QList<SortItem>& items)
{
    QSet<QString> out;
    for (const SortItem& i : items)
        out.insert(i.column.toUpper());
    return out;
}

} // namespace

TSetOrderBYForm::TSetOrderBYForm(QWidget* parent, platform::AppServer* connection) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("SetOrderBYForm"));
    setWindowTitle(QStringLiteral("排序"));
    SetConnection(connection ? connection : static_cast<platform::AppServer*>(QXDllExport::ShellConnection));

    m_viewCol = CreateClientDataSet(QStringLiteral("cdsViewCol"));
    ListDialogColumns::SetUpCatalogue(*m_viewCol, Connection());

    m_direction = CreateClientDataSet(QStringLiteral("cdsDirection"));
    m_direction->AddField(QStringLiteral("Direction"), FieldType::String, 4);
    m_direction->AddField(QStringLiteral("DireDesc"), FieldType::String, 32);
    m_direction->CreateDataSet();
    m_direction->AppendRecord({Variant(QStringLiteral("ASC")), Variant(QStringLiteral("升序"))});
    m_direction->AppendRecord({Variant(QStringLiteral("DESC")), Variant(QStringLiteral("降序"))});
    m_direction->MergeChangeLog();
    m_direction->First();

    m_data = CreateClientDataSet(QStringLiteral("cdsData"));
    ListDialogColumns::AddRowFields(*m_data);
    m_data->AddField(QStringLiteral("Direction"), FieldType::String, 4);
    m_data->CreateDataSet();
    m_data->BeforePost = [](ClientDataSet& ds) {
        platform::Field& dir = ds.FieldByName(QStringLiteral("Direction"));
        if (ds.FieldByName(QStringLiteral("FieldName")).AsString().isEmpty())
            dir.Clear();
        else if (dir.AsString().isEmpty())
            dir.SetAsString(QStringLiteral("ASC"));
    };

    lbTitle = ListDialogColumns::CreateTitle(this, QStringLiteral(" 排序"), FormWidth);
    m_view = ListDialogColumns::CreateRowGrid(this, m_data, m_grid);
    ListDialogColumns::AddFieldNameColumn(m_view, QStringLiteral("排序列"), 200, m_viewCol);
    ListDialogColumns::AddLookupColumn(m_view, QStringLiteral("Direction"), QStringLiteral("排序方式"),
                                 FormWidth - 2 * Margin - 200 - 4, m_direction, QStringLiteral("Direction"),
                                 QStringLiteral("DireDesc"), 2);

    auto* ok = ListDialogColumns::CreateButton(this, QStringLiteral("确认"), QStringLiteral("btnOK"));
    auto* cancel = ListDialogColumns::CreateButton(this, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    m_ok = ok;
    m_cancel = cancel;
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    for (int i = 1; i <= MinRowCount; ++i)
        m_data->AppendRecord({Variant(i), Variant::Null(), Variant::Null()});
    m_data->MergeChangeLog();
    m_data->First();
    ResizeGrid(MinRowCount);
}

TSetOrderBYForm::~TSetOrderBYForm()
{
    m_view->SetDataSet(nullptr);
    m_viewCol->Close();
    m_direction->Close();
    m_data->Close();
}

void TSetOrderBYForm::ResizeGrid(int rows)
{
    // The grid shows 11 rows; more scroll.
    ListDialogColumns::LayOut(this, m_grid, qMin(rows, MinRowCount), FormWidth, m_ok, m_cancel);
}

void TSetOrderBYForm::PrepareShow()
{
    ListDialogColumns::DefaultLayoutAndShow(LayoutNo, ShowNo);
    ListDialogColumns::LoadOfferedColumns(*m_viewCol, Connection(), ListDataSet ? ListDataSet->ProviderName() : QString(),
                                    ShowNo, ListGridView);

    QSet<QString> offered;
    const int fColumn = m_viewCol->FieldByName(QStringLiteral("ColumnName")).Index();
    for (int i = 0; i < m_viewCol->RecordCount(); ++i)
        offered.insert(m_viewCol->ValueAt(i, fColumn).ToString().toUpper());

    const QList<SortItem> fixed = SplitOrderText(FixedOrderText);
    const QSet<QString> fixedColumns = ColumnsOf(fixed);
    QList<SortItem> rows;
    for (const SortItem& i : fixed) {
        if (offered.contains(i.column.toUpper()))
            rows.append(i);
    }
    for (const SortItem& i : SplitOrderText(OrderText)) {
        if (!fixedColumns.contains(i.column.toUpper()) && offered.contains(i.column.toUpper()))
            rows.append(i);
    }
    const int count = qMax<int>(MinRowCount, int(rows.size()));

    m_data->DisableControls();
    try {
        m_data->Cancel();
        m_data->EmptyDataSet();
        for (int n = 0; n < count; ++n) {
            Variant column = Variant::Null();
            Variant direction = Variant::Null();
            if (n < rows.size()) {
                const SortItem& i = rows.at(n);
                column = Variant(i.column);
                direction = Variant(i.direction == u"ASC" || i.direction == u"DESC" ? i.direction : UnknownDirection);
            }
            m_data->AppendRecord({Variant(n + 1), column, direction});
        }
        m_data->MergeChangeLog();
        m_data->First();
    } catch (...) {
        m_data->EnableControls();
        throw;
    }
    m_data->EnableControls();
    ResizeGrid(count);
    m_view->SetFocusedColumn(m_view->ColumnByFieldName(QStringLiteral("FieldName")));
}

int TSetOrderBYForm::ShowModal()
{
    PrepareShow();
    m_view->setFocus();
    return exec();
}

void TSetOrderBYForm::BuildOrderText()
{
    m_data->CheckBrowseMode();
    const QSet<QString> fixedColumns = ColumnsOf(SplitOrderText(FixedOrderText));
    const int fName = m_data->FieldByName(QStringLiteral("FieldName")).Index();
    const int fDir = m_data->FieldByName(QStringLiteral("Direction")).Index();
    QSet<QString> written;
    QString text;
    for (int row = 0; row < m_data->RecordCount(); ++row) {
        const QString column = m_data->ValueAt(row, fName).ToString();
        const QString key = column.toUpper();
        if (column.isEmpty() || written.contains(key) || fixedColumns.contains(key))
            continue;
        written.insert(key);
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += column;
        if (m_data->ValueAt(row, fDir).ToString() == u"DESC")
            text += QStringLiteral(" DESC");
    }
    OrderText = text.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + text;
}

void TSetOrderBYForm::OnOK()
{
    try {
        BuildOrderText();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
        return;
    }
    done(mrOk);
}

void TSetOrderBYForm::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    TQXCustomForm::DoKeyDown(key, shift);
    ListDialogColumns::EnterToNextCell(m_view, key, shift & Qt::ControlModifier);
}
