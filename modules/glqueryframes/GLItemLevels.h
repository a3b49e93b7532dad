#pragma once
// The level entry of the auxiliary-item strips (item and detail levels)
// and of the detail level chooser: an editor with a spin button beside it
// over one integer field of a record. A positive level (at most 100) is
// stored and shown right-aligned; 0, a negative or an empty value empties
// the field ("最低级", the lowest level, shown left-aligned) and sets the
// spin button to 0. Before the user spins, the spin button takes the
// stored level so that spinning starts from it.

class QSpinBox;

namespace platform {
class ClientDataSet;
class Variant;
} // namespace platform
namespace platform::ui {
class MaskEdit;
}

namespace glqueryframes {

inline constexpr int kMaxItemLevels = 100;

// A typed level text as a number (empty or no number: 0).
int TypedLevels(const platform::Variant& value);
// Stores value into field of record (put into edit when browsing) and shows it.
void TakeLevels(QSpinBox* spin, platform::ui::MaskEdit* edit, platform::ClientDataSet& record, const char* field,
                int value);
// The spin button takes the stored level (0 when empty).
void ShowLevels(QSpinBox* spin, const platform::ClientDataSet& record, const char* field);

} // namespace glqueryframes
