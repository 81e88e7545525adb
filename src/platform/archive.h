#pragma once
// The object archive of the ladder document file: little-endian words, 8-bit strings with the
// one-byte / 0xFF + WORD / 0xFF 0xFF 0xFF + DWORD length forms, and objects preceded by class
// tags (the new-class tag 0xFFFF with schema and name the first time a class occurs, 0x8000 +
// class index afterwards). Classes and objects share one index counter, from 1, in the order of
// their first appearance.
//
// Reading never throws and never reads past the data: the first problem marks the archive
// failed, and every read after it answers zero or empty. Callers check failed() at the end.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cobject.h"

class Archive {
public:
    static constexpr uint16_t kNewClassTag = 0xFFFF;
    static constexpr uint16_t kClassTagFlag = 0x8000;
    static constexpr uint16_t kSchema = 1;
    static constexpr std::size_t kMaxClassNameLength = 63;

    // An archive that stores into an internal byte buffer.
    Archive();
    // An archive that loads from bytes, making objects through the factory.
    Archive(std::span<const uint8_t> data, ObjectFactory factory);

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    // Storing.
    void writeByte(uint8_t value);
    void writeWord(uint16_t value);
    void writeDword(uint32_t value);
    void writeBytes(const void* data, std::size_t size);
    void writeString(std::string_view text);
    void writeCount(std::size_t count);  // object-array count
    void writeObject(CObject& object);   // class tag, then the object's Serialize
    const std::vector<uint8_t>& bytes() const { return m_out; }

    // Loading.
    uint8_t readByte();
    uint16_t readWord();
    uint32_t readDword();
    bool readBytes(void* data, std::size_t size);
    std::string readString();
    // An object-array count; refused when it could not possibly fit in the bytes left.
    std::size_t readCount(std::size_t minimumBytesPerItem = 2);
    // Reads a class tag, makes the object and loads its fields. Null on failure. An object
    // that `accept` refuses fails the archive before any of its fields is read.
    std::unique_ptr<CObject> readObject(bool (*accept)(const CObject&) = nullptr);
    // Reads an object that must be of type T (or derived); anything else fails the archive.
    // The class is checked before the fields are loaded, so a container stored where an
    // element belongs cannot nest containers without end.
    template <class T>
    std::unique_ptr<T> readObjectOf() {
        std::unique_ptr<CObject> object =
            readObject([](const CObject& o) { return dynamic_cast<const T*>(&o) != nullptr; });
        if (!object) return nullptr;
        // `accept` has made sure of the class: no second look is needed.
        return std::unique_ptr<T>(static_cast<T*>(object.release()));
    }

    std::size_t remaining() const { return m_in.size() - m_pos; }
    std::size_t position() const { return m_storing ? m_out.size() : m_pos; }

    bool failed() const { return m_failed; }
    const std::string& error() const { return m_error; }
    void fail(const std::string& why);

private:
    bool need(std::size_t size);

    bool m_storing;
    std::vector<uint8_t> m_out;
    std::span<const uint8_t> m_in;
    std::size_t m_pos = 0;
    ObjectFactory m_factory;
    bool m_failed = false;
    std::string m_error;

    // Shared index counter: storing maps class names to indices; loading maps indices to
    // class names, and marks the indices that objects took.
    uint32_t m_nextIndex = 1;
    std::map<std::string, uint32_t, std::less<>> m_classIndex;
    std::map<uint32_t, std::string> m_classByIndex;
};
