#pragma once
// Finding a layout's T-objects by name and class, and the standard error when one is missing.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/RefCounter.h"
#include "screens/tobjects/TObjectContainer.h"
#include "screens/tobjects/TObjectList.h"

namespace vux {

struct GraphicPlacement;

// The placement of the object's graphic; nullptr when it has none.
GraphicPlacement* GraphicPlacementOf(TObject& object);

// "class vux::TText": the demangled name in the form the messages use.
template <class T>
std::wstring GetTObjectClassName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                     std::free);
    return L"class " + Utf8ToWide(status == 0 && demangled ? demangled.get() : typeid(T).name());
}

// The first T of the list whose name equals `name` exactly; `out` is left
// alone when there is none.
template <class T>
bool FindTObject(const TObjectList& list, const std::wstring& name, RefCounterPtr<T>& out) {
    for (const RefCounterPtr<TObject>& object : list.GetObjects()) {
        if (T* typed = dynamic_cast<T*>(object.Get()); typed && typed->GetName() == name) {
            out = typed;
            return true;
        }
    }
    return false;
}

// Like FindTObject, descending depth first into panels that are not T.
template <class T>
bool FindTObjectRecursive(const TObjectList& list, const std::wstring& name, RefCounterPtr<T>& out) {
    for (const RefCounterPtr<TObject>& object : list.GetObjects()) {
        if (T* typed = dynamic_cast<T*>(object.Get())) {
            if (typed->GetName() == name) {
                out = typed;
                return true;
            }
        } else if (auto* container = dynamic_cast<TObjectContainer*>(object.Get())) {
            if (FindTObjectRecursive(container->GetChildList(), name, out)) return true;
        }
    }
    return false;
}

template <class T>
[[noreturn]] void RaiseTObjectNotFound(const std::wstring& name) {
    throw Exception(L"T-object was not found: check the object name and type. ObjectName = " + name + L" (" +
                    GetTObjectClassName<T>() + L").");
}

// The first T of the list named `name`; a missing one raises the not-found error.
template <class T>
RefCounterPtr<T> RequireTObject(const TObjectList& list, const std::wstring& name) {
    RefCounterPtr<T> found;
    if (!FindTObject(list, name, found)) RaiseTObjectNotFound<T>(name);
    return found;
}

// Like RequireTObject, searching through the panels as FindTObjectRecursive does.
template <class T>
RefCounterPtr<T> RequireTObjectRecursive(const TObjectList& list, const std::wstring& name) {
    RefCounterPtr<T> found;
    if (!FindTObjectRecursive(list, name, found)) RaiseTObjectNotFound<T>(name);
    return found;
}

} // namespace vux
