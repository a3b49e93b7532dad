#include "modules/querykit/QueryIfFrame.h"

#include "framework/QXDllExport.h"
#include "framework/common/CurrencyChoices.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPalette>

#include <algorithm>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace {

const QString NoGroup = QStringLiteral("没有分组");

bool IsItemLevel(const QString& code)
{
    if (code == u"PartCode" || code == u"MCCode" || code == u"WHCode")
        return true;
    return code.startsWith(QStringLiteral("DefProp")) && code.size() == 8 && code[7].isDigit();
}

} // namespace

TQueryIfFrame::TQueryIfFrame(const IfFrameKind& kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    cdsFor = new ClientDataSet(QStringLiteral("cdsFor"));
    cdsFor->AddField(QStringLiteral("ForCode"), FieldType::String, 32);
    cdsFor->AddField(QStringLiteral("ForDesc"), FieldType::String, 128);
    cdsFor->CreateDataSet();
    cdsCur = new ClientDataSet(QStringLiteral("cdsCur"));
    cdsCur->SetProviderName(QStringLiteral("QX_BMListCurrency"));
    cdsType = new ClientDataSet(QStringLiteral("cdsType"));
    cdsType->AddField(QStringLiteral("RowID"), FieldType::Integer);
    cdsType->AddField(QStringLiteral("TypeCode"), FieldType::String, 16);
    cdsType->AddField(QStringLiteral("TypeDesc"), FieldType::String, 64);
    cdsType->CreateDataSet();
    cdsTypes = new ClientDataSet(QStringLiteral("cdsTypes"));
    cdsTypes->AddField(QStringLiteral("RowID"), FieldType::Integer);
    cdsTypes->AddField(QStringLiteral("TypeCode"), FieldType::String, 16);
    cdsTypes->CreateDataSet();

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    const auto label = [&](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lbFor = label("lbFor", "数据源 - ");
    edFor = new platform::ui::LookupComboBox(this);
    edFor->setObjectName(QStringLiteral("edFor"));
    edFor->SetListDataSet(cdsFor);
    edFor->SetKeyFieldNames(QStringLiteral("ForCode"));
    edFor->SetListFieldNames(QStringLiteral("ForDesc"));
    edFor->SetShowListHeader(false);
    edFor->SetDropDownRows(16);
    edFor->setFixedWidth(kind.forWidth);
    lbType = label("lbType", "分组项 - ");
    edType = new platform::ui::PopupEdit(this);
    edType->setObjectName(QStringLiteral("edType"));
    edType->SetTextReadOnly(true);
    edType->setFixedWidth(kind.typeWidth);
    lbCur = label("lbCur", "币种 - ");
    edCur = new platform::ui::LookupComboBox(this);
    edCur->setObjectName(QStringLiteral("edCur"));
    edCur->SetListDataSet(cdsCur);
    edCur->SetKeyFieldNames(QStringLiteral("CurrCode"));
    edCur->SetListFieldNames(QStringLiteral("CurrName"));
    edCur->SetShowListHeader(false);
    edCur->SetDropDownRows(16);
    edCur->setFixedWidth(kind.curWidth);
    for (QWidget* w : {static_cast<QWidget*>(lbFor), static_cast<QWidget*>(edFor), static_cast<QWidget*>(lbType),
                       static_cast<QWidget*>(edType), static_cast<QWidget*>(lbCur), static_cast<QWidget*>(edCur)})
        line->addWidget(w);

    // The level pop-up: a grid over the level rows, the items picked from
    // cdsType.
    plType = new QWidget;
    plType->setObjectName(QStringLiteral("plType"));
    auto* popupLine = new QVBoxLayout(plType);
    popupLine->setContentsMargins(0, 0, 0, 0);
    grdTypeGrid = new platform::ui::Grid(plType);
    popupLine->addWidget(grdTypeGrid);
    grdType = grdTypeGrid->CreateView();
    grdType->setObjectName(QStringLiteral("grdType"));
    grdType->SetDataSet(cdsTypes);
    grdType->SetKeyFieldNames(QStringLiteral("RowID"));
    grdType->SetShowHeader(false);
    platform::ui::GridColumn* rowId = grdType->CreateColumn(QStringLiteral("RowID"));
    rowId->setObjectName(QStringLiteral("grdTypeRowID"));
    rowId->SetVisible(false);
    platform::ui::GridColumn* code = grdType->CreateColumn(QStringLiteral("TypeCode"));
    code->setObjectName(QStringLiteral("grdTypeTypeCode"));
    code->SetCaption(QStringLiteral("指定分级汇总项"));
    code->SetWidth(kind.typeWidth - 10);
    platform::ui::SetListColumn(code, cdsType, "TypeCode", "TypeDesc");
    edType->SetPopupControl(plType);
    plType->resize(kind.typeWidth, 200);

    connect(edType, &platform::ui::PopupEdit::InitPopup, this, [this] { PopupOpened(); });
    // While the pop-up is open the focus stays at or above the first empty
    // level row: a move below it goes back to the row that had the focus.
    cdsTypes->AfterScroll = [this](ClientDataSet& ds) {
        if (!PopupOpen || m_holdFocus || ds.RecNo() < 1)
            return;
        if (ds.RecNo() > GroupCount + 1) {
            m_holdFocus = true;
            ds.SetRecNo(std::min(m_focusRow, ds.RecordCount()));
            m_holdFocus = false;
            return;
        }
        m_focusRow = ds.RecNo();
    };
    connect(edType, &platform::ui::PopupEdit::PopupClosed, this, [this](bool) { LevelsClosed(); });
    // A level edited in the grid: the change step on its row.
    cdsTypes->FieldByName(QStringLiteral("TypeCode")).OnChange = [this](platform::Field&) {
        if (!PopupOpen)
            return;
        const int row = cdsTypes->RecNo();
        const QString value = cdsTypes->FieldByName(QStringLiteral("TypeCode")).AsString();
        QMetaObject::invokeMethod(this, [this, row, value] { SetLevel(row, value); }, Qt::QueuedConnection);
    };
    connect(edFor, &platform::ui::CustomEdit::EditValueChanged, this, [this] { SourceChanged(); });
    connect(edCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        if (!Initializing && OnConditionChanged)
            OnConditionChanged(true);
    });
}

TQueryIfFrame::~TQueryIfFrame()
{
    edType->SetPopupControl(nullptr);
    delete plType;
    edFor->SetListDataSet(nullptr);
    edCur->SetListDataSet(nullptr);
    delete cdsFor;
    delete cdsCur;
    delete cdsType;
    delete cdsTypes;
}

void TQueryIfFrame::PopupOpened()
{
    const int rowHeight = grdType->DataRowHeight() > 0 ? grdType->DataRowHeight() : 18;
    grdType->SetDataRowHeight(rowHeight);
    grdType->setFont(font());
    cdsTypes->First();
    m_focusRow = 1;
    PopupOpen = true;
    if (platform::ui::GridColumn* code = grdType->ColumnByFieldName(QStringLiteral("TypeCode")))
        grdType->setCurrentIndex(grdType->model()->index(0, code->Index()));
}

void TQueryIfFrame::SetStyle(platform::ui::EditStyle* style)
{
    edFor->SetStyleController(style);
    edType->SetStyleController(style);
    edCur->SetStyleController(style);
}

QString TQueryIfFrame::ItemCaption()
{
    const ClientDataSet* info = QXDllExport::SysInitInfoData;
    const platform::Field* f = info && info->Active() ? info->FindField(QStringLiteral("CaptionPartName")) : nullptr;
    const QString caption = f ? f->AsString().trimmed() : QString();
    return caption.isEmpty() ? QStringLiteral("存货") : caption;
}

void TQueryIfFrame::InitConditions()
{
    const bool kept = Initializing;
    Initializing = true;
    // The labels in the frame's font and size, bold, dark slate (46, 54, 56).
    for (QLabel* l : {lbFor, lbType, lbCur}) {
        QFont bold = font();
        bold.setBold(true);
        l->setFont(bold);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, QColor(46, 54, 56));
        l->setPalette(palette);
    }

    cdsFor->EmptyDataSet();
    for (const IfFrameKind::Offered& o : m_kind.sources)
        cdsFor->AppendRecord({Variant(QLatin1String(o.code)), Variant(QString::fromUtf8(o.desc))});

    cdsCur->Close();
    cdsCur->SetRemoteServer(QXDllExport::ShellConnection);
    cdsCur->Open();
    CurrencyChoices::InsertAllCurrencies(*cdsCur);

    cdsType->EmptyDataSet();
    int id = 0;
    const auto offer = [&](const QString& code, const QString& desc) {
        cdsType->AppendRecord({Variant(++id), Variant(code), Variant(desc)});
    };
    offer(QString(), QStringLiteral(" - "));
    for (const IfFrameKind::Item& o : m_kind.items)
        if (!m_kind.offered || m_kind.offered(o.code))
            offer(QLatin1String(o.code), QString::fromUtf8(o.desc));
    if (WithDateItems)
        for (const IfFrameKind::Offered& o : {IfFrameKind::Offered{"DocYear", "年"}, IfFrameKind::Offered{"DocMonth", "月"},
                                              IfFrameKind::Offered{"DocQuarter", "季度"}})
            offer(QLatin1String(o.code), QString::fromUtf8(o.desc));

    cdsTypes->EmptyDataSet();
    int rows = m_kind.levelRows + (WithDateItems ? 2 : 0) + (WithStockItems ? 2 : 0);
    if (WithItemProps) {
        const ClientDataSet* info = QXDllExport::SysInitInfoData;
        const platform::Field* count = info && info->Active() ? info->FindField(QStringLiteral("PartPropCount")) : nullptr;
        rows += count ? count->AsInteger() : 0;
    }
    for (int i = 1; i <= rows; ++i)
        cdsTypes->AppendRecord({Variant(i), Variant(QString())});
    cdsTypes->MergeChangeLog();
    cdsTypes->First();

    GroupCount = 0;
    m_typeText = NoGroup;
    edType->SetEditValue(Variant(m_typeText));
    const int rowHeight = grdType->DataRowHeight() > 0 ? grdType->DataRowHeight() : 18;
    plType->resize(plType->width(), rows * rowHeight + 4);

    edFor->SetEditValue(Variant(QStringLiteral("I")));
    SourceChanged();
    edCur->SetEditValue(Variant(QStringLiteral("ALLCUR")));
    Initializing = kept;
}

QString TQueryIfFrame::Source() const
{
    return edFor->EditValue().ToString();
}

QString TQueryIfFrame::Currency() const
{
    return edCur->EditValue().ToString();
}

void TQueryIfFrame::SetSource(const QString& code)
{
    if (code == Source())
        return;
    edFor->SetEditValue(Variant(code));
    SourceChanged();
}

void TQueryIfFrame::SetCurrency(const QString& code)
{
    if (code == Currency())
        return;
    edCur->SetEditValue(Variant(code));
    if (!Initializing && OnConditionChanged)
        OnConditionChanged(true);
}

QString TQueryIfFrame::CurrencyFormat(const QString& code) const
{
    const Variant v = cdsCur->Active() ? cdsCur->Lookup(QStringLiteral("CurrCode"), Variant(code), QStringLiteral("FormatStr"))
                                       : Variant();
    return v.IsEmpty() ? QString() : v.ToString();
}

QString TQueryIfFrame::TypeText() const
{
    return m_typeText;
}

int TQueryIfFrame::LevelRowCount() const
{
    return cdsTypes->RecordCount();
}

QStringList TQueryIfFrame::Levels() const
{
    QStringList levels;
    const int code = cdsTypes->FieldByName(QStringLiteral("TypeCode")).Index();
    for (int r = 0; r < cdsTypes->RecordCount(); ++r) {
        const QString value = cdsTypes->ValueAt(r, code).ToString();
        if (value.isEmpty())
            break;
        levels << value;
    }
    return levels;
}

QString TQueryIfFrame::GetGroupFields()
{
    const QString fields = Levels().join(u',');
    cdsTypes->First();
    return fields;
}

bool TQueryIfFrame::ItemLevelChosen() const
{
    for (const QString& code : Levels())
        if (IsItemLevel(code))
            return true;
    return false;
}

void TQueryIfFrame::RemoveLevel(int row)
{
    const QStringList before = [this] {
        QStringList all;
        const int code = cdsTypes->FieldByName(QStringLiteral("TypeCode")).Index();
        for (int r = 0; r < cdsTypes->RecordCount(); ++r)
            all << cdsTypes->ValueAt(r, code).ToString();
        return all;
    }();
    QStringList after = before;
    after.removeAt(row - 1);
    after << QString();
    const bool open = PopupOpen;
    PopupOpen = false;   // the focus and change checks held off
    cdsTypes->EmptyDataSet();
    for (int i = 0; i < after.size(); ++i)
        cdsTypes->AppendRecord({Variant(i + 1), Variant(after[i])});
    cdsTypes->MergeChangeLog();
    cdsTypes->SetRecNo(std::min(row, int(after.size())));
    PopupOpen = open;
}

void TQueryIfFrame::SetLevel(int row, const QString& code)
{
    if (row < 1 || row > LevelRowCount())
        return;
    const bool open = PopupOpen;
    PopupOpen = false;
    cdsTypes->SetRecNo(row);
    if (cdsTypes->FieldByName(QStringLiteral("TypeCode")).AsString() != code) {
        cdsTypes->Edit();
        cdsTypes->FieldByName(QStringLiteral("TypeCode")).SetAsString(code);
        cdsTypes->Post();
        cdsTypes->MergeChangeLog();
    }
    PopupOpen = open;
    if (!code.isEmpty()) {
        if (row == GroupCount + 1)
            ++GroupCount;
        return;
    }
    if (row == GroupCount) {
        GroupCount = std::max(0, GroupCount - 1);
        cdsTypes->SetRecNo(std::max(1, row - 1));
    } else if (row < GroupCount) {
        RemoveLevel(row);
        GroupCount = std::max(0, GroupCount - 1);
    }
}

void TQueryIfFrame::LevelsClosed()
{
    PopupOpen = false;
    cdsTypes->CheckBrowseMode();
    GroupCount = 0;
    QStringList captions;
    QStringList seen;
    const int code = cdsTypes->FieldByName(QStringLiteral("TypeCode")).Index();
    for (int r = 0; r < cdsTypes->RecordCount();) {
        const QString value = cdsTypes->ValueAt(r, code).ToString();
        if (value.isEmpty())
            break;
        if (seen.contains(value)) {
            RemoveLevel(r + 1);
            continue;
        }
        seen << value;
        ++GroupCount;
        const Variant desc = cdsType->Lookup(QStringLiteral("TypeCode"), Variant(value), QStringLiteral("TypeDesc"));
        captions << (desc.IsEmpty() ? value : desc.ToString());
        ++r;
    }
    m_typeText = captions.isEmpty() ? NoGroup : captions.join(u';');
    if (GroupCount == 0 && DefaultToItem) {
        SetLevel(1, QStringLiteral("PartCode"));
        GroupCount = 1;
        m_typeText = ItemCaption();
    }
    edType->SetEditValue(Variant(m_typeText));
    cdsTypes->First();
    if (OnGroupItemsChanged)
        OnGroupItemsChanged(Source(), ItemLevelChosen());
}

void TQueryIfFrame::AddStockItems()
{
    const QString caption = ItemCaption();
    const struct {
        const char* code;
        QString desc;
    } entries[] = {{"WHCode", QStringLiteral("仓库")}, {"MCCode", caption + QStringLiteral("分类")}, {"PartCode", caption}};
    for (const auto& e : entries) {
        if (cdsType->Locate(QStringLiteral("TypeCode"), Variant(QLatin1String(e.code))))
            continue;
        cdsType->First();
        cdsType->Next();
        cdsType->Insert();
        cdsType->FieldByName(QStringLiteral("RowID")).SetAsInteger(cdsType->RecordCount() + 1);
        cdsType->FieldByName(QStringLiteral("TypeCode")).SetAsString(QLatin1String(e.code));
        cdsType->FieldByName(QStringLiteral("TypeDesc")).SetAsString(e.desc);
        cdsType->Post();
        if (QLatin1String(e.code) == u"PartCode" && WithItemProps) {
            const ClientDataSet* info = QXDllExport::SysInitInfoData;
            const platform::Field* count =
                info && info->Active() ? info->FindField(QStringLiteral("PartPropCount")) : nullptr;
            const platform::Field* custom = info && info->Active() ? info->FindField(QStringLiteral("PartCustom")) : nullptr;
            ClientDataSet props;
            if (custom && !custom->IsNull()) {
                try {
                    props.SetData(custom->AsString().toUtf8());
                } catch (const std::exception&) {
                }
            }
            for (int i = 0; i < (count ? count->AsInteger() : 0); ++i) {
                const QString field = QStringLiteral("DefProp%1").arg(i);
                const platform::Field* name = props.Active() ? props.FindField(field) : nullptr;
                cdsType->AppendRecord({Variant(cdsType->RecordCount() + 1), Variant(field),
                                       Variant(caption + QStringLiteral(" - ") + (name ? name->AsString() : field))});
            }
        }
    }
    cdsType->MergeChangeLog();
}

void TQueryIfFrame::SourceChanged()
{
    if (OnGroupItemsChanged)
        OnGroupItemsChanged(Source(), ItemLevelChosen());
    if (WithStockItems)
        AddStockItems();
    if (GroupCount == 0 && DefaultToItem) {
        SetLevel(1, QStringLiteral("PartCode"));
        GroupCount = 1;
        m_typeText = ItemCaption();
        edType->SetEditValue(Variant(m_typeText));
    }
    if (!Initializing && OnConditionChanged)
        OnConditionChanged(true);
}

QString TQueryIfFrame::GroupNameField(const QString& code) const
{
    for (const IfFrameKind::Item& o : m_kind.items)
        if (code == QLatin1String(o.code))
            return o.nameField ? QLatin1String(o.nameField) : code;
    if (code == u"PartCode")
        return QStringLiteral("PartDesc");
    if (code == u"MCCode")
        return QStringLiteral("MCName");
    if (code == u"WHCode")
        return QStringLiteral("WHName");
    return code;
}
