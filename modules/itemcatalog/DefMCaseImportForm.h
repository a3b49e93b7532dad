#pragma once
// "导入分类": an empty item class tree from the first sheet of a workbook
// (TSheetImportForm; columns by caption, a field name only as it stands).
//
// A level code is digits each followed by "." ("01.02."); one read without
// its final "." gets it. Its parent's level code and its depth follow from
// it (ParentOf). The check refuses, naming the row, a missing code, name
// or level code, a level code of other characters, a class code or level
// code repeated, a parent missing from the sheet, and a tree that already
// has classes (checked again inside the import's transaction). The import
// gives every class its id and its full name (its name), the prefix
// "code." when it has none, and IsLeaf true exactly for classes without
// sub-classes; all classes are stored in one transaction.

#include "framework/common/doctools/SheetImportForm.h"

class TDefMCaseImportForm : public TSheetImportForm {
    Q_OBJECT
public:
    explicit TDefMCaseImportForm(QWidget* parent = nullptr);

    QString RowFault() override;
    bool CheckRows() override;

    // levelCode with its final "."; its parent's level code (empty for a
    // top class) and its depth.
    struct Level {
        QString code;
        QString parent;
        int depth = 1;
    };
    static Level ParentOf(const QString& levelCode);
    // Digits each followed by ".", at least one segment.
    static bool WellFormed(const QString& levelCode);

protected:
    bool IsFlag(const QString& field) const override { return field == u"IsLeaf" || field == u"InFull"; }
    void NewRowDefaults(int rowsBefore) override;
    void RowRules(int rowsBefore) override;
    void Import() override;

private:
    // Whether classes of group 10 are stored.
    bool TreeHasClasses();
    platform::ClientDataSet* cdsStored = nullptr;
};
