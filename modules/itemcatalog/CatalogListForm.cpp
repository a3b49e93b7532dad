/*
 * Builds a browse form from the parts a subclass asks for and runs its header controls. The
 * constructor makes the toolbar, cdsData and the arrow buttons; BuildHeader has to follow the
 * AddButton calls and come before BuildSiteBox and BuildGrid, because they append to layouts in
 * that order. What the user enters in the header ends up in WhereText or TopCount, followed by
 * LoadData(true). Moves in cdsData come back through AfterScroll to UpdateState. The static
 * helpers use no form state.
 */
#include "modules/itemcatalog/CatalogListForm.h"
#include "platform/core/ErrorText.h"
#include "platform/sql/SqlLiteral.h"

#include "client/QXListDataDM.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelFTForm.h"
#include "framework/common/pickers/SelPartListForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;

// For example, O'Neil comes back as O''Neil. The enclosing quotes are not added, so callers such
// as ClassCondition write them and can put a % inside.
QString TCatalogListForm::Body(const QString& text)
{
    return platform::sql::DoubledQuotes(text);
}

QString TCatalogListForm::MessageOf(const std::exception& e)
{
    return platform::MessageOf(e);
}

void TCatalogListForm::Lookup(platform::ui::GridColumn* column, ClientDataSet* list, const QString& key,
                              const QString& text, bool header)
{
    // A null list is a normal case, since ShellList may return one; the column then keeps the
    // editor it had.
    if (!column || !list)
        return;
    column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    platform::ui::EditorProperties props;
    props.listDataSet = list;
    props.keyFieldNames = key;
    props.listFieldNames = text;
    props.showListHeader = header;
    // Without a header the drop-down loses its grid lines too; with one, listGridLines keeps its
    // default.
    if (!header)
        props.listGridLines = platform::ui::GridLines::None;
    column->SetProperties(props);
}

ClientDataSet* TCatalogListForm::ShellList(const QString& name)
{
    // Two cases end in null: ListData is not set, or finding the name throws a std::exception.
    // Other kinds of exception pass on to the caller.
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        return QXDllExport::ListData->DataSourceByName(name).DataSet();
    } catch (const std::exception&) {
        return nullptr;   // a shell without the list: the column shows the code
    }
}

bool TCatalogListForm::Opens(int objType)
{
    // Both ends count: 1 and 3 open the object, 0 and 4 do not.
    const int level = QXDllExport::CheckRight(objType);
    return level >= 1 && level <= 3;
}

TCatalogListForm::TCatalogListForm(const QString& objectName, const QString& caption, const QString& provider,
                                   const QString& keyField)
    : m_keyField(keyField)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // BuildHeader and BuildGrid fetch this layout through layout() and cast it to QBoxLayout, so
    // it must stay a box layout. Widgets stand in it in the order they are added: toolbar, header
    // row, grid.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    plModuleToolbar = new QWidget(this);
    plModuleToolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    m_tools = new QHBoxLayout(plModuleToolbar);
    m_tools->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(plModuleToolbar);

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(provider);
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);

    // The object names are the link to UpdateState, which finds the buttons by these exact
    // strings, sbFrist included, and uses the result without a null test. A name changed here must
    // change there too. The member pointer lets one click handler serve the four moves.
    const struct {
        const char* text;
        const char* name;
        void (ClientDataSet::*move)();
    } moves[] = {{"第一条记录", "sbFrist", &ClientDataSet::First},
                 {"上一条记录", "sbPrior", &ClientDataSet::Prior},
                 {"下一条记录", "sbNext", &ClientDataSet::Next},
                 {"最后一条记录", "sbLast", &ClientDataSet::Last}};
    for (const auto& m : moves) {
        QToolButton* b =
            ListFormBars::AddToolButton(plModuleToolbar, m_tools, QString::fromUtf8(m.text), QLatin1String(m.name));
        b->setEnabled(false);
        // Copied out of the table for the lambda, because the table and m are gone when a click
        // arrives.
        const auto move = m.move;
        connect(b, &QToolButton::clicked, this, [this, move] {
            if (cdsData->Active())
                (cdsData->*move)();
            UpdateState();
        });
    }

    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setSingleShot(true);
    m_scrollTimer->setInterval(200);
    connect(m_scrollTimer, &QTimer::timeout, this, [this] { UpdateState(); });
    // Moves at 0, 50 and 100 ms give one update at 0 and one at 300 ms, 200 ms after the last
    // move, instead of three. The immediate update keeps a single step responsive, the late one
    // makes the final row count.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!m_scrollTimer->isActive())
            UpdateState();
        m_scrollTimer->start();
    };
}

TCatalogListForm::~TCatalogListForm()
{
    // The handler captures this and uses the timer and the buttons, so it comes off before
    // anything is torn down. A scroll raised while the data set closes or is destroyed then finds
    // no handler.
    cdsData->AfterScroll = nullptr;
    if (cdsMC && cdsMC->Active())
        cdsMC->Close();
}

QToolButton* TCatalogListForm::AddButton(const char* text, const char* name, const char* hint,
                                         std::function<void()> action)
{
    QToolButton* b =
        ListFormBars::AddToolButton(plModuleToolbar, m_tools, QString::fromUtf8(text), QLatin1String(name));
    // hint is dereferenced, so pass an empty string, not null, for no tool tip.
    if (*hint)
        b->setToolTip(QString::fromUtf8(hint));
    // The lambda keeps its own copy of action, so the caller's function object need not outlive
    // this call.
    if (action)
        connect(b, &QToolButton::clicked, this, [this, action] { ListFormBars::Run(this, action); });
    b->setEnabled(false);
    return b;
}

void TCatalogListForm::BuildHeader(const QString& label, bool withClasses, const QString& treeText)
{
    // The stretch holds the buttons at the left; a button added after this call would land at the
    // right end.
    m_tools->addStretch(1);
    plNote = new QWidget(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    // Kept in m_note so that BuildSiteBox can append to the same row later.
    auto* line = m_note = new QHBoxLayout(plNote);
    line->setContentsMargins(4, 2, 4, 2);
    auto* caption = new QLabel(label, plNote);
    caption->setObjectName(QStringLiteral("lbFind"));
    line->addWidget(caption);
    edTop = ListFormBars::AddTopBox(plNote, line);
    if (withClasses) {
        cdsTree = CreateClientDataSet(QStringLiteral("cdsTree"));
        cdsTree->SetProviderName(QStringLiteral("QX_BMListMaterielClass"));
        cdsTree->SetCommandText(QStringLiteral("WHERE GroupID = 10 ORDER BY LevelCode"));
        cdsTree->SetRemoteServer(QXDllExport::ShellConnection);
        // cdsMC has no provider. It is a local table whose single row holds the class the box
        // displays, so its fields are declared here and OpenClasses creates it.
        cdsMC = CreateClientDataSet(QStringLiteral("cdsMC"));
        cdsMC->AddField(QStringLiteral("MCCode"), platform::FieldType::String, 60);
        cdsMC->AddField(QStringLiteral("MCName"), platform::FieldType::String, 60);
        cdsMC->AddField(QStringLiteral("LevelCode"), platform::FieldType::String, 1024);
        edMCName = new platform::ui::TreePopupEdit(plNote);
        edMCName->setObjectName(QStringLiteral("edMCName"));
        edMCName->SetReadOnly(true);
        edMCName->setFixedWidth(150);
        edMCName->SetPopupWidth(360);
        edMCName->SetPopupHeight(460);
        platform::ui::DataTreeView* tree = edMCName->Tree();
        tree->setObjectName(QStringLiteral("tvTree"));
        tree->SetKeyField(QStringLiteral("LevelCode"));
        tree->SetParentField(QStringLiteral("PLevelCode"));
        tree->SetListField(treeText);
        tree->SetDataSet(cdsTree);
        connect(edMCName, &platform::ui::TreePopupEdit::NodeChosen, this,
                [this] { ListFormBars::Run(this, [this] { PickClass(); }); });
        // The font is taken again at each popup, so a form font changed after building still
        // reaches the tree.
        connect(edMCName, &platform::ui::TreePopupEdit::InitPopup, this, [this] { edMCName->Tree()->setFont(font()); });
        line->addWidget(edMCName);
    }
    edValue = new QLineEdit(plNote);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setMinimumWidth(140);
    caption->setBuddy(edValue);
    line->addWidget(edValue, 1);
    static_cast<QBoxLayout*>(this->layout())->addWidget(plNote);
    // editingFinished comes on Enter and on loss of focus, so ApplyFind also runs when the user
    // merely leaves the box.
    connect(edValue, &QLineEdit::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { ApplyFind(edValue->text().trimmed()); }); });
    connect(edTop, &QSpinBox::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { ApplyTop(edTop->value()); }); });
}

platform::ui::GridView* TCatalogListForm::BuildGrid(const QList<Column>& columns)
{
    auto* grid = ListFormBars::AddSplitGrid(this, static_cast<QBoxLayout*>(layout()), QStringLiteral("gdbData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    ShowColumns(view, cdsData, m_keyField, columns);
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(cdsData);
    return view;
}

void TCatalogListForm::ShowColumns(platform::ui::GridView* view, ClientDataSet* rows, const QString& key,
                                   const QList<Column>& columns)
{
    view->SetDataSet(rows);
    view->SetKeyFieldNames(key);
    view->SetEditing(false);
    view->SetRowSelect(true);
    for (const Column& c : columns) {
        // The field name also makes the object name: EmpCode gives colEmpCode. Captions are read
        // as UTF-8, which the Chinese texts need, field names as Latin-1.
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
    }
}

void TCatalogListForm::OpenClasses()
{
    if (!edMCName)
        return;
    edMCName->Tree()->setFont(font());
    // The row is added just once. A later call finds cdsMC active and keeps the row with the class
    // already picked.
    if (!cdsMC->Active()) {
        cdsMC->CreateDataSet();
        cdsMC->Append();
        cdsMC->Post();
    }
    edMCName->SetDataBinding(cdsMC, QStringLiteral("MCName"));
    cdsTree->Open();
}

QString TCatalogListForm::ClassCondition(const QString& levelCode)
{
    // Level code 01.02 gives MCLevelCode Like '01.02%', which takes 01.02 itself and 01.02.03. An
    // empty level code would match every non-null one.
    return QStringLiteral("MCLevelCode Like '") + Body(levelCode) + QStringLiteral("%'");
}

void TCatalogListForm::UpdateState()
{
    TChildBrowseForm::UpdateState();
    // A closed set counts as 0 rows, which turns the four buttons off. With 5 rows, row 1 leaves
    // sbNext and sbLast on, row 5 leaves sbFrist and sbPrior. A single row is first and last at
    // once and turns them all off.
    const int rows = cdsData->Active() ? cdsData->RecordCount() : 0;
    const int at = cdsData->Active() ? cdsData->RecNo() : 0;
    Button("sbFrist")->setEnabled(rows > 0 && at != 1);
    Button("sbPrior")->setEnabled(rows > 0 && at != 1);
    Button("sbNext")->setEnabled(rows > 0 && at != rows);
    Button("sbLast")->setEnabled(rows > 0 && at != rows);
}

QToolButton* TCatalogListForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

void TCatalogListForm::ApplyFind(const QString& text)
{
    // Without this test the list would reload whenever the focus merely passed through an empty
    // box.
    if (text.isEmpty() && WhereText.isEmpty())
        return;
    // WhereText is shared with PickClass: a text search replaces a picked class and the other way
    // round; the two are not combined.
    WhereText = text.isEmpty() ? QString() : TextCondition(text);
    LoadData(true);
    edValue->setFocus();
}

void TCatalogListForm::PickClass()
{
    if (!cdsTree || !cdsTree->Active() || cdsTree->IsEmpty())
        return;
    // Read before TakeClassRow and the reload, so that the three values belong to the node just
    // chosen.
    const QString code = cdsTree->FieldByName(QStringLiteral("MCCode")).AsString();
    const QString name = cdsTree->FieldByName(QStringLiteral("MCName")).AsString();
    const QString level = cdsTree->FieldByName(QStringLiteral("LevelCode")).AsString();
    TSelPartListForm::TakeClassRow(*cdsTree, *cdsMC);
    WhereText = code.isEmpty() ? QString() : ClassCondition(level);
    // setText does not raise editingFinished, so showing the name does not itself start a text
    // search that would replace the class condition.
    if (!code.isEmpty())
        edValue->setText(name);
    LoadData(true);
    if (GridView())
        GridView()->setFocus();
}

void TCatalogListForm::ApplyTop(int count)
{
    // A negative count becomes 0.
    TopCount = qMax(0, count);
    LoadData(true);
}

void TCatalogListForm::BuildSiteBox()
{
    // plNote and m_note come from BuildHeader and are null before it.
    auto* caption = new QLabel(QStringLiteral("所属场所:"), plNote);
    caption->setObjectName(QStringLiteral("lbFT"));
    m_note->addWidget(caption);
    btnSelFT = ListFormBars::AddToolButton(plNote, m_note, QStringLiteral("..."), QStringLiteral("btnSelFT"));
    btnSelFT->setToolTip(QStringLiteral("选择场所"));
    connect(btnSelFT, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { ChooseSite(); }); });
    lbFTDesc = new QLabel(plNote);
    lbFTDesc->setObjectName(QStringLiteral("lbFTDesc"));
    lbFTDesc->setMinimumWidth(60);
    m_note->addWidget(lbFTDesc);
    m_note->addSpacing(30);
}

void TCatalogListForm::TakeSessionSite()
{
    // lbFTDesc must exist by now, so BuildSiteBox goes first. SiteChanged is not called here; a
    // caller that needs a condition for this site builds it itself.
    SiteCode = QXDllExport::SysValues.FTCode;
    ClientDataSet site;
    site.SetRemoteServer(QXDllExport::ShellConnection);
    site.SetProviderName(QStringLiteral("QX_BMListPlant"));
    site.SetCommandText(QStringLiteral("WHERE FTCode = '") + Body(SiteCode) + u'\'');
    site.Open();
    lbFTDesc->setText(site.IsEmpty() ? QStringLiteral("无") : site.FieldByName(QStringLiteral("FTName")).AsString());
}

void TCatalogListForm::ChooseSite()
{
    if (!m_siteDialog)
        m_siteDialog = TQXCustomForm::Create<TSelFTForm>(this);
    if (m_siteDialog->exec() != QDialog::Accepted)
        return;
    // Code and label are set before SiteChanged, so an override already builds its condition from
    // the new site.
    SiteCode = m_siteDialog->FTCode;
    lbFTDesc->setText(m_siteDialog->FTName);
    SiteChanged();
}

void TCatalogListForm::ShowItemStock(const QString& siteField)
{
    // With no current row there is no site or item to pass on.
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    QXDllExport::ShowPartInfo(cdsData->FieldByName(siteField).AsString(),
                              cdsData->FieldByName(QStringLiteral("PartID")).AsInteger());
}
