/*
 * Builds the control centre, a start page of links, tiles and menus that open the program's
 * modules, in three tabbed variants and one with sections. Each page's constructor calls Build,
 * which creates the controls from area tables and registers them by name. Prepare then reads the
 * module, mapping, menu and rights rows, installs special handlers, and sets colours and menu
 * states; it runs again after a new login, so its steps must bear repeating. A click goes to
 * ClickControl, which runs the control's own handler, toggles its menu, or resolves the name to a
 * module row and opens it after the set-up and rights checks. The lookups walk shared datasets and
 * move their current row, so a caller must not count on a position across them.
 */
#include "modules/navhub/ControlCentreForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/navhub/ControlCentreLinks.h"
#include "modules/navhub/SelModulesForm.h"
#include "modules/navhub/SetupCommands.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/SqlLiteral.h"

#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;
using namespace navhub;

namespace {

// These names are keys of m_controls. Wizard, Start and PostingAccounts, and on the tabbed pages
// Users and Groups, get an OwnHandler in Prepare and a matching branch in Colour, and the right
// number tested in both places has to stay the same.
const QString Wizard = QStringLiteral("asb10202");
const QString Start = QStringLiteral("asb10206");
const QString PostingAccounts = QStringLiteral("sbZZQR");
const QString Users = QStringLiteral("AdvSmoothButton90");
const QString Groups = QStringLiteral("AdvSmoothButton83");
const QString SalesDivisions = QStringLiteral("lkSAL01");   // "定义销售事业部"

// Items the spread page leaves out of its five menus.
const QSet<int> SpreadLeavesOut{101003, 101008, 101010, 102003, 102008, 102010, 201003, 202003,
                                401009, 401010, 401011, 402010, 402011, 501003, 502003};
const QStringList SpreadMenus{QStringLiteral("lk_pmCustomer"), QStringLiteral("lk_pmSupplier"),
                              QStringLiteral("lk_pmEmployee"), QStringLiteral("lk_pmDept"),
                              QStringLiteral("lk_pmProject")};

// A missing field and a null both give an empty string, so callers need no test of their own.
QString Text(const ClientDataSet& rows, const char* name)
{
    const platform::Field* f = rows.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Accepts a null or closed dataset. Each such case gives 0, which Refusal reads as a start period
// that has not been set.
int Number(const ClientDataSet* rows, const char* name)
{
    const platform::Field* f = rows && rows->Active() ? rows->FindField(QLatin1String(name)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Without a shell or a value the result is an invalid QVariant, whose toInt() is 0; ReadRows then
// asks for the rights of UserGroup 0.
QVariant Var(const QString& name)
{
    Variant value;
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->GetVar(name, value);
    return value.IsEmpty() ? QVariant() : QVariant(value.ToString());
}

bool VarBool(const QString& name)
{
    Variant value;
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->GetVar(name, value);
    return !value.IsEmpty() && value.ToBool();
}

// The index is built once, on the first call, and holds pointers into Links(), so that list must
// stay in place and unchanged while the program runs. For a duplicate name the later entry wins.
const LinkDef* FindLink(const QString& name)
{
    static const QHash<QString, const LinkDef*> index = [] {
        QHash<QString, const LinkDef*> h;
        for (const LinkDef& l : Links())
            h.insert(l.name, &l);
        return h;
    }();
    return index.value(name);
}

const MenuDef* FindMenu(const QString& link)
{
    for (const MenuDef& m : Menus())
        if (m.link == link)
            return &m;
    return nullptr;
}

// The shell's wait state and update lock for a scope (ended without reset).
struct Busy {
    // Held as a local variable around the opening of a module, so that the wait state and the lock
    // end even when the opening throws.
    Busy()
    {
        QXDllExport::BeginWait();
        QXDllExport::LockShellUpdate();
    }
    ~Busy()
    {
        QXDllExport::EndWait(false);
        QXDllExport::UnlockShellUpdate(false);
    }
};

} // namespace

// ------------------------------------------------------------------ controls

TPageControl::TPageControl(const QString& name, const QString& caption, bool tile, bool heading, QWidget* parent)
    : QLabel(parent), m_caption(caption), m_tile(tile), m_heading(heading)
{
    setObjectName(name);
    setText(caption);
    if (tile) {
        setAlignment(Qt::AlignCenter);
        setFixedSize(112, 64);
        setWordWrap(true);
        m_color = TileColor;
    } else {
        m_color = LinkColor;
    }
    // A heading shows no hand and emits no Clicked, so it reads as plain text.
    if (!heading)
        setCursor(Qt::PointingHandCursor);
    Paint(m_color);
}

// The colour is stored as well as painted, because leaveEvent goes back to it after the hover
// colour.
void TPageControl::SetCaptionColor(const QColor& color)
{
    m_color = color;
    Paint(color);
}

// Leaves m_color alone, which lets enterEvent show a passing colour. A heading ignores the
// argument and keeps its fixed style.
void TPageControl::Paint(const QColor& color)
{
    if (m_tile)
        setStyleSheet(QStringLiteral("QLabel { color: %1; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                     "stop:0 #fdfdfd, stop:1 #dfe7f1); border: 1px solid #a9b8cc; "
                                     "border-radius: 8px; padding: 2px; }")
                          .arg(color.name()));
    else if (m_heading)
        setStyleSheet(QStringLiteral("QLabel { color: #1f3d66; font-weight: bold; }"));
    else
        setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(color.name()));
}

void TPageControl::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // The release has to fall inside the label: dragging off before letting the button go cancels
    // the click.
    if (event->button() == Qt::LeftButton && !m_heading && rect().contains(event->position().toPoint()))
        emit Clicked();
}

void TPageControl::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    // A grey control does not light up, so the comparison relies on GreyColor being used for
    // nothing but unavailable controls.
    if (!m_tile && !m_heading && m_color != GreyColor)
        Paint(HoverColor);
}

void TPageControl::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (!m_heading)
        Paint(m_color);
    emit Left();
}

// ------------------------------------------------------------------ page

TControlCentreForm::TControlCentreForm(const QString& objectName, TextSet texts, TakeOverRule rule, bool spread,
                                       QWidget* parent)
    : TQXCustomChildForm(parent), m_texts(texts), m_rule(rule), m_spread(spread)
{
    // The name is also a switch: Build and Prepare compare it with "ProfessionalForm", so it must
    // be set before either runs.
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("控制中心"));
    m_modules = CreateClientDataSet(QStringLiteral("cdsModules"));
    m_modules->SetProviderName(QStringLiteral("SYS_SMModules"));
    m_faceControls = CreateClientDataSet(QStringLiteral("cdsFaceControl"));
    m_faceControls->SetProviderName(QStringLiteral("SYS_SMFaceControl"));
    m_menuDefs = CreateClientDataSet(QStringLiteral("cdsPMDefine"));
    m_menuDefs->SetProviderName(QStringLiteral("SYS_SMPMDefine"));
    m_rights = CreateClientDataSet(QStringLiteral("cdsRights"));
    m_rights->SetProviderName(QStringLiteral("QX_SysCheckRight"));
    m_query = CreateClientDataSet(QStringLiteral("cdsQuery"));
    // Within this code the timer is only started and asked isActive(). It measures the 200 ms
    // during which MouseMovedOverPage leaves an open menu alone.
    m_timer.setSingleShot(true);
    m_timer.setInterval(200);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf4, 0xf7, 0xfb));
    setPalette(pal);
}

TControlCentreForm::~TControlCentreForm()
{
    // TakeOver creates the picker without a parent, so no parent widget deletes it. When no picker
    // was ever needed the pointer is null and delete does nothing.
    delete m_picker;
}

TPageControl* TControlCentreForm::AddControl(QWidget* parent, const QString& name, bool heading)
{
    // A name without a definition is shown as its own caption. The caption of a menu definition
    // takes precedence over that of the link.
    const LinkDef* def = FindLink(name);
    QString caption = def ? def->caption : name;
    if (const MenuDef* m = FindMenu(name))
        caption = m->caption;
    // The spread page has no tiles, even for links defined as such.
    const bool tile = def && def->tile && !m_spread;
    auto* control = new TPageControl(name, caption, tile, heading, parent);
    control->setMouseTracking(true);
    control->installEventFilter(this);
    // Headings stay out of m_controls and m_order, so Colour, the menus and the click handling
    // never meet them.
    if (!heading) {
        m_controls.insert(name, control);
        m_order << name;
        // The handler captures the name and looks the control up again on the click, so it follows
        // whatever OwnHandler or menu is set by then.
        connect(control, &TPageControl::Clicked, this, [this, name] { ClickControl(name); });
        connect(control, &TPageControl::Left, this, [this] { m_timer.start(); });
    }
    return control;
}

void TControlCentreForm::Build(const QList<Area>& areas, int tabCount)
{
    // Kept because Prepare needs the tiles of single areas and ShowSection the captions.
    m_areas = areas;
    m_tabCount = tabCount;
    const QHash<QString, QString> normal = NormalCaptions();
    const QHash<QString, QString> spread = SpreadCaptions();
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    if (!m_spread) {
        m_leftMargin = new QWidget(this);
        m_rightMargin = new QWidget(this);
        m_pager = new QTabWidget(this);
        m_pager->setObjectName(QStringLiteral("pcMain"));
        m_pager->setMouseTracking(true);
        m_pager->installEventFilter(this);
        QFont bold = m_pager->tabBar()->font();
        bold.setBold(true);
        m_pager->tabBar()->setFont(bold);
        outer->addWidget(m_leftMargin);
        outer->addWidget(m_pager, 1);
        outer->addWidget(m_rightMargin);
        for (const Area& a : areas) {
            auto* scroll = new QScrollArea(m_pager);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto* page = new QWidget(scroll);
            page->setMouseTracking(true);
            page->installEventFilter(this);
            auto* v = new QVBoxLayout(page);
            auto* tiles = new QGridLayout;
            tiles->setSpacing(10);
            for (int i = 0; i < a.tiles.size(); ++i) {
                TPageControl* c = AddControl(page, a.tiles[i]);
                // Six tiles to a row: index 7 lands in row 1, column 1.
                tiles->addWidget(c, i / 6, i % 6);
            }
            v->addLayout(tiles);
            v->addSpacing(14);
            auto* links = new QGridLayout;
            links->setHorizontalSpacing(28);
            links->setVerticalSpacing(8);
            for (int i = 0; i < a.links.size(); ++i) {
                TPageControl* c = AddControl(page, a.links[i]);
                // The professional page keeps the captions of the link table; the other tabbed
                // pages replace those that NormalCaptions names.
                if (normal.contains(a.links[i]) && objectName() != u"ProfessionalForm")
                    c->setText(normal.value(a.links[i]));
                // Four links to a row: index 9 lands in row 2, column 1.
                links->addWidget(c, i / 4, i % 4);
            }
            v->addLayout(links);
            v->addStretch(1);
            scroll->setWidget(page);
            m_pager->addTab(scroll, a.caption);
        }
        // Connected after the tabs are in place, because adding the first tab already emits
        // currentChanged and would set a subtitle during construction.
        connect(m_pager, &QTabWidget::currentChanged, this,
                [this](int i) { SetSub(m_pager->tabText(i).trimmed()); });
        return;
    }

    // Spread page: four sections chosen on the left, two columns each.
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("pnlSections"));
    left->setFixedWidth(150);
    auto* lv = new QVBoxLayout(left);
    auto* heading = new QLabel(QStringLiteral("主功能选项"), left);
    heading->setStyleSheet(QStringLiteral("QLabel { color: #1f3d66; font-weight: bold; }"));
    lv->addWidget(heading);
    m_sections = new QStackedWidget(this);
    for (int s = 0; s < areas.size(); ++s) {
        const Area& a = areas[s];
        // Created directly and not through AddControl, so the button is not in m_controls and
        // Colour leaves its style to ShowSection.
        auto* button = new TPageControl(QStringLiteral("lbSection%1").arg(s + 1), a.caption, false, false, left);
        connect(button, &TPageControl::Clicked, this, [this, s] { ShowSection(s); });
        m_sectionButtons << button;
        lv->addWidget(button);

        auto* page = new QWidget(m_sections);
        page->setMouseTracking(true);
        page->installEventFilter(this);
        auto* h = new QHBoxLayout(page);
        // Fills one column of the section, two controls to a row. A name that begins with "#" is a
        // heading inside the column.
        const auto column = [&](const QString& caption, const QStringList& names) {
            auto* col = new QVBoxLayout;
            auto* head = new QLabel(caption, page);
            head->setStyleSheet(QStringLiteral("QLabel { color: #1f3d66; font-weight: bold; }"));
            m_sectionHeadings << head;
            col->addWidget(head);
            auto* grid = new QGridLayout;
            grid->setHorizontalSpacing(24);
            grid->setVerticalSpacing(8);
            int row = 0;
            int colNo = 0;
            for (const QString& n : names) {
                if (n.startsWith(u'#')) {
                    // A half-filled row is closed first. With the names A, B, C, #H, D the places
                    // are A (0,0), B (0,1), C (1,0), H across row 2 and D (3,0).
                    if (colNo)
                        ++row;
                    grid->addWidget(AddControl(page, n.mid(1), true), row++, 0, 1, 2);
                    colNo = 0;
                    continue;
                }
                TPageControl* c = AddControl(page, n);
                if (spread.contains(n))
                    c->setText(spread.value(n));
                grid->addWidget(c, row, colNo);
                if (++colNo == 2) {
                    colNo = 0;
                    ++row;
                }
            }
            col->addLayout(grid);
            col->addStretch(1);
            h->addLayout(col, 1);
        };
        column(a.middleHeading, a.links);
        // Without a right heading the section has one column, which then takes the full width.
        if (!a.rightHeading.isEmpty())
            column(a.rightHeading, a.right);
        m_sections->addWidget(page);
    }
    lv->addStretch(1);
    outer->addWidget(left);
    outer->addWidget(m_sections, 1);
}

// Expects the link to have been built already: its font is taken over, and linkName becomes the
// key under which ClickControl finds the menu.
void TControlCentreForm::AddMenu(const QString& linkName, const QString& menuName, const QList<MenuItem>& items)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(menuName);
    if (TPageControl* link = m_controls.value(linkName))
        menu->setFont(link->font());
    for (const MenuItem& item : items) {
        if (item.code == 0) {
            menu->addSeparator();
            continue;
        }
        if (m_spread && SpreadLeavesOut.contains(item.code))
            continue;
        QAction* a = menu->addAction(item.caption);
        // Prepare reads this code back from the action to look up the item's definition and right.
        a->setData(item.code);
        const int code = item.code;
        connect(a, &QAction::triggered, this, [this, code] { ClickMenuItem(code); });
    }
    connect(menu, &QMenu::aboutToHide, this, [this, linkName] {
        // Clears the record only while it still names this menu, so a menu that hides late cannot
        // wipe the record of another one.
        if (m_openMenu == linkName)
            m_openMenu.clear();
    });
    m_menus.insert(linkName, menu);
    m_menuNames.insert(linkName, menuName);
}

// ------------------------------------------------------------------ preparing

void TControlCentreForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    // After a new login the rows and rights on the page belong to the previous user, so everything
    // is read again before the base class gets the parameters.
    if (VarBool(QStringLiteral("HASRELOGIN"))) {
        SetSub(QString());
        Prepare();
    }
    TQXCustomChildForm::SetModuleParams(kind, name, value);
}

void TControlCentreForm::PrepareModule(bool& canShow)
{
    Prepare();
    TQXCustomChildForm::PrepareModule(canShow);
    // Set after the base call, so the page shows whatever the base class answered.
    canShow = true;
}

void TControlCentreForm::ShowModule(bool& canShow)
{
    TQXCustomChildForm::ShowModule(canShow);
    if (QXDllExport::ShellIntf) {
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbEnter"), false, true);
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbUnEnter"), false, false);
    }
}

void TControlCentreForm::SetSub(const QString& text)
{
    m_subTitle = text;
    SetSubTitle(text);
}

void TControlCentreForm::ReadRows()
{
    // All four are closed before their commands change. The empty command puts no condition on the
    // first three; the rights get theirs below, limited to the user's group.
    for (ClientDataSet* rows : {m_modules, m_menuDefs, m_faceControls, m_rights}) {
        rows->Close();
        rows->SetCommandText(QString());
    }
    m_rights->SetCommandText(QStringLiteral("WHERE UserGroup = ") + QString::number(Var(QStringLiteral("USERGROUP")).toInt()));
    for (ClientDataSet* rows : {m_modules, m_menuDefs, m_faceControls, m_rights})
        rows->Open();
}

void TControlCentreForm::Prepare()
{
    // Read first, because Colour below and the Users and Groups handlers depend on it.
    m_manager = SetupCommands::UserIsManager(*m_query);
    SetTitle(QStringLiteral("控制中心"));
    SetSub(m_spread ? QStringLiteral("账务处理") : QStringLiteral("总账"));
    ReadRows();
    if (m_pager) {
        m_pager->setCurrentIndex(0);
        // setCurrentIndex emits nothing when the first tab is already current, so the subtitle is
        // also written directly.
        SetSub(QStringLiteral("总账"));
        // Tiles of the cashier journals and of the opening-balance and
        // set-up group get a line break before their captions.
        for (int t : {1, 5})
            if (t < m_areas.size())
                for (const QString& n : m_areas[t].tiles)
                    if (TPageControl* c = m_controls.value(n); c && !c->text().startsWith(u'\n'))
                        c->setText(u'\n' + c->text());
    } else {
        ShowSection(0);
    }
    // Own handlers of the set-up controls.
    if (TPageControl* c = m_controls.value(PostingAccounts))
        c->OwnHandler = [this] {
            // The right is looked up at the moment of the click, from the rows loaded last.
            // Without it the click does nothing.
            if (PageRight(2002))
                SetupCommands::ConfirmPostingAccounts(this);
        };
    if (TPageControl* c = m_controls.value(Start))
        c->OwnHandler = [this] {
            if (PageRight(1005))
                StartAccountSet();
        };
    if (TPageControl* c = m_controls.value(Wizard))
        c->OwnHandler = [this] {
            if (PageRight(1006))
                SetupCommands::ConfigureAccountSet(this);
        };
    if (!m_spread) {
        if (TPageControl* c = m_controls.value(Users))
            c->OwnHandler = [this] {
                // A manager gets in without the right; others need 1001 here and 1002 for the
                // groups.
                if (m_manager || PageRight(1001))
                    OpenAdminModule(QStringLiteral("SMSU"));
            };
        if (TPageControl* c = m_controls.value(Groups))
            c->OwnHandler = [this] {
                if (m_manager || PageRight(1002))
                    OpenAdminModule(QStringLiteral("SMSG"));
            };
    }
    // On the first run this comes before the menus exist, which is why Colour also asks FindMenu
    // and not m_menus alone.
    Colour();
    // The menus are built once; later runs only refresh the enabled state of their items.
    if (m_menus.isEmpty())
        for (const MenuDef& m : Menus())
            if (m_controls.contains(m.link))
                AddMenu(m.link, m.name, m.items);
    // Menu items: enabled when a definition has the code and its type is allowed.
    for (QMenu* menu : std::as_const(m_menus))
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            // Locate leaves m_menuDefs on the row it found, and the next line reads ObjType from
            // there, so the two must stay together.
            const bool found = m_menuDefs->Locate(QStringLiteral("PMCode"), Variant(a->data().toInt()));
            a->setEnabled(found && PageRight(m_menuDefs->FieldByName(QStringLiteral("ObjType")).AsInteger()));
        }
    if (TPageControl* c = m_controls.value(SalesDivisions); c && objectName() == u"ProfessionalForm") {
        // The link is hidden when the sales settings are absent or closed, or when OGTag is
        // missing, null or false.
        const ClientDataSet* sales = QXDllExport::InitSalValueData;
        const platform::Field* f = sales && sales->Active() ? sales->FindField(QStringLiteral("OGTag")) : nullptr;
        c->setVisible(f && !f->IsNull() && f->AsBoolean());
    }
    // On the spread page the start link disappears once the account set runs.
    if (m_spread)
        if (TPageControl* c = m_controls.value(Start))
            c->setVisible(!SetupCommands::AccountSetStarted());
}

void TControlCentreForm::Colour()
{
    // The order of the branches matters: controls with an own handler are judged by their fixed
    // right numbers before the menu and module lookups can claim them. Grey is a display state
    // only and does not block the click, so the click paths test the rights again.
    for (const QString& name : std::as_const(m_order)) {
        TPageControl* c = m_controls.value(name);
        const QColor designed = c->IsTile() ? TileColor : LinkColor;
        if (name == Wizard) {
            c->SetCaptionColor(PageRight(1006) ? designed : GreyColor);
            continue;
        }
        if (name == PostingAccounts) {
            c->SetCaptionColor(PageRight(2002) ? designed : GreyColor);
            continue;
        }
        if (name == Start) {
            c->SetCaptionColor(PageRight(1005) ? designed : GreyColor);
            continue;
        }
        if (!m_spread && (name == Users || name == Groups)) {
            const bool allowed = m_manager || PageRight(name == Users ? 1001 : 1002);
            c->SetCaptionColor(m_manager ? TileColor : allowed ? designed : GreyColor);
            continue;
        }
        // A link with a menu stays in its designed colour, because the rights apply to the single
        // items.
        if (m_menus.contains(name) || FindMenu(name)) {
            c->SetCaptionColor(designed);
            continue;
        }
        if (const auto module = ModuleOfControl(name)) {
            c->SetCaptionColor(PageRight(module->ObjType) ? designed : GreyColor);
            continue;
        }
        const LinkDef* def = FindLink(name);
        // A control without a module is still shown as usable when its planned module exists,
        // since a click on it then offers the picker of TakeOver.
        const bool planned = def && !def->planned.isEmpty() && ModuleByCode(def->planned);
        c->SetCaptionColor(planned ? designed : GreyColor);
    }
}

bool TControlCentreForm::PageRight(int objType) const
{
    // Types above 25000 are refused whatever the rights rows say, and so is everything while the
    // rows are not open.
    if (objType > 25000 || !m_rights->Active())
        return false;
    for (m_rights->First(); !m_rights->Eof(); m_rights->Next()) {
        if (m_rights->FieldByName(QStringLiteral("ObjType")).AsInteger() != objType)
            continue;
        const int value = m_rights->FieldByName(QStringLiteral("RightValue")).AsInteger();
        // One row with a value from 1 to 3 is enough. Rows of 0 and then 2 for the same type grant
        // the right, because the search goes on after the 0.
        if (value >= 1 && value <= 3)
            return true;
    }
    return false;
}

// ------------------------------------------------------------------ modules

std::optional<TControlCentreForm::ModuleRow> TControlCentreForm::ModuleByCode(const QString& code) const
{
    if (code.isEmpty() || !m_modules->Active())
        return std::nullopt;
    // Although the method is const, it moves the current row of m_modules and leaves it on the
    // match. The row is returned as a copy, so later moves do not affect the result.
    for (m_modules->First(); !m_modules->Eof(); m_modules->Next()) {
        if (Text(*m_modules, "MCode").compare(code, Qt::CaseInsensitive) != 0)
            continue;
        ModuleRow r;
        r.MCode = Text(*m_modules, "MCode");
        r.UICommand = Text(*m_modules, "UICommand");
        r.PackNo = Text(*m_modules, "PackNo");
        r.ParaStr = Text(*m_modules, "ParaStr");
        r.FaceControl = Text(*m_modules, "FaceControl");
        r.ObjType = m_modules->FieldByName(QStringLiteral("ObjType")).AsInteger();
        return r;
    }
    return std::nullopt;
}

std::optional<TControlCentreForm::ModuleRow> TControlCentreForm::ModuleOfControl(const QString& name) const
{
    // The FaceControl of the module table takes precedence; the mapping rows are asked only when
    // no module names the control. The first match decides, even if its code then leads to no
    // module.
    if (m_modules->Active())
        for (m_modules->First(); !m_modules->Eof(); m_modules->Next())
            if (Text(*m_modules, "FaceControl").trimmed() == name)
                return ModuleByCode(Text(*m_modules, "MCode"));
    if (m_faceControls->Active())
        for (m_faceControls->First(); !m_faceControls->Eof(); m_faceControls->Next())
            if (Text(*m_faceControls, "FaceControl").trimmed() == name)
                return ModuleByCode(Text(*m_faceControls, "MCode"));
    return std::nullopt;
}

// Set A sends the user to the initialisation page, set B to system maintenance, and the two texts
// below follow the same split.
QString TControlCentreForm::NotStartedText() const
{
    return m_texts == TextSet::A
               ? QStringLiteral("无法执行此模块，请首先在初始化页面中完成账套参数配置并启用此账套后继续。")
               : QStringLiteral("请首先在系统维护中完成账套参数配置并启用此账套后继续。");
}

// The argument changes the wording for set B only.
QString TControlCentreForm::NoGLPeriodText(bool menuItem) const
{
    if (m_texts == TextSet::A)
        return QStringLiteral("无法执行此模块，请在初始化页面的账套参数配置中指定总账启用会计期间后继续。");
    return menuItem ? QStringLiteral("请在系统维护中的账套参数配置中指定总账启用会计期间后继续。")
                    : QStringLiteral("请在系统维护的账套参数配置中指定总账启用会计期间后继续。");
}

QString TControlCentreForm::NoCashierText() const
{
    return m_texts == TextSet::A ? QStringLiteral("无法执行此模块，请在初始化页面的账套参数配置中启用出纳系统后继续。")
                                 : QStringLiteral("请在系统维护的账套参数配置中启用出纳系统后继续。");
}

// Returns the text to show, or an empty string when the module may open. The markers in packNo say
// what a module tolerates before the account set is started: "[B]" or "[I]" lets it through, and
// "[I]" also needs a general ledger start period.
QString TControlCentreForm::Refusal(const QString& packNo, bool menuItem) const
{
    const ClientDataSet* info = QXDllExport::SysInitInfoData;
    if (!SetupCommands::AccountSetStarted()) {
        const bool before = packNo.contains(QStringLiteral("[B]"));
        const bool initial = packNo.contains(QStringLiteral("[I]"));
        if (!before && !initial)
            return NotStartedText();
        // "[B]" does not lift this condition: "[B][I]" with GLStartPeriodID 0 is still refused.
        if (initial && Number(info, "GLStartPeriodID") == 0)
            return NoGLPeriodText(menuItem);
    }
    // Tested whether or not the account set is started, so a "[C]" module always needs the cashier
    // start period.
    if (packNo.contains(QStringLiteral("[C]")) && Number(info, "CashierStartPeriodID") == 0)
        return NoCashierText();
    return {};
}

// The value goes to the module as DataProvider: a link passes the module's ParaStr, a menu item
// the CommandData of its definition.
void TControlCentreForm::OpenModuleRow(const ModuleRow& row, const QString& value)
{
    Busy busy;
    QXDllExport::OpenModule(row.MCode, 0, row.UICommand, QStringLiteral("DataProvider"), Variant(value));
}

// The administration modules are opened by code, without a row of m_modules, so no Refusal check
// applies; the callers test the right.
void TControlCentreForm::OpenAdminModule(const QString& code)
{
    Busy busy;
    QXDllExport::OpenModule(code, 0, QStringLiteral("B"), QString(), Variant::Null());
}

// ------------------------------------------------------------------ clicks

void TControlCentreForm::ClickControl(const QString& name)
{
    TPageControl* c = m_controls.value(name);
    if (!c)
        return;
    // Qt does not support exceptions passing through its signal delivery, so platform errors have
    // to end here as a message.
    try {
        // An own handler wins over a menu, and a menu over the module lookup.
        if (c->OwnHandler) {
            CloseMenus();
            c->OwnHandler();
        } else if (m_menus.contains(name)) {
            ToggleMenu(name);
        } else {
            OpenLink(name);
        }
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

void TControlCentreForm::OpenLink(const QString& name)
{
    CloseMenus();
    std::optional<ModuleRow> module = ModuleOfControl(name);
    if (!module) {
        const LinkDef* def = FindLink(name);
        // A control whose module is not in the module table does nothing.
        if (!def || def->planned.isEmpty() || !ModuleByCode(def->planned))
            return;
        ModuleRow chosen;
        // False when the user cancels or the choice cannot be stored; nothing is opened then.
        if (!TakeOver(name, chosen))
            return;
        module = chosen;
    }
    // The set-up state is checked before the right, so a user who lacks both sees the set-up
    // message. A missing right alone ends the click without a message.
    const QString refusal = Refusal(module->PackNo, false);
    if (!refusal.isEmpty()) {
        QXUtils::ShowWarningInfo(refusal);
        return;
    }
    if (PageRight(module->ObjType))
        OpenModuleRow(*module, module->ParaStr);
}

// Lets the user pick a module for a control that has none, stores the link between them and
// returns the module's row. On success OpenLink goes on with the usual checks, so a picked module
// can still be refused.
bool TControlCentreForm::TakeOver(const QString& name, ModuleRow& chosen)
{
    TPageControl* c = m_controls.value(name);
    // Prepare puts a line break before some tile captions; trimming removes it, as it would spoil
    // the search text.
    const QString caption = c ? c->text().trimmed() : name;
    // The picker is created on first use and kept for later calls.
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelModulesForm>();
    // The caption becomes part of a quoted literal, so its quotes are doubled; a single one would
    // end the literal early.
    m_picker->SetSearch(caption, QStringLiteral("MDesc Like '%") + platform::sql::DoubledQuotes(caption) + QStringLiteral("%'"));
    // RunPicker, when set, stands in for the modal dialog and must return the same result codes.
    const int result = RunPicker ? RunPicker(*m_picker) : m_picker->exec();
    if (result != QDialog::Accepted || m_picker->KeyValue.IsEmpty())
        return false;
    const QString code = m_picker->KeyValue.ToString();
    // Also puts m_modules on the chosen row, which the lines below read and, without a mapping,
    // edit. Nothing in between may move it.
    if (!m_modules->Locate(QStringLiteral("MCode"), Variant(code))) {
        QXUtils::ShowErrorInfo(QStringLiteral("模块“%1”不存在。").arg(code));
        return false;
    }
    const QString face = Text(*m_modules, "FaceControl").trimmed();
    // A module holds one FaceControl, so a second control needs a mapping row. Take a module whose
    // FaceControl names a control that is not on this page: rule B adds a mapping, rule A
    // overwrites the field. A module without a FaceControl is edited under both rules.
    const bool addMapping =
        m_rule == TakeOverRule::B ? !face.isEmpty() : (!face.isEmpty() && m_controls.contains(face));
    ClientDataSet& rows = addMapping ? *m_faceControls : *m_modules;
    try {
        if (addMapping) {
            m_faceControls->Append();
            m_faceControls->FieldByName(QStringLiteral("FaceControl")).SetAsString(name);
            m_faceControls->FieldByName(QStringLiteral("MCode")).SetAsString(code);
            m_faceControls->Post();
        } else {
            m_modules->Edit();
            m_modules->FieldByName(QStringLiteral("FaceControl")).SetAsString(name);
            m_modules->Post();
        }
        QXDllExport::ApplyUpdatesChecked(rows, false);
        // Only after the server has accepted the change: the log is merged so that the next apply
        // does not send it again.
        rows.MergeChangeLog();
    } catch (const platform::Error&) {
        // The server's text is fetched before anything else is done with the dataset.
        // CancelUpdates then drops the rejected change, so that the local rows agree with the
        // stored ones again.
        const QString text = QXDllExport::GetServerErrorText();
        rows.CancelUpdates();
        QXUtils::ShowErrorInfo(text.isEmpty() ? QStringLiteral("数据已被使用，或其他用户已修改数据。") : text);
        return false;
    }
    const auto module = ModuleByCode(code);
    if (!module)
        return false;
    chosen = *module;
    // The control now has a module, so its colour has to follow that module's right.
    Colour();
    return true;
}

void TControlCentreForm::ClickMenuItem(int code)
{
    CloseMenus();
    try {
        // The definitions are looked up anew on the click, because the item carries only its code.
        if (!m_menuDefs->Active() || !m_menuDefs->Locate(QStringLiteral("PMCode"), Variant(code))) {
            QXUtils::ShowWarningInfo(QStringLiteral("系统未对模块对象 ") + QString::number(code) +
                                     QStringLiteral(" 进行配置。"));
            return;
        }
        const QString mcode = Text(*m_menuDefs, "MCode");
        const int objType = m_menuDefs->FieldByName(QStringLiteral("ObjType")).AsInteger();
        const QString data = Text(*m_menuDefs, "CommandData");
        const auto module = ModuleByCode(mcode);
        // A definition whose module is not in the module table ends the click without a message.
        if (!module)
            return;
        const QString refusal = Refusal(module->PackNo, true);
        if (!refusal.isEmpty()) {
            QXUtils::ShowWarningInfo(refusal);
            return;
        }
        // The right tested is that of the menu definition, not the ObjType of the module row, so
        // two items that open the same module can have different rights.
        if (!PageRight(objType)) {
            QXUtils::ShowInformation(QStringLiteral("系统操作权限限制！"));
            return;
        }
        OpenModuleRow(*module, data);
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

void TControlCentreForm::StartAccountSet()
{
    SetupCommands::StartAccountSet(*m_query);
}

// ------------------------------------------------------------------ menus

void TControlCentreForm::ToggleMenu(const QString& linkName)
{
    // While linkName is recorded as the open menu, the call closes it and opens nothing.
    if (m_openMenu == linkName) {
        CloseMenus();
        return;
    }
    CloseMenus();
    QMenu* menu = m_menus.value(linkName);
    TPageControl* link = m_controls.value(linkName);
    if (!menu || !link)
        return;
    // Set after CloseMenus, which clears both members, and before popup, so that a mouse move
    // already finds them in place.
    m_openMenu = linkName;
    m_menuJustOpened = true;
    // The spread page drops the menu below its link, the tabbed pages put it to the right of the
    // link.
    const QPoint at = m_spread ? link->mapToGlobal(QPoint(0, link->height())) : link->mapToGlobal(QPoint(link->width(), 0));
    menu->popup(at);
}

void TControlCentreForm::CloseMenus()
{
    const QString open = m_openMenu;
    // Cleared before the menus are hidden, so the aboutToHide handlers find nothing left to reset.
    m_openMenu.clear();
    m_menuJustOpened = false;
    for (QMenu* menu : std::as_const(m_menus))
        if (menu->isVisible())
            menu->hide();
    Q_UNUSED(open);
}

void TControlCentreForm::MouseMovedOverPage()
{
    // Moves are ignored while the timer runs; leaving a control also starts it, which gives the
    // pointer time to travel from the link to the menu.
    if (m_openMenu.isEmpty() || m_timer.isActive())
        return;
    // The first move after opening only starts the period of grace. With that move at 0 ms, one at
    // 120 ms is ignored and one at 250 ms closes the menu.
    if (m_menuJustOpened) {
        m_menuJustOpened = false;
        m_timer.start();
        return;
    }
    CloseMenus();
}

bool TControlCentreForm::eventFilter(QObject* watched, QEvent* event)
{
    // Moves over the links themselves do not count, so a menu stays open while the pointer rests
    // on its link. The event is passed on in either case.
    if (event->type() == QEvent::MouseMove && !qobject_cast<TPageControl*>(watched))
        MouseMovedOverPage();
    return TQXCustomChildForm::eventFilter(watched, event);
}

// ------------------------------------------------------------------ layout

void TControlCentreForm::ShowSection(int index)
{
    // The tabbed pages have no sections, and an index outside the list is ignored, so the current
    // section stays.
    if (!m_sections || index < 0 || index >= m_sectionButtons.size())
        return;
    m_section = index;
    m_sections->setCurrentIndex(index);
    // Every button is restyled, which also takes the mark off the section shown before.
    for (int i = 0; i < m_sectionButtons.size(); ++i) {
        QFont f = m_sectionButtons[i]->font();
        f.setBold(i == index);
        m_sectionButtons[i]->setFont(f);
        m_sectionButtons[i]->setStyleSheet(i == index ? QStringLiteral("QLabel { color: #000; background: #cfe0f5; "
                                                                       "border-left: 4px solid #2f5d8a; padding: 4px; }")
                                                      : QStringLiteral("QLabel { color: #000; padding: 4px 4px 4px 8px; }"));
    }
    SetSub(m_areas.value(index).caption);
}

void TControlCentreForm::resizeEvent(QResizeEvent* event)
{
    TQXCustomChildForm::resizeEvent(event);
    LayoutTabs();
}

void TControlCentreForm::LayoutTabs()
{
    // The spread page has no tab widget and no margins to set.
    if (!m_pager)
        return;
    // Above 1124 pixels the pager is held at about 1024 and centred. A width of 1200 gives margins
    // of 88 on each side; at 1201 they stay at 88 and the odd pixel goes to the pager.
    const bool margins = width() > 1124;
    m_leftMargin->setVisible(margins);
    m_rightMargin->setVisible(margins);
    if (margins) {
        m_leftMargin->setFixedWidth((width() - 1024) / 2);
        m_rightMargin->setFixedWidth((width() - 1024) / 2);
    }
    const int w = margins ? width() - 2 * ((width() - 1024) / 2) : width();
    // At least 2, because the spacing is divided by n - 1.
    const int n = std::max(2, m_tabCount);
    const int tab = std::max(40, (w - 44) / n);
    // For w = 1024 and 7 tabs: tab = 980 / 7 = 140, spacing = (0 + 40) / 6 = 6, and first = (1024
    // - (980 + 36 + 4)) / 2 = 2. With 5 tabs the values are 196, 10 and 0.
    const int spacing = ((w - 44) % n + 40) / (n - 1);
    const int first = std::max(0, (w - (tab * n + spacing * (n - 1) + 4)) / 2);
    m_pager->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; margin-right: %2px; padding: 6px 0; } "
                                          "QTabWidget::tab-bar { left: %3px; }")
                               .arg(tab - 8)
                               .arg(std::min(spacing, 12))
                               .arg(first));
}

// ------------------------------------------------------------------ the four pages

TProfessionalForm::TProfessionalForm(QWidget* parent)
    : TControlCentreForm(QStringLiteral("ProfessionalForm"), TextSet::A, TakeOverRule::A, false, parent)
{
    // The number is used only to work out the tab widths in LayoutTabs and should match the count
    // of areas passed with it.
    Build(ProfessionalAreas(), 7);
}

TNormalForm::TNormalForm(QWidget* parent)
    : TControlCentreForm(QStringLiteral("NormalForm"), TextSet::A, TakeOverRule::A, false, parent)
{
    Build(NormalAreas(), 7);
}

TNormalNWDForm::TNormalNWDForm(QWidget* parent)
    : TControlCentreForm(QStringLiteral("NormalNWDForm"), TextSet::A, TakeOverRule::A, false, parent)
{
    // Five tabs here, so LayoutTabs makes each of them wider than on the other tabbed pages.
    Build(NormalNWDAreas(), 5);
}

TSpreadForm::TSpreadForm(QWidget* parent)
    : TControlCentreForm(QStringLiteral("SpreadForm"), TextSet::B, TakeOverRule::B, true, parent)
{
    // No tab bar exists on this page, so the tab count is 0 and LayoutTabs returns before it is
    // read.
    Build(SpreadAreas(), 0);
}
