#pragma once
// Root of every object that the ladder document file stores: it names its class (the name that
// the file records) and reads or writes its own fields.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Archive;

class CObject {
public:
    virtual ~CObject() = default;
    // The class name under which the object is stored ("CLadPage", "CNOCElm" ...).
    virtual const char* GetClassName() const = 0;
    virtual void Serialize(Archive& ar);
};

// Makes a default-constructed object of a stored class name, or nullptr for an unknown name.
using ObjectFactory = std::function<std::unique_ptr<CObject>(std::string_view className)>;
