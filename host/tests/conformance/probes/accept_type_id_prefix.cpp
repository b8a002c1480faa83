// A node type id from a prefix and an id.
#include <maya/MTypeId.h>

unsigned int probe() {
    const MTypeId id(0x00081000, 0x1);
    const MTypeId plain(0x00081001);
    return id == plain ? 0 : id.id();
}
