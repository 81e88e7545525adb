#include "app/palette_tools.h"

#include <map>

#include "model/basic_elm.h"
#include "model/element_kinds.h"
#include "platform/archive.h"

bool IsToolAvailable(int type) {
    // Asked on every idle tick for 61 buttons; the answer is fixed for the life of the process.
    static std::map<int, bool> known;
    if (const auto it = known.find(type); it != known.end()) return it->second;
    const auto element = CreateElement(type);
    Archive probe;
    element->Serialize(probe);
    const bool storable = !probe.failed();
    known.emplace(type, storable);
    return storable;
}
