#pragma once
// The stock-browse layer that the stock lists of the stock plug-ins share,
// whatever their base (a query-browser list or a definition-driven
// browse): a form owns one StockBrowse and hands it its value box.
//
// - The class tree: edMCName, a narrow pop-up edit right of the value box,
//   drops down tvTree (360 by 460 pixels) over cdsTree, the main item
//   classes of QX_BMListMaterielClass. A level tree (TreeKind::Level) is
//   keyed by LevelCode under PLevelCode and shows MCName; a class tree
//   (TreeKind::Class) is keyed by MCID under MCPID and shows MCCodeName.
//   Both have the root Null. cdsMC is the one-row record of the class last
//   chosen (MCCode, MCName, LevelCode). Choosing a node (double click or
//   Enter): nothing in an empty tree; otherwise cdsMC takes the node's
//   class, and the form's filter becomes the tree's condition with the
//   value box showing the class name, or is cleared when the node has no
//   class code; the form then reloads and the grid takes the focus. The
//   level tree's condition is ClassCondition of the level code (the class
//   and those below it); the class tree's is ClassCodeCondition: a class
//   with sub-classes (IsNode "Y") matches the codes that begin with its
//   code, any other class its code alone.
//   The class filter and the value box share the form's filter: whichever
//   was used last replaces the other.
// - The warehouse-stock button sbForWHList "仓库存量" that each stock list
//   places in its condition row: the shell's stock enquiry
//   (IQXShell::ShowPartInfo) of the current row's item at the row's site,
//   enabled for a row with a PartID of at least 1 and a site code (the
//   form names its list's site field). The form runs UpdateStockButton
//   after its loads and scrolls.

#include <QObject>
#include <QString>

#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class TChildBrowseForm;

namespace platform {
class ClientDataSet;
namespace ui {
class TreePopupEdit;
}
} // namespace platform

namespace stockkit {

enum class TreeKind { Level, Class };

class StockBrowse : public QObject {
    Q_OBJECT
public:
    // Creates edMCName (a child of parent) and the tree's datasets on form.
    // `reload` runs the form's load after a class was chosen; `grid` takes
    // the focus afterwards.
    StockBrowse(TChildBrowseForm* form, QWidget* parent, QLineEdit* value, std::function<void()> reload,
                QWidget* grid, TreeKind kind = TreeKind::Level);
    ~StockBrowse() override;

    // The account set's word for items (CaptionPartName), "存货" when empty.
    static QString ItemCaption();

    // The filter of a class and the classes below it: its level code as a
    // quoted literal (quotes doubled) followed by the wildcard.
    static QString ClassCondition(const QString& levelCode);
    // The class tree's filter of a class: "MCCode Like 'code%'" for a class
    // with sub-classes (node), "MCCode = 'code'" otherwise; quotes doubled.
    static QString ClassCodeCondition(const QString& classCode, bool node);

    // The PrepareModule step: the tree's font, cdsMC made with its row,
    // cdsTree opened.
    void Prepare();
    // The choice of the tree's current node (tvTreeDblClick); false when
    // the tree is empty and nothing changed.
    bool ChooseClass();

    // The warehouse-stock button: enabled for a row with PartID >= 1 and a
    // site code in siteField; Show asks the shell for the enquiry when the
    // list has rows.
    static bool CanShowStock(platform::ClientDataSet* list, const QString& siteField = QStringLiteral("FTCode"));
    static void ShowStock(platform::ClientDataSet* list, const QString& siteField = QStringLiteral("FTCode"));

    // The site of a list of one site: the panel plFTLabel with the caption
    // (named captionName), the site's name lbFTDesc and the picker button
    // btnSelFT (hint "选择场所"), added at the end of row.
    struct SitePanel {
        QWidget* panel = nullptr;
        QLabel* name = nullptr;
        QToolButton* button = nullptr;
    };
    static SitePanel AddSitePanel(QBoxLayout* row, const QString& caption, const QString& captionName);
    // The name of a site (FTName of QX_BMListPlant), "无" when no site has
    // the code.
    static QString SiteName(const QString& code);

    // Creates sbForWHList in row at position at for the rows of list (its
    // site in siteField); a click shows the enquiry, errors reported.
    QToolButton* AddStockButton(QBoxLayout* row, int at, platform::ClientDataSet* list,
                                const QString& siteField = QStringLiteral("FTCode"));
    // Enables the button for the current row.
    void UpdateStockButton();

    platform::ui::TreePopupEdit* edMCName = nullptr;
    platform::ClientDataSet* cdsTree = nullptr;
    platform::ClientDataSet* cdsMC = nullptr;
    QToolButton* sbForWHList = nullptr;

private:
    TChildBrowseForm* m_form;
    QLineEdit* m_value;
    std::function<void()> m_reload;
    QWidget* m_grid;
    TreeKind m_kind;
    platform::ClientDataSet* m_stockList = nullptr;
    QString m_siteField;
};

} // namespace stockkit
