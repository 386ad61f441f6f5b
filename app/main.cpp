// Program entry. The windows of the program are not built yet; for now the
// program reports its version and checks that the engine it links starts.
#include "engine/foundation/core/memory_manager.h"

#include <cstdio>

int main() {
    std::printf("Quillory 2024\n");
    void* probe = zod::MemoryManager().AllocMem(16);
    zod::MemoryManager().FreeAndNillMem(probe);
    std::printf("Database engine foundations: ready.\n");
    std::printf("The program has no windows yet: forms, filing and printing are not built.\n");
    return 0;
}
