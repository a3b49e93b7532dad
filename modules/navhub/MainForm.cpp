/*
 * Builds the console form, with a toolbar, a module tree filled on demand and a picture beside it,
 * and opens or edits the tree's nodes. Prepare finds out whether the user is a manager, reads the
 * tree rows and the user group's rights, then fills the upper levels. Expanding an item loads
 * further levels from m_rows, the row set that loading and editing share. A tree item carries only
 * an integer key; its TNodeData lies in m_nodes under that key. Edits are posted to m_rows and
 * sent by ApplyTree, and the edited items change on screen only once that has succeeded.
 */
#include "modules/navhub/MainForm.h"
#include "platform/sql/SqlLiteral.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/navhub/NodeDirForm.h"
#include "modules/navhub/SetupCommands.h"
#include "platform/core/Errors.h"
#include "platform/core/InstallLayout.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QTreeWidget>
#include <QUuid>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using platform::sql::DoubledQuotes;

const QString TreeProvider = QStringLiteral("SYS_SMModuleTree");
// A node whose MCode equals this code gets the console's own icon (6) in IconOf, whatever its
// rights.
const QString MainModule = QStringLiteral("SFMF");

// Gives an invalid QVariant when there is no shell or the variable is empty, so a caller's toInt()
// then yields 0.
QVariant Var(const QString& name)
{
    Variant value;
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->GetVar(name, value);
    return value.IsEmpty() ? QVariant() : QVariant(value.ToString());
}

// No shell and an empty variable both count as false.
bool VarBool(const QString& name)
{
    Variant value;
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->GetVar(name, value);
    return !value.IsEmpty() && value.ToBool();
}

// A field that is absent or NULL reads as an empty text, so callers test isEmpty() only.
QString FieldText(const ClientDataSet& rows, const char* name)
{
    const platform::Field* f = rows.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// A text field: NULL for an empty text.
void SetText(ClientDataSet& rows, const char* name, const QString& text)
{
    // NULL matters most for UserID: ReadTreeRows picks the public rows with UserID IS NULL, and
    // DataOfRow takes an empty UserID as public.
    platform::Field& f = rows.FieldByName(QLatin1String(name));
    if (text.isEmpty())
        f.Clear();
    else
        f.SetAsString(text);
}

// Buttons stand in the bar in the order of the calls, since each one is appended to the row.
TQXSpeedButton* AddButton(QWidget* parent, QBoxLayout* row, const QString& caption, const QString& hint,
                          const QString& name)
{
    auto* button = new TQXSpeedButton(parent);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->SetFlat(true);
    button->setToolTip(hint);
    button->setMinimumWidth(72);
    button->setFixedHeight(26);
    row->addWidget(button);
    return button;
}

// The built-in face picture: a quiet gradient with the console's name.
QPixmap BuiltInFace()
{
    // The size is only the drawing size; ShowFace stretches the result to the label.
    QPixmap pixmap(640, 480);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 640, 480);
    g.setColorAt(0, QColor(0x2f, 0x5d, 0x8a));
    g.setColorAt(1, QColor(0xd8, 0xe6, 0xf2));
    p.fillRect(pixmap.rect(), g);
    p.setPen(QColor(255, 255, 255, 60));
    // Twelve rings around one centre with radii from 40 to 40 + 11 * 36 = 436; the larger ones are
    // cut off by the picture's edge.
    for (int i = 0; i < 12; ++i)
        p.drawEllipse(QPoint(520, 380), 40 + i * 36, 40 + i * 36);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(40);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(40, 60, 560, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TolvanOrvex"));
    font.setPixelSize(22);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(42, 120, 560, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("财务与业务管理"));
    return pixmap;
}

} // namespace

// ------------------------------------------------------------------ icons

QIcon TMainForm::MakeIcon(int index)
{
    // The index is the contract with IconOf: 0 and 1 are the closed and open folder, 2 and 3 a
    // module with one or two pages, 4 and 5 the same two without the right, and anything else the
    // console.
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const auto folder = [&](bool open) {
        p.setPen(QColor(0x9a, 0x74, 0x1c));
        p.setBrush(QColor(0xf2, 0xc9, 0x4c));
        // Coordinates end in .5 so that a one-pixel pen covers whole pixels; with antialiasing on,
        // whole coordinates would smear each line over two.
        p.drawRect(QRectF(1.5, 4.5, 6, 2));
        if (open) {
            p.drawRect(QRectF(1.5, 5.5, 13, 9));
            p.setBrush(QColor(0xf8, 0xdc, 0x7c));
            QPainterPath lid;
            lid.moveTo(3.5, 8.5);
            lid.lineTo(16.5, 8.5);
            lid.lineTo(14.5, 14.5);
            lid.lineTo(1.5, 14.5);
            lid.closeSubpath();
            p.drawPath(lid);
        } else {
            p.drawRect(QRectF(1.5, 5.5, 15, 9));
        }
    };
    const auto module = [&](QColor face, bool twoPages, bool allowed) {
        const QColor edge = allowed ? face.darker(160) : QColor(0x8c, 0x8c, 0x8c);
        const QColor fill = allowed ? face : QColor(0xd0, 0xd0, 0xd0);
        p.setPen(edge);
        p.setBrush(fill.lighter(130));
        // The rear page is drawn first so that the front page covers part of it.
        if (twoPages)
            p.drawRect(QRectF(5.5, 1.5, 10, 12));
        p.setBrush(fill);
        p.drawRect(QRectF(2.5, 4.5, 10, 12));
        p.setPen(QPen(allowed ? Qt::white : QColor(0xf0, 0xf0, 0xf0), 1));
        for (int y = 8; y <= 14; y += 3)
            p.drawLine(QPointF(4.5, y + 0.5), QPointF(10.5, y + 0.5));
        // Without the right the page is grey and also gets a red cross in its lower right corner.
        if (!allowed) {
            p.setPen(QPen(QColor(0xc0, 0x30, 0x30), 2));
            p.drawLine(QPointF(11, 11), QPointF(16, 16));
            p.drawLine(QPointF(16, 11), QPointF(11, 16));
        }
    };
    switch (index) {
    case 0: folder(false); break;
    case 1: folder(true); break;
    case 2: module(QColor(0x3c, 0x78, 0xc8), false, true); break;
    case 3: module(QColor(0x3c, 0xa0, 0x64), true, true); break;
    case 4: module(QColor(0x3c, 0x78, 0xc8), false, false); break;
    case 5: module(QColor(0x3c, 0xa0, 0x64), true, false); break;
    default: {
        // The console itself: a small window with a tree on its left.
        p.setPen(QColor(0x28, 0x46, 0x78));
        p.setBrush(QColor(0xe8, 0xf0, 0xfa));
        p.drawRect(QRectF(1.5, 2.5, 15, 13));
        p.fillRect(QRectF(2, 3, 14, 3), QColor(0x3c, 0x78, 0xc8));
        p.setPen(QColor(0x3c, 0x78, 0xc8));
        for (int y = 8; y <= 14; y += 2)
            p.drawLine(QPointF(3.5, y + 0.5), QPointF(7.5, y + 0.5));
        p.fillRect(QRectF(9, 8, 6, 6), QColor(0xa8, 0xc4, 0xe8));
        break;
    }
    }
    return QIcon(pixmap);
}

// The order of the tests decides: first the console's own module, then folders (no MCode), which
// alone depend on expanded, then modules by DType and right. A module of DType "D" without the
// right gives 5, the same one with the right gives 3.
int TMainForm::IconOf(const TNodeData& node, bool expanded)
{
    if (node.MCode.compare(MainModule, Qt::CaseInsensitive) == 0)
        return 6;
    if (node.MCode.isEmpty())
        return expanded ? 1 : 0;
    const bool d = node.DType == u"D";
    return node.Allowed ? (d ? 3 : 2) : (d ? 5 : 4);
}

// ------------------------------------------------------------------ form

TMainForm::TMainForm(QWidget* parent) : TQXCustomChildForm(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("TolvanOrvex主控制台"));
    m_rows = CreateClientDataSet(QStringLiteral("cdsTree"));
    m_rows->SetProviderName(TreeProvider);
    m_rights = CreateClientDataSet(QStringLiteral("cdsRights"));
    m_rights->SetProviderName(QStringLiteral("QX_SysCheckRight"));
    m_query = CreateClientDataSet(QStringLiteral("cdsQuery"));
    // The list position must equal the MakeIcon index, because SetIcon looks icons up by the
    // number IconOf returns. A new icon needs this bound raised too.
    for (int i = 0; i <= 6; ++i)
        m_icons << MakeIcon(i);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    m_moveDown = AddButton(this, bar, QStringLiteral("下移节点"), QStringLiteral("往下移动节点"), QStringLiteral("sbMoveDown"));
    m_moveUp = AddButton(this, bar, QStringLiteral("上移节点"), QStringLiteral("往上移动节点"), QStringLiteral("sbMoveUp"));
    m_create = AddButton(this, bar, QStringLiteral("创建"), QStringLiteral("创建新节点项"), QStringLiteral("sbCreateNode"));
    m_delete = AddButton(this, bar, QStringLiteral("删除"), QStringLiteral("删除选择节点项"), QStringLiteral("sbDeleteNode"));
    m_modify = AddButton(this, bar, QStringLiteral("修改"), QStringLiteral("修改选择节点项"), QStringLiteral("sbModifyNode"));
    TQXSpeedButton* expand =
        AddButton(this, bar, QStringLiteral("全部展开"), QStringLiteral("展开全部节点"), QStringLiteral("sbExpanded"));
    TQXSpeedButton* collapse =
        AddButton(this, bar, QStringLiteral("全部还原"), QStringLiteral("还原全部节点"), QStringLiteral("sbCollapsed"));
    m_setupBar = new QFrame(this);
    m_setupBar->setObjectName(QStringLiteral("spSetupBar"));
    static_cast<QFrame*>(m_setupBar)->setFrameShape(QFrame::VLine);
    static_cast<QFrame*>(m_setupBar)->setFrameShadow(QFrame::Sunken);
    bar->addWidget(m_setupBar);
    m_sysConfig = AddButton(this, bar, QStringLiteral("参数配置"), QStringLiteral("参数配置"), QStringLiteral("spSysConfig"));
    m_postingAccounts =
        AddButton(this, bar, QStringLiteral("科目确认"), QStringLiteral("总账科目确认"), QStringLiteral("btnKMQR"));
    m_start = AddButton(this, bar, QStringLiteral("启用账套"), QStringLiteral("启用账套"), QStringLiteral("spStartZT"));
    bar->addStretch(1);
    layout->addLayout(bar);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(m_splitter);
    m_tree->setObjectName(QStringLiteral("tvModule"));
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(18, 18));
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click opens the module through OpenSelected; with Qt's default it would also fold
    // or unfold the item.
    m_tree->setExpandsOnDoubleClick(false);
    m_face = new QLabel(m_splitter);
    m_face->setObjectName(QStringLiteral("imgFace"));
    // A QLabel asks for at least the size of its pixmap. Without this minimum the picture could
    // grow with the window but not shrink again, and the splitter would be stuck.
    m_face->setMinimumSize(1, 1);
    // With this policy Qt builds the context menu from the label's own actions, the two added
    // below.
    m_face->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* replace = new QAction(QStringLiteral("替换为(&R)..."), m_face);
    auto* restore = new QAction(QStringLiteral("还原(&A)"), m_face);
    m_face->addAction(replace);
    m_face->addAction(restore);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_face);
    m_splitter->setStretchFactor(1, 1);
    layout->addWidget(m_splitter, 1);

    // Qt does not support exceptions leaving a slot, so errors are turned into a message here. The
    // slots capture this lambda by value because they outlive the constructor. CreateNode,
    // ModifyNode and DeleteNode catch their errors themselves and are connected without it.
    const auto guarded = [](const std::function<void()>& fn, bool warning = false) {
        try {
            fn();
        } catch (const platform::Error& e) {
            warning ? QXUtils::ShowWarningInfo(e.Message()) : QXUtils::ShowErrorInfo(e.Message());
        }
    };
    connect(m_moveDown, &TQXSpeedButton::OnClick, this, [this, guarded] { guarded([this] { MoveNode(true); }, true); });
    connect(m_moveUp, &TQXSpeedButton::OnClick, this, [this, guarded] { guarded([this] { MoveNode(false); }, true); });
    connect(m_create, &TQXSpeedButton::OnClick, this, [this] { CreateNode(); });
    connect(m_delete, &TQXSpeedButton::OnClick, this, [this] { DeleteNode(); });
    connect(m_modify, &TQXSpeedButton::OnClick, this, [this] { ModifyNode(); });
    connect(expand, &TQXSpeedButton::OnClick, this, [this] { ExpandAll(); });
    connect(m_start, &TQXSpeedButton::OnClick, this, [this] { StartAccountSet(); });
    connect(m_postingAccounts, &TQXSpeedButton::OnClick, this, [this] { SetupCommands::ConfirmPostingAccounts(this); });
    connect(m_sysConfig, &TQXSpeedButton::OnClick, this, [this] { SetupCommands::ConfigureAccountSet(this); });
    connect(collapse, &TQXSpeedButton::OnClick, this, [this] { CollapseAll(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this, guarded] { guarded([this] { OpenSelected(); }); });
    // The tree is watched for Return and Enter, the label for its resizing: dragging the splitter
    // resizes the label without a resizeEvent of the form.
    m_tree->installEventFilter(this);
    m_face->installEventFilter(this);
    // Loads the item's children and their children in turn, because Qt shows the expand mark only
    // on items that already have children. The icon changes to the open folder.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        LoadChildren(item, true, false);
        SetIcon(item);
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { SetIcon(item); });
    // Also fires for setCurrentItem calls in the code, and current is null when nothing is
    // selected; both called methods accept that.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        UpdateButtons();
        HintEmptyFolder(current);
    });
    connect(replace, &QAction::triggered, this, [this, guarded] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("选择图片"), QString(),
                                                          QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp)"));
        if (!file.isEmpty())
            guarded([&] { ReplaceFace(file); });
    });
    connect(restore, &QAction::triggered, this, [this, guarded] { guarded([this] { RestoreFace(); }); });

    // Tree width and face picture of the user's settings.
    platform::Settings settings(platform::SettingsScope::User, SettingsKey);
    const int width = int(settings.ReadIntegerOrInit(QStringLiteral("ModuleWidth"), DesignTreeWidth));
    // The second pane gets what is left of 1024, but at least 1: a width of 300 gives 300 and 724,
    // a width of 1500 gives 1500 and 1.
    m_splitter->setSizes({width, std::max(1, 1024 - width)});
    // Set before the user's picture is tried, so a file that cannot be loaded leaves the built-in
    // one in place. The stored path is not changed then, only a warning is logged.
    m_facePixmap = BuiltInFace();
    const QString face = settings.ReadString(QStringLiteral("Faceimage")).trimmed();
    if (!face.isEmpty()) {
        QImage image(face);
        if (image.isNull())
            qWarning().noquote() << "the face picture cannot be loaded:" << face;
        else
            m_facePixmap = QPixmap::fromImage(image);
    }
    ShowFace();
    UpdateButtons();
}

// Stores the tree width for the next start. An exception leaving a destructor ends the program, so
// a failing settings store is only logged.
TMainForm::~TMainForm()
{
    try {
        platform::Settings settings(platform::SettingsScope::User, SettingsKey);
        settings.WriteInteger(QStringLiteral("ModuleWidth"), m_splitter->sizes().value(0, m_tree->width()));
    } catch (const std::exception& e) {
        qWarning().noquote() << "the tree width cannot be stored:" << e.what();
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_face && event->type() == QEvent::Resize)
        ShowFace();
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Audit and not OpenSelected, because Audit catches the errors, which must not pass
            // through Qt's event delivery. Returning true keeps the key from the tree.
            Audit();
            return true;
        }
    }
    return TQXCustomChildForm::eventFilter(watched, event);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    TQXCustomChildForm::resizeEvent(event);
    ShowFace();
}

void TMainForm::ShowFace()
{
    // Scaling to an empty size would give a null pixmap, hence at least 1 by 1. Each call scales
    // from m_facePixmap and not from the shown picture, so repeated resizing does not blur it
    // further.
    const QSize size = m_face->size().expandedTo(QSize(1, 1));
    m_face->setPixmap(m_facePixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QString TMainForm::DefaultFacePath()
{
    return QDir(platform::InstallLayout::ShareFolder()).filePath(QStringLiteral("res/Face01.jpg"));
}

// The file is read before anything changes: on an error the shown picture and the setting stay as
// they were.
void TMainForm::ReplaceFace(const QString& fileName)
{
    QImage image(fileName);
    if (image.isNull())
        throw platform::Error(QStringLiteral("无法读取图片文件“%1”。").arg(fileName));
    m_facePixmap = QPixmap::fromImage(image);
    ShowFace();
    // Only the path is stored, not the picture. If the file is moved later, the next start falls
    // back to the built-in picture.
    platform::Settings(platform::SettingsScope::User, SettingsKey).WriteString(QStringLiteral("Faceimage"), fileName);
}

// The default path is stored even when its file cannot be read; the built-in picture is shown now,
// and the constructor falls back to it in the same way at the next start.
void TMainForm::RestoreFace()
{
    const QString path = DefaultFacePath();
    QImage image(path);
    m_facePixmap = image.isNull() ? BuiltInFace() : QPixmap::fromImage(image);
    ShowFace();
    platform::Settings(platform::SettingsScope::User, SettingsKey).WriteString(QStringLiteral("Faceimage"), path);
}

// ------------------------------------------------------------------ preparing

void TMainForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    // While the shell variable HASRELOGIN is true, the user, the rights and the tree are read
    // again before the parameters reach the base class.
    if (VarBool(QStringLiteral("HASRELOGIN"))) {
        SetSubTitle(QString());
        Prepare();
    }
    TQXCustomChildForm::SetModuleParams(kind, name, value);
}

void TMainForm::PrepareModule(bool& canShow)
{
    Prepare();
    canShow = true;
}

void TMainForm::ShowModule(bool& canShow)
{
    TQXCustomChildForm::ShowModule(canShow);
    if (QXDllExport::ShellIntf) {
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbEnter"), false, true);
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbUnEnter"), false, false);
    }
    QXDllExport::EndWait(true);
}

// Opens the current node like a double click and shows a failure itself, so it can be called from
// the event filter.
void TMainForm::Audit()
{
    try {
        OpenSelected();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

// Rebuilds everything that depends on the user. The order matters: DataOfRow works out a node's
// Allowed while the tree is filled, so m_manager and m_rights must be ready before LoadChildren
// runs.
void TMainForm::Prepare()
{
    SetTitle(QStringLiteral("TolvanOrvex"));
    SetSubTitle(QStringLiteral("主控台"));
    // The ID is put between quotes in the command text, so a quote inside it has to be doubled.
    const QString user = DoubledQuotes(QXDllExport::GetUserID());
    m_query->Close();
    m_query->SetProviderName(QStringLiteral("QX_SysUser"));
    m_query->SetCommandText(QStringLiteral("WHERE UserID = '") + user + u'\'');
    m_query->Open();
    // A user without a row is not a manager.
    m_manager = !m_query->IsEmpty() && m_query->FieldByName(QStringLiteral("Manager")).AsBoolean();
    m_query->Close();

    ReadTreeRows();
    m_rights->Close();
    // toInt() leaves only a number in the command text; without a USERGROUP variable it is 0.
    m_rights->SetCommandText(QStringLiteral("WHERE UserGroup = ") +
                             QString::number(Var(QStringLiteral("USERGROUP")).toInt()));
    m_rights->Open();

    // LoadChildren(nullptr) has no loaded mark to stop it and would add the top rows a second
    // time, so the tree must be empty first. The keys in m_nodes belong to the old items and go
    // with them.
    m_tree->clear();
    m_nodes.clear();
    LoadChildren(nullptr, false, false);
    const QList<QTreeWidgetItem*> top = Children(nullptr);
    // Children returns a list of its own, so the loop is not disturbed by the items added under
    // each top node.
    for (QTreeWidgetItem* item : top) {
        LoadChildren(item, true, false);
        item->setExpanded(true);
    }
    if (!top.isEmpty())
        m_tree->setCurrentItem(top.first());
    UpdateButtons();
    UpdateSetupButtons();
}

// While the account set is not started, the three buttons are shown even if the user may not use
// them, only disabled. Afterwards the start button disappears, and the other two stay only for
// users with the right 2002 or 1006.
void TMainForm::UpdateSetupButtons()
{
    const bool startVisible = !SetupCommands::AccountSetStarted();
    m_start->setEnabled(CheckRight(1005) && m_manager);
    m_start->setVisible(startVisible);
    m_postingAccounts->setEnabled(CheckRight(2002));
    m_postingAccounts->setVisible(m_postingAccounts->isEnabled() || startVisible);
    m_sysConfig->setEnabled(CheckRight(1006));
    m_sysConfig->setVisible(m_sysConfig->isEnabled() || startVisible);
    // Asks isHidden() and not isVisible(), which is false for every child as long as the form
    // itself is not on screen. The separator then follows the button before the form is shown as
    // well.
    m_setupBar->setVisible(!m_sysConfig->isHidden());
}

void TMainForm::StartAccountSet()
{
    // On success the buttons take the state that UpdateSetupButtons gives a started set, without
    // asking for the state or the rights again.
    if (SetupCommands::StartAccountSet(*m_query)) {
        m_start->hide();
        m_postingAccounts->setVisible(m_postingAccounts->isEnabled());
        m_sysConfig->setVisible(m_sysConfig->isEnabled());
        m_setupBar->setVisible(!m_sysConfig->isHidden());
    }
}

// Reads the public rows and the user's own. The sorting is part of the contract: LoadChildren adds
// rows as they come and does not sort them itself. Reopening drops the row position, so DataOfRow
// must be called before it.
void TMainForm::ReadTreeRows()
{
    const QString user = DoubledQuotes(QXDllExport::GetUserID());
    m_rows->Close();
    m_rows->SetCommandText(QStringLiteral("WHERE (UserID IS NULL) OR (UserID='") + user +
                           QStringLiteral("') ORDER BY ParentID,Sort,NodeID"));
    m_rows->Open();
}

// Objects numbered 0 or below need no right, and a manager has all of them. Otherwise the first
// row of the object type decides: a RightValue of 1 to 3 allows, 0 or 4 does not, and no row means
// no right. The call moves the cursor of m_rights.
bool TMainForm::CheckRight(int objType) const
{
    if (objType <= 0 || m_manager)
        return true;
    if (!m_rights->Active())
        return false;
    for (m_rights->First(); !m_rights->Eof(); m_rights->Next()) {
        if (m_rights->FieldByName(QStringLiteral("ObjType")).AsInteger() != objType)
            continue;
        const int value = m_rights->FieldByName(QStringLiteral("RightValue")).AsInteger();
        return value >= 1 && value <= 3;
    }
    return false;
}

// ------------------------------------------------------------------ tree

std::optional<TNodeData> TMainForm::NodeOf(const QTreeWidgetItem* item) const
{
    // Returns a copy, so a change takes effect only after SetNode. An empty result means no item,
    // or an item without a known key.
    if (!item)
        return std::nullopt;
    bool ok = false;
    const int key = item->data(0, Qt::UserRole).toInt(&ok);
    const auto found = ok ? m_nodes.constFind(key) : m_nodes.constEnd();
    if (found == m_nodes.constEnd())
        return std::nullopt;
    return *found;
}

void TMainForm::SetNode(QTreeWidgetItem* item, const TNodeData& data)
{
    bool ok = false;
    int key = item->data(0, Qt::UserRole).toInt(&ok);
    // An item keeps its key when its data is replaced; only a new item draws the next number.
    // m_lastNode is not reset by Prepare, so a number is not given out twice.
    if (!ok || !m_nodes.contains(key)) {
        key = ++m_lastNode;
        item->setData(0, Qt::UserRole, key);
    }
    m_nodes.insert(key, data);
}

// Finds only nodes that are already loaded; one below a branch that has not been loaded gives
// null.
QTreeWidgetItem* TMainForm::FindNode(const QString& nodeID) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (const auto d = NodeOf(*it); d && d->NodeID.compare(nodeID, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

// A null parent stands for the top level. The result is a snapshot, so callers may add, move or
// delete items while they go through it.
QList<QTreeWidgetItem*> TMainForm::Children(QTreeWidgetItem* parent) const
{
    QList<QTreeWidgetItem*> list;
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    for (int i = 0; i < count; ++i)
        list << (parent ? parent->child(i) : m_tree->topLevelItem(i));
    return list;
}

// Reads the row m_rows stands on, so the caller positions it first. ChildrenLoaded is not taken
// from the row; callers set it where they know the answer.
TNodeData TMainForm::DataOfRow() const
{
    TNodeData d;
    d.NodeID = FieldText(*m_rows, "NodeID");
    d.ParentID = FieldText(*m_rows, "ParentID");
    d.Sort = m_rows->FieldByName(QStringLiteral("Sort")).AsInteger();
    d.MCode = FieldText(*m_rows, "MCode");
    d.DType = FieldText(*m_rows, "DType");
    d.PackNo = FieldText(*m_rows, "PackNo");
    d.UICommand = FieldText(*m_rows, "UICommand");
    d.CommandData = FieldText(*m_rows, "CommandData");
    d.ParaStr = FieldText(*m_rows, "ParaStr");
    d.ObjType = m_rows->FieldByName(QStringLiteral("ObjType")).AsInteger();
    d.IsPublic = FieldText(*m_rows, "UserID").isEmpty();
    d.Allowed = CheckRight(d.ObjType);
    return d;
}

QTreeWidgetItem* TMainForm::AddNode(QTreeWidgetItem* parent, const TNodeData& data, const QString& caption)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, caption);
    // The data comes before the icon, because SetIcon looks the node up in m_nodes and does
    // nothing without it.
    SetNode(item, data);
    SetIcon(item);
    return item;
}

void TMainForm::SetIcon(QTreeWidgetItem* item)
{
    if (const auto d = NodeOf(item))
        item->setIcon(0, m_icons.value(IconOf(*d, item->isExpanded())));
}

// Adds the children of a parent once. With recurse the children's children are loaded too, and
// with deep as well the whole subtree: (false, false) reads one level, (true, false) two, (true,
// true) all. A non-null parent must already have its node data.
void TMainForm::LoadChildren(QTreeWidgetItem* parent, bool recurse, bool deep)
{
    QString parentID;
    if (parent) {
        TNodeData d = *NodeOf(parent);
        if (d.ChildrenLoaded) {
            // The parent being loaded says nothing about the levels below, so the recursion still
            // has to run.
            if (recurse)
                for (QTreeWidgetItem* child : Children(parent))
                    LoadChildren(child, deep, deep);
            return;
        }
        parentID = d.NodeID;
        // Marked even if no row is found, so an empty folder is not searched again. TNodeData is a
        // copy and has to be written back.
        d.ChildrenLoaded = true;
        SetNode(parent, d);
    }
    if (m_rows->Active()) {
        // The rows come ordered by ParentID and Sort: a parent's children in order.
        for (m_rows->First(); !m_rows->Eof(); m_rows->Next()) {
            const QString rowParent = FieldText(*m_rows, "ParentID");
            // For the top level the rows without a ParentID are wanted; for a parent, the rows
            // naming its ID in either case of letters.
            if (parent ? rowParent.compare(parentID, Qt::CaseInsensitive) != 0 : !rowParent.isEmpty())
                continue;
            AddNode(parent, DataOfRow(), FieldText(*m_rows, "NodeDesc"));
        }
    }
    if (recurse && parent)
        for (QTreeWidgetItem* child : Children(parent))
            LoadChildren(child, deep, deep);
}

// Moves the cursor of m_rows; the Edit, Delete and DataOfRow that follow work on the row found
// here, so the result must be checked first.
bool TMainForm::LocateRow(const QString& nodeID)
{
    return m_rows->Locate(QStringLiteral("NodeID"), Variant(nodeID));
}

void TMainForm::UpdateButtons()
{
    const auto d = NodeOf(m_tree->currentItem());
    if (!d) {
        for (TQXSpeedButton* b : {m_moveDown, m_moveUp, m_create, m_delete, m_modify})
            b->setEnabled(false);
        return;
    }
    const bool design = VarBool(QStringLiteral("DesignModule"));
    const bool personal = d->NodeID.compare(PersonalFolderID, Qt::CaseInsensitive) == 0;
    const bool system = d->NodeID.compare(SystemNodeID, Qt::CaseInsensitive) == 0;
    if (!personal && !system) {
        // Public nodes can be changed only in design mode, a user's own nodes at any time.
        const bool on = design || !d->IsPublic;
        for (TQXSpeedButton* b : {m_moveDown, m_moveUp, m_create, m_delete, m_modify})
            b->setEnabled(on);
        return;
    }
    // The two fixed nodes can be neither deleted nor moved.
    for (TQXSpeedButton* b : {m_delete, m_moveDown, m_moveUp})
        b->setEnabled(false);
    if (!design) {
        m_create->setEnabled(personal);
        m_modify->setEnabled(personal);
    }
}

// Sends the pending changes and tolerates no error. On a refusal the changes are dropped, so they
// are not sent along with the next edit, and the exception keeps the caller from changing the
// items. The server's text is fetched before the cancelling.
void TMainForm::ApplyTree()
{
    if (m_rows->ApplyUpdates(0) != 0) {
        const QString text = QXDllExport::GetServerErrorText();
        m_rows->CancelUpdates();
        throw platform::Error(text.isEmpty() ? QStringLiteral("数据已被使用，或其他用户已修改数据。") : text);
    }
}

// ------------------------------------------------------------------ opening

QString TMainForm::OpenRefusal(const TNodeData& node) const
{
    const ClientDataSet* info = QXDllExport::SysInitInfoData;
    // A closed set, an absent field and NULL all count as 0, which means "not set" in the tests
    // below.
    const auto number = [&](const char* field) {
        const platform::Field* f = info && info->Active() ? info->FindField(QLatin1String(field)) : nullptr;
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    const platform::Field* audit = info && info->Active() ? info->FindField(QStringLiteral("InitialAudit")) : nullptr;
    const bool started = audit && !audit->IsNull() && audit->AsBoolean();
    const bool beforeStart = node.PackNo.contains(QStringLiteral("[B]"));
    const bool initial = node.PackNo.contains(QStringLiteral("[I]"));
    // Before the start only modules marked [B] or [I] may run, and [I] also needs a
    // GLStartPeriodID. With PackNo "[I]" and a period of 0 the second message comes back; with
    // "[B]" the module opens.
    if (!started) {
        if (!beforeStart && !initial)
            return QStringLiteral("无法执行此模块，请在初始化完成后单击工具栏\"启用账套\"按钮启用此账套后继续。");
        if (initial && number("GLStartPeriodID") == 0)
            return QStringLiteral("无法执行此模块，请单击工具栏\"参数配置\"按钮在窗口中指定总账启用会计期间后继续。");
    }
    // Tested before and after the start alike. An empty result means that the node may be opened.
    if (node.PackNo.contains(QStringLiteral("[C]")) && number("CashierStartPeriodID") == 0)
        return QStringLiteral("无法执行此模块，请单击工具栏\"参数配置\"按钮在窗口中启用出纳系统后继续。");
    return {};
}

// True only when the hint was really shown. Folders are recognised by their empty MCode.
bool TMainForm::HintEmptyFolder(QTreeWidgetItem* item)
{
    const auto d = NodeOf(item);
    if (!d || !d->MCode.isEmpty())
        return false;
    // The child count says nothing until the children are loaded.
    LoadChildren(item, false, false);
    if (item->childCount() > 0 || !QXDllExport::ShellIntf)
        return false;
    QXDllExport::ShellMessage(EmptyFolderText());
    return true;
}

void TMainForm::OpenSelected()
{
    const auto found = NodeOf(m_tree->currentItem());
    if (found && found->MCode.isEmpty()) {
        HintEmptyFolder(m_tree->currentItem());
        return;
    }
    // A node without the right does nothing and gives no message; its crossed-out icon already
    // shows the reason.
    if (!found || !found->Allowed)
        return;
    const TNodeData node = *found;
    const QString refusal = OpenRefusal(node);
    if (!refusal.isEmpty()) {
        QXUtils::ShowWarningInfo(refusal);
        return;
    }
    QXDllExport::BeginWait();
    QXDllExport::LockShellUpdate();
    // The destructor ends the wait and unlocks the shell on every way out, also when OpenModule
    // throws.
    struct End {
        ~End()
        {
            QXDllExport::EndWait(false);
            QXDllExport::UnlockShellUpdate(false);
        }
    } end;
    // ParaStr, when filled, takes the place of CommandData as the DataProvider parameter.
    QXDllExport::OpenModule(node.MCode, 0, node.UICommand, QStringLiteral("DataProvider"),
                            Variant(node.ParaStr.isEmpty() ? node.CommandData : node.ParaStr));
}

// ------------------------------------------------------------------ changing the tree

int TMainForm::RunNodeEditor(TNodeDirForm& editor)
{
    // RunEditor, when set, runs in place of the modal dialog; its result must be QDialog::Accepted
    // for the change to go on.
    return RunEditor ? RunEditor(editor) : editor.exec();
}

// Copies the module's columns from the editor's current module row into the row being edited, so
// m_rows must be in Append or Edit. Without a code, or without a module row, these columns become
// NULL and InnerUse false; a row without an MCode is then shown as a folder.
void TMainForm::WriteModuleColumns(TNodeDirForm& editor, const QString& moduleCode)
{
    ClientDataSet& modules = *editor.Modules();
    const bool hasModule = !moduleCode.isEmpty() && modules.Active() && !modules.IsEmpty();
    SetText(*m_rows, "MCode", moduleCode);
    for (const char* column : {"UICommand", "DType", "PackNo", "CommandData"})
        SetText(*m_rows, column, hasModule && !moduleCode.isEmpty() ? FieldText(modules, column) : QString());
    platform::Field& objType = m_rows->FieldByName(QStringLiteral("ObjType"));
    if (hasModule)
        objType.SetAsInteger(modules.FieldByName(QStringLiteral("ObjType")).AsInteger());
    else
        objType.Clear();
    m_rows->FieldByName(QStringLiteral("InnerUse"))
        .SetAsBoolean(hasModule && modules.FieldByName(QStringLiteral("InnerUse")).AsBoolean());
}

void TMainForm::CreateNode()
{
    QTreeWidgetItem* parent = m_tree->currentItem();
    if (!NodeOf(parent))
        return;
    std::unique_ptr<TNodeDirForm> editor(TQXCustomForm::Create<TNodeDirForm>(this));
    editor->SetOkCaption(QStringLiteral("创建"));
    if (RunNodeEditor(*editor) != QDialog::Accepted)
        return;
    try {
        parent->setExpanded(true);
        // Needed besides setExpanded, which sends no signal for an item that is already open. The
        // new Sort below is counted from the children and is right only when all of them are
        // loaded.
        LoadChildren(parent, true, false);
        const TNodeData p = *NodeOf(parent);
        const QString code = editor->ModuleNo().trimmed().toUpper();
        const QString name = editor->DirName().trimmed();
        const QString id = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        const bool personal = p.NodeID.compare(PersonalFolderID, Qt::CaseInsensitive) == 0;
        // Below a public node the new one is public too (no UserID), except directly under
        // PersonalFolderID, where it belongs to the user, as it does below the user's own nodes.
        const QString owner = p.IsPublic && !personal ? QString() : QXDllExport::GetUserID();
        // The new node goes last: with three children it gets Sort 4.
        const int sort = parent->childCount() + 1;

        m_rows->Append();
        SetText(*m_rows, "NodeID", id);
        SetText(*m_rows, "ParentID", p.NodeID);
        SetText(*m_rows, "UserID", owner);
        SetText(*m_rows, "NodeDesc", name);
        WriteModuleColumns(*editor, code);
        m_rows->FieldByName(QStringLiteral("Sort")).SetAsInteger(sort);
        m_rows->Post();
        ApplyTree();

        // Still reads the row just posted, so it has to come before ReadTreeRows. A new node has
        // no children, so it can be marked as loaded.
        TNodeData d = DataOfRow();
        d.ChildrenLoaded = true;
        m_tree->setCurrentItem(AddNode(parent, d, name));
        editor.reset();
        ReadTreeRows();
    } catch (const platform::Error& e) {
        // Brings m_rows back to the server's state. A second failure here is swallowed so that the
        // user sees the first one.
        try {
            ReadTreeRows();
        } catch (const platform::Error&) {
        }
        QXUtils::ShowErrorInfo(e.Message());
    }
    UpdateButtons();
}

void TMainForm::ModifyNode()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!NodeOf(item))
        return;
    const TNodeData old = *NodeOf(item);
    std::unique_ptr<TNodeDirForm> editor(TQXCustomForm::Create<TNodeDirForm>(this));
    editor->SetOkCaption(QStringLiteral("修改"));
    editor->SetDirName(item->text(0));
    editor->SetModuleNo(old.MCode);
    if (RunNodeEditor(*editor) != QDialog::Accepted)
        return;
    try {
        if (!LocateRow(old.NodeID))
            throw platform::Error(QStringLiteral("模块节点不存在，可能已被其他用户删除。"));
        const QString code = editor->ModuleNo().trimmed().toUpper();
        const QString name = editor->DirName().trimmed();
        QTreeWidgetItem* parent = item->parent();
        // Sort is written anew from the place on screen, counted from 1, so the node stays where
        // it is.
        const int position = (parent ? parent->indexOfChild(item) : m_tree->indexOfTopLevelItem(item)) + 1;
        m_rows->Edit();
        SetText(*m_rows, "NodeDesc", name);
        WriteModuleColumns(*editor, code);
        m_rows->FieldByName(QStringLiteral("Sort")).SetAsInteger(position);
        m_rows->Post();
        ApplyTree();

        TNodeData d = DataOfRow();
        d.ChildrenLoaded = true;
        item->setText(0, name);
        // SetNode keeps the item's key and replaces the data. The icon has to follow, since the
        // change may have turned a folder into a module or the other way round.
        SetNode(item, d);
        SetIcon(item);
        editor.reset();
        ReadTreeRows();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
    UpdateButtons();
}

void TMainForm::DeleteNode()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    const auto found = NodeOf(item);
    if (!found || found->NodeID.compare(PersonalFolderID, Qt::CaseInsensitive) == 0 ||
        found->NodeID.compare(SystemNodeID, Qt::CaseInsensitive) == 0)
        return;
    // The whole subtree must be in the tree, because the rows to delete are gathered from the
    // items and not from m_rows.
    LoadChildren(item, true, true);
    if (QXUtils::AskQuestion(QStringLiteral("确定删除'") + item->text(0) + QStringLiteral("'目录？")) != 1)
        return;
    try {
        // The subtree's rows, deepest first, then the node's own.
        QList<QTreeWidgetItem*> order;
        std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* node) {
            for (QTreeWidgetItem* child : Children(node))
                collect(child);
            // A node is added after its children, so no row is deleted before the rows that name
            // it as their parent.
            order << node;
        };
        collect(item);
        for (QTreeWidgetItem* node : order)
            if (LocateRow(NodeOf(node)->NodeID))
                m_rows->Delete();
        QTreeWidgetItem* parent = item->parent();
        QList<QTreeWidgetItem*> siblings = Children(parent);
        siblings.removeOne(item);
        // Closes the gap in the numbering: if the second of four goes, 3 becomes 2 and 4 becomes
        // 3, while the first already fits and is not written.
        for (int i = 0; i < siblings.size(); ++i) {
            if (!LocateRow(NodeOf(siblings[i])->NodeID))
                continue;
            if (m_rows->FieldByName(QStringLiteral("Sort")).AsInteger() == i + 1)
                continue;
            m_rows->Edit();
            m_rows->FieldByName(QStringLiteral("Sort")).SetAsInteger(i + 1);
            m_rows->Post();
        }
        ApplyTree();
        // Only after the server has accepted; on an error the item stays, as its row does.
        // Deleting an item also deletes the items below it.
        delete item;
        for (int i = 0; i < siblings.size(); ++i) {
            TNodeData d = *NodeOf(siblings[i]);
            d.Sort = i + 1;
            SetNode(siblings[i], d);
        }
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
    UpdateButtons();
}

// Swaps the node with its neighbour. Sort counts from 1 and the index from 0: moving index 2 down
// gives j = 3, so the node gets Sort 4 and its neighbour 3. At either end nothing happens. Errors
// of ApplyTree go to the caller, which shows them as a warning.
void TMainForm::MoveNode(bool down)
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!NodeOf(item))
        return;
    QTreeWidgetItem* parent = item->parent();
    const int i = parent ? parent->indexOfChild(item) : m_tree->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    const int j = down ? i + 1 : i - 1;
    if (j < 0 || j >= count)
        return;
    QTreeWidgetItem* other = parent ? parent->child(j) : m_tree->topLevelItem(j);
    const QString id = NodeOf(item)->NodeID;
    const QString otherID = NodeOf(other)->NodeID;
    if (!LocateRow(id))
        return;
    m_rows->Edit();
    m_rows->FieldByName(QStringLiteral("Sort")).SetAsInteger(j + 1);
    m_rows->Post();
    if (LocateRow(otherID)) {
        m_rows->Edit();
        m_rows->FieldByName(QStringLiteral("Sort")).SetAsInteger(i + 1);
        m_rows->Post();
    }
    ApplyTree();

    // An item taken out of the tree loses its expanded state, so it is noted before and set again
    // after the insertion.
    const bool expanded = item->isExpanded();
    const bool otherExpanded = other->isExpanded();
    QTreeWidgetItem* taken = parent ? parent->takeChild(i) : m_tree->takeTopLevelItem(i);
    if (parent)
        parent->insertChild(j, taken);
    else
        m_tree->insertTopLevelItem(j, taken);
    taken->setExpanded(expanded);
    other->setExpanded(otherExpanded);
    for (auto [node, sort] : {std::pair{taken, j + 1}, std::pair{other, i + 1}}) {
        TNodeData d = *NodeOf(node);
        d.Sort = sort;
        SetNode(node, d);
        SetIcon(node);
    }
    // Taking the item out moved the selection elsewhere; this brings it back, so that the button
    // can be pressed again for the same node.
    m_tree->setCurrentItem(taken);
}

void TMainForm::ExpandRecursively(QTreeWidgetItem* item)
{
    // Expanding comes first because its signal loads the levels below; the list of children is
    // complete only afterwards.
    item->setExpanded(true);
    for (QTreeWidgetItem* child : Children(item))
        ExpandRecursively(child);
}

void TMainForm::ExpandAll()
{
    QXDllExport::BeginWait();
    for (QTreeWidgetItem* item : Children(nullptr))
        ExpandRecursively(item);
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    QXDllExport::EndWait(true);
}

void TMainForm::CollapseAll()
{
    QXDllExport::BeginWait();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const auto d = NodeOf(*it);
        // The two fixed nodes stay open and everything else is folded, so the view returns to the
        // user's and the system's first level.
        const bool fixed = d && (d->NodeID.compare(PersonalFolderID, Qt::CaseInsensitive) == 0 ||
                                 d->NodeID.compare(SystemNodeID, Qt::CaseInsensitive) == 0);
        (*it)->setExpanded(fixed);
    }
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    QXDllExport::EndWait(true);
}
