#include "QEL_Exports.h"

#include <dlfcn.h>
#include <link.h>

namespace {

using TExport = int32_t (*)();

struct TProbe {
    const void* Address;
    bool Inside = false;
};

// Whether an address lies in a loaded segment of the main program (the first
// object the dynamic linker lists).
bool InMainProgram(const void* address) {
    TProbe probe{address};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* p = static_cast<TProbe*>(data);
            const auto a = reinterpret_cast<ElfW(Addr)>(p->Address);
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD) continue;
                const ElfW(Addr) start = info->dlpi_addr + ph.p_vaddr;
                if (a >= start && a < start + ph.p_memsz) p->Inside = true;
            }
            return 1;  // only the main program
        },
        &probe);
    return probe.Inside;
}

// This copy's own code, whatever the symbol names resolve to.
bool ThisCopyIsTheProgram() { return InMainProgram(reinterpret_cast<const void*>(&InMainProgram)); }

int32_t ForwardToProgram(const char* name) {
    void* program = dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
    if (!program) return 0;
    void* f = dlsym(program, name);
    dlclose(program);
    if (!f || !InMainProgram(f)) return 0;
    return reinterpret_cast<TExport>(f)();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t _chfs_(void) {
    return ThisCopyIsTheProgram() ? 3 : ForwardToProgram("_chfs_");
}

extern "C" __attribute__((visibility("default"))) int32_t _vri_(void) {
    return ThisCopyIsTheProgram() ? 0 : ForwardToProgram("_vri_");
}
