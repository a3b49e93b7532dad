#pragma once
// The main console: the module tree every module is opened from, with the
// node operations (create, change, delete, move, expand and collapse all)
// and the face picture. The tree holds the public rows of SYS_SMModuleTree
// and the user's own, read in one query; a node's children are added when
// its parent opens (LoadChildren), so the rows below every shown node are
// in the tree and deeper levels come from the fetched rows as they open.
// Each tree change is one ApplyUpdates with no row allowed to fail; the
// server refuses rows the user may not write and then nothing of the
// change is stored; the rows are read again afterwards.
//
// Opening a node asks the shell for its module (OpenModule with the
// node's command text, "DataProvider" and ParaStr, else CommandData);
// before the account set is started only modules marked "[B]" or "[I]"
// open ("[I]" once the general-ledger start period is set), and a "[C]"
// module needs the cashier start period.
//
// Settings (user scope, Software\Brenmark\Orvex\Client): ModuleWidth (the
// tree's width, written when missing and when the form goes) and
// Faceimage (the face picture's path).
//
// The toolbar ends with the set-up buttons (after the separator
// spSetupBar): "参数配置" (spSysConfig, right 1006) opens the parameter
// wizard and logs in again after its OK; "科目确认" (btnKMQR, right 2002)
// opens the posting-account dialog; "启用账套" (spStartZT) is enabled for a manager with the right on
// 1005 and shown while the account set is not started; it starts the set
// (SetupCommands.h) and every module sees the change at once.
//
// Widget names: "tvModule", "imgFace", "sbMoveDown", "sbMoveUp",
// "sbCreateNode", "sbDeleteNode", "sbModifyNode", "sbExpanded",
// "sbCollapsed", "spSetupBar", "spSysConfig", "btnKMQR", "spStartZT".

#include "framework/QXCustomChildForm.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <memory>
#include <optional>

class QLabel;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TQXSpeedButton;
class TNodeDirForm;

// What a tree node keeps of its row.
struct TNodeData {
    QString NodeID;
    QString ParentID;
    int Sort = 0;
    QString MCode;
    QString DType;
    QString PackNo;
    QString UICommand;
    QString CommandData;
    QString ParaStr;
    int ObjType = 0;
    bool IsPublic = false;
    bool Allowed = false;
    bool ChildrenLoaded = false;
};

class TMainForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    static inline const QString PersonalFolderID = QStringLiteral("{5C30F43F-10B2-404F-AAC3-2974162C0FB1}");
    static inline const QString SystemNodeID = QStringLiteral("{E9E9AEA1-3BE0-48E2-B653-438D89803FF7}");
    static inline const QString SettingsKey = QStringLiteral("Software\\Brenmark\\Orvex\\Client");
    static constexpr int DesignTreeWidth = 301;

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // ---- child-form operations
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    // The child-form interface's first operation (the main window's approve
    // command): opens the selected node as a double-click does.
    void Audit() override;

    // Reads the manager flag, the rights and the tree rows and builds the
    // top two levels of the tree.
    void Prepare();
    bool CheckRight(int objType) const;
    bool IsManager() const { return m_manager; }

    // ---- node operations (on the selected node)
    void OpenSelected();
    void CreateNode();
    void ModifyNode();
    void DeleteNode();
    void MoveNode(bool down);
    void ExpandAll();
    void CollapseAll();
    // Starts the account set (the spStartZT button).
    void StartAccountSet();
    // The warning that refuses a module now; empty when it may open.
    QString OpenRefusal(const TNodeData& node) const;
    // A folder without a node below it, chosen or opened, says so in the
    // shell's status bar (EmptyFolderText); true when it did.
    bool HintEmptyFolder(QTreeWidgetItem* item);
    static QString EmptyFolderText() { return QStringLiteral("此文件夹下没有可用的模块。"); }

    // ---- face picture
    void ReplaceFace(const QString& fileName);
    void RestoreFace();
    static QString DefaultFacePath();

    // ---- for the tests and the node editor
    QTreeWidget* Tree() const { return m_tree; }
    // The data of a node; none for an item without it.
    std::optional<TNodeData> NodeOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* FindNode(const QString& nodeID) const;
    // The node editor, made for each create or change; the test hook runs
    // it in place of its modal showing and returns its modal result.
    std::function<int(TNodeDirForm& editor)> RunEditor;
    static int IconOf(const TNodeData& node, bool expanded);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadTreeRows();
    void LoadChildren(QTreeWidgetItem* parent, bool recurse, bool deep);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const TNodeData& data, const QString& caption);
    TNodeData DataOfRow() const;
    void SetIcon(QTreeWidgetItem* item);
    void UpdateButtons();
    void UpdateSetupButtons();
    void ApplyTree();
    void ExpandRecursively(QTreeWidgetItem* item);
    QList<QTreeWidgetItem*> Children(QTreeWidgetItem* parent) const;
    bool LocateRow(const QString& nodeID);
    int RunNodeEditor(TNodeDirForm& editor);
    void WriteModuleColumns(TNodeDirForm& editor, const QString& moduleCode);
    void ShowFace();
    static QIcon MakeIcon(int index);

    // The nodes' data by the key each tree item keeps in Qt::UserRole (an
    // int). The data stay out of the item's QVariant: a type of this library
    // registered with Qt's type registry would outlive the library's unload,
    // and the next load's form would read its node data through the freed
    // registration. Keys of deleted items stay until the tree is rebuilt.
    void SetNode(QTreeWidgetItem* item, const TNodeData& data);
    QHash<int, TNodeData> m_nodes;
    int m_lastNode = 0;

    platform::ClientDataSet* m_rows = nullptr;
    platform::ClientDataSet* m_rights = nullptr;
    platform::ClientDataSet* m_query = nullptr;
    bool m_manager = false;
    QTreeWidget* m_tree = nullptr;
    QSplitter* m_splitter = nullptr;
    QLabel* m_face = nullptr;
    QPixmap m_facePixmap;
    QList<QIcon> m_icons;
    TQXSpeedButton* m_moveDown = nullptr;
    TQXSpeedButton* m_moveUp = nullptr;
    TQXSpeedButton* m_create = nullptr;
    TQXSpeedButton* m_delete = nullptr;
    TQXSpeedButton* m_modify = nullptr;
    TQXSpeedButton* m_start = nullptr;
    TQXSpeedButton* m_postingAccounts = nullptr;
    TQXSpeedButton* m_sysConfig = nullptr;
    QWidget* m_setupBar = nullptr;
};
