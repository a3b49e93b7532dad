/*
 * Drives a list form from a definition row looked up by module number and provider name.
 * SetModuleParams splits the parameter, points the list at the provider, runs LoadDefinition and
 * then loads the data; DataLoaded builds grid columns when there are none to keep. The catalogue
 * dataset is filled on first need by BuildQuickFind or BuildKeyCondition and stays open until the
 * provider changes. ShowDetail hands the list's conditions and the current row's key to a modal
 * dialog that reads SourceProvider.
 */
#include "framework/DefCustomBrowseForm.h"

#include "client/ShellText.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/QXReportForms.h"
#include "framework/ShowBrowseForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"

#include <QLabel>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;
using ShellText::Quoted;

namespace {

// Can be null, so callers test the result before use.
IQXShell* Shell()
{
    return QXDllExport::ShellIntf;
}

QString Doubled(QString text)
{
    text.replace(u'\'', QStringLiteral("''"));
    return text;
}

// A missing field and a null one both give an empty string, so the readers below treat an absent
// column like a blank one.
QString TextOf(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

bool BoolOf(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->Value().ToBool();
}

} // namespace

TDefCustomBrowseBForm::TDefCustomBrowseBForm(QWidget* parent)
    : TChildBrowseForm(parent), m_catalogue(std::make_unique<ClientDataSet>(QStringLiteral("Catalogue")))
{
}

// The layout is saved while the columns still exist, under the same key "0" that DataLoaded
// restores from.
TDefCustomBrowseBForm::~TDefCustomBrowseBForm()
{
    SaveLayout(QStringLiteral("0"));
    if (platform::ui::GridView* view = GridView())
        view->ClearColumns();
}

// Splits at the first semicolon only: "12;P;Q" gives module "12" and provider "P;Q". Without a
// semicolon the whole value is the provider and the module number is empty.
void TDefCustomBrowseBForm::SplitDataProvider(const QString& value, QString& moduleNo, QString& provider)
{
    const qsizetype p = value.indexOf(u';');
    moduleNo = p >= 0 ? value.left(p) : QString();
    provider = p >= 0 ? value.mid(p + 1) : value;
}

QString TDefCustomBrowseBForm::MergeFixedWhere(const QString& fixed, const QString& more)
{
    if (more.isEmpty())
        return fixed;
    if (fixed.isEmpty())
        return more;
    // The parentheses keep an OR inside either part from spilling over: "A=1 OR B=2" with "C=3"
    // becomes "(A=1 OR B=2) AND (C=3)".
    return u'(' + fixed + QStringLiteral(") AND (") + more + u')';
}

void TDefCustomBrowseBForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    ClientDataSet* main = GetMainDataSet();
    // Only an "R" parameter on a list that is not open is handled here; everything else goes to
    // the base class.
    if (kind != QLatin1String("R") || (main && main->Active())) {
        TChildBrowseForm::SetModuleParams(kind, name, value);
        return;
    }
    platform::ui::GridView* view = GridView();
    if (view)
        view->BeginUpdate();
    if (main)
        main->DisableControls();
    // Runs on every way out of the function. Controls are enabled first so that the focused row is
    // current when it is selected again, and EndUpdate comes last so that the grid stays frozen
    // until then.
    struct End {
        platform::ui::GridView* view;
        ClientDataSet* main;
        ~End()
        {
            if (main)
                main->EnableControls();
            if (view) {
                const int row = view->FocusedRow();
                if (row >= 0)
                    view->selectRow(row);
                view->EndUpdate();
            }
            if (IQXShell* shell = Shell())
                shell->EndWait(true);
        }
    } end{view, main};
    const QString text = value.IsNull() ? QString() : value.ToString();
    if (name == QLatin1String("DataProvider") && !text.isEmpty()) {
        QString moduleNo, provider;
        SplitDataProvider(text, moduleNo, provider);
        // Module number and provider must both be set before LoadDefinition, which searches by the
        // two together.
        SetModuleNo(moduleNo);
        if (ClientDataSet* ds = GetDataSet()) {
            ds->Close();
            ds->SetProviderName(provider);
        }
        // Closing the catalogue makes the next quick find or key condition load the one of the new
        // provider, since both load it only when it is inactive.
        m_catalogue->Close();
        LoadDefinition();
    }
    // Reached for any "R" parameter, even one with another name or an empty value, which loads
    // with the settings already in place.
    TChildBrowseForm::LoadData(false);
}

void TDefCustomBrowseBForm::ShowDetail()
{
    ClientDataSet* main = GetMainDataSet();
    if (SourceProvider.isEmpty() || !main || !main->Active() || main->IsEmpty())
        return;
    QXDllExport::WaitScope wait;
    // The pointer deletes the dialog on return, although the form is also its parent.
    std::unique_ptr<TShowBrowseForm> dialog(TQXCustomForm::Create<TShowBrowseForm>(this));
    dialog->TitleLabel()->setText(GetTitle() + u':' + SubTitle() + QStringLiteral("-明细"));
    dialog->Data()->Close();
    dialog->Data()->SetProviderName(SourceProvider);
    dialog->TopText.clear();
    dialog->SetFixedWhere(FixedWhereText);
    dialog->WhereText = WhereText;
    BuildKeyCondition(dialog->KeyWhereText);
    dialog->LoadData(true);
    dialog->exec();
}

void TDefCustomBrowseBForm::LoadDefinition()
{
    QXDllExport::WaitScope wait;
    if (platform::ui::GridView* view = GridView())
        view->ClearColumns();
    ClientDataSet* list = GetDataSet();
    ClientDataSet def(QStringLiteral("cdsDefinition"));
    def.SetRemoteServer(QXDllExport::ShellConnection);
    def.SetProviderName(QStringLiteral("SYS_SMCustomViewss"));
    def.SetCommandText(QStringLiteral("TOP 1 WHERE ModuleNo = ") + Quoted(ModuleNo()) +
                       QStringLiteral(" AND ProviderName=") + Quoted(list ? list->ProviderName() : QString()));
    def.Open();
    // Without a definition row the earlier title, conditions and SourceProvider stay, but the grid
    // columns are already gone.
    if (def.IsEmpty())
        return;
    const QString objType = TextOf(def, "ObjType").trimmed();
    // A blank object type or find object leaves the current setting alone, whereas the title,
    // default condition, order and SourceProvider are overwritten even by blanks.
    if (!objType.isEmpty())
        SetObjType(objType.toInt());
    SetTitle(TextOf(def, "TitleCaption"));
    SetSubTitle(TextOf(def, "TitleEx"));
    WhereText = TextOf(def, "DefWhere");
    FixedWhereText = MergeFixedWhere(FixedWhereText, TextOf(def, "FixWhere"));
    OrderText = TextOf(def, "OrderBY");
    const QString findObject = TextOf(def, "FindDataObject").trimmed();
    if (!findObject.isEmpty())
        SetProviderName(findObject);
    SourceProvider = TextOf(def, "SourceProvider").trimmed();
}

void TDefCustomBrowseBForm::LoadData(bool reload)
{
    QXDllExport::WaitScope wait;
    // With reload false both pointers stay null, so the guard below does nothing and only the base
    // load runs.
    platform::ui::GridView* view = reload ? GridView() : nullptr;
    ClientDataSet* main = reload ? GetMainDataSet() : nullptr;
    if (view)
        view->BeginUpdate();
    if (main)
        main->DisableControls();
    struct End {
        platform::ui::GridView* view;
        ClientDataSet* main;
        ~End()
        {
            if (main)
                main->EnableControls();
            if (view) {
                const int row = view->FocusedRow();
                if (row >= 0)
                    view->selectRow(row);
                view->EndUpdate();
            }
        }
    } end{view, main};
    TChildBrowseForm::LoadData(false);
}

void TDefCustomBrowseBForm::DataLoaded()
{
    TChildBrowseForm::DataLoaded();
    platform::ui::GridView* view = GridView();
    ClientDataSet* ds = GetDataSet();
    // More than one column means the grid is already set up and is kept; LoadDefinition clears the
    // columns, which lets them be built anew here.
    if (!view || !ds || !ds->Active() || view->ColumnCount() > 1)
        return;
    view->ClearColumns();
    view->CreateAllColumns();
    RestoreLayout(QStringLiteral("0"), true, true);
    Relayout(0);
}

void TDefCustomBrowseBForm::LoadCatalogue()
{
    IQXShell* shell = Shell();
    ClientDataSet* list = GetDataSet();
    if (!shell || !list)
        return;
    // Fields and definitions are cleared so that the structure of an earlier catalogue does not
    // mix with the new packet. Returns true only when rows arrived.
    auto load = [this](const QString& packet) {
        m_catalogue->Close();
        m_catalogue->ClearFields();
        m_catalogue->GetFieldDefs().Clear();
        if (packet.isEmpty())
            return false;
        m_catalogue->SetXMLData(packet);
        return m_catalogue->Active() && !m_catalogue->IsEmpty();
    };
    QString packet;
    shell->GetDataObjectPacket(list->ProviderName(), packet);
    if (load(packet))
        return;
    // The first packet was empty or had no rows, so the shell builds the data object and the
    // packet is read once more. If that yields nothing the catalogue may remain closed, which
    // callers check through Active.
    shell->BuildDataObject(list->ProviderName(), SourceProvider);
    packet.clear();
    shell->GetDataObjectPacket(list->ProviderName(), packet);
    load(packet);
}

void TDefCustomBrowseBForm::BuildQuickFind(const QString& searchText, QString& condition)
{
    condition.clear();
    if (!m_catalogue->Active())
        LoadCatalogue();
    if (!m_catalogue->Active())
        return;
    const QString s = Doubled(searchText);
    // The filter is switched off so that the loop visits every catalogue row.
    m_catalogue->SetFiltered(false);
    for (m_catalogue->First(); !m_catalogue->Eof(); m_catalogue->Next()) {
        if (!BoolOf(*m_catalogue, "DefWhereTag") ||
            TextOf(*m_catalogue, "DataType").trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) != 0)
            continue;
        if (!condition.isEmpty())
            condition += QStringLiteral(" OR ");
        // With text columns Code and Name, searching O'X gives "Code Like '%O''X%' OR Name Like
        // '%O''X%'". The result has no outer parentheses.
        condition += TextOf(*m_catalogue, "ColumnName").trimmed() + QStringLiteral(" Like '%") + s +
                     QStringLiteral("%'");
    }
}

void TDefCustomBrowseBForm::BuildKeyCondition(QString& condition)
{
    condition.clear();
    if (!m_catalogue->Active())
        LoadCatalogue();
    ClientDataSet* main = GetMainDataSet();
    // An empty list has no current row to take key values from, so the condition stays empty.
    if (!m_catalogue->Active() || !main || !main->Active() || main->IsEmpty())
        return;
    m_catalogue->SetFiltered(false);
    for (m_catalogue->First(); !m_catalogue->Eof(); m_catalogue->Next()) {
        if (!BoolOf(*m_catalogue, "KeyTag"))
            continue;
        const QString name = TextOf(*m_catalogue, "ColumnName").trimmed();
        const platform::Field* f = main->FindField(name);
        // A key column that the list does not contain adds no term.
        if (!f)
            continue;
        if (!condition.isEmpty())
            condition += QStringLiteral(" AND ");
        condition += TChildMonthReportForm::KeyTerm(name, TextOf(*m_catalogue, "DataType"), f->Value());
    }
}
