// Common macros of the engine layer: namespace, create functions, synthesized accessors.
#pragma once

#include <cassert>
#include <cstddef>

// The selector macros in CCObject.h cast to cc::SEL_ types, so these macros must keep the
// namespace name cc.
#define NS_CC_BEGIN namespace cc {
#define NS_CC_END }
// Expands without a trailing semicolon, so callers write USING_NS_CC; as a statement.
#define USING_NS_CC using namespace cc

// A string-literal message is always non-null, so it never changes the result. It only appears in
// the failed expression text. Like assert, it compiles to nothing under NDEBUG.
#define CCAssert(cond, msg) assert((cond) && (msg))

// static T* create(): new, init(), autorelease; or delete and null when init fails.
#define CREATE_FUNC(__TYPE__)                 \
    static __TYPE__* create() {               \
        __TYPE__* pRet = new __TYPE__();      \
        if (pRet && pRet->init()) {           \
            pRet->autorelease();              \
            return pRet;                      \
        }                                     \
        delete pRet;                          \
        return NULL;                          \
    }

// Deleting a null pointer is a no-op in C++, and the pointer is zeroed afterwards, so a second use
// is harmless. The do/while(0) wrapper lets each of these macros act as one statement after an if
// without braces.
#define CC_SAFE_DELETE(p)       do { delete (p); (p) = 0; } while (0)
#define CC_SAFE_DELETE_ARRAY(p) do { delete[] (p); (p) = 0; } while (0)
// Leaves the pointer value unchanged after the release. CC_SAFE_RELEASE_NULL also zeroes it.
#define CC_SAFE_RELEASE(p)      do { if (p) { (p)->release(); } } while (0)
#define CC_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = 0; } } while (0)
#define CC_SAFE_RETAIN(p)       do { if (p) { (p)->retain(); } } while (0)
// Expands to a bare break, so it is only valid inside a loop or switch, typically a do { } while
// (0) block.
#define CC_BREAK_IF(cond)       if (cond) break

// One virtual getter/setter pair; the setter stores the value (a pointer without a reference).
#define CC_SYNTHESIZE(varType, varName, funName)                      \
protected:                                                            \
    varType varName;                                                  \
public:                                                               \
    virtual varType get##funName(void) const { return varName; }      \
    virtual void set##funName(varType var) { varName = var; }

// Declares the field protected and only a getter. Like the other synthesize macros, it leaves the
// access level at public for the members that follow.
#define CC_SYNTHESIZE_READONLY(varType, varName, funName)             \
protected:                                                            \
    varType varName;                                                  \
public:                                                               \
    virtual varType get##funName(void) const { return varName; }

// The getter returns a const reference to the field itself. The setter copies from a const
// reference, so large value types avoid extra copies.
#define CC_SYNTHESIZE_PASS_BY_REF(varType, varName, funName)              \
protected:                                                                \
    varType varName;                                                      \
public:                                                                   \
    virtual const varType& get##funName(void) const { return varName; }   \
    virtual void set##funName(const varType& var) { varName = var; }

// Setter retains the new object and releases the old one.
#define CC_SYNTHESIZE_RETAIN(varType, varName, funName)               \
private:                                                              \
    varType varName;                                                  \
public:                                                               \
    virtual varType get##funName(void) const { return varName; }      \
    virtual void set##funName(varType var) {                          \
        if (varName != var) {                                         \
            CC_SAFE_RETAIN(var);                                      \
            CC_SAFE_RELEASE(varName);                                 \
            varName = var;                                            \
        }                                                             \
    }
