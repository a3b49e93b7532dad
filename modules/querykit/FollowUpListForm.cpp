/*
 * Runs one grouped follow-up list whose wording, conditions and columns come from a Kind. The
 * constructor builds the controls, sets the cut-off date and fills the level box's catalogue;
 * LoadData then reads the level box, the date and the check boxes, puts the result in
 * FixedWhereText, Levels and SortText, and lets TGroupedQueryForm load the rows. Display texts,
 * buttons and most column visibility depend on the loaded fields and are set again after each
 * load. The Kind is held by reference and must outlive the form.
 */
#include "modules/querykit/FollowUpListForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/ReportTable.h"
#include "modules/querykit/QueryIfFrame.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;
using querykit::Utf8;

TFollowUpListForm::TFollowUpListForm(const Kind& kind) : m_kind(kind)
{
    setObjectName(Utf8(kind.objectName));
    setWindowTitle(Utf8(kind.caption));
    SetObjType(kind.objType);
    Spec.items = kind.groupItems;
    Spec.clearedFlags = kind.clearedFlags;
    Spec.totalLabels = kind.totalLabels;
    NameColumns = kind.nameColumns;
    RedObjTypes = kind.redTypes;
    // Upper case here makes the names in Kind::averaged independent of case: "qty" and "Qty" both
    // go in as "QTY".
    for (const QString& a : kind.averaged)
        Spec.averaged.insert(a.toUpper());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnShow = AddBrowseToolbar(layout, Utf8(kind.showHint), [this] { ShowDocument(); });
    btnShow->setText(QStringLiteral("联查单据"));

    plNote = new QWidget(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    auto* note = new QHBoxLayout(plNote);
    note->setContentsMargins(4, 2, 4, 2);
    const auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, plNote);
        l->setObjectName(QLatin1String(name));
        note->addWidget(l);
        return l;
    };
    edValue = AddValueBox(plNote, note, Utf8(kind.valueLabel));
    label("lbFor", QStringLiteral("分组项 - "));
    LevelBox = std::make_unique<querykit::LevelList>(plNote, 200);
    LevelBox->FocusRules = kind.focusRules;
    note->addWidget(LevelBox->edType);
    label("Label5", QStringLiteral("截止日期"));
    edEndDate = new platform::ui::DateEdit(plNote);
    edEndDate->setObjectName(QStringLiteral("edEndDate"));
    edEndDate->SetShowButton(false);
    edEndDate->SetShowTime(false);
    edEndDate->setFixedWidth(100);
    note->addWidget(edEndDate);
    btnRefresh = new QToolButton(plNote);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setText(QStringLiteral("刷新"));
    btnRefresh->setToolTip(QStringLiteral("刷新数据"));
    note->addWidget(btnRefresh);
    note->addStretch(1);
    layout->addWidget(plNote);

    const ListGrid list = AddListGrid(layout, Utf8(kind.provider), kind.columns);
    cdsData = list.data;
    grdData = list.view;
    const auto reload = [this] { LoadData(true); };
    QWidget* switches = AddGroupSwitches(layout, QStringLiteral("包含未审核单据"), reload);
    // Without dlvText ckDlv stays null, which FixedCondition tests before it reads the box.
    if (kind.dlvText) {
        ckDlv = new QCheckBox(Utf8(kind.dlvText), switches);
        ckDlv->setObjectName(QStringLiteral("ckDlv"));
        auto* line = qobject_cast<QBoxLayout*>(switches->layout());
        line->insertWidget(1, ckDlv);
        connect(ckDlv, &QCheckBox::clicked, this, [this, reload] { ListFormBars::Run(this, reload); });
    }
    AttachGroupRows(grdData, cdsData);

    // The cut-off date: the server's date.
    edEndDate->SetEditValue(Variant(QXDllExport::GetSysDate()));
    FillCatalogue();
    LevelBox->Reset(kind.levelRows);

    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Loading())
            DataScrolled();
    };
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { ShowDocument(); });
    connect(edValue, &QLineEdit::returnPressed, this, [this] { ValueValidated(); });
    connect(btnRefresh, &QToolButton::clicked, this, [this, reload] { ListFormBars::Run(this, reload); });
}

TFollowUpListForm::~TFollowUpListForm()
{
    // The name columns go back to the user's choices before the layout is
    // saved.
    RestoreNameColumns(false);
}

void TFollowUpListForm::FillCatalogue()
{
    const QString caption = TQueryIfFrame::ItemCaption();
    LevelBox->ClearItems();
    for (const Item& item : m_kind.items) {
        if (item.offered && !item.offered())
            continue;
        QString desc = Utf8(item.desc);
        // The "@" stands for the item caption: were that "商品", "@分类" would become "商品分类" and "@"
        // alone "商品".
        if (desc.startsWith(u'@'))
            desc = caption + desc.mid(1);
        LevelBox->AddItem(QLatin1String(item.code), desc);
    }
}

void TFollowUpListForm::PrepareModule(bool& canShow)
{
    TGroupedQueryForm::PrepareModule(canShow);
    TopCount = 0;
    SetFormKind(3);
    SetTitle(Utf8(m_kind.title));
    SetSubTitle(QStringLiteral("查询"));
    DefaultOrder = Utf8(m_kind.defaultOrder);
}

QString TFollowUpListForm::FixedCondition() const
{
    // LoadData turns an empty date away first; called directly with one, this method goes on with
    // a null QDate instead of converting an empty value.
    const QDate end = edEndDate->EditValue().IsEmpty() ? QDate() : edEndDate->EditValue().ToDateTime().Date();
    QString fixed = Utf8(m_kind.condition)
                        .arg(m_kind.compactDate ? ReportTable::DateText(end) : end.toString(Qt::ISODate));
    // The extra conditions are joined on without a separator, so each has to bring its own leading
    // " AND "; an unchecked box adds its text, a checked one leaves it out.
    if (!ckDocState->isChecked())
        fixed += Utf8(m_kind.draftCondition);
    if (ckDlv && !ckDlv->isChecked())
        fixed += Utf8(m_kind.dlvCondition);
    return fixed;
}

void TFollowUpListForm::LoadData(bool reload)
{
    // With no level text or no date the call ends before anything is touched, and the rows shown
    // stay as they are.
    if (LevelBox->Text().isEmpty() || edEndDate->EditValue().IsEmpty())
        return;
    // These three are the input of the base load below, so they are set first. Levels DocYear and
    // PartCode, for example, give the sort text "DocYear,PartCode".
    FixedWhereText = FixedCondition();
    Levels = LevelBox->ChosenLevels();
    SortText = Levels.join(u',');

    QXDllExport::WaitScope wait;
    grdData->BeginUpdate();
    cdsData->DisableControls();
    // The destructor ends both locks on every way out, an exception included, in the reverse order
    // of their start.
    struct End {
        TFollowUpListForm& f;
        ~End()
        {
            f.cdsData->EnableControls();
            f.grdData->EndUpdate();
        }
    } end_{*this};
    // Name columns changed by the last load go back to the user's own visibility before this load
    // changes columns again.
    RestoreNameColumns(false);
    Timer().Stop();
    TGroupedQueryForm::LoadData(reload);
    SetLoadingState(false);
    if (m_firstLoad) {
        // The saved layout is applied here once, at the first load; hiddenAtFirst comes after it
        // and so wins. Later loads skip this block and keep what the user has shown or hidden
        // since.
        RestoreLayout(QStringLiteral("0"), true, true);
        for (const QString& name : m_kind.hiddenAtFirst)
            if (platform::ui::GridColumn* c = grdData->ColumnByFieldName(name))
                c->SetVisible(false);
        m_firstLoad = false;
    }
    // Done at each load and after the layout, so a saved layout cannot leave these two showing;
    // ArrangeGroupColumns comes later.
    for (const char* date : {"DocYear", "DocMonth"})
        if (platform::ui::GridColumn* c = grdData->ColumnByFieldName(QLatin1String(date)))
            c->SetVisible(false);
    RestoreNameColumns(true);
    // The first pair in the kind's order whose code the dataset has is taken; with none the list
    // stays empty.
    QStringList noLevel;
    for (const auto& [code, name] : m_kind.noLevelColumns)
        if (cdsData->FindField(code)) {
            noLevel = {code, name};
            break;
        }
    ArrangeGroupColumns(noLevel);
    if (cdsData->Active()) {
        const QString amountFormat = QStringLiteral(",0.00####;-,0.00####");
        ShowInRowFormat(cdsData, m_kind.foreignFields);
        for (const QString& name : m_kind.curFormatFields)
            if (platform::Field* f = cdsData->FindField(name))
                f->OnGetText = [this, amountFormat](platform::Field& field, QString& text, bool) {
                    // A null amount stays blank instead of being formatted as a number; the
                    // session's format is read at each call, not fixed when the handler is set.
                    text = field.IsNull() ? QString() : field.AsString();
                    const QString format = QXDllExport::SysValues.CurFormat;
                    if (!text.isEmpty())
                        FormatNumberText(text, format.isEmpty() ? amountFormat : format);
                };
        for (const char* date : {"DocYear", "DocMonth"})
            if (platform::Field* f = cdsData->FindField(QLatin1String(date)))
                f->OnGetText = [](platform::Field& field, QString& text, bool) {
                    text = querykit::DateItemText(field.Value());
                };
    }
    ShowStatusWords(m_kind.statusFields);
    UpdateState();
    if (cdsData->Active() && cdsData->IsEmpty())
        ShowNoDataHint(GetNoDataHint());
    if (!LastMerge.error.isEmpty())
        SetShellStatus(LastMerge.error);
}

void TFollowUpListForm::UpdateState()
{
    TGroupedQueryForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    const platform::Field* type = rows ? cdsData->FindField(QStringLiteral("ObjType")) : nullptr;
    // Rows without a document type, null or 0, have nothing to open.
    btnShow->setEnabled(type && !type->IsNull() && type->AsInteger() != 0);
    UpdateMoveButtons(cdsData);
}

void TFollowUpListForm::ShowDocument()
{
    // A double click reaches this method too, also on a row for which the button is off.
    if (!btnShow->isEnabled())
        return;
    ListFormBars::Run(this, [this] { OpenDocumentOf(cdsData); });
}

void TFollowUpListForm::ValueValidated()
{
    ListFormBars::Run(this, [this] {
        // Trimmed, so a box with only spaces counts as empty.
        ApplyValue(edValue->text().trimmed(),
                   [this](const QString& v) { return querykit::ValueCondition(m_kind.valueTerms, v); });
    });
}
