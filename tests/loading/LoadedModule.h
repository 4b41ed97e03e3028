#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <stdexcept>

/// The module, opened as a host that knows only its path would open it. Checks that closing it unloads it.
class LoadedModule {
public:
    LoadedModule() : m_handle(dlopen(MODULE_PATH, RTLD_NOW | RTLD_LOCAL))
    {
        if (m_handle == nullptr) {
            throw std::runtime_error(dlerror());
        }
    }

    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    ~LoadedModule()
    {
        EXPECT_EQ(dlclose(m_handle), 0);
        EXPECT_EQ(dlopen(MODULE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stays loaded";
    }

    template <class Function>
    Function* Export(const char* name) const
    {
        void* address = dlsym(m_handle, name);
        if (address == nullptr) {
            throw std::runtime_error(dlerror());
        }
        return reinterpret_cast<Function*>(address);
    }

private:
    void* m_handle;
};
