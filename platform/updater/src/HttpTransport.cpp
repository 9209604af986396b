#include "HttpTransport.h"

#include <fmt/format.h>

#include <dlfcn.h>
#include <link.h>

#include <filesystem>

namespace updater {

namespace {

struct LoadedModule {
    HttpTransportFactory* factory = nullptr;
    std::string error;
};

// Whether the updater's code is built into the program rather than in a library of its own.
bool inProgram(const void* code) {
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(code, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || !map) return false;
    return map->l_prev == nullptr; // the loader lists the program first
}

LoadedModule load() {
    const auto* code = reinterpret_cast<const void*>(&makeHttpTransport);
    // Built into a program, the module lies with the program's libraries: the loader finds it by
    // name along the program's library path, as it found them.
    std::filesystem::path path = httpTransportModuleName;
    if (!inProgram(code)) {
        Dl_info self{};
        if (dladdr(code, &self) == 0 || !self.dli_fname)
            return {nullptr, "The updater library could not find its own folder."};
        path = std::filesystem::path(self.dli_fname).parent_path() / httpTransportModuleName;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return {nullptr, fmt::format("The network module could not be loaded: {}", dlerror())};
    auto* factory = reinterpret_cast<HttpTransportFactory*>(dlsym(module, httpTransportFactoryName));
    if (!factory)
        return {nullptr,
                fmt::format("The network module {} lacks {}.", path.string(), httpTransportFactoryName)};
    return {factory, {}};
}

const LoadedModule& loaded() {
    static const LoadedModule module = load();
    return module;
}

} // namespace

std::string httpTransportError() {
    return loaded().error;
}

std::unique_ptr<HttpTransport> makeHttpTransport(std::string& error) {
    const LoadedModule& module = loaded();
    if (!module.factory) {
        error = module.error;
        return nullptr;
    }
    return std::unique_ptr<HttpTransport>(module.factory());
}

} // namespace updater
