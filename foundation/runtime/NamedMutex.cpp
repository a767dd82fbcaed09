/*
 * Takes a lock named across processes and builds the single-instance guard's name from the module
 * path. Every start of the same program therefore contends for one lock, and only the first start
 * holds it.
 */
#include "foundation/runtime/NamedMutex.h"

#include "platform/runtime/ModulePath.h"

int CNamedMutex::Open(const std::string& name)
{
    Close();
    // Only a host result of 1 maps to 1; any other result, failure included, reports 0.
    return m_Lock.Open(name) == 1 ? 1 : 0;
}

std::string CSingleInstanceGuard::MakeMutexName(const std::string& modulePath)
{
    std::string name = modulePath;
    for (char& c : name)
        if (c == '\\')
            c = '+';
    return name;
}

CSingleInstanceGuard::CSingleInstanceGuard()
{
    // "./Foo" and "../probe/Foo" start one program: they must share the lock.
    std::string modulePath;
    if (GetCanonicalModulePath(modulePath))
        m_FirstInstance = Open(MakeMutexName(modulePath)) == 0;
}

CSingleInstanceGuard::CSingleInstanceGuard(const std::string& modulePath)
{
    // Open returning 0 means no other holder was found, so this instance is the first.
    m_FirstInstance = Open(MakeMutexName(modulePath)) == 0;
}
