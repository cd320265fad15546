/*
 * Turns a colour value into plain RGB. A value whose top byte is not $FF passes through unchanged.
 * A system colour looks up a palette role by its low byte and reads that role from the
 * application's current palette, converted back with FromQRgb.
 */
#include "Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Group and role together are the key that QPalette::color needs.
struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The desktop roles closest to each system colour index; an index with no role gives black.
bool RoleOf(int index, SystemRole& out) {
    using P = QPalette;
    static const SystemRole roles[] = {
        {P::Active, P::Button},
        {P::Active, P::Window},
        {P::Active, P::Highlight},
        {P::Inactive, P::Mid},
        {P::Active, P::Window},
        {P::Active, P::Base},
        {P::Active, P::Shadow},
        {P::Active, P::WindowText},
        {P::Active, P::Text},
        {P::Active, P::HighlightedText},
        {P::Active, P::Button},
        {P::Inactive, P::Button},
        {P::Active, P::Mid},
        {P::Active, P::Highlight},
        {P::Active, P::HighlightedText},
        {P::Active, P::Button},
        {P::Active, P::Mid},
        {P::Disabled, P::Text},
        {P::Active, P::ButtonText},
        {P::Inactive, P::WindowText},
        {P::Active, P::Light},
        {P::Active, P::Shadow},
        {P::Active, P::Midlight},
        {P::Active, P::ToolTipText},
        {P::Active, P::ToolTipBase},
        {P::Active, P::NoRole},
        {P::Active, P::Link},
        {P::Active, P::Highlight},
        {P::Inactive, P::Mid},
        {P::Active, P::Highlight},
        {P::Active, P::Window},
    };
    // An index past the table, or an entry marked NoRole, gives false and leaves out untouched.
    if (index < 0 || index >= int(std::size(roles)) || roles[index].role == P::NoRole) return false;
    out = roles[index];
    return true;
}

} // namespace

TColor ColorToRGB(TColor color) {
    if ((static_cast<unsigned>(color) & 0xFF000000u) != 0xFF000000u) return color;
    SystemRole role;
    // Only the low byte indexes the table; the two middle bytes are ignored.
    if (!RoleOf(static_cast<int>(color & 0xFF), role)) return clBlack;
    // The palette is read on each call, so a palette change shows at the next conversion.
    const QPalette palette = QGuiApplication::palette();
    return FromQRgb(palette.color(role.group, role.role).rgb());
}
