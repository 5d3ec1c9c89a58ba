// The symbol libraries: the plan and 3D symbols of the component kinds,
// and how a component takes the parts of its symbol.
#include "model/model.h"

DesignObject* gSymbols2D = nullptr;
DesignObject* gSymbols3D = nullptr;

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
