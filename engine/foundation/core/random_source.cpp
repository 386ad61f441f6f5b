// The process-wide random generator behind random_source.h.
#include "engine/foundation/core/random_source.h"

#include <mutex>
#include <random>

namespace zod {
namespace {

struct SharedGenerator {
    std::mutex lock;
    std::mt19937 engine{std::random_device{}()};
};

SharedGenerator& Generator() {
    static SharedGenerator generator;
    return generator;
}

} // namespace

uint32_t RandomUInt32() {
    SharedGenerator& g = Generator();
    std::lock_guard<std::mutex> guard(g.lock);
    return static_cast<uint32_t>(g.engine());
}

int32_t RandomBelow(int32_t bound) {
    if (bound <= 0) return 0;
    SharedGenerator& g = Generator();
    std::lock_guard<std::mutex> guard(g.lock);
    return std::uniform_int_distribution<int32_t>(0, bound - 1)(g.engine);
}

} // namespace zod
