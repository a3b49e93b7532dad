/*
 * Gives a stock list form a drop-down tree of item classes that filters the list, a panel for the
 * site, and a button that shows the current item's stock. The constructor builds the tree and its
 * data sets, but Prepare must run before the tree has rows. Choosing a class copies it to cdsMC,
 * writes a condition into the form's WhereText and calls the reload function given by the owner.
 * AddStockButton remembers the list and its site field, and the button's state follows the current
 * row only when UpdateStockButton is called.
 */
#include "modules/stockkit/StockBrowse.h"

#include "framework/QXBrowseForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/ListFormBars.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace stockkit {

namespace {

// A missing field and a null value both give an empty string, so callers need only one test.
QString Text(ClientDataSet* ds, const char* field)
{
    const platform::Field* f = ds->FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

// The form is the QObject parent and so deletes this object. value and grid may be null, but
// reload is called without a check and must be callable.
StockBrowse::StockBrowse(TChildBrowseForm* form, QWidget* parent, QLineEdit* value, std::function<void()> reload,
                         QWidget* grid, TreeKind kind)
    : QObject(form), m_form(form), m_value(value), m_reload(std::move(reload)), m_grid(grid), m_kind(kind)
{
    edMCName = new platform::ui::TreePopupEdit(parent);
    edMCName->setObjectName(QStringLiteral("edMCName"));
    edMCName->setFixedWidth(16 + 18);
    edMCName->SetTextReadOnly(true);
    edMCName->SetPopupWidth(360);
    edMCName->SetPopupHeight(460);
    edMCName->setToolTip(QStringLiteral("按存货类别查找"));

    cdsTree = form->CreateClientDataSet(QStringLiteral("cdsTree"));
    cdsTree->SetProviderName(QStringLiteral("QX_BMListMaterielClass"));
    cdsTree->SetRemoteServer(QXDllExport::ShellConnection);
    // The items' classes are the main ones (GroupID 10); the secondary
    // tree's level codes would match main classes by their beginning.
    cdsTree->SetCommandText(QStringLiteral("WHERE GroupID = 10 ORDER BY LevelCode"));
    cdsMC = form->CreateClientDataSet(QStringLiteral("cdsMC"));

    platform::ui::DataTreeView* tree = edMCName->Tree();
    tree->setObjectName(QStringLiteral("tvTree"));
    // The tree is linked either by level codes or by class IDs. ChooseClass builds its condition
    // from the same kind.
    const bool byLevel = kind == TreeKind::Level;
    tree->SetKeyField(byLevel ? QStringLiteral("LevelCode") : QStringLiteral("MCID"));
    tree->SetParentField(byLevel ? QStringLiteral("PLevelCode") : QStringLiteral("MCPID"));
    tree->SetListField(byLevel ? QStringLiteral("MCName") : QStringLiteral("MCCodeName"));
    // Classes whose parent field is null are the top nodes.
    tree->SetRootValue(Variant::Null());
    tree->setIndentation(21);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(edMCName, &platform::ui::TreePopupEdit::NodeChosen, this, [this] { ChooseClass(); });
}

// cdsTree and cdsMC belong to the form, which closes and frees them.
StockBrowse::~StockBrowse() = default;

// The name the account set uses for its items, or the built-in word when the settings are not
// open, have no row or leave the caption empty.
QString StockBrowse::ItemCaption()
{
    QString caption;
    if (ClientDataSet* info = QXDllExport::SysInitInfoData; info && info->Active() && !info->IsEmpty())
        caption = Text(info, "CaptionPartName");
    return caption.isEmpty() ? QStringLiteral("存货") : caption;
}

// Takes the class and everything below it, since a lower class's level code begins with its
// parent's: 01 gives Like '01%', which also finds 0102. Quotes are doubled so that they stay
// inside the SQL text.
QString StockBrowse::ClassCondition(const QString& levelCode)
{
    QString code = levelCode;
    code.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("MCLevelCode Like '") + code + QStringLiteral("%'");
}

// A node matches by beginning, any other class exactly: A1 as a node also finds A15, otherwise
// only A1.
QString StockBrowse::ClassCodeCondition(const QString& classCode, bool node)
{
    QString code = classCode;
    code.replace(u'\'', QStringLiteral("''"));
    return node ? QStringLiteral("MCCode Like '") + code + QStringLiteral("%'")
                : QStringLiteral("MCCode = '") + code + u'\'';
}

// Can be called again: data sets already open are kept as they are.
void StockBrowse::Prepare()
{
    edMCName->Tree()->setFont(m_form->font());
    if (!cdsMC->Active()) {
        cdsMC->GetFieldDefs().Add(QStringLiteral("MCCode"), FieldType::WideString, 60);
        cdsMC->GetFieldDefs().Add(QStringLiteral("MCName"), FieldType::WideString, 60);
        cdsMC->GetFieldDefs().Add(QStringLiteral("LevelCode"), FieldType::WideString, 256);
        cdsMC->CreateDataSet();
        // cdsMC is an in-memory set of exactly one row. The empty row is posted now because
        // ChooseClass only edits and never appends.
        cdsMC->Append();
        cdsMC->Post();
    }
    if (!cdsTree->Active())
        cdsTree->Open();
    edMCName->Tree()->SetDataSet(cdsTree);
}

// Works on the current record of cdsTree, so the tree must have moved it to the chosen node.
// Returns false, without a reload, when no classes are loaded.
bool StockBrowse::ChooseClass()
{
    if (!cdsTree->Active() || cdsTree->IsEmpty())
        return false;
    const QString code = Text(cdsTree, "MCCode");
    const QString name = Text(cdsTree, "MCName");
    const QString level = Text(cdsTree, "LevelCode");
    cdsMC->Edit();
    cdsMC->FieldByName(QStringLiteral("MCCode")).SetValue(Variant(code));
    cdsMC->FieldByName(QStringLiteral("MCName")).SetValue(Variant(name));
    cdsMC->FieldByName(QStringLiteral("LevelCode")).SetValue(Variant(level));
    cdsMC->Post();
    // A class without a code stands for no filter: the condition is cleared and the reload brings
    // the whole list.
    if (!code.isEmpty()) {
        m_form->WhereText = m_kind == TreeKind::Level
                                ? ClassCondition(level)
                                : ClassCodeCondition(code, Text(cdsTree, "IsNode") == u"Y");
        if (m_value)
            m_value->setText(name);
    } else {
        m_form->WhereText.clear();
    }
    // Must come after WhereText is set, as the reload is what applies the new condition.
    m_reload();
    if (m_grid)
        m_grid->setFocus();
    return true;
}

// The current row needs a PartID of at least 1 and a site that is not blank. A site of spaces
// counts as blank, because ShowStock trims it before use.
bool StockBrowse::CanShowStock(ClientDataSet* list, const QString& siteField)
{
    if (!list || !list->Active() || list->IsEmpty())
        return false;
    const platform::Field* part = list->FindField(QStringLiteral("PartID"));
    const platform::Field* site = list->FindField(siteField);
    return part && !part->IsNull() && part->AsInteger() >= 1 && site && !site->IsNull() &&
           !site->AsString().trimmed().isEmpty();
}

void StockBrowse::ShowStock(ClientDataSet* list, const QString& siteField)
{
    // Checked again here because the list may have moved or closed since the button was last
    // updated.
    if (!CanShowStock(list, siteField))
        return;
    QXDllExport::ShowPartInfo(list->FieldByName(siteField).AsString().trimmed(),
                              list->FieldByName(QStringLiteral("PartID")).AsInteger());
}

// Returns the panel with its name label still empty and its button unconnected; the caller fills
// and connects them. The row must already sit in a widget, which becomes the panel's parent.
StockBrowse::SitePanel StockBrowse::AddSitePanel(QBoxLayout* row, const QString& caption, const QString& captionName)
{
    SitePanel p;
    p.panel = new QWidget(row->parentWidget());
    p.panel->setObjectName(QStringLiteral("plFTLabel"));
    auto* site = new QHBoxLayout(p.panel);
    site->setContentsMargins(6, 0, 6, 0);
    auto* label = new QLabel(caption, p.panel);
    label->setObjectName(captionName);
    site->addWidget(label);
    p.name = new QLabel(p.panel);
    p.name->setObjectName(QStringLiteral("lbFTDesc"));
    site->addWidget(p.name);
    p.button = ListFormBars::AddToolButton(p.panel, site, QStringLiteral("..."), QStringLiteral("btnSelFT"));
    p.button->setToolTip(QStringLiteral("选择场所"));
    row->addWidget(p.panel);
    return p;
}

// Asks the server on every call, through a data set of its own, so no list of the form is moved. A
// code that finds no plant gives the word for none.
QString StockBrowse::SiteName(const QString& code)
{
    ClientDataSet ft;
    ft.SetRemoteServer(QXDllExport::ShellConnection);
    ft.SetProviderName(QStringLiteral("QX_BMListPlant"));
    ft.SetCommandText(QStringLiteral("WHERE FTCode = '") + QString(code).replace(u'\'', QStringLiteral("''")) + u'\'');
    ft.Open();
    return ft.IsEmpty() ? QStringLiteral("无") : ft.FieldByName(QStringLiteral("FTName")).AsString();
}

// at is the button's position in the row. The list and field are kept as members, shared by the
// click and UpdateStockButton, so the list must outlive the button.
QToolButton* StockBrowse::AddStockButton(QBoxLayout* row, int at, ClientDataSet* list, const QString& siteField)
{
    m_stockList = list;
    m_siteField = siteField;
    sbForWHList = new QToolButton(row->parentWidget());
    sbForWHList->setObjectName(QStringLiteral("sbForWHList"));
    sbForWHList->setText(QStringLiteral("仓库存量"));
    sbForWHList->setToolTip(QStringLiteral("查看当前行存货在该地点各仓库的库存"));
    sbForWHList->setEnabled(false);
    row->insertWidget(at, sbForWHList);
    connect(sbForWHList, &QToolButton::clicked, this,
            [this] { ListFormBars::Run(m_form, [this] { ShowStock(m_stockList, m_siteField); }); });
    return sbForWHList;
}

// To be called whenever the list's current row or its contents change; the button starts disabled.
// Forms without the button may call it too.
void StockBrowse::UpdateStockButton()
{
    if (sbForWHList)
        sbForWHList->setEnabled(CanShowStock(m_stockList, m_siteField));
}

} // namespace stockkit
