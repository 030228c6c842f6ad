/*
 * Wraps the Objective-C runtime C API behind the untyped Object, Selector and Implementation
 * handles from the header. The As helpers cast back to the runtime's types, and most entry points
 * return nullptr, "" or false for a nil class or object.
 */
#include "platform/macos/objc_runtime.h"

#include <dlfcn.h>
#include <objc/runtime.h>

#include <cstdint>
#include <cstdlib>

namespace macrt {

namespace {

Class AsClass(Object object) {
    return static_cast<Class>(object);
}
id AsId(Object object) {
    return static_cast<id>(object);
}
SEL AsSel(Selector selector) {
    return static_cast<SEL>(selector);
}

// The class's own method for the selector, not one it inherits.
Method FindOwnMethod(Object someClass, Selector selector) {
    // class_copyMethodList lists only this class's methods, not inherited ones. The array is the
    // caller's to free.
    if (!someClass) return nullptr;
    unsigned int count = 0;
    Method* methods = class_copyMethodList(AsClass(someClass), &count);
    Method found = nullptr;
    for (unsigned int i = 0; i < count && !found; ++i)
        if (sel_isEqual(method_getName(methods[i]), AsSel(selector))) found = methods[i];
    std::free(methods);
    return found;
}

}  // namespace

Object LookUpClass(const char* name) {
    return objc_lookUpClass(name);
}

Selector SelectorNamed(const char* name) {
    // sel_registerName registers a name it has not seen, so any name yields a selector.
    return const_cast<void*>(static_cast<const void*>(sel_registerName(name)));
}

std::string SelectorName(Selector selector) {
    const char* name = selector ? sel_getName(AsSel(selector)) : nullptr;
    // A nil selector or a name the runtime cannot give becomes "".
    return name ? name : "";
}

Object ClassOf(Object object) {
    return object ? object_getClass(AsId(object)) : nullptr;
}

Object SuperclassOf(Object someClass) {
    return someClass ? class_getSuperclass(AsClass(someClass)) : nullptr;
}

std::string ClassName(Object someClass) {
    const char* name = someClass ? class_getName(AsClass(someClass)) : nullptr;
    return name ? name : "";
}

Implementation ClassMethodImplementation(Object someClass, Selector selector) {
    // Asking for a selector the class lacks would hand back the runtime's forwarder.
    if (!someClass || !class_respondsToSelector(AsClass(someClass), AsSel(selector))) return nullptr;
    return reinterpret_cast<Implementation>(
        class_getMethodImplementation(AsClass(someClass), AsSel(selector)));
}

Implementation FindImplementation(Object receiver, Selector selector) {
    return receiver ? ClassMethodImplementation(ClassOf(receiver), selector) : nullptr;
}

bool HasOwnMethod(Object someClass, Selector selector) {
    return FindOwnMethod(someClass, selector) != nullptr;
}

Implementation ReplaceMethod(Object someClass, Selector selector, Implementation implementation,
                             const char* types) {
    // Not class_replaceMethod: GCC's runtime would replace an inherited method in the
    // superclass, for every other subclass too.
    if (Method own = FindOwnMethod(someClass, selector))
        return reinterpret_cast<Implementation>(
            method_setImplementation(own, reinterpret_cast<IMP>(implementation)));
    class_addMethod(AsClass(someClass), AsSel(selector), reinterpret_cast<IMP>(implementation), types);
    return nullptr;
}

bool AddMethod(Object someClass, Selector selector, Implementation implementation, const char* types) {
    return someClass &&
           class_addMethod(AsClass(someClass), AsSel(selector), reinterpret_cast<IMP>(implementation), types);
}

Object ReadObjectIvar(Object object, Object declaringClass, const char* name) {
    if (!object || !declaringClass) return nullptr;
    Ivar variable = class_getInstanceVariable(AsClass(declaringClass), name);
    return variable ? object_getIvar(AsId(object), variable) : nullptr;
}

bool WriteObjectIvar(Object object, const char* name, Object value) {
    if (!object) return false;
    Ivar variable = class_getInstanceVariable(object_getClass(AsId(object)), name);
    if (!variable) return false;
    object_setIvar(AsId(object), variable, AsId(value));
    return true;
}

Object AllocateClass(Object superclass, const char* name) {
    return objc_allocateClassPair(AsClass(superclass), name, 0);
}

bool AddObjectIvar(Object someClass, const char* name) {
    // class_addIvar takes alignment as a power of two: 8-byte pointers give 3 and 4-byte pointers
    // give 2.
    constexpr std::uint8_t kPointerAlignmentLog2 = sizeof(id) == 8 ? 3 : 2;
    return class_addIvar(AsClass(someClass), name, sizeof(id), kPointerAlignmentLog2, "@");
}

void RegisterClass(Object someClass) {
    objc_registerClassPair(AsClass(someClass));
}

Object CreateInstance(Object someClass) {
    // No extra bytes beyond the class's declared instance variables.
    return someClass ? class_createInstance(AsClass(someClass), 0) : nullptr;
}

Object LookUpObjectConstant(const char* symbol) {
    // dlsym gives the address of the global variable, so it is dereferenced to get the object
    // stored there.
    void* address = dlsym(RTLD_DEFAULT, symbol);
    return address ? *static_cast<Object*>(address) : nullptr;
}

Implementation LookUpFunction(const char* symbol) {
    return reinterpret_cast<Implementation>(dlsym(RTLD_DEFAULT, symbol));
}

Object MakeString(const std::string& text) {
    return SendToClass<Object>("NSString", "stringWithUTF8String:", text.c_str());
}

std::string ReadString(Object string) {
    // A nil string gets a null pointer from Send, which becomes "".
    const char* text = Send<const char*>(string, "UTF8String");
    return text ? text : "";
}

}  // namespace macrt
