#pragma once
// TPrtBrowseChildForm ("PRTB", "打印预览"): the list print form. A list
// hands it its rows ("D" "DATA"), its heading record ("D" "WHERE"), column
// captions ("D" "COLUMNSNAME"), a template id ("Value" "TemplateID") and
// "R" (with "KeyFieldName"), after "O" (title, object type) and, for one
// report per record, "S" ("MPRINT" or "XMLData" with the record key
// field). "R" chooses the template and renders: the template fetched from
// the server (a local copy in prtm/, or null.prm), variables from the
// session, filler rows to whole pages or page groups per document, then
// the preview. The template catalogue and its commands are the shared
// TPrtChildForm's. See modules/printbay/README.md.

#include "modules/printbay/PrtChildForm.h"

class TPrtBrowseChildForm : public TPrtChildForm {
    Q_OBJECT
public:
    explicit TPrtBrowseChildForm(QWidget* parent = nullptr);
    ~TPrtBrowseChildForm() override;

    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    void PrepareModule(bool& canShow) override;
    void Print() override;

    platform::ClientDataSet& Data() const { return *cdsData; }
    platform::ClientDataSet& Where() const { return *cdsWhere; }
    void Render(bool reload) override;
    void First() override;
    void Prior() override;
    void Next() override;
    void Last() override;
    // Prints as sbPrint does.
    void PrintAll() override;

private:
    void FillRows();
    void BuildCurrentRecord();
    void UpdateNavigation();
    void AfterMove();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsWhere = nullptr;
    platform::ClientDataSet* cdsColumnsName = nullptr;
    platform::ClientDataSet* cdsDatas = nullptr;
    platform::ClientDataSet* cdsWheres = nullptr;

    QString m_keyFieldName;
    bool m_multiRecord = false;
    bool m_packetPerRecord = false;
    QString m_recordKeyField;
    QString m_whereStructure, m_dataStructure;
    int m_receivedRows = 0;
};
