// The symbol libraries: the plan and 3D symbols of the component kinds,
// and how a component takes the parts of its symbol.
#include "model/model.h"
#include "ui/ui.h"

DesignObject* gSymbols2D = nullptr;
DesignObject* gSymbols3D = nullptr;

namespace {

// One copy of a symbol part in the component's parts: kind 111, deselected.
// A group is not a part; its copy would belong to nothing and is dropped.
void CopySymbolPart(DesignObject* source, DesignObject* component, const float* offset)
{
    DesignObject* copy = DuplicateObject(source, nullptr, nullptr, offset, 0,
                                         kDuplicateWithoutChildren);
    if (!copy) return;
    if (copy->kind == kKindGroup) {
        FreeDesignObject(copy);
        return;
    }
    AppendSymbolPart(copy, component);
    copy->kind = kKindInternal111;
    SetObjectSelected(copy, 2, 0);
}

}  // namespace

bool IsCentredInDepth(int kind)
{
    switch (kind) {
    case 68: case 69: case 71: case 72: case 79: case 80: case 81: case 82:
    case 88: case 98: case 110:
        return true;
    default:
        return kind >= 117 && kind <= 123;
    }
}

DesignObject* AppendSymbolPart(DesignObject* part, DesignObject* component)
{
    if (!part || !component || part->kind == kKindGroup) return part;
    part->next = nullptr;
    DesignObject* last = component->firstPart;
    while (last && last->next) last = last->next;
    part->prev = last;
    if (last) last->next = part;
    else component->firstPart = part;
    return part;
}

bool IsLibraryComponentKind(int kind)
{
    return IsCentredInDepth(kind);
}

void PlaceLibrarySymbolParts(DesignObject* component, int32_t key, const float* offset)
{
    if (!gCurrentDesign || !component || !offset) return;
    DesignObject* node = gSymbols3D;
    while (node && node->kind != key) node = node->next;
    for (DesignObject* part = node ? node->firstChild : nullptr; part; part = part->next) {
        CopySymbolPart(part, component, offset);
        for (DesignObject* child = part->firstChild; child; child = child->next)
            CopySymbolPart(child, component, offset);
    }
    InvalidatePlanView();
}
