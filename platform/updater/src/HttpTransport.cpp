#include "HttpTransport.h"

#include "foundation/Bundle.h"

#include <fmt/format.h>

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <vector>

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

// Where the module may lie: beside the updater's library, or, built into a program, in the folder
// of the program's libraries, installed or in the build tree.
std::vector<std::filesystem::path> modulePlaces(const void* code) {
    if (inProgram(code)) {
        const auto folder = foundation::Bundle::programPath().parent_path();
        return {(folder / QUORIL_PROGRAM_TO_LIBRARIES / httpTransportModuleName).lexically_normal(),
                (folder / ".." / "lib" / httpTransportModuleName).lexically_normal()};
    }
    Dl_info self{};
    if (dladdr(code, &self) == 0 || !self.dli_fname) return {};
    return {std::filesystem::path(self.dli_fname).parent_path() / httpTransportModuleName};
}

LoadedModule load() {
    const auto places = modulePlaces(reinterpret_cast<const void*>(&makeHttpTransport));
    if (places.empty()) return {nullptr, "The updater library could not find its own folder."};
    auto path = places.front();
    for (const auto& place : places) {
        std::error_code ec;
        if (std::filesystem::exists(place, ec)) {
            path = place;
            break;
        }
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
