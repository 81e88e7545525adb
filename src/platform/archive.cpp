/*
 * Stores objects into a growing byte buffer, or loads them from a block of bytes, with the low
 * byte first. Both directions number classes and objects with one running counter, so they must
 * advance it at the same points or later class tags name the wrong class. Loading errors are
 * sticky: after the first one, reads return zero or empty values and consume nothing, so a caller
 * can read several fields and check once.
 */
#include "platform/archive.h"

#include <cstring>

Archive::Archive() : m_storing(true) {}

// The bytes are viewed, not copied, so they must outlive the archive.
Archive::Archive(std::span<const uint8_t> data, ObjectFactory factory)
    : m_storing(false), m_in(data), m_factory(std::move(factory)) {}

void Archive::fail(const std::string& why) {
    // Only the first reason is kept, as later failures merely follow from it.
    if (!m_failed) {
        m_failed = true;
        m_error = why;
    }
}

// ---- storing ----

void Archive::writeByte(uint8_t value) { m_out.push_back(value); }

void Archive::writeWord(uint16_t value) {
    m_out.push_back(static_cast<uint8_t>(value & 0xFF));
    m_out.push_back(static_cast<uint8_t>(value >> 8));
}

void Archive::writeDword(uint32_t value) {
    writeWord(static_cast<uint16_t>(value & 0xFFFF));
    writeWord(static_cast<uint16_t>(value >> 16));
}

void Archive::writeBytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_out.insert(m_out.end(), p, p + size);
}

void Archive::writeString(std::string_view text) {
    const std::size_t n = text.size();
    // Short lengths take one byte, and 0xFF announces a word: 300 is written as FF 2C 01. A word
    // of 0xFFFF in turn announces a 32-bit length, so lengths that would collide with a marker use
    // the longer form.
    if (n < 0xFF) {
        writeByte(static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {
        writeByte(0xFF);
        writeWord(static_cast<uint16_t>(n));
    } else {
        writeByte(0xFF);
        writeWord(0xFFFF);
        writeDword(static_cast<uint32_t>(n));
    }
    writeBytes(text.data(), n);
}

void Archive::writeCount(std::size_t count) {
    // 0xFFFF is the marker for the long form, so a count of exactly 65535 is already written as a
    // double word.
    if (count < 0xFFFF) {
        writeWord(static_cast<uint16_t>(count));
    } else {
        writeWord(0xFFFF);
        writeDword(static_cast<uint32_t>(count));
    }
}

void Archive::writeObject(CObject& object) {
    const std::string_view name = object.GetClassName();
    auto it = m_classIndex.find(name);
    if (it == m_classIndex.end()) {
        writeWord(kNewClassTag);
        writeWord(kSchema);
        writeWord(static_cast<uint16_t>(name.size()));
        writeBytes(name.data(), name.size());
        // The class takes an index before its first object does. With the counter at 1, the class
        // gets 1 and the object 2; the next object of that class writes kClassTagFlag | 1 and gets
        // 3.
        m_classIndex.emplace(std::string(name), m_nextIndex++);
    } else {
        writeWord(static_cast<uint16_t>(kClassTagFlag | it->second));
    }
    // Must happen before Serialize, because nested objects written there take the following
    // indexes.
    ++m_nextIndex;  // the object's own index
    object.Serialize(*this);
}

// ---- loading ----

bool Archive::need(std::size_t size) {
    if (m_failed) return false;
    if (remaining() < size) {
        fail("the file ends too early");
        return false;
    }
    return true;
}

uint8_t Archive::readByte() {
    if (!need(1)) return 0;
    return m_in[m_pos++];
}

uint16_t Archive::readWord() {
    if (!need(2)) return 0;
    const uint16_t v = static_cast<uint16_t>(m_in[m_pos] | (m_in[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

uint32_t Archive::readDword() {
    // Checking all four bytes first means that a short file fails here without half of the value
    // being consumed.
    if (!need(4)) return 0;
    const uint32_t lo = readWord();
    const uint32_t hi = readWord();
    return lo | (hi << 16);
}

bool Archive::readBytes(void* data, std::size_t size) {
    if (!need(size)) {
        // The caller's buffer is cleared on failure, so it never holds uninitialised bytes.
        if (size) std::memset(data, 0, size);
        return false;
    }
    if (size) std::memcpy(data, m_in.data() + m_pos, size);
    m_pos += size;
    return true;
}

std::string Archive::readString() {
    std::size_t n = readByte();
    if (n == 0xFF) {
        n = readWord();
        if (n == 0xFFFF) n = readDword();
    }
    // The length comes from the file, so it is checked against the remaining bytes before the
    // string is allocated.
    if (m_failed || !need(n)) return {};
    std::string text(reinterpret_cast<const char*>(m_in.data() + m_pos), n);
    m_pos += n;
    return text;
}

std::size_t Archive::readCount(std::size_t minimumBytesPerItem) {
    std::size_t n = readWord();
    if (n == 0xFFFF) n = readDword();
    if (m_failed) return 0;
    // Stops a damaged count from causing a huge allocation. With 100 bytes left and at least 8 per
    // item, 12 is the largest count accepted; dividing avoids the overflow a multiplication could
    // have. A minimum of 0 skips the test.
    if (minimumBytesPerItem && n > remaining() / minimumBytesPerItem) {
        fail("a count larger than the file");
        return 0;
    }
    return n;
}

std::unique_ptr<CObject> Archive::readObject(bool (*accept)(const CObject&)) {
    const uint16_t tag = readWord();
    if (m_failed) return nullptr;
    std::string className;
    if (tag == kNewClassTag) {
        const uint16_t schema = readWord();
        const uint16_t length = readWord();
        if (m_failed) return nullptr;
        if (schema != kSchema) {
            fail("schema " + std::to_string(schema));
            return nullptr;
        }
        if (length == 0 || length > kMaxClassNameLength) {
            fail("class name length " + std::to_string(length));
            return nullptr;
        }
        if (!need(length)) return nullptr;
        className.assign(reinterpret_cast<const char*>(m_in.data() + m_pos), length);
        m_pos += length;
        // Registered under the same index that writeObject assigned, so later tags for this class
        // find the name.
        m_classByIndex.emplace(m_nextIndex++, className);
    } else if (tag & kClassTagFlag) {
        const uint32_t index = tag & 0x7FFF;
        auto it = m_classByIndex.find(index);
        if (index == 0 || it == m_classByIndex.end()) {
            fail("class index " + std::to_string(index));
            return nullptr;
        }
        className = it->second;
    } else {
        // A null tag or a reference to an object already read: nothing a saved document holds.
        fail("object reference " + std::to_string(tag));
        return nullptr;
    }
    std::unique_ptr<CObject> object = m_factory ? m_factory(className) : nullptr;
    if (!object) {
        fail("unknown class " + className);
        return nullptr;
    }
    // Tested before Serialize, so an object of an unwanted class never reads from the archive.
    if (accept && !accept(*object)) {
        fail("unexpected class " + className);
        return nullptr;
    }
    // Mirrors the step in writeObject: the object takes its index before its nested objects are
    // read.
    ++m_nextIndex;
    object->Serialize(*this);
    // A partly read object is destroyed here and never reaches the caller.
    if (m_failed) return nullptr;
    return object;
}
