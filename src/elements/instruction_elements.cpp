/*
 * Makes the archive fail with a message naming the element class whose fields cannot be read or
 * written.
 */
#include "elements/instruction_elements.h"

#include <string>

#include "platform/archive.h"

void RefuseRecordWithoutFields(Archive& ar, const char* className) {
    ar.fail(std::string("the fields of ") + className + " are not supported by this version");
}
