#include "data/module1.h"

#include <memory>

namespace mokorin {

Module1& module1() {
    // On the heap: the table is over 200 KB.
    static const std::unique_ptr<Module1> instance = std::make_unique<Module1>();
    return *instance;
}

} // namespace mokorin
