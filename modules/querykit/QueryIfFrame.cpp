/*
 * Runs the condition strip of a query: a source box, a pop-up of grouping levels and a currency
 * box, filled from the kind record and the host's switches. InitConditions loads the lists and
 * sets the starting choices; the switches and callbacks have to be in place before it. Later a
 * source change or a closed pop-up reports the grouping through OnGroupItemsChanged and may fall
 * back to the item level. OnConditionChanged tells the host that source or currency changed, and
 * stays silent while Initializing is set.
 */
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

// Tells whether a level groups by stock data. The property codes need exactly one digit after the
// prefix: DefProp3 passes, DefProp or DefPropX does not.
bool IsItemLevel(const QString& code)
{
    if (code == u"PartCode" || code == u"MCCode" || code == u"WHCode")
        return true;
    return code.startsWith(QStringLiteral("DefProp")) && code.size() == 8 && code[7].isDigit();
}

} // namespace

// GroupCount and PopupOpen are initialised from LevelBox, so LevelBox has to be declared before
// them in the class.
TQueryIfFrame::TQueryIfFrame(const IfFrameKind& kind, QWidget* parent)
    : QWidget(parent),
      LevelBox(std::make_unique<querykit::LevelList>(this, kind.typeWidth)),
      GroupCount(LevelBox->GroupCount),
      PopupOpen(LevelBox->PopupOpen),
      m_kind(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    cdsFor = new ClientDataSet(QStringLiteral("cdsFor"));
    cdsFor->AddField(QStringLiteral("ForCode"), FieldType::String, 32);
    cdsFor->AddField(QStringLiteral("ForDesc"), FieldType::String, 128);
    cdsFor->CreateDataSet();
    // Only the provider is named here; the connection is set in InitConditions, just before the
    // list is opened.
    cdsCur = new ClientDataSet(QStringLiteral("cdsCur"));
    cdsCur->SetProviderName(QStringLiteral("QX_BMListCurrency"));
    // These are shortcuts to objects of the level list, so the destructor here does not delete
    // them.
    cdsType = LevelBox->cdsType;
    cdsTypes = LevelBox->cdsTypes;
    edType = LevelBox->edType;
    plType = LevelBox->plType;
    grdTypeGrid = LevelBox->grdTypeGrid;
    grdType = LevelBox->grdType;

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

    // The level pop-up (querykit::LevelList); the frame's own step after a
    // close-up.
    LevelBox->OnClosed = [this] {
        // Closing the pop-up with nothing chosen falls back to grouping by item. This comes before
        // the callback, so ItemLevelChosen already sees the fallback level.
        if (GroupCount == 0 && DefaultToItem) {
            SetLevel(1, QStringLiteral("PartCode"));
            GroupCount = 1;
            LevelBox->SetText(ItemCaption());
        }
        if (OnGroupItemsChanged)
            OnGroupItemsChanged(Source(), ItemLevelChosen());
    };
    connect(edFor, &platform::ui::CustomEdit::EditValueChanged, this, [this] { SourceChanged(); });
    connect(edCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        if (!Initializing && OnConditionChanged)
            OnConditionChanged(true);
    });
}

TQueryIfFrame::~TQueryIfFrame()
{
    // The editors are child widgets and outlive this body, so they let go of the datasets before
    // those are deleted.
    edFor->SetListDataSet(nullptr);
    edCur->SetListDataSet(nullptr);
    delete cdsFor;
    delete cdsCur;
}

void TQueryIfFrame::PopupOpened()
{
    LevelBox->Opened();
}

void TQueryIfFrame::SetStyle(platform::ui::EditStyle* style)
{
    edFor->SetStyleController(style);
    edType->SetStyleController(style);
    edCur->SetStyleController(style);
}

// Takes the configured name for items, used both as a level's text and as a prefix; closed setup
// data, a missing field or a blank name gives 存货.
QString TQueryIfFrame::ItemCaption()
{
    const ClientDataSet* info = QXDllExport::SysInitInfoData;
    const platform::Field* f = info && info->Active() ? info->FindField(QStringLiteral("CaptionPartName")) : nullptr;
    const QString caption = f ? f->AsString().trimmed() : QString();
    return caption.isEmpty() ? QStringLiteral("存货") : caption;
}

// Can be run again, since each list is emptied or reopened before it is filled. The former
// Initializing value is put back at the end, so a caller that had already set it stays silent.
// Only OnConditionChanged is held back; OnGroupItemsChanged still runs through SourceChanged.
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
    // Added after Open, because it goes into the loaded currency list.
    CurrencyChoices::InsertAllCurrencies(*cdsCur);

    LevelBox->ClearItems();
    const auto offer = [&](const QString& code, const QString& desc) { LevelBox->AddItem(code, desc); };
    // Without an offered test in the kind, all of its items are listed.
    for (const IfFrameKind::Item& o : m_kind.items)
        if (!m_kind.offered || m_kind.offered(o.code))
            offer(QLatin1String(o.code), QString::fromUtf8(o.desc));
    if (WithDateItems)
        for (const IfFrameKind::Offered& o : {IfFrameKind::Offered{"DocYear", "年"}, IfFrameKind::Offered{"DocMonth", "月"},
                                              IfFrameKind::Offered{"DocQuarter", "季度"}})
            offer(QLatin1String(o.code), QString::fromUtf8(o.desc));

    // Counts level rows, not offered items: the three date items add two rows, and so do the three
    // stock items. A kind with 7 rows and both switches on gets 11, and 14 with item properties on
    // and a PartPropCount of 3.
    int rows = m_kind.levelRows + (WithDateItems ? 2 : 0) + (WithStockItems ? 2 : 0);
    if (WithItemProps) {
        const ClientDataSet* info = QXDllExport::SysInitInfoData;
        const platform::Field* count = info && info->Active() ? info->FindField(QStringLiteral("PartPropCount")) : nullptr;
        rows += count ? count->AsInteger() : 0;
    }
    // The rows have to be there before SourceChanged, which may fill level 1.
    LevelBox->Reset(rows);

    // The starting source is the same for every kind, so a kind's sources need an "I" entry for
    // the box to show a text.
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

// Setting the code already chosen does nothing, so the host gets no callback and no needless
// reload.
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

// Gives an empty string when the currency list is closed or the lookup finds no format, so callers
// need a format of their own for that case.
QString TQueryIfFrame::CurrencyFormat(const QString& code) const
{
    const Variant v = cdsCur->Active() ? cdsCur->Lookup(QStringLiteral("CurrCode"), Variant(code), QStringLiteral("FormatStr"))
                                       : Variant();
    return v.IsEmpty() ? QString() : v.ToString();
}

QString TQueryIfFrame::TypeText() const
{
    return LevelBox->Text();
}

QStringList TQueryIfFrame::Levels() const
{
    return LevelBox->Levels();
}

// Joins the levels in order, for example "SuppCode,POCode", and as a side effect puts cdsTypes
// back on its first row.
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

void TQueryIfFrame::SetLevel(int row, const QString& code)
{
    LevelBox->SetLevel(row, code);
}

void TQueryIfFrame::LevelsClosed()
{
    LevelBox->Close();
}

// Adds the stock entries that are still missing, so repeated source changes do not duplicate them.
// Item properties come only in the call that adds PartCode; if that entry already exists, they are
// not added.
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
        // Moves to the second row, so Insert places the new entry right behind the first. The
        // entries are therefore listed in reverse: PartCode ends up above MCCode, and MCCode above
        // WHCode.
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
            // PartCustom carries a dataset with the property names. If it is null or fails to
            // load, the properties are still added, labelled with their codes.
            if (custom && !custom->IsNull()) {
                try {
                    props.SetData(custom->AsString().toUtf8());
                } catch (const std::exception&) {
                }
            }
            for (int i = 0; i < (count ? count->AsInteger() : 0); ++i) {
                // Numbering starts at 0: a count of 2 gives DefProp0 and DefProp1, shown as "存货 -
                // " and the name under the default caption.
                const QString field = QStringLiteral("DefProp%1").arg(i);
                const platform::Field* name = props.Active() ? props.FindField(field) : nullptr;
                cdsType->AppendRecord({Variant(cdsType->RecordCount() + 1), Variant(field),
                                       Variant(caption + QStringLiteral(" - ") + (name ? name->AsString() : field))});
            }
        }
    }
    // Folds the inserted rows into the base data, so they do not remain as pending changes.
    cdsType->MergeChangeLog();
}

// The host is told first, so switches it sets in the callback already count for the steps below;
// the levels it is told of are those before any fallback. OnConditionChanged comes last, when
// items and levels are settled.
void TQueryIfFrame::SourceChanged()
{
    if (OnGroupItemsChanged)
        OnGroupItemsChanged(Source(), ItemLevelChosen());
    if (WithStockItems)
        AddStockItems();
    if (GroupCount == 0 && DefaultToItem) {
        SetLevel(1, QStringLiteral("PartCode"));
        GroupCount = 1;
        LevelBox->SetText(ItemCaption());
    }
    if (!Initializing && OnConditionChanged)
        OnConditionChanged(true);
}

// Finds the field that holds the readable name for a level code. The kind's own items come first,
// so SuppCode in the purchase kind gives DocSuppName; codes without a name field, such as DocYear,
// stand for themselves.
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
