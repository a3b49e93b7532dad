// bin/Lib/testdocs.so, module table DllFile "TestDocs.dll": the test trade
// document's entry form (documents/tests/TestDoc.h) on the sales return
// tables as the module "TSD1", so that tests open the trade document base
// by module code in a running shell. Built for tests only.

#include "documents/tests/TestDoc.h"

class TTestDocEntryForm : public TDocEntryForm {
    Q_OBJECT
public:
    TTestDocEntryForm() { m_modes = doctest::BuildTestDocForm(*this, doctest::ReturnType); }
    void DisplayModeAdded(int mode) override { doctest::SelectAddedMode(m_modes, *DataModule(), mode); }

private:
    QComboBox* m_modes = nullptr;
};

static void RegisterForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TTestDocEntryForm>();
}
TALLY_PLUGIN_FORMS(RegisterForms)

#include "TestDocPlugin.moc"
