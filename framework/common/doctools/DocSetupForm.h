#pragma once
// The column set-up of a document's line grid ("设置 - 凭证"): the list
// set-up's order, captions, widths and visibility plus, per column, how the
// document's summary view of lines treats it: "汇总" (group by it),
// "汇总取值" (the aggregate shown) and "空替换为" (what stands in for an
// empty value). On "确认" the rows go onto the line grid and all of them are
// saved as a binary data packet beside the line layout file, with the
// extension .itx; the document reads that file for its summary view.
//
// The rows take their structure from 0000.itf (client data folder, then the
// program's folder); when neither has it, it is created empty in the client
// data folder from the structure of ENV_EnvDataObject, the program's folder
// being read-only once installed.

#include "framework/BrowseSetupForm.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QMenu;

class TDocSetupForm : public TBrowseSetupForm {
    Q_OBJECT
public:
    static constexpr int MaxShownRows = 25;

    explicit TDocSetupForm(QWidget* parent = nullptr, platform::remote::ServerConnection* connection = nullptr);
    ~TDocSetupForm() override;

    // ---- set by the caller before LoadColumns
    // Full path of the line layout file (.its); the set-up file is the same
    // path ending in "itx". Built from the session when empty.
    QString LayoutFileName;
    // The document's line dataset; its provider name is the catalogue key.
    platform::ClientDataSet* LineDataSet = nullptr;
    QString ObjTypeCode;
    // The header dataset, shown read-only on the page "凭证".
    void SetDataSet(platform::ClientDataSet* headerDataSet);
    // The template rows, then one row per column of the view (internal
    // columns only in design mode), the sum settings of a saved set-up file
    // copied by ColumnName, numbered 0, 1, 2 ... Throws when the template
    // cannot be read or made.
    void LoadColumns(platform::ui::GridView* view);
    platform::ui::GridView* LineGridView() const { return ListGridView(); }

    // "确认": the rows onto the grid, then SaveSetup; closes with OK. When
    // saving fails the grid is already changed and the dialog stays open.
    void Confirm() override;
    // Resolves "空替换为" into SumNullTo and writes every row to the set-up
    // file, making its folder level by level ("创建目录 … 失败").
    void SaveSetup();
    // "选择全部(&A)": every row shown that the user may set up, internal
    // ones hidden. "取消全部选择(&L)": every row hidden.
    void SelectAll();
    void SelectNone();

    // The set-up file beside a layout file: its last three characters
    // replaced by "itx".
    static QString SetupFileName(const QString& layoutFileName);
    // The layout file of a document's line grid under a client data folder.
    static QString DefaultLayoutFileName(const QString& installPath, const QString& language,
                                         const QString& objType, int gridTag);
    // "空替换为" resolved against the rows: "[x]" names the column whose
    // ColumnName, else whose Caption, is x (its ColumnName; empty when none
    // is); "[[..." and any other text stay as typed.
    QString ResolveNullTo(const QString& typed);

    platform::ClientDataSet* cdsSumCase() const { return m_sumCase; }
    platform::ClientDataSet* cdsSumDef() const { return m_sumDef; }
    QMenu* PopupMenu() const { return m_menu; }

protected:
    QString TemplateFile() override;
    QString CatalogueCommand() const override;
    int BaseWidth() const override;
    int ShownRows(int rowCount) const override;
    void showEvent(QShowEvent* event) override;

private:
    void FillHeader();
    // The pages over the whole width, the buttons in a row below them.
    void Arrange();

    platform::ClientDataSet* m_header = nullptr;
    platform::ClientDataSet* m_sumCase = nullptr;
    platform::ClientDataSet* m_sumDef = nullptr;
    QMenu* m_menu = nullptr;
    QWidget* m_headerPanel = nullptr;
    QList<std::pair<QString, QLineEdit*>> m_headerEdits;
    QCheckBox* m_printed = nullptr;
};
