#pragma once
// TCatalogListForm: the common body of the item catalogue's list forms (the
// item list, the warehouse list and the two stock queries). Each is a
// browse list with the four arrow buttons on its toolbar, a header row with
// the row limit, an optional class box (a pop-up tree of the item classes)
// and the find box, and the grid over cdsData. The list form names its own
// buttons, columns and conditions; the base runs them:
//
// - ApplyFind: the find box's text through TextCondition (an empty text
//   clears the search condition, or does nothing when none is set), then a
//   reload and the focus back on the box.
// - PickClass: the tree's current class into cdsMC and ClassCondition (an
//   empty class code clears the search), the class name into the find box,
//   a reload and the focus on the grid.
// - ApplyTop: the row limit (0 lists every row), then a reload.
// - Every move of cdsData updates the state at once when the 200 ms timer
//   is idle and again when it fires; moves while it runs restart it.
// - UpdateState: the arrow buttons after the current row.

#include "framework/QXBrowseForm.h"

#include <QList>
#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class TQXSpeedButton;
class TSelFTForm;
class QSpinBox;
class QTimer;
class QToolButton;

namespace platform::ui {
class GridColumn;
class GridView;
class TreePopupEdit;
} // namespace platform::ui

class TCatalogListForm : public TChildBrowseForm {
    Q_OBJECT
public:
    struct Column {
        const char* field;
        const char* caption;
        int width;
        bool visible = true;
    };
    // The columns of a read-only row grid over `rows` (key `key`): the
    // lists' grids and the item record's site and warehouse grids.
    static void ShowColumns(platform::ui::GridView* view, platform::ClientDataSet* rows, const QString& key,
                            const QList<Column>& columns);

    // provider and keyField of cdsData, the grid's object name.
    TCatalogListForm(const QString& objectName, const QString& caption, const QString& provider,
                     const QString& keyField);
    ~TCatalogListForm() override;

    void UpdateState() override;
    void ApplyFind(const QString& text);
    void PickClass();
    void ApplyTop(int count);

    // The search condition of a find text (text not empty).
    virtual QString TextCondition(const QString& text) const = 0;
    // The search condition of a picked class: its items and those of every
    // sub-class, by the class's level code (class codes do not follow their
    // parent's, so a code prefix would also take a sibling).
    static QString ClassCondition(const QString& levelCode);

    QToolButton* Button(const char* name) const;
    int Level() const { return m_level; }

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsTree = nullptr;   // with a class box only
    platform::ClientDataSet* cdsMC = nullptr;
    platform::ui::TreePopupEdit* edMCName = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    QWidget* plModuleToolbar = nullptr;
    QWidget* plNote = nullptr;

    // ---- the stock queries' site (BuildSiteBox)
    // The site the list shows, at first the session's FTCODE.
    QString SiteCode;
    QLabel* lbFTDesc = nullptr;
    QToolButton* btnSelFT = nullptr;
    // The site picker, made on first use and kept with the form.
    TSelFTForm* SiteDialog() const { return m_siteDialog; }
    // "选择场所": the picker; on OK its site becomes SiteCode, its name the
    // label's, then SiteChanged. Cancel changes nothing.
    void ChooseSite();
    // "仓库存量": the shell's item dialog for the row's site and item.
    void ShowItemStock(const QString& siteField);

    // t as the body of an SQL string literal (every quote doubled).
    static QString Body(const QString& text);
    // The text of an error.
    static QString MessageOf(const std::exception& e);
    // A grid column that shows text of list for the stored key.
    static void Lookup(platform::ui::GridColumn* column, platform::ClientDataSet* list, const QString& key,
                       const QString& text, bool header = true);
    // The shell's list data source name (nullptr when the shell has none).
    static platform::ClientDataSet* ShellList(const QString& name);
    // Whether the object type may be opened (level 1, 2 or 3).
    static bool Opens(int objType);

protected:
    // A toolbar button (disabled until the form enables it) that runs
    // action guarded; no action: a button of a form not built yet.
    QToolButton* AddButton(const char* text, const char* name, const char* hint,
                           std::function<void()> action = nullptr);
    // After the buttons: the header row. withClasses adds the class box
    // over QX_BMListMaterielClass (cdsTree, key LevelCode, parent
    // PLevelCode, node text treeText).
    void BuildHeader(const QString& label, bool withClasses, const QString& treeText = QStringLiteral("MCCodeName"));
    // After the header: the grid over cdsData with its columns.
    platform::ui::GridView* BuildGrid(const QList<Column>& columns);
    // The class box's tree: the form's font, cdsMC's one row, the classes.
    void OpenClasses();
    // The module's level (set by the form's PrepareModule after SetObjType).
    void TakeLevel() { m_level = AccessLevel(); }
    // After the header: "所属场所:", the picker button and the site's name
    // at the right of the header row.
    void BuildSiteBox();
    // SiteCode from the session and its name ("无" for a site without a row).
    void TakeSessionSite();
    // The site changed: the form rebuilds its condition and reloads.
    virtual void SiteChanged() {}

private:
    QHBoxLayout* m_tools = nullptr;
    QHBoxLayout* m_note = nullptr;
    TSelFTForm* m_siteDialog = nullptr;
    QString m_keyField;
    QTimer* m_scrollTimer = nullptr;
    int m_level = 0;
};
