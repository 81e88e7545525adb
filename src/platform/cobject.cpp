/*
 * The default Serialize neither reads nor writes any field.
 */
#include "platform/cobject.h"

void CObject::Serialize(Archive&) {}
