#pragma once
// TStatementBookTempletBForm ("财务报表模板", object type 2090, module
// F090): the statement templates. The user picks a template type and a
// template; the form lists the template's items (group, item, line number,
// formula text; olive subtotals, navy parents lighter by level) with a
// read-only detail panel, and runs the template commands of TemplateStore:
// delete an item with its subtree ("删除项目", a leaf's button), delete a
// template ("删除报表"), create, rename and copy a template through the
// header editor (TStatementBookTempletAForm), export ("导出", a .trp file) and import ("导入"),
// and rebuild every formula text ("刷新公式"). Every command that writes
// needs the full level on 2090; a lower level browses. After a failed
// command the form shows the server's text and reloads templates and
// items from the server, reselecting what it can.
//
// Opening mends the value types (MendValueTypes).

#include "framework/QXCustomChildForm.h"

#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;

namespace platform::ui {
class GridStyle;
class GridView;
} // namespace platform::ui

class TStatementBookTempletBForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    explicit TStatementBookTempletBForm(QWidget* parent = nullptr);
    ~TStatementBookTempletBForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    // "DataFind", "sbSortBy" and "sbAccessories" off; "BillSetup" only
    // with the session's DesignModule.
    void UpdateShellActions() override;

    // The type box (1 to 4; 0 none) and the template box (0 none).
    void ChooseType(int type);
    void ChooseTemplate(int tempID);
    int CurrentType() const;
    int CurrentTemplate() const;
    // Reopens the items of the chosen template and recomputes the states.
    void LoadItems();
    // Reopens the templates (after a failure or an import) and reselects
    // type and template where they still exist.
    void ReloadTemplates(int type, int tempID);
    void UpdateStates();

    // "创建新报表", "修改报表名称" and "复制": the header editor over a new,
    // the current or a copied row; OK saves (TemplateStore::SaveTemplate),
    // Cancel discards the row's changes.
    enum class TemplateEdit { Create, Rename, Copy };
    void EditTemplate(TemplateEdit mode);
    // Runs the header editor (bound and opened); tests replace it.
    std::function<bool(class TStatementBookTempletAForm&)> RunHeaderEditor;
    class TStatementBookTempletAForm* HeaderEditor();

    // "添加同级项目", "添加下级项目" and "修改项目": the item editor
    // (TStatementBookTempletMForm); after a save the list reloads and goes
    // to the saved item.
    enum class ItemEdit { Sibling, Child, Edit };
    void EditItem(ItemEdit mode);
    // Runs the item editor (inputs set, opened); tests replace it.
    std::function<void(class TStatementBookTempletMForm&)> RunItemEditor;
    class TStatementBookTempletMForm* ItemEditor();

    void DeleteItem();
    void DeleteTemplate();
    void ExportTemplate();
    void ImportTemplate();
    void RefreshFormulas();

    // The file dialogs; tests replace them (an empty answer cancels).
    std::function<QString(const QString& proposed)> AskSaveName;
    std::function<QString()> AskOpenName;

    // The one-shot 200 ms timer of the command states.
    class QTimer* Timer = nullptr;

    platform::ClientDataSet* cdsTemp = nullptr;
    platform::ClientDataSet* cdsData = nullptr;
    QComboBox* edTempType = nullptr;
    QComboBox* edTempDesc = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLabel* lbEmpty = nullptr;
    QPushButton* btnAppendTemp = nullptr;
    QPushButton* btnEditTemp = nullptr;
    QPushButton* btnDeleteTemp = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnFirst = nullptr;
    QPushButton* btnPrior = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnLast = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnRefreshValueDesc = nullptr;
    QPushButton* btnDeleteItem = nullptr;
    QPushButton* btnNewItem = nullptr;
    QPushButton* btnNewChild = nullptr;
    QPushButton* btnEditItem = nullptr;
    // The detail panel.
    QLineEdit* edItemName = nullptr;
    QLineEdit* edItemNameFC = nullptr;
    QLineEdit* edCoteNum = nullptr;
    QLineEdit* edLineNum = nullptr;
    QLineEdit* edIndent = nullptr;
    QLineEdit* edLevels = nullptr;
    QPlainTextEdit* edValueDesc = nullptr;
    QCheckBox* ckTextTitle = nullptr;
    QCheckBox* ckSubtotal = nullptr;
    QCheckBox* ckConst = nullptr;
    QCheckBox* ckDummyTitle = nullptr;

private:
    void FillTemplates();
    void ShowDetail();
    void Failed(const std::exception& e);
    bool Full() const { return AccessLevel() == 1; }
    QString ItemText(const char* field) const;

    platform::ui::GridStyle* m_subtotal = nullptr;
    QList<platform::ui::GridStyle*> m_levels;
    bool m_loading = true;
    class TStatementBookTempletAForm* m_header = nullptr;
    class TStatementBookTempletMForm* m_item = nullptr;
};
