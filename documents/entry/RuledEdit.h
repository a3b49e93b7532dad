#pragma once
// A header editor of the bills whose entered value goes through a rule of
// the data module (Write: the date validation that renumbers a new bill,
// the partner code rule that writes the partner fields, a finance bill's
// typed account or rate), not straight into the field; without a rule it
// writes the field itself.

#include "platform/data/Field.h"

#include <functional>

template <class Editor>
class TRuledEdit : public Editor {
public:
    using Editor::Editor;
    std::function<void(platform::Field&, const platform::Variant&)> Write;

protected:
    void WriteField(platform::Field& field, const platform::Variant& value) override
    {
        if (Write)
            Write(field, value);
        else
            Editor::WriteField(field, value);
    }
};
