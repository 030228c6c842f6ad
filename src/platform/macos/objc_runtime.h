// The few Objective-C runtime calls the macOS procedures make, in plain C++: classes
// and selectors by name, messages sent through the receiving method's implementation
// pointer with their real argument and result types, method replacement, instance
// variables and classes made at run time. objc_runtime.cpp is the only file that sees
// <objc/runtime.h>; it builds against Apple's runtime and against GCC's libobjc, where
// the tests register stand-in classes that record what they are sent.
#pragma once

#include <string>

namespace macrt {

using Object = void*;  // an object or a class; nullptr is nil
using Selector = void*;
// A method's implementation; cast to its real type before calling it.
using Implementation = void (*)();

// Cocoa's BOOL (a signed char on x86-64) and its geometry records, laid out as Cocoa
// lays them out (CGFloat and NSInteger are 64 bits wide there).
using ObjcBool = signed char;
inline constexpr ObjcBool kYes = 1;
inline constexpr ObjcBool kNo = 0;
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};
struct OperatingSystemVersion {
    long major = 0;
    long minor = 0;
    long patch = 0;
};

Object LookUpClass(const char* name);  // nullptr when the class does not exist
Selector SelectorNamed(const char* name);
std::string SelectorName(Selector selector);
Object ClassOf(Object object);  // the class of an object, the metaclass of a class
Object SuperclassOf(Object someClass);
std::string ClassName(Object someClass);

// The implementation an object's class would run for the selector (inherited ones
// included); nullptr when the object is nil or does not respond to it.
Implementation FindImplementation(Object receiver, Selector selector);
// The implementation a class runs for the selector (inherited included); nullptr when
// it has none.
Implementation ClassMethodImplementation(Object someClass, Selector selector);
bool HasOwnMethod(Object someClass, Selector selector);

// Makes the implementation the class's own method for the selector and returns the
// one the class's own method had, nullptr when it had no own method (an inherited one
// stays with the superclass, untouched).
Implementation ReplaceMethod(Object someClass, Selector selector, Implementation implementation,
                             const char* types);
// Adds a method the class does not have itself; false when it has one.
bool AddMethod(Object someClass, Selector selector, Implementation implementation, const char* types);

template <typename Function>
Implementation AsImplementation(Function* function) {
    return reinterpret_cast<Implementation>(function);
}

// The object-valued instance variable `name` as `declaringClass` (or a superclass of
// it) declares it; nullptr when there is none.
Object ReadObjectIvar(Object object, Object declaringClass, const char* name);
bool WriteObjectIvar(Object object, const char* name, Object value);

// A new class under the superclass (a root class for nullptr); nullptr when the name is
// taken. Methods and instance variables are added before RegisterClass.
Object AllocateClass(Object superclass, const char* name);
bool AddObjectIvar(Object someClass, const char* name);
void RegisterClass(Object someClass);
// A bare instance (what a root class's +alloc makes).
Object CreateInstance(Object someClass);

// A global object constant of the system's libraries by its symbol name (such as a
// dictionary key); nullptr when it is not there.
Object LookUpObjectConstant(const char* symbol);
// A C function of the system's libraries by its symbol name.
Implementation LookUpFunction(const char* symbol);

// Sends the message with these exact argument types and result type, as
// [receiver selector...] would. Messages to nil and selectors the receiver does not
// answer give the result type's zero, as a message to nil does.
template <typename Result, typename... Arguments>
Result Send(Object receiver, const char* selector, Arguments... arguments) {
    const Selector name = SelectorNamed(selector);
    const Implementation implementation = FindImplementation(receiver, name);
    if (!implementation) return Result();
    auto method = reinterpret_cast<Result (*)(Object, Selector, Arguments...)>(implementation);
    return method(receiver, name, arguments...);
}

// A message to the class named `className`.
template <typename Result, typename... Arguments>
Result SendToClass(const char* className, const char* selector, Arguments... arguments) {
    return Send<Result>(LookUpClass(className), selector, arguments...);
}

// Strings: an autoreleased NSString from UTF-8, and the UTF-8 of an NSString ("" for nil).
Object MakeString(const std::string& text);
std::string ReadString(Object string);

}  // namespace macrt
